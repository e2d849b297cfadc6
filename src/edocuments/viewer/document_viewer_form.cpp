// The window that shows an e-document which was read from its file.
#include "core/components/mail_properties.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "edocuments/incoming/document_viewer.h"
#include "edocuments/incoming/line_matching.h"
#include "edocuments/rendering/pdf_window.h"
#include "edocuments/viewer/dispatch_picker.h"
#include "forms/base/data_form.h"
#include "platform/os/files.h"
#include "platform/ui/controls/pages.h"

#include <cfenv>
#include <cmath>

namespace kavrel {
namespace {

constexpr int ViewerFormCode = 900096;
constexpr int Rejected = mrIgnore, Closed = mrCancel;
const QColor UnknownSeller = QColor::fromRgb(255, 210, 202), KnownSeller = QColor::fromRgb(202, 223, 255);
const ChoiceItems lineKinds{{"STOCK", "Stok"}, {"EXPREV", "Gelir/Gider"}, {"FIXTURE", "Demirbaş"}};
const QString ValueAddedTax = "0015";
const QColor ShortLine = QColor::fromRgb(243, 175, 156);

/// An e-invoice or e-dispatch with its parties, taxes, notes, references and lines, beside its PDF.
class TfrmEBelgeGoster final : public TfrmupDBForm {
public:
    explicit TfrmEBelgeGoster(const EDocumentViewer::Request& request)
        : tables(request.tables), fUID(request.uuid), GidenOku(request.outgoing),
          DocumentType(request.desk && request.desk->kind == dteDespatch ? dteDespatch : dteInvoice),
          incomingDispatches(request.desk && request.desk->are(dteDespatch, edocIn)),
          outgoingDesk(request.desk && request.desk->direction == edocOut),
          HideDespatch(request.desk && request.desk->are(dteInvoice, edocIn)), mailed(request.mailed) {
        if (fileExists(request.pdfFile))
            fPDFFile = request.pdfFile;
        loadLines();
    }

    bool MailSended = false;

private:
    DocumentTables& tables;
    const QString fUID;
    QString fPDFFile;
    const bool GidenOku;
    const TDocumentType DocumentType;
    const bool incomingDispatches, outgoingDesk;
    const bool HideDespatch; ///< the incoming invoice desk links no dispatches here
    bool* mailed;
    WidgetHost& pdfPage = add<WidgetHost>("PDFDoc");
    /// The lines as the user decides them; the document's own lines learn the decisions only on acceptance.
    TupMemoryData& qDetay_ = add<TupMemoryData>("qDetay_");
    int VarsayilanStock = 0;
    int Old_CARDID = -1;
    QString Old_ActionCode = "STOCK";
    bool loading = false, writingCard = false;
    bool ImportedeDocument = false;

    bool isDispatch() const { return DocumentType == dteDespatch; }
    /// "Fatura" in the captions becomes "İrsalye" for a dispatch, as the window has always written it.
    QString word(const QString& caption) const {
        return isDispatch() ? QString(caption).replace("Fatura", "İrsalye") : caption;
    }

    void define() override {
        Caption = isDispatch() ? "e-İrsaliye içeriği" : "e-Fatura içeriği";
        Tag = ViewerFormCode;
        WindowSize = {1340, 740};
        addVatPerLine();
        pdfPage.make = [this] { return PdfPages(fPDFFile).makeSheets(); };
        pdfPage.Weight = 1;
        const bool basic = tables.qBaslik_["faturaTuru"].AsString() == "TEMELFATURA";
        layout({
            Pages{Page{"Veri Görünümü", header(), details(), lines()}.named("tsVeri"),
                  Page{"PDF Görünümü", pdfPage}.named("tsPDF")}
                .named("pcMain"),
            Toolbar{Button{"BitBtnReddet", isDispatch() ? "İrsaliyeyi Reddet" : "Faturayı Reddet", [] {}}
                        .icon("cancel")
                        .result(TModalResult(Rejected))
                        .disabled(basic)
                        .hidden(GidenOku),
                    Button{"actFaturaKabulEt", acceptCaption(basic), [this] { KabulEtAktarClick(); }}
                        .icon("check")
                        .primary()
                        .hidden(GidenOku),
                    Button{"actCariEkle", "Cari Ekle", [this] { actCariEkleExecute(); }}.icon("add").disabled().hidden(
                        GidenOku),
                    Button{"btnEposta", "Eposta ile Gönder", [this] { mail(); }}.icon("mail"),
                    Button{"btnYazdir", "Yazdır", [this] { PdfPages(fPDFFile).print(pdfPage.widget()); }}
                        .icon("print")
                        .disabled(),
                    Button{"btnStokGuncelle", "Stokları Güncelle", [] {}}.disabled(), Stretch{},
                    Button{"BitBtnKapat", "Kapat"}.icon("close").cancels().result(TModalResult(Closed))},
        });
        get<TupPageControl>("pcMain").OnChange +=
            [this](TupPageControl& pages) { get<TupFlatButton>("btnYazdir").Enabled = pages.ActivePageIndex() == 1; };
    }

