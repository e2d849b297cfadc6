// The desks of outgoing e-invoices and e-archive invoices.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "edocuments/desks/customer_check.h"
#include "edocuments/desks/desk_checks.h"
#include "edocuments/desks/desk_files.h"
#include "edocuments/desks/outgoing_desk.h"
#include "edocuments/outgoing/stored_document.h"
#include "edocuments/sending/registered_users.h"
#include "platform/os/files.h"

#include <QFile>

namespace kavrel {
namespace {

constexpr int Basic = 1, Commercial = 2;
constexpr int EInvoiceSale = 4, EArchiveSale = 5;

const QString PersonEmptyText = "Ticari Fatura da Cari Adı Soyadı mutlaka girilmiş olmalıdır.\r\n"
                                "Alıcı Cari Kartı CARIAD ve CARIAD2 alanlarını eksiksiz tamamlayınız !";

OutgoingDeskKind invoices() {
    return {.kind = dteInvoice,
            .view = "VE_INVOICE",
            .columns = "EINVGUID, EARCHGUID, EENVGUID, EINVSTATUS, EINVSTATUSDESC, "
                       "GLBALERTID, EINVTYPE, INCOTERMS, TRANSPORTMODE, EXWITHPASSENGER, FILENUMBER, PARK_INTTXNID, "
                       "ISGOVINVOICE, SALESTYPE",
            .uuidColumn = "EINVGUID",
            .hiddenUuidColumn = "EARCHGUID",
            .stateColumn = "EINVSTATUS",
            .stateTextColumn = "EINVSTATUSDESC",
            .typeColumn = "EINVTYPE",
            .salesRoot = 101,
            .returnRoot = 204,
            .salesPage = "SATIŞ FATURALARI",
            .returnPage = "SATINALMA İADE FATURALARI",
            .sendCaption = "E-Fatura Gönder",
            .sendButton = "actGonder",
            .noun = "Fatura",
            .confirmName = "e-Fatura"};
}

OutgoingDeskKind archiveInvoices() {
    OutgoingDeskKind kind = invoices();
    kind.kind = dteArchiveInvoice;
    kind.uuidColumn = "EARCHGUID";
    kind.hiddenUuidColumn = "EINVGUID";
    kind.sendCaption = "e-Arşiv Gönder";
    kind.confirmName = "e-Arsiv Fatura";
    return kind;
}

/// The mailbox of a test send without a receiver's own; a setting of the deployment.
QString customsAlias() { return IniReadString("eBelge", "GumrukEtiketi", "urn:mail:ihracatpk@gtb.gov.tr"); }

/// The outgoing e-invoice desk: sales and purchase-return invoices that go to GIB through the company's integrator.
class TfrmEFaturaGiden : public OutgoingDesk {
public:
    TfrmEFaturaGiden() : TfrmEFaturaGiden(invoices()) {}

protected:
    explicit TfrmEFaturaGiden(const OutgoingDeskKind& kind) : OutgoingDesk(kind) {}

    bool isArchive() const { return deskKind.kind == dteArchiveInvoice; }

    void define() override {
        Caption = isArchive() ? "Giden e-Arşiv Listesi" : "Giden E-Fatura Listesi";
        WindowSize = {1340, 700};
        OutgoingDesk::define();
        ChoiceItems salesTypes{{0, "Satış Faturası"}, {1, "Perakende Satış"}, {2, "Taksitli Satış"},
                               {3, "Restaurant"},     {4, "e-Fatura"},        {5, "e-Arşiv Fatura"}};
        list({Column{"RECEIPTNO", "Fiş No"}.width(20), Column{"TRANSDATE", "Tarih"}.width(10),
              Column{"TRANSTYPE", "Tür"}.width(6), Column{"ACTNO", "Cari Kodu"}.width(12),
              Column{"ACTNAME", "Cari Adı"}.width(26), Column{"TAXNO", "Vergi No"}.width(11),
              Column{"EINVTYPE", "Fatura Tipi"}.choice({{0, ""}, {Basic, "TEMEL"}, {Commercial, "TİCARİ"}}).width(11),
              Column{"SALESTYPE", "Satış Tipi"}.choice(salesTypes).width(12),
              Column{"TOTAL", "Tutar"}.format("#,##0.00").width(12),
              Column{"CURRTOTAL", "Döviz Tutar"}.format("#,##0.00").width(10), Column{"CURRCODE", "Döviz"}.width(5),
              Column{"DOCUMENTNO", "Belge No"}.width(19), Column{"EINVGUID", "e-Fatura UID"}.width(20),
              Column{"EARCHGUID", "e-Arşiv UID"}.width(20), Column{"EENVGUID", "Zarf UID"}.width(20),
              Column{"EINVSTATUS", "Durum"}.width(8), Column{"EINVSTATUSDESC", "Durum Açıklaması"}.width(30),
              Column{"PARK_INTTXNID", "Transaction ID"}.hidden()});
        offerClosingByHand("Fatura Manuel Gönderildi");
    }

