// The desks of the e-documents that the company receives.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/files/files.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "documents/saving/document_marks.h"
#include "edocuments/desks/incoming_states.h"
#include "edocuments/desks/reject_reason.h"
#include "edocuments/incoming/list_merge.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/purchases/purchase_from_edocument.h"
#include "forms/base/data_form.h"
#include "platform/data/data_source.h"
#include "platform/os/files.h"
#include "platform/ui/application.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

namespace kavrel {
namespace {

constexpr int AwaitingAnswer = 25, RejectedAtGib = 42;
constexpr int LongestDtpRange = 90;
constexpr int Green = 0x008000;
const QColor RecordedColour = QColor::fromRgb(0xd8, 0xf0, 0xd8), RejectedColour = QColor::fromRgb(0xf6, 0xc9, 0xc9);

QString green(const QString& text) { return FormatRichText(text, false, Green); }

/// What tells the incoming desks apart.
struct IncomingKind {
    TDocumentType kind;
    QString caption, numberField, typeField, typeCaption, numberCaption, noun, flagNoun, dateCaption;
    QString readCaption, flagCaption;
    QString table, uuidColumn;
    bool rejectable; ///< whether the codes of rejected documents keep it from being read
};

const IncomingKind invoices{dteInvoice,
                            "Entegratördeki İki Tarih Arası Gelen Faturalar",
                            "InvoiceId",
                            "Invoicetypecode",
                            "Fatura Türü",
                            "Fatura No",
                            "fatura",
                            "Faturayı",
                            "eFatura Gönderi Tarihi",
                            "E-Belge Oku(GIB)",
                            "Belgeyi İçe Aktarılan olarak Ayarla",
                            "INVOICE",
                            "EINVGUID",
                            true};

const IncomingKind dispatches{dteDespatch,
                              "Entegratördeki İki Tarih Arası Gelen İrsaliyeler",
                              "DespatchId",
                              "Despatchtypecode",
                              "İrsaliye Türü",
                              "İrsaliye No",
                              "irsaliye",
                              "İrsaliyeyi",
                              "eİrsaliye Gönderi Tarihi",
                              "E-İrsaliye Oku (GIB)",
                              "İrsaliyeyi  İçe Aktarılan olarak Ayarla",
                              "DELIVERY",
                              "EDESGUID",
                              false};

IncomingKind archiveInvoices() {
    IncomingKind kind = invoices;
    kind.kind = dteArchiveInvoice;
    kind.caption = "Entegratördeki İki Tarih Arası Gelen e-Arşiv Faturalar";
    kind.dateCaption = "e-Arşiv Fatura Tarihi";
    kind.rejectable = false;
    return kind;
}

/// The kinds of local document that a listed type code is entered as.
QList<int> FaturaTipiIslemTurleri(const QString& typeCode, bool ofDispatches) {
    if (ofDispatches)
        return typeCode == "SEVK" ? QList<int>{202} : typeCode == "IADE" ? QList<int>{120} : QList<int>{};
    static const QStringList purchases{"SATIS", "ISTISNA", "IHRACKAYITLI", "OZELMATRAH", "TEVKIFAT"};
    return purchases.contains(typeCode) ? QList<int>{201} : typeCode == "IADE" ? QList<int>{104} : QList<int>{};
}

/// Only the letters A to Z lowered: the dotted capital I of "İrsaliye" stays as it is.
QString asciiLower(QString text) {
    for (QChar& letter : text)
        if (letter >= u'A' && letter <= u'Z')
            letter = letter.toLower();
    return text;
}

/// A document's UUID names its files: only the letters, digits and hyphens of a UUID may do so.
bool isUuid(const QString& text) {
    static const QRegularExpression uuid(
        "^[0-9A-Za-z]{8}-[0-9A-Za-z]{4}-[0-9A-Za-z]{4}-[0-9A-Za-z]{4}-[0-9A-Za-z]{12}$");
    return uuid.match(text).hasMatch();
}

/// The incoming e-invoice desk: what the integrator holds for the company between two dates, kept from one run to the
/// next, and read, rejected or flagged as entered from there.
class TfrmEFaturaGelen : public TfrmupDBForm, public EDocumentDesk {
public:
    TfrmEFaturaGelen() : TfrmEFaturaGelen(invoices) {}

protected:
    explicit TfrmEFaturaGelen(const IncomingKind& kind) : kind(kind) { deskDocuments = {kind.kind, edocIn}; }