    QString acceptCaption(bool basic) const {
        if (basic)
            return "İçe Aktar ve Kaydet";
        return isDispatch() ? "İrsaliyeyi Kabul Et" : "Faturayı Kabul Et";
    }

    Item header() const {
        const auto shown = [](const char* field, const QString& caption) { return Edit{field, caption}.readOnly(); };
        return Group{word("   Fatura Başlığı"),
                     Columns{Fields{shown("faturaId", " UUID").width(36), shown("faturaNo", word("FaturaNo")),
                                    shown("faturaTarihi", word("Fatura Tarihi")), shown("faturaTipi", "Tipi / Türü"),
                                    shown("faturaTuru", "Türü"), shown("paraBirimi", "Para Birimi")},
                             Fields{shown("toplamMalHizmetMiktari", "Mal Hizmet"),
                                    shown("toplamIskontoTutari", "Iskonto"), shown("toplamArtirimTutari", "Artırım"),
                                    shown("vergiHaricToplam", "Vergi Hariç"), shown("vergiDahilTutar", "Vergi Dahil")},
                             Fields{shown("odenecekTutar", "Ödenecek"), shown("yuvarlamaTutari", "Yuvarlama"),
                                    shown("toplamVergiTutari", "Vergi"), shown("dovizCarpan", "Döviz Kur/Tarih"),
                                    shown("dovizTarih", "Döviz Tarihi")}}
                         .on(tables.qBaslik_)};
    }

    Item party(DataSet& party, bool seller) const {
        const auto shown = [](const char* field, const QString& caption) { return Edit{field, caption}.readOnly(); };
        const QString taxLabel = tables.qSatici_["sahis"].AsBoolean() ? "TC NO" : "VergiNo";
        return Columns{Fields{shown("unvan", "Ünvan").width(40).named(seller ? "edSaticiUnvan" : "edAliciUnvan"),
                              shown("vergiNo", taxLabel).named(seller ? "edSaticiVergiNo" : "edAliciVergiNo"),
                              shown("vergiDairesi", "Vergidairesi"), shown("sehir", "Şehir"), shown("ilce", "İlçe"),
                              shown("caddeSokak", "Cadde Sokak")},
                       Fields{shown("kasabaKoy", "Kasaba/Köy"), shown("binaAdi", "Bina Adı"),
                              shown("binaNo", seller ? "Bina/Kapı No" : "Bina No"), shown("postaKodu", "Posta Kodu"),
                              shown("tel", "Telefon"), shown("fax", "Fax")},
                       Fields{shown("webSitesi", "Web Sitesi"), shown("eposta", "ePosta"), shown("etiket", "Etiket"),
                              shown("adi", "Yetkili Adı"), shown("soyadi", "Soyadı")}}
            .on(party);
    }