    std::vector<Item> commands() override {
        return {
            command("actGonder", deskKind.sendCaption, [this] { GonderClick(); }).icon("send").primary(),
            command("btnSonDurum", "E-Fatura Son Durumu", [this] { btnEBelgeSonDurumClick(); }).icon("refresh"),
            command("btnZarfDurum", "Zarfın Son Durumu", [] {}).disabled(),
            command("btnOku", "E-Fatura Oku [GIB]", [this] { btnEBelgeOkuClick(); }).icon("import"),
            command("btnDurumDegisen", "Durumu Değişen Fatura Varmı", [this] { btnEBelgeDurumDegisenlerClick(); })
                .icon("check"),
            command("btnCariGIBKontrol", "EFatura Carilerini GIB'ten Kontrol Et", [this] { btnCariGIBKontrolClick(); })
                .disabled(isArchive()),
        };
    }

    void btnCariGIBKontrolClick() { checkCustomersAtGib(*this, GibCheck::Invoices); }

    void FormCreate() override {
        OutgoingDesk::FormCreate();
        dbgSorgulaTv.OnCustomDrawCell += [](GridCell& cell) { dbgSorgulaTvCustomDrawCell(cell); };
        qryMaster["EINVTYPE"].OnChange += [this](Field& type) { qryMasterEINVTYPEChange(type); };
    }

    static void dbgSorgulaTvCustomDrawCell(GridCell& cell) {
        cell.bold = cell.selected;
        if (cell.column.FieldName() == "TRANSTYPE")
            cell.text = cell.text == "101" ? "Satış" : cell.text == "204" ? "İade" : cell.text;
    }

    /// Invoices to the Social Security Institution are always basic.
    void qryMasterEINVTYPEChange(Field& type) {
        if (type.AsInteger() == Commercial && qryMaster["TAXNO"].AsString() == SgkTaxNo())
            type = Basic;
    }

    /// Purchase returns are no sales: they have no sales type.
    void SetSalesTypeColumn() {
        if (GridColumn* column = dbgSorgulaTv.findColumn("SALESTYPE"))
            column->Hidden = !isArchive() && Root == deskKind.returnRoot;
    }

    void BuildListQuery(bool sent) override {
        SetSalesTypeColumn();
        OutgoingDesk::BuildListQuery(sent);
    }

    QString listConditions(bool sent) const override {
        const QDate yearStart(session().glbPeriodStart.date().year(), 1, 1);
        return QString(" AND SALESTYPE = %1 AND TRANSDATE >= ").arg(isArchive() ? EArchiveSale : EInvoiceSale) +
               DateTimeToSqlConvert(QDateTime(yearStart, QTime(0, 0))) + OutgoingDesk::listConditions(sent);
    }