    const IncomingKind kind;

private:
    TupMemoryData& tmpSecim = add<TupMemoryData>("tmpSecim")
                                  .with({{"ENTEGRATORCODE", ftWideString, 20},
                                         {"BASTARIH", ftDateTime},
                                         {"BITTARIH", ftDateTime},
                                         {"cbDorv", ftBoolean},
                                         {"cbAlwaysNewUBL", ftBoolean},
                                         {"cbeDocDOP", ftInteger}});
    TupDataSource& dsGelen = add<TupDataSource>(kind.kind == dteDespatch ? "dsGelenIrsaliyeler" : "dsGelenFaturalar");
    TupLabel &lbStatus = add<TupLabel>("lbStatus"), &lbBelgeGosterge = add<TupLabel>("lbBelgeGosterge"),
             &lbGridBelgeDurum = add<TupLabel>("lbGridBelgeDurum");
    TupLabel* listingGauge() override { return &lbBelgeGosterge; }
    bool listsOnlyAwaiting() const override { return tmpSecim["cbeDocDOP"].AsInteger() == 1; }
    IncomingLists blank_; ///< shown until an integrator is chosen
    ProviderModule fModule;
    ProviderRef Provider;
    QString filter_;

    bool isDispatchDesk() const { return kind.kind == dteDespatch; }
    bool isArchiveDesk() const { return kind.kind == dteArchiveInvoice; }

    TupMemoryData& listOf(IncomingLists& lists) const {
        return isDispatchDesk() ? lists.tmpGelenIrsaliyeler : lists.tmpGelenFaturalar;
    }
    DataSet& list() { return *dsGelen.dataSet(); }

    void define() override {
        Caption = kind.caption;
        WindowSize = {1340, 700};
        SetEDocumentFolders(kind.kind);
        ProviderList().AddProviderFromDB(session().CompanyId, kind.kind);
        filter_ = ProviderListFilter;
        const ChoiceItems integrators = readComboValues(
            nullptr, "SELECT ENTEGRATORCODE+'|'+CAST( UNIID AS NVARCHAR(20)) as ENTEGRATORCODE, "
                     "ISNULL(NULLIF(DESCRIPTION, ''), ENTEGRATORCODE) DESCRIPTION FROM EINVENTEGRATOR WHERE " +
                         filter_ + " ORDER BY UNIID");
        dsGelen.setDataSet(&listOf(blank_));
        PopupMenu& lists = add<PopupMenu>("pmListe");
        lists.item("mnuFromXML", "Son Listeyi yükle", [this] { mnuFromXMLClick(); });
        lists.item("mnuFromServis", "Listeyi Servisten yükle", [this] { mnuFromServisClick(); });
        PopupMenu& files = add<PopupMenu>("pmDosya");
        files.item("miDTP", "DTP Faturası", [this] { EFaturaOkuClick(0); });
        files.item("miFinansBank", "FinansBank Faturası", [this] { EFaturaOkuClick(1); });
        files.item("miIngBank", "ingBank Faturası", [this] { EFaturaOkuClick(2); });
        layout({
            Toolbar{Button{"btneBelgeGelen",
                           isDispatchDesk() ? "Gelen e-İrsaliye var mı sorgula?" : "Gelen E-Fatura Var mı Sorgula?",
                           [this] { btnEFaturaGelenlerClick(); }}
                        .icon("import")
                        .primary(),
                    Button{"btnListe", "Liste", [] {}}.icon("more").dropDown(lists),
                    Button{"btnBelgeOku", kind.readCaption, [this] { btnBelgeOkuClick(); }}.icon("preview"),
                    Button{"btnBelgeKabul", kind.flagCaption, [this] { actManuelKabulExecute(); }}.icon("check"),
                    Button{"BitBtnLoadXML", "Dosyadan EFatura Oku . . .", [] {}}.icon("folder").dropDown(files).hidden(
                        FindParamIndex("/EFATURADEBUG") < 0),
                    Stretch{}, Button{"BitBtn2", "Kapat", [this] { Close(); }}.icon("close").cancels()},
            Columns{Fields{Choice{"ENTEGRATORCODE", "Özel Entegratör Seçimi", integrators}.width(16),
                           Choice{"cbeDocDOP", "İndirme Seçenekleri", {{0, "Hepsini"}, {1, "Sadece Onay Bekleyenleri"}}}
                               .named("cbeDocDOP")
                               .width(20)},
                    Group{kind.dateCaption,
                          Fields{DateEdit{"BASTARIH", "Başlangıç Tarihi"}, DateEdit{"BITTARIH", "Son Tarih"}}}
                        .named("grpTarih"),
                    Fields{Check{"cbDorv", "İçe Aktarılanları Getir"}.named("cbDorv"),
                           Check{"cbAlwaysNewUBL", "UBL'i Sürekli yeniden indir"}.named("cbAlwaysNewUBL")}}
                .on(tmpSecim),
            Label{lbGridBelgeDurum}.rich(),
            Grid{dsGelen, columns()}.readOnly().multiSelect().named("dbgSorgula1").withView([this](GridView& view) {
                view.OnCustomDrawCell += [](GridCell& cell) { drawCell(cell); };
                view.OnCellDblClick += [this](GridColumn&) { btnBelgeOkuClick(); };
                view.OnFocusedRecordChanged += [this](GridView&) { setButtons(); };
                view.OnSelectionChanged += [this](GridView&) { setButtons(); };
            }),
            Inline{Label{lbStatus}.rich(), Label{lbBelgeGosterge}.rich()},
        });
    }