    Item details() {
        const std::vector<Column> references{Column{"ID", isDispatch() ? "e-İrsaliye No" : "Sipariş Numarası"},
                                             Column{"ISSUEDATE", "Tarih"}, Column{"RECORDED", "Kayıtlı"}};
        return Pages{
            Page{"  Alıcı Bilgileri  ", party(tables.qAlici_, false)}.named("tsAlici"),
            Page{"  Satıcı Bilgileri  ", party(tables.qSatici_, true)}.named("tsSatici"),
            Page{"  Vergiler  ", Grid{tables.qBaslikVergi_, taxColumns(false)}.readOnly().named("gridVergiler")},
            Page{"  Notlar  ", Group{word("  Faturaya ait Notlar (1..99) "),
                                     Memo{"Notlar", ""}.readOnly().height(4).on(tables.qNotlar_)}},
            Page{"Sipariş Bilgileri", Group{word("  Faturaya bağlı Sipariş Kayıtları"),
                                            Grid{tables.qSiparisler_, references}.readOnly().named("gridSiparisler")}}
                .named("tsSiparis"),
            Page{"İrsaliye Bilgileri",
                 Group{word("  Faturaya bağlı İrsaliye Kayıtları"),
                       Grid{tables.qIrsaliyeler_,
                            {Column{"ID", "e-İrsaliye No"}, Column{"ISSUEDATE", "İrsaliye Tarihi"}.hidden(HideDespatch),
                             Column{"RECORDED", "Kayıtlı"}.hidden(HideDespatch)}}
                           .readOnly()
                           .named("gridIrsaliyeler")}}
                .named("tsIrsaliye")
                .hidden(isDispatch()),
            Page{"Mal Kabul Bilgileri",
                 Group{word("  Faturaya bağlı Mal Kabul Kayıtları"),
                       Grid{tables.qMalKabul_, {Column{"ID", "Mal Kabul No"}, Column{"ISSUEDATE", "Mal Kabul Tarihi"}}}
                           .readOnly()
                           .named("gridMalKabul")}}
                .named("tsMalKabul")
                .hidden(isDispatch()),
            Page{isDispatch() ? "İadeye Konu Olan İrsaliye" : "İadeye Konu Olan Fatura",
                 Group{isDispatch() ? "  İade edilen İrsaliye" : "  İade edilen Fatura",
                       Grid{tables.qIadeFatura_,
                            {Column{"ID", isDispatch() ? "İrsaliye No" : "Fatura No"},
                             Column{"ISSUEDATE", isDispatch() ? "İrsaliye Tarihi" : "Fatura Tarihi"}}}
                           .readOnly()
                           .named("gridIadeFatura")}}
                .named("tsIadeFatura"),
        }
            .named("pcDetay")
            .height(8);
    }

    std::vector<Column> taxColumns(bool ofLines) const {
        std::vector<Column> columns{Column{"ad", "Vergi Adı"}.width(16),
                                    Column{"kod", "Kodu"},
                                    Column{"matrah", "Matrah"}.format("#,##0.00"),
                                    Column{"oran", "Oran"},
                                    Column{"vergiTutari", "Vergi Tutarı"}.format("#,##0.00"),
                                    Column{"muafiyetSebebi", "Muafiyet Sebebi"}.width(16)};
        if (ofLines) {
            columns.push_back(Column{"hesapOnceligi", "Hesap Önceliği"});
            columns.push_back(Column{"parent_id", "Satır"});
        }
        return columns;
    }

    Item lines() {
        return Group{word("   Fatura Ayrıntı"),
                     Split{Grid{qDetay_,
                                {Column{"siraNo", "Sıra No"}.width(5).readOnly(),
                                 Column{"ACTIONCODE", "İşlem"}.choice(lineKinds).width(11).editable().hidden(GidenOku),
                                 Column{"CARDNO", "Kart No"}.lookup().width(14).editable().hidden(GidenOku),
                                 Column{"CARDNAME", "Kart Adı"}.lookup().width(22).editable().hidden(GidenOku),
                                 Column{"urunAdi", "Ürun Adı"}.width(26),
                                 Column{"miktar", "Miktar"}.format("#,##0.###"),
                                 Column{"birimKodu", "Birim Kodu"}.width(6),
                                 Column{"birimFiyat", "Birim Fiyat"}.format("#,##0.00###"),
                                 Column{"malHizmetMiktari", "Mal Hizmet Tutarı"}.format("#,##0.00"),
                                 Column{"aliciUrunKodu", "Alıcı ÜrünKodu"},
                                 Column{"saticiUrunKodu", "Satıcı Ürün Kodu"},
                                 Column{"ureticiUrunKodu", "Üretici Ürün Kodu"},
                                 Column{"markaAdi", "Marka Adı"},
                                 Column{"modelAdi", "Model Adı"},
                                 Column{"iskontoOrani", "iskonto Oranı"},
                                 Column{"iskontoTutari", "iskonto Tutarı"}.format("#,##0.00"),
                                 Column{"iskontoArtirimNedeni", "iskonto Artırım Nedeni"},
                                 Column{"Tanim", "Tanım"},
                                 Column{"not", "Not"},
                                 Column{"toplamVergiTutari", "Vergi Toplamı"}.format("#,##0.00"),
                                 despatchColumn()}}
                               .readOnly()
                               .named("gridDetay")
                               .onDrawCell([this](GridCell& cell) { markShortLine(cell); })
                               .weight(3),
                           Grid{tables.qDetayVergi_, taxColumns(true)}.readOnly().named("gridDetayVergi").weight(2)}};
    }

