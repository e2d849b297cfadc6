// Producer receipts: produce bought from a farmer who keeps no books, less what the law withholds from him, and sent
// as an e-producer receipt where the company and the document type use them.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "documents/items/e_document_port.h"
#include "documents/items/item_document.h"
#include "documents/receipts/producer_deductions.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace producer;

/// Produce bought from a farmer carries no VAT, whoever writes the receipt: a line that gives some loses it, and the
/// totals are worked out again without it.
void dropTheVat(const DocumentInSave& receipt) {
    DataSet& lines = receipt.lines;
    bool dropped = false;
    lines.forEach([&] {
        if (lines["VAT"].AsFloat() != 0) {
            lines.Edit();
            lines["VAT"] = 0;
            lines.Post();
            dropped = true;
        }
    });
    if (dropped)
        documentRules->computeTotals(kind::ProducerReceipt, receipt.header, lines);
}

/// Whoever writes a receipt, its lines carry no VAT and their shares of the deductions that its header withholds. An
/// e-producer receipt typed on its screen, or taken over, posted or converted as it would be typed there, that has not
/// gone out yet (no EGROWGUID) is numbered in its e-document series, and one that has keeps its number.
const KindRulesRegistration producerReceipts{{
    .kinds = {kind::ProducerReceipt},
    .eDocumentNumber =
        [](const DocumentDraft& draft) {
            return (draft.origin == DraftOrigin::Screen || asItsScreen(draft.origin)) && IsEDocCompany() &&
                   draft.header["EGROWER"].toBool() && draft.header["EGROWGUID"].toString().isEmpty();
        },
    .complete =
        [](const DocumentInSave& receipt) {
            dropTheVat(receipt);
            spreadOverLines(receipt.header, receipt.lines);
        },
}};

/// The rates that a document type gives its receipts.
constexpr const char* typeRates[] = {"STOPPAGERATE", "BORSARATE", "SERVICERATE", "FUNDRATE", "PASTUREFUNDRATE"};

class TfrmMustahsil final : public TfrmFISPARAMIKTARCLASS {
    bool CanChange = true;
    bool sendable_ = true;

    void define() override {
        TfrmFISPARAMIKTARCLASS::define();
        Caption = "Müstahsil Makbuzu";
        const auto rate = [](const char* field, const char* caption) { return Number{field, caption}; };
        const auto amount = [](const char* field, const char* caption) {
            return Number{field, caption}.format("#,##0.00").readOnly().noTabStop();
        };
        page("Kesintiler",
             Columns{Group{"Oranlar", rate("STOPPAGERATE", "Stopaj"), rate("INSURANCERATE", "Bağkur"),
                           rate("BORSARATE", "Borsa"), rate("FUNDRATE", "Fon"), rate("PASTUREFUNDRATE", "Mera Fonu"),
                           rate("SERVICERATE", "Hizmet")},
                     Group{"Kesinti Tutarları", amount("STOPPAGETOTAL", "Stopaj Tutar"),
                           Number{"INSURANCETOTAL", "Bağkur Kesintisi"}.format("#,##0.00"),
                           amount("BORSATOTAL", "Borsa Toplam"), amount("FUNDTOTAL", "Fon Kesintisi"),
                           amount("PASTUREFUNDTOTAL", "Mera Fon Kesintisi"), amount("SERVICETOTAL", "Hizmet Toplam")},
                     Group{"Makbuz", amount("PRODUCTSUM", "Mal Toplam"), amount("DISCOUNTSUM", "Kesinti Toplamı"),
                           amount("TOTAL", "Genel Toplam").bold(),
                           Inline{Lookup{"ACTNOBROKER", "Aracı"}.width(12), Lookup{"ACTNAMEBROKER"}},
                           Edit{"INSURANCENO", "Bağkur No"}, Check{"EGROWER", "e-Müstahsil"},
                           Edit{"EGROWGUID", "UUID"}.readOnly()}
                         .weight(2)});
        list({Column{"PRODUCTSUM", "Mal Toplam"}, Column{"DISCOUNTSUM", "Kesinti Toplamı"},
              Column{"EGROWGUID", "UUID"}.hidden(!IsEDocCompany())});
        for (const char* field : {"STOPPAGERATE", "FUNDRATE", "PASTUREFUNDRATE", "BORSARATE", "SERVICERATE"})
            qryMaster[field].OnChange += [this] { BaslikHesapla(); };
        for (const char* field : {"INSURANCERATE", "INSURANCETOTAL"})
            qryMaster[field].OnChange += [this](Field& changed) { qryMasterINSURANCERATEChange(changed); };
    }

    void qryMasterRECEIPTTYPEChange() override {
        TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange();
        const int type = qryMaster["RECEIPTTYPE"].AsInteger();
        if (type == 0 || !qryMaster.editing() || OnLoadTmp)
            return;
        {
            const Override quiet(OnBaslikHesapla, true);
            for (const char* field : typeRates)
                qryMaster[field] = GetDocumentTypeValue(type, field);
        }
        qryMaster["INSURANCERATE"] = GetDocumentTypeValue(type, "INSURANCERATE");
        qryMaster["EGROWER"] = GetDocumentTypeValue(type, "EGROWER").toBool();
    }