    std::vector<Column> columns() const {
        return {Column{"RowNo", "Sıra"}.width(5),
                Column{"KAYITLI", "Kayıtlı"},
                Column{"ROOT", "Tür"}.width(5),
                Column{"ROOTID", "Kayıt No"}.width(7),
                Column{"Issuedate", "Tarih"}.width(10),
                Column{"ACTID", "Cari Ref"}.width(7),
                Column{"Partyname", "Cari Adı"}.width(26),
                Column{"Sendertaxid", "Gönderen VKNO"}.width(12),
                Column{kind.typeField, kind.typeCaption}.width(10).hidden(isDispatchDesk()),
                Column{"UUID", "UUID"}.width(20),
                Column{kind.numberField, kind.numberCaption}.width(17),
                Column{"Profileid", "Senaryo"}.width(13),
                Column{"SenderPostBoxName", "Gönderen PK"}.width(20),
                Column{"Receivertaxid", "Alıcı VKNO"}.width(12),
                Column{"ReceiverPostBoxName", "Alıcı PK"}.width(20),
                Column{"ChargeTotal", "Toplam"}.format("###,##0.00").width(12).hidden(isDispatchDesk()),
                Column{"Currency", "Para Birim"}.width(6).hidden(isDispatchDesk()),
                Column{"StatusCode", "Durum Kodu"}.width(26),
                Column{"SendMail", "E-posta"}};
    }

    static void drawCell(GridCell& cell) {
        if (cell.column.FieldName() == "StatusCode" && !cell.text.isEmpty()) {
            bool number = false;
            const int code = cell.text.toInt(&number);
            if (number)
                cell.text = "(" + cell.text + ") " + DurumKoduMetni(code);
        }
        if (cell["KAYITLI"].toBool())
            cell.background = RecordedColour;
        const int status = cell["StatusCode"].toInt();
        if (status == RejectedByCompany || status == RejectedAtGib)
            cell.background = RejectedColour;
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        lbStatus.Caption = QString();
        lbBelgeGosterge.Caption = QString();
        tmpSecim.CloseOpen();
        tmpSecim.Append();
        tmpSecim["BASTARIH"] = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0));
        tmpSecim["BITTARIH"] = QDateTime(QDate::currentDate(), QTime(0, 0));
        tmpSecim["cbDorv"] = false;
        tmpSecim["cbAlwaysNewUBL"] = false;
        tmpSecim["cbeDocDOP"] = 0;
        tmpSecim.Post();
        tmpSecim["ENTEGRATORCODE"].OnChange += [this](Field&) { tmpSecimENTEGRATORCODEChange(); };
        for (const char* refilters : {"BASTARIH", "BITTARIH", "cbDorv", "cbeDocDOP"})
            tmpSecim[refilters].OnChange += [this](Field&) { ListeyiFiltrele(false); };
        const TupQuery first("SELECT TOP 1 UNIID, ENTEGRATORCODE FROM EINVENTEGRATOR WHERE " + filter_ +
                             " ORDER BY UNIID");
        if (!first.IsEmpty()) {
            tmpSecim.Edit();
            tmpSecim["ENTEGRATORCODE"] = first["ENTEGRATORCODE"].AsString() + '|' + first["UNIID"].AsString();
            tmpSecim.Post();
        }
        TablesAutoEdit(true);
        setButtons();
    }