    Column despatchColumn() {
        if (isDispatch())
            return Column{"SIPARISNO", "Sipariş"};
        return Column{"IRSALIYENO", "İrsaliye"}.width(14).hidden(HideDespatch).onButton([this] {
            dbgIrsaliyeColumnPropertiesButtonClick();
        });
    }

    // Despatch picking

    /// The lines of the seller's booked dispatches that the invoice names, for its lines to be picked from.
    TupMemoryData& dxViewer = add<TupMemoryData>("dxViewer");

    void dbgIrsaliyeColumnPropertiesButtonClick() {
        DataSet& references = tables.qIrsaliyeler_;
        if (references.IsEmpty())
            return;
        if (references["RECEIPTID"].AsInteger() <= 0) {
            MsgUyar("İrsaliye ile eşleştirme eksik görünüyor\nEşleştirmeyi yapınız", mtWarning, {mrOk});
            get<TupPageControl>("pcMain").setActivePageIndex(0);
            get<Control>("tsIrsaliye").SetFocus();
            return;
        }
        loadDispatchLines();
        qDetay_.CheckBrowseMode();
        const std::optional<PickedDispatches> picked =
            pickDispatchLines(this, qDetay_["siraNo"].AsInteger(), qDetay_["miktar"].AsFloat(),
                              qDetay_["CARDNO"].AsString(), qDetay_["SelectedIrsaliyeList"].AsString(), dxViewer);
        if (!picked)
            return;
        qDetay_.Edit();
        if (picked->stockId > 0 && kindOfLine() == "STOCK") {
            qDetay_["ACTIONCODE"] = "STOCK";
            qDetay_["CARDID"] = picked->stockId;
        }
        qDetay_["IRSALIYENO"] = ("{" + picked->list + "}").left(40);
        qDetay_["SelectedIrsaliyeList"] = picked->list;
        qDetay_["DETAYMIKTARTOPLAM"] = picked->covered;
        qDetay_.Post();
    }

    /// A failing query leaves the lines loaded before.
    void loadDispatchLines() try {
        QStringList ids;
        for (const DataRow reference : tables.qIrsaliyeler_.rows())
            if (const int id = reference["RECEIPTID"].AsInteger(); id > 0)
                ids << QString::number(id);
        if (ids.isEmpty())
            return;
        TupQuery lines(
            "SELECT D.RECEIPTID, D.RECEIPTNO, D.DOCUMENTNO, D.TRANSDATE, D.STATUS, D.DESCRIPTION, D.ACTID, I.ITEMNO, "
            "I.STOCKID, I.QUANTITY, I.QTYSELECT, I.BARCODE, I.STOCKNO, I.STOCKNAME, I.UNITNAME, "
            "CAST(0 AS BIT) AS Checked, 0 AS SIRANO, ISNULL((SELECT TOP 1 C.STOCKCODEACT FROM ACTSTOCKCONT C "
            "WHERE C.COMPANYID = I.COMPANYID AND C.STOCKID = I.STOCKID AND ISNULL(C.STOCKCODEACT, '') <> '' "
            "ORDER BY C.ACTID), '') AS CariStok "
            "FROM VE_DELIVERY D JOIN VE_DELIVERYITEM I ON I.COMPANYID = D.COMPANYID AND I.RECEIPTID = D.RECEIPTID "
            "WHERE D.STATUS = 2 AND D.COMPANYID = :CI AND D.ACTID = :ACTID AND D.TRANSTYPE = 202 AND D.RECEIPTID IN (" +
                ids.join(',') + ") ORDER BY D.RECEIPTID, I.ITEMNO",
            session().CompanyId, sellerAccount());
        dxViewer.LoadFromDataSet(lines);
    } catch (const Error&) {
    }