    /// A typed insurance amount gives the rate that it is of the goods.
    void qryMasterINSURANCERATEChange(const Field& changed) {
        if (OnBaslikHesapla || !CanChange || !qryMaster.editing())
            return;
        const Override guard(CanChange, false);
        if (changed.FieldName() == "INSURANCETOTAL" && qryMaster["TOTAL"].AsFloat() > 0)
            qryMaster["INSURANCERATE"] =
                insuranceRateOf(qryMaster["INSURANCETOTAL"].AsFloat(), qryMaster["PRODUCTSUM"].AsFloat(),
                                qryMaster["INSURANCERATE"].AsFloat());
        BaslikHesapla();
    }

    void TmpDetailSatirTopla() override {
        if (!OnIslemSecim && !OnBaslikHesapla && qryMaster.editing())
            IndirimHesapla();
    }

    void IndirimHesapla() { BaslikHesapla(); }

    /// The totals, then the deductions of the goods total as the header's discount, and the totals again.
    void BaslikHesapla() override {
        if (OnAfScrl || OnLoadTmp || OnBaslikHesapla || !qryMaster.editing())
            return;
        recalculateNow();
        const Override computing(OnBaslikHesapla, true);
        const double goods = qryMaster["PRODUCTSUM"].AsFloat();
        const Deductions deductions = deductionsOf(goods, tmpDetail.sum("QUANTITY"), ratesOf(qryMaster));
        qryMaster["STOPPAGETOTAL"] = deductions.stoppage;
        qryMaster["INSURANCETOTAL"] = deductions.insurance;
        qryMaster["BORSATOTAL"] = deductions.exchange;
        qryMaster["PASTUREFUNDTOTAL"] = deductions.pastureFund;
        qryMaster["FUNDTOTAL"] = deductions.fund;
        qryMaster["SERVICETOTAL"] = deductions.service;
        qryMaster["DISCOUNTTOTAL1"] = deductions.total();
        {
            const Override again(OnBaslikHesapla, false);
            recalculateNow();
        }
        qryMaster["TOTAL"] = qryMaster["PRODUCTSUM"].AsFloat() - qryMaster["DISCOUNTSUM"].AsFloat();
    }

    static Rates ratesOf(const DataSet& header) {
        return {.stoppage = header["STOPPAGERATE"].AsFloat(),
                .insurance = header["INSURANCERATE"].AsFloat(),
                .exchange = header["BORSARATE"].AsFloat(),
                .fund = header["FUNDRATE"].AsFloat(),
                .pastureFund = header["PASTUREFUNDRATE"].AsFloat(),
                .service = header["SERVICERATE"].AsFloat()};
    }

    void tmpDetailBeforePost() override {
        TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost();
        if (OnBaslikHesapla || OnLoadTmp || OnIslemSecim || !qryMaster.editing())
            return;
        if (tmpDetail["STOCKID"].AsInteger() < 1) {
            tmpDetail.Cancel();
            throw Abort();
        }
        // Produce carries no VAT.
        tmpDetail["VAT"] = 0;
    }

    void prepareSave() override {
        checkFarmersId();
        TfrmFISPARAMIKTARCLASS::prepareSave();
    }

    /// An e-producer receipt names the farmer by his national id.
    void checkFarmersId() {
        sendable_ = true;
        if (!IsEDocCompany())
            return;
        if (qryMaster.editing() && qryMaster["RECEIPTTYPE"].AsInteger() > 0)
            qryMaster["EGROWER"] = GetDocumentTypeValue(qryMaster["RECEIPTTYPE"].AsInteger(), "EGROWER").toBool();
        if (!qryMaster["EGROWER"].AsBoolean())
            return;
        const QString id = db().scalar("SELECT TCNO FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID", accountId())
                               .toString()
                               .trimmed();
        if (!id.isEmpty())
            return;
        MsgUyar("e-Müstahil fişinde <font color=red><b><u>Cari \"TCNO\"</u></b></font> bilgisi girilmemiş.\r\n"
                "Cari'ye ait <b>TC NO</b> bilgisini tanımlayınız. ");
        if (qryMaster.State() == dsInsert)
            throw Abort();
        sendable_ = false;
    }

    /// Sent after the commit, never inside the transaction: what has gone out cannot be rolled back.
    void afterSaveCommitted() override {
        TfrmFISPARAMIKTARCLASS::afterSaveCommitted();
        if (eDocumentHandling && IsEDocCompany() && qryMaster["EGROWER"].AsBoolean())
            eDocumentHandling->SendEProducerReceipt(*this, sendable_);
    }
};

const RegisterForm<TfrmMustahsil> registration{"TfrmMustahsil"};

} // namespace
} // namespace kavrel