    void FormClose(TCloseAction& action) override {
        TfrmupDBForm::FormClose(action);
        dsGelen.setDataSet(&listOf(blank_));
        fModule.reset();
        FreeDocumentModules();
    }

    // B. The integrator

    void tmpSecimENTEGRATORCODEChange() {
        const QString value = tmpSecim["ENTEGRATORCODE"].AsString();
        if (value.isEmpty() || value == "|")
            return;
        dsGelen.setDataSet(&listOf(blank_));
        fModule.reset();
        const QStringList parts = value.split('|');
        if (parts.size() != 2)
            return;
        const ProviderRef provider = ProviderList().GetByID(parts[1].toInt());
        if (!provider)
            return;
        fModule = CreateDocumentModule(provider->Provider, this);
        if (!fModule)
            return;
        fModule->OwnerDesk = deskDocuments;
        fModule->SetProviderAyarlar(provider, {});
        SetCurrentProvider(provider);
        TupMemoryData& listed = listOf(*fModule);
        if (!listed.Active())
            listed.Open();
        dsGelen.setDataSet(&listed);
        setButtons();
    }

    ProviderRef SecilenSaglayici() const {
        const QStringList parts = tmpSecim.IsEmpty() ? QStringList() : tmpSecim["ENTEGRATORCODE"].AsString().split('|');
        return parts.size() == 2 ? ProviderList().GetByID(parts[1].toInt()) : nullptr;
    }

    // Cache files

    QString cacheFile(const QString& kindOfFile) const {
        const ProviderRef provider = fModule && fModule->Provider ? fModule->Provider : SecilenSaglayici();
        if (!provider)
            return {};
        return eDocumentPath(foldersOf(kind.kind).SorgulaFolder,
                             QString("%1_%2_%3_%4_%5.xml")
                                 .arg(GetWindowsUserName(), kindOfFile, session().CompanyIdText(), provider->Provider,
                                      QString::number(provider->UNIID)));
    }
    QString listFile() const { return cacheFile("GelenBelgeler"); }
    QString mailFlagFile() const { return cacheFile("GelenOnceki"); }

    void saveCaches() {
        if (!fModule || listFile().isEmpty())
            return;
        writeFile(listFile(), saveRowset(list()));
        if (!fModule->tmpGelenOnceki.IsEmpty())
            writeFile(mailFlagFile(), saveRowset(fModule->tmpGelenOnceki));
    }

    // D, E, F. Lists

    void btnEFaturaGelenlerClick() {
        ListeyiFiltrele(false);
        if (fModule && fModule->Provider && !listFile().isEmpty())
            QFile::remove(listFile());
        fromService();
    }

    void mnuFromServisClick() { fromService(); }

    void fromService() {
        if (!fModule)
            return;
        const ProviderRef provider = fModule->Provider ? fModule->Provider : SecilenSaglayici();
        if (!provider)
            return;
        tmpSecim.CheckBrowseMode();
        const QDateTime from = tmpSecim["BASTARIH"].AsDateTime(), to = tmpSecim["BITTARIH"].AsDateTime();
        if (provider->Provider.contains("DTP") && from.daysTo(to) > LongestDtpRange) {
            MsgUyar("Maksimum 90 güne kadar sorgulama yapılabilmektedir.\rLütfen, 90 günü geçmeyecek şekilde bir tarih "
                    "aralığı belirtiniz.",
                    mtWarning);
            return;
        }
        TupFlatButton& fetch = get<TupFlatButton>("btneBelgeGelen");
        fetch.Enabled = false;
        get<TupFlatButton>("btnBelgeOku").Enabled = false;
        const BusyCursor busy;
        ShowBusyStatus("GİB'ten Yanıt bekleniyor");
        DataSet& listed = list();
        listed.filterBy(nullptr);
        const auto restore = qScopeGuard([&] {
            ListeyiFiltrele(true);
            fetch.Enabled = true;
            saveCaches();
            HideBusyStatus();
            setButtons();
        });
        if (!fModule->Provider)
            fModule->SetProviderAyarlar(provider, {});
        if (!fModule->tmpGelenOnceki.Active())
            fModule->tmpGelenOnceki.Open();
        if (fModule->tmpGelenOnceki.IsEmpty() && QFile::exists(mailFlagFile()))
            loadRowset(fModule->tmpGelenOnceki, readFile(mailFlagFile()));
        lbStatus.Caption = FormatRichText("İşlem Durumu", false, {}, 0x00FFFF) + " : ";
        lbBelgeGosterge.Caption = FormatRichText("GİB'ten Yanıt bekleniyor", true);
        ProcessMessages();
        const int result = isArchiveDesk() ? fModule->GetEArchiveInvoicesByDate(from, to)
                                           : fModule->GetAvailableDocsByDate(from, to, this);
        if (result != 0)
            return;
        rememberMailFlags();
    }