    /// Once the dispatch lines are known, an invoice line that they do not cover yet stands out.
    void markShortLine(GridCell& cell) const {
        if (dxViewer.IsEmpty())
            return;
        const Value covered = cell["DETAYMIKTARTOPLAM"];
        if (covered.isNull() || covered.toDouble() < cell["miktar"].toDouble())
            cell.background = ShortLine;
    }

    /// The references that name a dispatch or order of the seller's in the books are marked, with its id.
    void linkReferences(DataSet& references, const QString& table, const QString& failure) {
        if (references.IsEmpty())
            return;
        try {
            const int seller = tables.qSatici_["saticiACTID"].AsInteger();
            const TupQuery stored("SELECT RECEIPTNO, RECEIPTID FROM " + table + " WHERE " + CompanyCond() +
                                      " AND STATUS = 2" + (seller > 0 ? " AND ACTID = :ACTID" : QString()),
                                  seller);
            for (DataSet& reference : references) {
                const int found = stored.findRow("RECEIPTNO", {reference["ID"].value()});
                if (found < 0)
                    continue;
                reference.Edit();
                reference["RECORDED"] = true;
                reference["RECEIPTID"] = stored.valueAt(found, stored["RECEIPTID"]);
                reference.Post();
            }
        } catch (const Error& error) {
            MsgUyar(failure + "\n\r" + error.message(), mtError);
        }
    }

    /// A document that states its one VAT in its header only gets it on each line.
    void addVatPerLine() {
        DataSet &lineTaxes = tables.qDetayVergi_, &headerTaxes = tables.qBaslikVergi_;
        if (!lineTaxes.IsEmpty() || headerTaxes.RecordCount() != 1 || headerTaxes["kod"].AsString() != ValueAddedTax)
            return;
        for (const DataRow line : tables.qDetay_.rows()) {
            const double base = line["malHizmetMiktari"].AsFloat();
            lineTaxes.append({{"ad", headerTaxes["ad"].value()},
                              {"kod", headerTaxes["kod"].value()},
                              {"oran", headerTaxes["oran"].value()},
                              {"parent_id", line["siraNo"].value()},
                              {"matrah", base},
                              {"vergiTutari", base / 100 * headerTaxes["oran"].AsFloat()}});
        }
        tables.qDetay_.First();
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        for (DataSet* table : std::initializer_list<DataSet*>{&tables.qBaslik_, &tables.qDetay_, &tables.qNotlar_})
            table->First();
        if (HideDespatch && !tables.qIrsaliyeler_.IsEmpty())
            notify("İrsaliye mevcut");
        if (!GidenOku)
            SaticiCariKontrol();
        if (!GidenOku && !HideDespatch && !isDispatch())
            linkReferences(tables.qIrsaliyeler_, "DELIVERY", "İrsaliye bilgileri alınırken, Hata oluştu :");
        warnOfSeller();
    }

    /// A seller that the books do not know, or no longer use, is named every time the window comes to the front.
    void warnOfSeller() {
        const int account = tables.qSatici_["saticiACTID"].AsInteger();
        if (GidenOku || account >= 1 || tables.qSatici_.IsEmpty())
            return;
        get<TupPageControl>("pcDetay").setActivePageIndex(1);
        const bool passive = account == ClosedSenderAccount;
        const QString partA = passive ? " sistemde <b><font color=red>pasif</font></b> duruma çekilmiştir."
                                      : "sistemde <b>kayıtlı</b> <font color=red>değildir!</font>";
        const QString partB =
            passive
                ? "Şayet sistemde kayıtlı cariyi kullanmayacaksanız, <br>Yukarıda bahsi geçen cari bilgisi ile "
                  "yeni <b><u>bir Cari kaydı</u><b> oluşturunuz!.<br>Ayrıca, cari kartın "
                  "'<font color=Red><b><u>satıcı</u></b></font>' türünde tanımlandığından emin olunuz."
                : "Cari kaydını oluşturunuz! <br>Benzer bir cari kart \"<font color=red><b><u>Alıcı</u></b></font>\" "
                  "olarak tanımlanmış olabilir.<br>Cari Kartların Satıcı türünde tanımlandığından emin olunuz";
        ShowCustomMessageDlg("Bu Faturada bildirilen <u>Satıcı(Cari)</u> bilgisi " + partA +
                                 "<br><br><b>Ünvan   :</b> " + tables.qSatici_["unvan"].AsString() +
                                 "<br><b>VK/TC No:</b> " + tables.qSatici_["vergiNo"].AsString() + "<br><br>" + partB,
                             mtWarning, {mrOk}, mrOk, {"Tamam, Anladım!"});
    }

