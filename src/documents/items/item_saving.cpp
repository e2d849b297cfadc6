// Saving a document with priced lines, and its link rows.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/carriage.h"
#include "documents/items/closed_payment.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/items/order_link_checks.h"
#include "documents/items/withholding_codes.h"
#include "documents/links/source_links.h"
#include "documents/prices/contract_prices.h"
#include "documents/prices/price_list_update.h"
#include "documents/requests/request_budgets.h"
#include "documents/requests/request_form.h"
#include "documents/risk/credit_risk.h"
#include "documents/saving/document_draft.h"
#include "forms/base/form_ports.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/cost_rows.h"
#include "posting/engine/free_serials.h"
#include "stock/serials/serial_dialogs.h"

namespace kavrel {
namespace {

using namespace kind;
using Document = TfrmFISPARAMIKTARCLASS;

bool isSwitchOnFor(const QString& stem, const Document& document) {
    return isSwitchOn(stem + QString::number(document.Root.Root));
}

/// Null when the document has none to ask for; aborts when the user gives up. `followsFreeSerials` is whether a line's
/// stock follows free serials, where the save has read it already.
std::unique_ptr<TupMemoryData> askForFreeSerials(Document& document, std::optional<bool> followsFreeSerials) {
    const bool issuesGoods = (followsFreeSerials ? *followsFreeSerials : HasFreeSerialStocks(document.tmpDetail)) &&
                             TableHasRecord("ISLEMLER",
                                            "KAYNAK = :ROOT AND 'STOCK' IN (BASLIKCARD, DETAYCARD)"
                                            " AND GIRISMI = 0 AND TRANSVARMI = 1",
                                            {document.Root.Root});
    if (!issuesGoods)
        return nullptr;
    auto serials = SelectFreeSerialExits(document.Root.Root, document.documentId(), document.tmpDetail,
                                         document.qryMaster["TRANSDATE"].AsDateTime());
    if (!serials)
        throw Abort();
    return serials;
}

void dropLinksWithoutLine(DataSet& links, const DataSet& lines) {
    for (int row = links.rowCount() - 1; row >= 0; --row) {
        if (lines.findRow("ITEMNO", {links.valueAt(row, links["ROOTRECEIPTITEMNO"])}) < 0) {
            links.moveTo(row);
            links.Delete();
        }
    }
}

std::vector<kavrel::CardPayment> cardPaymentsOf(Document& document) {
    const DataSet& header = document.qryMaster;
    if (!GetPosRoot(document.Root.Root) || header["PAYMENTTYPE"].AsInteger() != PaymentAtOnce)
        return {};
    const auto paymentIn = [](const auto& row, const char* amount) {
        return kavrel::CardPayment{row["BANKID"].AsInteger(), row["PARTCOUNT"].AsInteger(), row[amount].AsFloat()};
    };
    std::vector payments{paymentIn(header, "BANKTOTAL")};
    if (const DataSet* further = document.furtherCardPayments()) {
        for (DataRow row : further->rows())
            payments.push_back(paymentIn(row, "TOTAL"));
    }
    return payments;
}

} // namespace

void TfrmFISPARAMIKTARCLASS::prepareSave() {
    completeEntry();
    checkEDocumentDetails(*this);
    checkWithholding(*this);
    checkOrderLinks();
    checkPayment();
    // The stocks that follow free serials, the account that the questions before the locks check and the stocks that
    // choose the order of the save, asked together; each check still speaks in its turn. Where the order's reading is
    // asked, the stocks that follow free serials come in the same statement.
    const std::optional<sql::Connection::Batch> order = saveOrderReading();
    std::vector<sql::Connection::Batch> readings;
    for (auto reading : {checksRiskAtStart() ? accountRiskReading(accountId()) : std::nullopt, order})
        if (reading)
            readings.push_back(std::move(*reading));
    if (!readings.empty()) {
        if (!order)
            readings.insert(readings.begin(), freeSerialStocksReading(tmpDetail));
        db().readAhead(readings);
    }
    freeSerials_ = askForFreeSerials(*this, order ? std::optional(askSaveOrderAhead()) : std::nullopt);

    if (kindHas(KindTrait::CancelReleasesOrders) && qryMaster["STATUS"].AsInteger() == StatusCancelled)
        tmpOrdersTrans.EmptyTable();
    dropLinksWithoutLine(tmpTalepTrans, tmpDetail);
    if (subcontracting)
        subcontracting->prepare(asRecord());
    if (carriage_)
        carriage_->noteChoicesInHeader();
    if (linkedRequests)
        linkedRequests->BagliTalepleriGoster(asRecord());
    TfrmFISPARACLASS::prepareSave();
}

void TfrmFISPARAMIKTARCLASS::aroundSave(const std::function<void()>& save) {
    const PlansReviewedAhead plans(cardPaymentsOf(*this), qryMaster["TRANSDATE"].AsDateTime());
    collectingWarnings([&] { TfrmFISPARACLASS::aroundSave(save); });
}

void TfrmFISPARAMIKTARCLASS::afterSave() {
    TfrmFISPARACLASS::afterSave();
    if (qryMaster["STATUS"].AsInteger() == StatusOpen && isSwitchOnFor("YESNO_IRSAUTOFATURA_", *this))
        documentConversion->invoice({*this, Tag, {documentId()}});
}

void TfrmFISPARAMIKTARCLASS::completeEntry() {
    commit();
    if (tmpDetail.Modified())
        Kaydet(tmpDetail);
    else
        tmpDetail.Cancel();
    if (qryMaster["DUEDATE"].IsNull())
        dueDaysChanged();
    recalculateNow();
}

/// The kind's refusal, asked before the questions that follow, as the save would refuse it after them.
void TfrmFISPARAMIKTARCLASS::checkOrderLinks() {
    if (tmpDetail.IsEmpty() || !checksOrderLinks(Root.Root))
        return;
    const std::vector<TableRows> links{{"ORDERSTRANS", Record::allOf(tmpOrdersTrans)},
                                       {"PDELIVERYTRANS", Record::allOf(tmpPDeliveryTrans)},
                                       {"STOCKTRANSRECTRANS", Record::allOf(tmpStockTransRecTrans)}};
    if (const QString refusal = orderLinkRefusal(Root.Root, Record::allOf(tmpDetail), links); !refusal.isEmpty())
        MessageAbort(refusal);
}

void TfrmFISPARAMIKTARCLASS::checkPayment() {
    const bool lacksCash = qryMaster["CASHID"].AsInteger() == 0, lacksBank = qryMaster["BANKID"].AsInteger() == 0;
    if (qryMaster["PAYMENTTYPE"].AsInteger() != PaymentAtOnce) {
        if (lacksCash && kindHas(KindTrait::PaysByCash))
            refuseAt(qryMaster["CASHNO"], "Kasa Seçiniz");
        if (lacksBank && kindHas(KindTrait::PaysByBank))
            refuseAt(qryMaster["BANKNO"], "Banka Seçiniz");
    } else if (kindHas(KindTrait::MayBePaidAtOnce)) {
        if (const ClosedPaymentRefusal refusal =
                closedPaymentRefusal(qryMaster["CASHID"].AsInteger(), qryMaster["BANKID"].AsInteger(), GetBankTotal(),
                                     qryMaster["TOTAL"].AsFloat());
            !refusal.text.isEmpty())
            refuseAt(qryMaster[refusal.column], refusal.text);
    }
}

bool TfrmFISPARAMIKTARCLASS::checksRiskAtStart() {
    const int paymentType = qryMaster["PAYMENTTYPE"].AsInteger();
    return !OnDelete && !RiskKontrolYapildi && accountId() > 0 &&
           (paymentType == PaymentOnAccount || kindHas(KindTrait::CountsAsCredit)) && isRiskChecked();
}

void TfrmFISPARAMIKTARCLASS::askBeforeLocking() {
    const auto givesCredit = [this](const Value& paymentType) {
        return paymentType.toInt() == PaymentOnAccount || kindHas(KindTrait::CountsAsCredit);
    };
    const Field& paymentType = qryMaster["PAYMENTTYPE"];
    if (checksRiskAtStart()) {
        // The stored total weighs on the account already only when it was owed there; moved onto the account by this
        // change, the whole of it is new.
        const bool wasOwedHere =
            qryMaster["ACTID"].OldValue().toInt() == accountId() && givesCredit(paymentType.OldValue());
        RiskKontrolYapildi = CariRiskKontrol(accountId(), qryMaster["TRANSTYPE"].AsInteger(),
                                             qryMaster["TOTAL"].AsFloat() - (wasOwedHere ? EskiTutar : 0),
                                             qryMaster["CURRTOTAL"].AsFloat() - (wasOwedHere ? EskiKurTutar : 0));
        if (!RiskKontrolYapildi)
            throw Abort();
    }
    TfrmFISPARACLASS::askBeforeLocking();
}

DocumentDraft TfrmFISPARAMIKTARCLASS::draft() {
    DocumentDraft document = TfrmFISPARACLASS::draft();
    addLinks(document, tmpOrdersTrans, "ORDERSTRANS");
    addLinks(document, tmpTeklifTrans, TeklifHareket);
    addLinks(document, tmpTalepTrans, "REQUESTTRANS");
    addLinks(document, tmpStockTransRecTrans, "STOCKTRANSRECTRANS");
    addLinks(document, tmpInvoiceTrans, "INVOICETRANS");
    addLinks(document, tmpPDeliveryTrans, "PDELIVERYTRANS");
    requireEmptyForDraft(tmpBakimTrans);
    document.eDocumentSeries = eDocumentSeriesOf(*this);
    if (const std::unique_ptr<TupMemoryData> serials = std::move(freeSerials_))
        document.freeSerials = Record::allOf(*serials);
    if (carriage_ && kindHas(KindTrait::KeepsAccountDrivers))
        document.accountDrivers = carriage_->drafted();
    if (kindHas(KindTrait::ScheduledByLine) && isSwitchOn("YESNO_SCHEDULERENABLED")) {
        for (Record& line : document.lines) {
            if (std::as_const(line)["DELIVERYDATE"].isNull())
                line["DELIVERYDATE"] = qryMaster["DELIVERYDATE"].value();
        }
    }
    return document;
}

void TfrmFISPARAMIKTARCLASS::draftPosting(DocumentDraft& document) {
    // The transfer that a dispatch takes its lines from moved the goods already.
    if (!postsOnSave())
        document.posting = PostingMode::None;
}

/// The save has numbered, written and posted the document, and made its reservations.
void TfrmFISPARAMIKTARCLASS::writeWithDraft() {
    TfrmFISPARACLASS::writeWithDraft();
    writeWithDocument();
}

void TfrmFISPARAMIKTARCLASS::UpdateButce(int VRoot, int VFisRef, bool VExit, bool RunQuery) {
    if (!TfrmSatinalmaTalepleri::budgetApprovalsOn() || !RunQuery || VExit)
        return;
    updateBudgetsOfRequestsBehind(VRoot, VFisRef);
}

/// What was bought or sold becomes the price of the list, or of the account's contract.
void TfrmFISPARAMIKTARCLASS::afterSaveCommitted() {
    // What follows has questions of its own, which a batch would not ask.
    session().topluMesajGosterilsin = false;
    TopluMsgUyarGoster();
    if (carriage_)
        carriage_->showDocument();
    const bool writesDataFiles = customerDataFiles && kindHas(KindTrait::WritesCustomerDataFiles);
    {
        const Override following(dataFilesFollow_, writesDataFiles);
        TfrmFISPARACLASS::afterSaveCommitted();
    }
    if (writesDataFiles)
        customerDataFiles->write(asRecord());
    sendEDocument(*this);
}

/// What the customer's data files read first goes with the header's reading after the save's voucher.
std::vector<sql::Connection::Batch> TfrmFISPARAMIKTARCLASS::readingsAfterVoucher() {
    return dataFilesFollow_ ? customerDataFiles->firstReadings(asRecord()) : std::vector<sql::Connection::Batch>{};
}

void TfrmFISPARAMIKTARCLASS::qryDetailBeforeDelete() {
    TfrmFISPARACLASS::qryDetailBeforeDelete();
    if (documentCalendar && kindHas(KindTrait::ScheduledByLine))
        documentCalendar->DeleteDocSchedulerEvents(Root.Root, documentId(), qryDetail["ITEMNO"].AsInteger());
}

} // namespace kavrel