    /// Whether a document was mailed is kept apart from the list, across fetches.
    void rememberMailFlags() {
        TupMemoryData& flags = fModule->tmpGelenOnceki;
        for (DataSet& row : list()) {
            const QString uuid = row["UUID"].AsString();
            if (flags.Locate("UUID", uuid)) {
                row.Edit();
                row["SendMail"] = flags["SendMail"].value();
                row.Post();
            } else {
                flags.append({{"UUID", uuid}, {"SendMail", row["SendMail"].value()}});
            }
        }
    }

    void mnuFromXMLClick() {
        if (!fModule)
            return;
        TupMemoryData& flags = fModule->tmpGelenOnceki;
        if (QFile::exists(mailFlagFile()))
            loadRowset(flags, readFile(mailFlagFile()));
        if (!flags.Active())
            flags.Open();
        if (!QFile::exists(listFile()))
            return;
        ListeyiFiltrele(false);
        TupMemoryData saved;
        loadRowset(saved, readFile(listFile()));
        TupMemoryData& listed = listOf(*fModule);
        listed.filterBy(nullptr);
        listed.EmptyTable();
        lbStatus.Caption = FormatRichText("İşlem Durumu", false, {}, 0x00FFFF) + " : ";
        lbBelgeGosterge.Caption = FormatRichText("Belgeler işleniyor...", true, Green);
        const EDocumentKind& names = kindOf(kind.kind == dteDespatch ? dteDespatch : dteInvoice);
        const QString incoming = isDispatchDesk() ? "202, 120" : "201, 104";
        int recorded = 0, waiting = 0, rejected = 0, done = 0;
        const int total = saved.RecordCount();
        for (const DataSet& row : saved) {
            listed.Append();
            listed.copyRecordFrom(row);
            const QString uuid = row["UUID"].AsString().trimmed();
            const bool isRecorded = SqlSelectInt(QString("SELECT COUNT(%1) FROM %2 WHERE %3 AND TRANSTYPE IN (%4) AND "
                                                         "UPPER(LTRIM(RTRIM(%1))) = UPPER(:UUID)")
                                                     .arg(names.uuidColumn, names.view, CompanyPeriodCond(), incoming),
                                                 {uuid}) > 0;
            listed["KAYITLI"] = isRecorded;
            ++(isRecorded ? recorded : waiting);
            const TupQuery answer(QString("SELECT TOP 1 %1 ANSWER FROM %2 WHERE %3 AND %4 = :UUID")
                                      .arg(names.stateTextColumn, names.view, CompanyPeriodCond(), names.uuidColumn),
                                  uuid);
            if (answer.RecordCount() == 1 && answer["ANSWER"].AsString().startsWith("RED:")) {
                listed["StatusCode"] = RejectedByCompany;
                ++rejected;
            }
            if (flags.Locate("UUID", row["UUID"].value()))
                listed["SendMail"] = flags["SendMail"].value();
            listed.Post();
            lbBelgeGosterge.Caption = green("İşleniyor ..") + QString::number(total) + "/" + QString::number(++done);
            ProcessMessages();
        }
        lbBelgeGosterge.Caption = "İşlem tamamlandı! (" + green("Toplam Belge Sayısı :") + QString::number(total) +
                                  FormatRichText(" İşlenmiş :", false, 0xFC7C) + QString::number(recorded) +
                                  FormatRichText(" İşlenecek", false, {}, 0x00FFFF) + " : " + QString::number(waiting) +
                                  FormatRichText(" Red Edilmiş", false, 0x00FFFF, 0x0000FF) + " : " +
                                  QString::number(rejected) + ")";
        ListeyiFiltrele(false, true);
    }