    // The lines' cards

    /// Every line starts as a stock line, with the default conversion of the workstation's settings.
    void loadLines() {
        const Override quiet(loading, true);
        qDetay_.copyFieldsFrom(tables.qDetay_);
        qDetay_.with({{"CARDID", ftInteger}, {"CARDNO", ftString, 30}, {"CARDNAME", ftString, 100}});
        qDetay_.LoadFromDataSet(tables.qDetay_);
        for (DataSet& line : qDetay_) {
            line.Edit();
            line["ACTIONCODE"] = "STOCK";
            line.Post();
        }
        VarsayilanStock = IniReadInteger("Varsayılan", "eFaturaStokDönüşüm", 0);
        if (VarsayilanStock != 0)
            DetayStokDonustur(qDetay_, VarsayilanStock);
        qDetay_.First();
        qDetay_.BeforeEdit += [this](DataSet&) { qDetay_BeforeEdit(); };
        qDetay_.AfterScroll += [this](DataSet&) { qDetay_AfterScroll(); };
        qDetay_["ACTIONCODE"].OnChange += [this](Field&) { qDetay_ACTIONCODEChange(); };
        qDetay_["CARDID"].OnChange += [this](Field&) { qDetay_CARDIDChange(); };
        for (const char* typed : {"CARDNO", "CARDNAME"})
            qDetay_[typed].OnChange += [this](Field& cell) { DBGDetailTVCARDNOPropertiesChange(cell); };
        CardIdDuzenle();
    }

    QString kindOfLine() const { return lineKind(qDetay_["ACTIONCODE"].AsString()); }
    int sellerAccount() const { return tables.qSatici_["saticiACTID"].AsInteger(); }

    void qDetay_BeforeEdit() {
        Old_CARDID =
            qDetay_["ACTIONCODE"].AsString().trimmed().isEmpty() ? qDetay_["STOCKID"].AsInteger() : lineCardId(qDetay_);
        Old_ActionCode = kindOfLine();
    }

    void qDetay_AfterScroll() {
        Old_CARDID = -1;
        Old_ActionCode = "STOCK";
        CardIdDuzenle();
    }

    /// The card cells pick and find the cards of the line's kind.
    void CardIdDuzenle() {
        const QString kind = kindOfLine();
        declareLookup(qDetay_, "CARDID", {{"CARDNO", kind + "NO"}, {"CARDNAME", kind + "NAME"}}, kind + "ID");
    }

    /// A new kind of line starts without a card; what the line had before stays known for the remembered matching.
    void qDetay_ACTIONCODEChange() {
        if (loading)
            return;
        {
            const Override writing(writingCard, true);
            qDetay_["CARDNO"].Clear();
            qDetay_["CARDNAME"].Clear();
            for (const char* id : {"CARDID", "STOCKID", "EXPREVID", "FIXTUREID"})
                qDetay_[id] = 0;
        }
        CardIdDuzenle();
    }

    /// A card typed by its number or name.
    void DBGDetailTVCARDNOPropertiesChange(Field& cell) {
        if (loading || writingCard || !qDetay_.editing())
            return;
        const QString kind = kindOfLine(), part = cell.FieldName().mid(4), typed = cell.AsString().trimmed();
        int found = 0;
        if (!typed.isEmpty()) {
            found = SqlSelectInt("SELECT TOP 1 " + kind + "ID FROM " + kind + " WHERE " + CompanyCond() + " AND " +
                                     kind + part + " = :TEXT",
                                 {typed});
            if (found < 1)
                MsgUyar("Kart Bulunamadı.");
        }
        if (found < 1) {
            const Override writing(writingCard, true);
            for (const char* field : {"CARDNO", "CARDNAME"})
                if (field != cell.FieldName())
                    qDetay_[field].Clear();
            qDetay_["CARDID"] = 0;
            return;
        }
        qDetay_["CARDID"] = found;
    }