    /// A document not yet typed takes its customer's type, row by row through the rule of the type, which keeps
    /// invoices to the Social Security Institution basic.
    void afterListed(bool sent) override {
        if (sent)
            return;
        {
            const Quiet quiet(qryMaster);
            for (qryMaster.First(); !qryMaster.Eof(); qryMaster.Next()) {
                if (qryMaster["EINVTYPE"].AsInteger() != 0)
                    continue;
                const int customers =
                    TupQuery("SELECT EFATURATYPE FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                             qryMaster["ACTID"].AsInteger())["EFATURATYPE"]
                        .AsInteger();
                qryMaster.Edit();
                qryMaster["EINVTYPE"] = customers == 0 ? Basic : customers;
                // The first list comes before the desk watches the field.
                qryMasterEINVTYPEChange(qryMaster["EINVTYPE"]);
                qryMaster.Post();
            }
        }
        qryMaster.First();
    }

    // Sending

    void GonderClick() {
        if (!CheckModuleSelected(true))
            return;
        const std::vector<qint64> ids = selectedIds();
        // One document is checked before anything is asked of the user or the integrator; of several, each is
        // checked as its turn comes, and what stops one does not stop the others.
        const bool one = ids.size() == 1;
        if (one) {
            focusId(ids.front());
            keepReturnBasic();
            if (refuseShortNumber())
                return;
        }
        const ProviderRef provider = fModule->Provider ? fModule->Provider : GetSelectedProvider();
        if (!provider || !reachable(*provider, provider->wsURL))
            return;
        SetEDocumentFolders(deskKind.kind);
        if (one)
            if (const QString lacks = deskRequiredFields(qryMaster, provider.get()); !lacks.isEmpty()) {
                MsgUyar(lacks, mtWarning);
                return;
            }
        if (!fModule->Provider)
            fModule->SetProviderAyarlar(provider, {});
        if (!confirmTestAccount(*provider))
            return;
        if (one && !confirmed())
            return;
        bool failed = false;
        QStringList shortNumbers;
        for (const qint64 id : ids) {
            focusId(id);
            if (!one) {
                keepReturnBasic();
                if (refuseShortNumber(&shortNumbers)) {
                    failed = true;
                    continue;
                }
                if (const QString lacks = deskRequiredFields(qryMaster, provider.get()); !lacks.isEmpty()) {
                    recordOutcome(lacks, PersonEmptyText);
                    failed = true;
                    continue;
                }
            }
            const std::optional<QString> result = sendCurrent(*provider);
            if (!result)
                return showCollected(shortNumbers);
            if (one)
                showSendOutcome(*result, PersonEmptyText);
            else
                recordOutcome(*result, PersonEmptyText);
            failed = failed || *result != "ok";
        }
        showCollected(shortNumbers);
        if (!failed)
            get<TupPageControl>("pcIslemler").setActivePageIndex(1);
        pcIslemlerChange();
    }

    /// A purchase return is no commercial invoice.
    void keepReturnBasic() {
        if (Root == deskKind.returnRoot && qryMaster["EINVTYPE"].AsInteger() == Commercial) {
            qryMaster.Edit();
            qryMaster["EINVTYPE"] = Basic;
            qryMaster.Post();
        }
    }

    bool confirmed() {
        return MsgSor(QString(" %1 İsimli Müşterinize %2 \r\n %3 Göndereceksiniz, Eminmisiniz?")
                          .arg(customerText(), amountText(), deskKind.confirmName));
    }

    static void showCollected(const QStringList& warnings) {
        if (!warnings.isEmpty())
            ShowCustomMessageDlg(warnings.join("<br>"), mtWarning, {mrOk}, mrOk, {"Uyarıyı Kapat"});
    }

    /// The current document sent; nothing when the whole send stops.
    std::optional<QString> sendCurrent(const tEProvider& provider) {
        QString alias;
        QString number = receiverNumber(alias, "GIBETIKET");
        QString profile = "TEMELFATURA";
        bool isExport = false;
        if (qryMaster["EINVTYPE"].AsInteger() == Commercial)
            profile = "TICARIFATURA";
        if (number == SgkTaxNo())
            profile = "TEMELFATURA";
        if (DetectProFileID(qryMaster, "RECEIPTTYPE").toBool()) {
            profile = "IHRACAT";
            isExport = true;
        }
        if (qryMaster["EXWITHPASSENGER"].AsBoolean()) {
            profile = "YOLCUBERABERFATURA";
            isExport = true;
        }
        constexpr int ShortestNumber = 10;
        if (!isExport && (number.trimmed().isEmpty() || number.size() < ShortestNumber)) {
            MsgUyar("Cari Vergi/TC Numarası Hatalı veya Eksik!", mtWarning);
            return std::nullopt;
        }
        if (isArchive()) {
            fModule->DocumentType = dteArchiveInvoice;
            fModule->DocDirection = edocOut;
            return fModule->SendEArchiveData(qryMaster["RECEIPTID"].AsInteger(), "EARSIVFATURA", false,
                                             qryMaster["EARCHGUID"].AsString(), dteArchiveInvoice);
        }
        if (!qryMaster["RECEIVER_TAXNO"].AsString().isEmpty() && qryMaster["RECEIVER_GIBINVTAG"].AsString().isEmpty())
            adjustReceiverTags(true);
        const QString receiverTaxNo = qryMaster["RECEIVER_TAXNO"].AsString().trimmed();
        const QString receiverTag = qryMaster["RECEIVER_GIBINVTAG"].AsString().trimmed();
        if (!receiverTaxNo.isEmpty() && !receiverTag.isEmpty()) {
            number = receiverTaxNo;
            alias = receiverTag;
        } else if (!isExport) {
            alias = SelectMusteriAlias(number, *fModule, alias, dteInvoice).value_or(QString());
        }
        if (FindParamIndex("/NOSEND") >= 0 && alias.isEmpty())
            alias = testAlias();
        if (alias == NoSendAlias)
            return std::nullopt;
        if (alias.isEmpty() && !isExport) {
            MsgUyar(number + " Vergi Numaralı Müşterinizin GIB Alici Posta Kutusuna Ulaşılamadı", mtWarning);
            return QString();
        }
        if (const Value government = DetectProFileID(qryMaster, "ISGOVINVOICE"); !government.toString().isEmpty())
            profile = government.toString();
        if (provider.Provider == "FIT" && isExport)
            alias = customsAlias();
        fModule->DocumentType = dteInvoice;
        fModule->DocDirection = edocOut;
        return fModule->SendeDocumentData(qryMaster["RECEIPTID"].AsInteger(), number, alias, profile, dteInvoice,
                                          false);
    }

    // Following up

    void btnEBelgeSonDurumClick() {
        if (CheckModuleSelected(true))
            askStates(false, true);
    }

    void btnEBelgeDurumDegisenlerClick() {
        if (!CheckModuleSelected(true))
            return;
        dbgSorgulaTv.SelectAll();
        askStates(true, false);
        dbgSorgulaTv.ClearSelection();
    }

    void btnEBelgeOkuClick() {
        if (GetSelectedProviderName().isEmpty() || !CheckModuleSelected()) {
            flashIntegratorBox();
            return;
        }
        if (qryMaster.IsEmpty())
            return;
        const int id = qryMaster["RECEIPTID"].AsInteger();
        const EDocumentFolders folders = foldersOf(deskKind.kind);
        const QString message = isArchive() ? retrieveArchive(id, folders) : retrieveInvoice(id, folders);
        if (!message.isEmpty())
            MsgUyar(message, mtWarning);
    }

    QString retrieveInvoice(int id, const EDocumentFolders& folders) {
        const QString uuid = qryMaster["EINVGUID"].AsString();
        const QString ubl = eDocumentPath(folders.XmlOutFolder, uuid + ".xml");
        const QByteArray before = FileTextHash(ubl);
        const QDateTime date = qryMaster["TRANSDATE"].AsDateTime();
        const QString provider = fModule->Provider ? fModule->Provider->Provider : QString();
        const QString message = provider == "EFB" || provider == "EDM"
                                    ? fModule->GeteDocument(uuid, ubl, {}, {}, this)
                                    : fModule->GeteDocument(uuid, ubl, date, {}, nullptr);
        if (!message.isEmpty())
            return message;
        const QString pdf = eDocumentPath(folders.DataOutFolder, uuid + ".PDF");
        if (FileTextHash(ubl) != before && QFile::exists(pdf))
            QFile::remove(pdf);
        const QString pdfUuid = provider == "EFB" ? qryMaster["EENVGUID"].AsString() : uuid;
        if (fetchPdf([&] { return fModule->GetPDF(pdfUuid, pdf, "OUTBOUND", dteInvoice); }, pdf) && id > 0)
            SaveDocumentAttachment(uuid, pdf, "VE_INVOICE", id);
        fModule->LoadDocumentFromFile(ubl, folders.DataOutFolder, this);
        return {};
    }

    QString retrieveArchive(int id, const EDocumentFolders& folders) {
        const QString uuid = qryMaster["EARCHGUID"].AsString();
        const QString pdf = eDocumentPath(folders.DataOutFolder, uuid + ".PDF");
        const QString offline = eDocumentPath(folders.DataOutOffLineFolder, uuid + ".pdf");
        if (QFile::exists(offline))
            QFile::remove(offline);
        fModule->DocumentType = dteArchiveInvoice;
        QString message;
        if (!QFile::exists(pdf)) {
            const bool park = QString(fModule->Name).toLower() == "dmpark";
            message = fModule->GetEArchiveInvoicePDF(uuid, pdf, park ? "PDF" : "EA_CUST_PDF_SIGNED", "OUT");
        }
        if (message.isEmpty() && QFile::exists(pdf)) {
            SaveDocumentAttachment(uuid, pdf, "VE_INVOICE", id);
            fModule->ShowPdf(pdf, id, dteArchiveInvoice);
        }
        return message;
    }
};

/// The outgoing e-archive desk: sales invoices to customers who receive no e-invoices.
class TfrmGidenEArsiv final : public TfrmEFaturaGiden {
public:
    TfrmGidenEArsiv() : TfrmEFaturaGiden(archiveInvoices()) {}
};

const RegisterForm<TfrmEFaturaGiden> invoiceDesk{"TfrmEFaturaGiden"};
const RegisterForm<TfrmGidenEArsiv> archiveDesk{"TfrmGidenEArsiv"};

} // namespace
} // namespace kavrel