    // G. The filter

    void ListeyiFiltrele(bool showRange, bool keepSummary = false) {
        if (!dsGelen.dataSet())
            return;
        tmpSecim.CheckBrowseMode();
        const bool imported = tmpSecim["cbDorv"].AsBoolean();
        const QDateTime from = tmpSecim["BASTARIH"].AsDateTime();
        const QDateTime to = tmpSecim["BITTARIH"].AsDateTime().addSecs(24 * 3600);
        const bool onlyAwaiting = tmpSecim["cbeDocDOP"].AsInteger() == 1;
        DataSet& listed = list();
        listed.filterBy([&listed, imported, from, to, onlyAwaiting] {
            const QDateTime issued = listed["Issuedate"].AsDateTime();
            return listed["KAYITLI"].AsBoolean() == imported && (!from.isValid() || issued >= from) &&
                   (!to.isValid() || issued <= to) &&
                   (!onlyAwaiting || listed["StatusCode"].AsInteger() == AwaitingAnswer);
        });
        listed.First();
        if (showRange) {
            lbGridBelgeDurum.Caption = "<b>" + from.toString("dd.MM.yyyy") + "</b> " + green("ile") + " <b>" +
                                       tmpSecim["BITTARIH"].AsDateTime().toString("dd.MM.yyyy") + "</b> " +
                                       green("tarihleri listeleniyor.");
        } else {
            lbGridBelgeDurum.Caption = QString();
            if (!keepSummary) {
                lbStatus.Caption = QString();
                lbBelgeGosterge.Caption = QString();
            }
        }
        setButtons();
    }

    // The commands

    GridView& grid() { return get<TupAdvGrid>("dbgSorgula1").view(); }

    bool rowIsRejected() {
        const int status = list()["StatusCode"].AsInteger();
        return status == RejectedByCompany || status == RejectedAtGib;
    }

    bool hasChosenRow() { return !list().IsEmpty() && !grid().selectedRecords().empty(); }

    void setButtons() {
        if (!dsGelen.dataSet())
            return;
        acteBelgeOkuUpdate();
        actManuelKabulUpdate();
    }

    void acteBelgeOkuUpdate() { get<TupFlatButton>("btnBelgeOku").Enabled = hasChosenRow() && !rowIsRejected(); }

    void actManuelKabulUpdate() {
        get<TupFlatButton>("btnBelgeKabul").Enabled =
            fModule && hasChosenRow() && !list()["KAYITLI"].AsBoolean() && !isArchiveDesk();
    }

    /// B. Reads the focused document and shows it; what the user decides there is answered.
    void btnBelgeOkuClick() {
        if (!fModule || list().IsEmpty() || rowIsRejected())
            return;
        if (!Provider || Provider->UNIID == 0)
            Provider = SecilenSaglayici();
        if (!Provider)
            return;
        const QString uuid = list()["UUID"].AsString().trimmed();
        if (!isUuid(uuid)) {
            MsgUyar("Belgenin UUID'si geçersiz: " + uuid, mtWarning);
            return;
        }
        const BusyCursor busy;
        fModule->DocDirection = edocIn;
        const EDocumentFolders folders = foldersOf(kind.kind);
        const QString pdf = eDocumentPath(folders.DataInFolder, uuid + ".PDF");
        if (isArchiveDesk()) {
            if (!QFile::exists(pdf)) {
                const QString problem = fModule->GetEArchiveInvoicePDF(uuid, pdf, "EA_CUST_PDF_SIGNED", "IN");
                if (!problem.trimmed().isEmpty())
                    return void(MsgUyar(problem, mtWarning));
            }
            if (QFile::exists(pdf))
                fModule->ShowPdf(pdf, 0, dteArchiveInvoice);
            return;
        }
        const QString ubl = eDocumentPath(folders.XmlInFolder, uuid + ".xml");
        if (tmpSecim["cbAlwaysNewUBL"].AsBoolean() && QFile::exists(ubl))
            QFile::remove(ubl);
        if (!QFile::exists(ubl)) {
            const QString problem = fModule->GeteDocument(uuid, ubl, {}, {}, this);
            if (!problem.trimmed().isEmpty())
                return void(MsgUyar(problem, mtWarning));
        }
        QString shownPdf = pdf;
        if (!QFile::exists(pdf))
            fModule->GetPDF(uuid, pdf, "INBOUND", kind.kind);
        if (isHtmlPage(pdf)) {
            // Some services answer with a page instead of the document.
            shownPdf = QString(pdf).replace(QRegularExpression("\\.PDF$"), ".html");
            QFile::remove(shownPdf);
            if (QFile::rename(pdf, shownPdf))
                QThread::msleep(500);
        }
        const int outcome = fModule->LoadDocumentFromFile(ubl, {}, this);
        rememberMailing(uuid);
        afterViewing(uuid, shownPdf, outcome);
    }