    void qDetay_CARDIDChange() {
        if (loading || writingCard)
            return;
        const Override writing(writingCard, true);
        const QString kind = kindOfLine();
        const int card = qDetay_["CARDID"].AsInteger();
        RenameMatchingTransfers(Old_CARDID, card);
        Old_CARDID = card;
        const LineCard chosen = readLineCard(kind, card);
        qDetay_[kind + "ID"] = card;
        qDetay_[kind + "NO"] = chosen.number;
        qDetay_[kind + "NAME"] = chosen.name;
        qDetay_["CARDNO"] = chosen.number;
        qDetay_["CARDNAME"] = chosen.name;
        if (kind != "STOCK" && std::lround(qDetay_["miktar"].AsFloat()) == 0)
            qDetay_["miktar"] = 1.0;
    }

    /// A line that goes from a card of one kind to a card of another may take the seller's remembered matching along.
    void RenameMatchingTransfers(int oldID, int NewID) {
        const QString kind = kindOfLine();
        if (oldID <= 0 || NewID <= 0 || oldID == NewID || kind == lineKind(Old_ActionCode))
            return;
        const LineCard before = readLineCard(Old_ActionCode, oldID), after = readLineCard(kind, NewID);
        if (before.id == 0 || after.id == 0)
            return;
        if (MsgSor(before.number + " (" + before.name + ")  değerlerini..\n" + after.number + " (" + after.name +
                   ") bilgisiyle..\nDeğiştirmek istediğiniz görülüyor.\nDeğişikliği kalıcı olarak yapmak "
                   "istediğinizden Emin misiniz ?"))
            ReplaceMatchingTransfers(Old_ActionCode, oldID, NewID, sellerAccount(), kind);
    }

    /// A line takes a remembered card as if the user had chosen it.
    void takeRememberedCard(const QString& kind, int id) {
        qDetay_.Edit();
        qDetay_["ACTIONCODE"] = kind;
        qDetay_["CARDID"] = id;
        qDetay_.Post();
    }

    // The seller

    void SaticiCariKontrol() {
        DataSet& seller = tables.qSatici_;
        if (seller.IsEmpty())
            return;
        if (registeredSellerAccount(seller["vergiNo"].AsString()) < 1 && sellerAccount() != ClosedSenderAccount) {
            seller.Edit();
            seller["saticiACTID"] = NoSenderAccount;
            seller.Post();
        }
        auto& name = get<Control>("edSaticiUnvan");
        auto& taxNo = get<Control>("edSaticiVergiNo");
        const bool registered = sellerAccount() >= 1;
        name.Color = registered ? KnownSeller : UnknownSeller;
        taxNo.Color = name.Color;
        name.Hint = registered ? seller["unvan"].AsString() + " (" + QString::number(sellerAccount()) + ")"
                               : QString(".Tanımsız.!");
        get<TupFlatButton>("actCariEkle").Enabled = !registered;
        if (registered)
            SynchronizeMatchingTarnsfers(qDetay_, sellerAccount(),
                                         [this](const QString& kind, int id) { takeRememberedCard(kind, id); });
    }

    void actCariEkleExecute() {
        if (sellerAccount() >= 1)
            return;
        const int account = createSellerAccount(tables.qSatici_, tables.qBaslik_["paraBirimi"].AsString());
        if (account < 1) {
            MsgUyar("Cari Kaydı Eklenemedi !");
            return;
        }
        tables.qSatici_.Edit();
        tables.qSatici_["saticiACTID"] = account;
        tables.qSatici_.Post();
        SaticiCariKontrol();
        get<Control>("gridDetay").SetFocus();
    }

    // Acceptance

    bool yesNo(const QString& text) { return ShowCustomMessageDlg(text, mtError, {mrYes, mrNo}, mrYes) == mrYes; }

    void showPage(const char* page, const char* grid) {
        get<TupPageControl>("pcMain").setActivePageIndex(0);
        get<Control>(page).SetFocus();
        get<Control>(grid).SetFocus();
    }

