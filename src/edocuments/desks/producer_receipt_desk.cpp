// The desk of outgoing e-producer receipts.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "edocuments/desks/customer_check.h"
#include "edocuments/desks/desk_files.h"
#include "edocuments/desks/outgoing_desk.h"
#include "platform/ui/controls/pages.h"

#include <QFile>

namespace kavrel {
namespace {

OutgoingDeskKind producerReceipts() {
    return {.kind = dteGrowers,
            .view = "VE_MUSTAHSIL",
            .columns = "EGROWGUID, EGROWSTATUS, EGROWSTATUSDESC, EGROWER",
            .uuidColumn = "EGROWGUID",
            .hiddenUuidColumn = "EGROWGUID",
            .stateColumn = "EGROWSTATUS",
            .stateTextColumn = "EGROWSTATUSDESC",
            .typeColumn = {},
            .salesRoot = 219,
            .returnRoot = 219,
            .salesPage = "MÜSTAHSİL MAKBUZLARI",
            .returnPage = {},
            .sendCaption = "E-Müstahsil Gönder",
            .sendButton = "btnEFaturaGonder",
            .noun = "Fiş",
            .confirmName = "e-Müstahsil",
            .lacks = {"TAXOFFICE", "TAXNO", "TAXCITY", "RECEIVER_NAME", "RECEIVER_PHONE", "RECEIVER_GSM",
                      "RECEIVER_TAXNO", "RECEIVER_TAXOFFICE", "RECEIVER_EMAIL", "RECEIVER_ADDRESS1",
                      "RECEIVER_ADDRESS2", "RECEIVER_POSTCODE", "RECEIVER_TOWN", "RECEIVER_CITY", "RECEIVER_REGION",
                      "RECEIVER_STATE", "RECEIVER_COUNTRY", "RECEIVER_GIBINVTAG", "RECEIVER_GIBDESTAG"}};
}

/// Producer receipts that go to the revenue administration through the e-producer integrator, for farmers named by
/// their national id.
class TfrmEMustahsil final : public OutgoingDesk {
public:
    TfrmEMustahsil() : OutgoingDesk(producerReceipts()) {}

private:
    void define() override {
        Caption = "e-Müstahsil Makbuzları";
        WindowSize = {1340, 700};
        OutgoingDesk::define();
        list({Column{"RECEIPTNO", "Fiş No"}.width(20), Column{"TRANSDATE", "Tarih"}.width(10),
              Column{"TRANSTYPE", "Fiş Tipi"}.hidden(), Column{"ACTNO", "Cari Kodu"}.width(12),
              Column{"ACTNAME", "Cari Adı"}.width(26), Column{"TOTAL", "Tutar"}.format("#,##0.00").width(12),
              Column{"DOCUMENTNO", "Belge No"}.width(19), Column{"EGROWGUID", "Fiş UID"}.width(30),
              Column{"EGROWSTATUS", "eMüstahsil Durum"}.width(16),
              Column{"EGROWSTATUSDESC", "eMüstahsil Durum Açıklaması"}.width(30)});
        offerClosingByHand("Fiş Manuel Gönderildi");
    }

    void FormCreate() override {
        OutgoingDesk::FormCreate();
        // One page of receipts: a producer receipt has no return.
        get<TabSheet>("tabSatisIade").TabVisible = false;
    }

    std::vector<Item> commands() override {
        return {
            command("btnEFaturaGonder", "e-Müstahsil Gönder", [this] { GonderClick(); }).icon("send").primary(),
            command("btnSonDurum", "e-Müstahsil Fişi  Durumu", [this] { askStates(false, true); }).icon("refresh"),
            command("btnOku", "e-Müstahsil Oku [GIB]", [this] { btnEBelgeOkuClick(); }).icon("import"),
            command("btnDurumDegisen", "Durumu Değişen Fiş Varmı", [this] { askStates(true, false); }).icon("check"),
            command("btnCariGIBKontrol", "EMüstahsil Fişi Carilerini GIB'ten Kontrol Et",
                    [this] { checkCustomersAtGib(*this, GibCheck::Invoices); }),
        };
    }

    /// Only receipts whose document type makes them e-producer receipts.
    QString listConditions(bool sent) const override {
        return " AND (EGROWER = 1 OR RECEIPTTYPE IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE " + CompanyCond() +
               " AND EGROWER = 1))" + OutgoingDesk::listConditions(sent);
    }

    void GonderClick() {
        const ProviderRef provider = GetSelectedProvider();
        if (!CheckModuleSelected() || !provider) {
            flashIntegratorBox();
            return;
        }
        SetEDocumentFolders(dteGrowers);
        if (!fModule->Provider)
            fModule->SetProviderAyarlar(provider, {});
        fModule->DocumentType = dteGrowers;
        if (!confirmTestAccount(*provider))
            return;
        const std::vector<qint64> ids = selectedIds();
        if (ids.size() == 1 &&
            !MsgSor(
                QString(" %1 İsimli Müşterinize  \r\n e-Müstahsil Göndereceksiniz, Eminmisiniz?").arg(customerText())))
            return;
        bool failed = false;
        for (const qint64 id : ids) {
            focusId(id);
            const QString farmer = qryCariKart()["TCNO"].AsString().trimmed();
            if (farmer.isEmpty()) {
                MsgUyar("Cari Vergi/TC Numarası Hatalı veya Ekisk!", mtWarning);
                return;
            }
            fModule->DocDirection = edocOut;
            const QString result = fModule->SendeDocumentData(qryMaster["RECEIPTID"].AsInteger(), farmer, {},
                                                              "EARSIVBELGE", dteGrowers, provider->isOffLine);
            failed = failed || result != "ok";
            if (ids.size() == 1)
                showSendOutcome(result, {});
            else
                recordOutcome(result, {});
        }
        if (!failed)
            get<TupPageControl>("pcIslemler").setActivePageIndex(1);
        pcIslemlerChange();
    }

    void btnEBelgeOkuClick() {
        if (GetSelectedProviderName().isEmpty() || !CheckModuleSelected()) {
            flashIntegratorBox();
            return;
        }
        if (qryMaster.IsEmpty())
            return;
        const int id = qryMaster["RECEIPTID"].AsInteger();
        const QString uuid = qryMaster["EGROWGUID"].AsString();
        const QString pdf = eDocumentPath(foldersOf(dteGrowers).DataOutFolder, uuid + ".PDF");
        if (fetchPdf([&] { return fModule->GetPDF(uuid, pdf, "OUTBOUND", dteGrowers); }, pdf) && id > 0) {
            SaveDocumentAttachment(uuid, pdf, "VE_MUSTAHSIL", id);
            fModule->ShowPdf(pdf, id, dteGrowers);
        }
    }
};

const RegisterForm<TfrmEMustahsil> producerReceiptDesk{"TfrmEMustahsil"};

} // namespace
} // namespace kavrel