    /// Whether the document was mailed from this viewing; an earlier flag gives way.
    void rememberMailing(const QString& uuid) {
        DataSet& row = list();
        row.Edit();
        row["SendMail"] = fModule->MailSended;
        row.Post();
        TupMemoryData& flags = fModule->tmpGelenOnceki;
        if (flags.Active() && flags.Locate("UUID", uuid)) {
            flags.Edit();
            flags["SendMail"] = fModule->MailSended;
            flags.Post();
            writeFile(mailFlagFile(), saveRowset(flags));
        }
    }

    static bool isHtmlPage(const QString& file) {
        QFile page(file);
        if (!page.open(QIODevice::ReadOnly))
            return false;
        const QByteArray first = page.readLine().toLower();
        return !first.contains("%pdf-") && (first.contains("<!doctype html") || first.contains("<html>"));
    }

    void afterViewing(const QString& uuid, const QString& pdf, int outcome) {
        constexpr int Rejected = 5, Accepted = 6;
        if (outcome == Accepted) {
            // An acceptance cannot be taken back: it goes only for a document that the books hold.
            if (enterIntoBooks(uuid, pdf))
                acceptAtIntegrator(uuid);
            return;
        }
        if (outcome != Rejected)
            return;
        QString id = uuid;
        if (isDispatchDesk())
            id += ';' + (Provider->TempCode.isEmpty() ? QString("MANUAL") : Provider->TempCode);
        const std::optional<RejectReason> reason = RedSebebiSor();
        if (!reason)
            return;
        const QString answer = fModule->RejectDocument(id, reason->text, list()["SenderPostBoxName"].AsString(),
                                                       list()["Sendertaxid"].AsString(), {}, kind.kind);
        MsgUyar(answer, mtWarning);
    }

    /// The accepted document becomes a purchase document; once it is saved its row counts as entered. Answers
    /// whether it was saved.
    bool enterIntoBooks(const QString& uuid, const QString& pdf) {
        const int id = BelgeyiFiseAktar(*fModule, kind.kind, pdf, uuid, this);
        if (id <= 0)
            return false;
        DataSet& row = list();
        row.Edit();
        row["KAYITLI"] = true;
        row["ROOTID"] = id;
        row.Post();
        saveCaches();
        return true;
    }

    /// A commercial invoice that the user accepted is answered to its seller; a basic one takes no answer.
    void acceptAtIntegrator(const QString& uuid) {
        if (isDispatchDesk() || fModule->qBaslik_["faturaTuru"].AsString() == "TEMELFATURA")
            return;
        MsgUyar(fModule->AcceptDocument(uuid, {}, kind.kind), mtWarning);
        if (fModule->DocumentAccepted)
            MsgUyar(uuid + "\n" + kind.noun + " GIB tarafında Kabul Edildi.", mtInformation);
    }