    /// The user's decisions are checked, remembered for the seller's next documents and handed to the document.
    void KabulEtAktarClick() {
        qDetay_.CheckBrowseMode();
        const QString word = isDispatch() ? "İrsaliyeye" : "Faturaya";
        const QString currency = tables.qBaslik_["paraBirimi"].AsString();
        if (!isDispatch() &&
            SqlSelectInt("SELECT COUNT(*) FROM GLBCURR WHERE UNICODE = :CODE", {currency.trimmed()}) < 1) {
            MsgUyar("Döviz sembolü : " + currency +
                    " için Genel Tanımlardaki uluslararası döviz kodlarını kontrol edin");
            return;
        }
        const QString goOn = "\nYine de Devam etmek istiyor musunuz ?";
        enum { NoYes, StockYes, OrderYes, DespatchYes } lastYes = NoYes;
        bool accepted = false, stopped = false;
        for (const DataRow line : qDetay_.rows()) {
            if (line["CARDID"].AsInteger() >= 1 || lineKind(line["ACTIONCODE"].AsString()) != "STOCK")
                continue;
            if (yesNo("Eşleştirilmemiş Stok bilgileri var ." + goOn)) {
                accepted = true;
                lastYes = StockYes;
            } else {
                get<Control>("gridDetay").SetFocus();
                stopped = true;
            }
            break;
        }
        if (!stopped)
            for (const DataRow order : tables.qSiparisler_.rows()) {
                if (order["RECEIPTID"].AsInteger() >= 1)
                    continue;
                if (yesNo(word + " bağlı Satış Siparişleri Eşleştirilmemiş!" + goOn)) {
                    accepted = true;
                    lastYes = OrderYes;
                } else {
                    showPage("tsSiparis", "gridSiparisler");
                    stopped = true;
                }
                break;
            }
        if (!stopped) {
            const int savedRound = std::fegetround();
            std::fesetround(FE_TONEAREST);
            for (DataSet& line : qDetay_) {
                if (!line["DETAYMIKTARTOPLAM"].IsNull() || line["miktar"].IsNull())
                    continue;
                line.Edit();
                line["DETAYMIKTARTOPLAM"] = std::nearbyint(line["miktar"].AsFloat());
                line.Post();
            }
            std::fesetround(savedRound);
        }
        if (!stopped && !HideDespatch)
            for (const DataRow line : qDetay_.rows()) {
                if (!line["DETAYMIKTARTOPLAM"].IsNull() &&
                    line["DETAYMIKTARTOPLAM"].AsFloat() >= line["miktar"].AsFloat())
                    continue;
                if (yesNo(word + " bağlı İrsaliyeler Eşleştirilmemiş!" + goOn)) {
                    accepted = true;
                    lastYes = DespatchYes;
                } else {
                    showPage("tsIrsaliye", "gridIrsaliyeler");
                    stopped = true;
                }
                break;
            }
        if (!stopped && (lastYes == NoYes || lastYes == OrderYes)) {
            accepted = sellerAccount() > 0 ||
                       ShowCustomMessageDlg("Satıcı(Cari) Bilgisi Sisteme kayıtlı değil!\nYine de Kabul etmek istiyor "
                                            "musunuz?",
                                            mtConfirmation, {mrYes, mrCancel}, mrCancel) == mrYes;
        }
        UpdateMatchingTarnsfers(qDetay_, sellerAccount());
        if (stopped || !accepted)
            return;
        copyDecisionsBack(qDetay_, tables.qDetay_);
        ImportedeDocument = true;
        ModalResult = mrYes;
    }

    void mail() {
        MailSended = false;
        if (mailed)
            *mailed = false;
        const QString name = (outgoingDesk ? tables.qAlici_ : tables.qSatici_)["unvan"].AsString();
        const int account = outgoingDesk || incomingDispatches
                                ? SqlSelectInt("SELECT TOP 1 ACTID FROM ACT WHERE " + CompanyCond() +
                                                   " AND ACTNAME LIKE :NAME + '%' ORDER BY ACTID",
                                               {name})
                                : 0;
        reportMailer->ShowSendMailForm(
            fPDFFile, {.TableName = "ACT",
                       .SelectFields = "ACTID",
                       .WhereCondition = CompanyCond() + " AND ACTID = " + QString::number(std::max(account, 0))});
        MailSended = true;
        if (mailed)
            *mailed = true;
    }
};

class Viewer final : public EDocumentViewer {
    int show(const Request& request) override { return makeForm<TfrmEBelgeGoster>(nullptr, request)->ShowModal(); }
};

[[maybe_unused]] const auto& connected = eDocumentViewer.connect<Viewer>();

} // namespace
} // namespace kavrel