    /// C. Documents that were entered by hand are flagged as entered, and take their UUID.
    void actManuelKabulExecute() {
        if (!fModule || isArchiveDesk())
            return;
        const std::vector<int> records = grid().selectedRecords();
        std::vector<int> flagged;
        int done = 0;
        for (const int record : records) {
            grid().focusRecord(record);
            DataSet& row = list();
            const QString taxNo = row["Sendertaxid"].AsString();
            const QString noun = kind.flagNoun;
            int found = 0;
            if (!row["KAYITLI"].AsBoolean() && !taxNo.isEmpty())
                found = flagStored(row);
            if (found > 0)
                flagged.push_back(row["RowNo"].AsInteger());
            if ((found == 0 || taxNo.isEmpty()) && records.size() == 1)
                MsgUyar("İlgili " + noun.chopped(2) + " Numarası ile eşleşen kayıt bulunamadı.\r\n" + noun +
                            " daha önce kaydettiğinizden emin olun!",
                        mtError, {mrOk});
            lbBelgeGosterge.Caption =
                green("Seçilen(ler) İşleniyor...") + QString::number(records.size()) + "/" + QString::number(++done);
        }
        lbBelgeGosterge.Caption = FormatRichText("Tampon bellek boşaltılıyor....", false, 0xFFFFFF, 0x808080);
        for (DataSet& row : list()) {
            if (std::ranges::find(flagged, row["RowNo"].AsInteger()) != flagged.end()) {
                row.Edit();
                row["KAYITLI"] = true;
                row.Post();
            }
        }
        saveCaches();
        lbBelgeGosterge.Caption = FormatRichText("Tampon bellek boşaltıldı....", true);
        ProcessMessages();
        lbBelgeGosterge.Caption = green("İşlem tamamlandı.(") + QString::number(records.size()) + "/" +
                                  QString::number(done) + FormatRichText(" İçe Aktarılan olarak işaretlenen ", true) +
                                  asciiLower(kind.flagNoun.chopped(2)) + FormatRichText(" sayısı ", true) +
                                  QString::number(flagged.size()) + ")";
        ListeyiFiltrele(false, true);
    }

    int flagStored(const DataSet& row) try {
        const QList<int> kinds = FaturaTipiIslemTurleri(row[kind.typeField].AsString(), isDispatchDesk());
        if (kinds.isEmpty())
            return 0;
        QStringList codes;
        for (const int code : kinds)
            codes << QString::number(code);
        const QString condition =
            "DOCUMENTNO = :NO AND TRANSTYPE IN (" + codes.join(',') + ") AND REPLACE(TAXNO, ' ', '') = :TAXNO";
        const QString uuid = row["UUID"].AsString().trimmed();
        const QString number = row[kind.numberField].AsString(), taxNo = row["Sendertaxid"].AsString();
        if (uuid.isEmpty())
            return SqlSelectInt("SELECT COUNT(*) FROM " + kind.table + " WHERE " + CompanyPeriodCond() + " AND " +
                                    condition,
                                {number, taxNo});
        return markDocuments(kind.table, condition, {number, taxNo}, {{kind.uuidColumn, uuid}});
    } catch (const Error&) {
        return 0;
    }

    /// D. A document file read from disk, for support work.
    void EFaturaOkuClick(int integrator) {
        static const QStringList codes{"DTP", "EFB", "ING"};
        if (integrator < 0 || integrator >= codes.size())
            return;
        const QString file = dialogs().chooseFile(
            {.title = "Dosyadan EFatura Oku", .filter = "XML dosya (*.xml)", .path = eDocumentPath("eFatura")});
        if (file.isEmpty() || !QFile::exists(file))
            return;
        const ProviderRef provider = SecilenSaglayici();
        if (!provider)
            throw Error("eFatura Provider atanmamış");
        const ProviderModule module = CreateDocumentModule(codes[integrator], this);
        if (!module)
            throw Error("eFatura (" + codes[integrator] + ") Dağıtım modülü yüklenemedi!");
        module->SetProviderAyarlar(provider, {});
        module->OwnerDesk = deskDocuments;
        const int outcome = module->LoadDocumentFromFile(file, {}, this);
        if (outcome == 0 || outcome == 1)
            throw Error("eFatura okunamadı DTP-FIT-FB ayrımına dikkat ediniz.");
        constexpr int Accepted = 6;
        if (outcome == Accepted)
            BelgeyiFiseAktar(*module, kind.kind, {}, module->qBaslik_["faturaId"].AsString(), this);
    }
};

/// The incoming e-dispatch desk.
class TfrmEIrsaliyeGelen final : public TfrmEFaturaGelen {
public:
    TfrmEIrsaliyeGelen() : TfrmEFaturaGelen(dispatches) {}
};

/// The e-archive invoices that sellers issued to the company, as the integrator lists them; read as their PDF.
class TfrmGelenEArsiv final : public TfrmEFaturaGelen {
public:
    TfrmGelenEArsiv() : TfrmEFaturaGelen(archiveInvoices()) {}
};

const RegisterForm<TfrmEFaturaGelen> invoiceDesk{"TfrmEFaturaGelen"};
const RegisterForm<TfrmEIrsaliyeGelen> dispatchDesk{"TfrmEIrsaliyeGelen"};
const RegisterForm<TfrmGelenEArsiv> archiveDesk{"TfrmGelenEArsiv"};

} // namespace
} // namespace kavrel
