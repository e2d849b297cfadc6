// What the save of a warehouse transfer and of a stock-to-stock slip does beside their tables, whoever saves them:
// their own movements, the packages that a transfer carries, and what it carries of customers' orders.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/documents/document_kinds.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/record_fields.h"
#include "documents/transfers/transfer_movements.h"
#include "documents/transfers/transfer_orders.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

namespace kavrel {

namespace {

constexpr int BusinessLineB = 5913; ///< ERPTYPE of the business that keeps lots by account
constexpr int StockToStock = 305;

/// How the lots of a transfer of the document type travel.
TransferLots lotsOfType(const Value& documentType) {
    const TupQuery type("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                        documentType.toInt());
    const bool toAccount = FieldValueOrDefault(type, "LOTACTTRANS", false).toBool();
    return {.entriesOfTheirOwn = toAccount || FieldValueOrDefault(type, "LOTMERGE", false).toBool(),
            .toHeaderAccount = toAccount};
}

/// The exits always; the entries once the receiving side has approved, where it approves.
void postTransferSlip(const TRootRecord& slip, const DocumentInSave& document) {
    const bool entries = !receivingSideApproves() || document.header["APPROVE"].AsBoolean();
    postTransfer(slip, entries, lotsOfType(document.header["RECEIPTTYPE"].value()),
                 keepsLotsByAccount() ? accountOfLot : nullptr);
}

/// Of a document type that takes a transfer's lines only from other documents, a transfer that code saves as its
/// screen would brings no new line that the screen would refuse as typed: one that neither a link of the draft takes
/// from a material request nor carries an order line (ORDERSID).
void refuseLinesOfNoSource(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!asItsScreen(draft.origin) || !linesFromSourcesOf(draft).stockLines)
        return;
    const auto carriesAnOrder = [](const Record& line) { return line["ORDERSID"].toInt() > 0; };
    if (hasNewLineOfNoSource(
            draft, [](const Record&) { return true; }, carriesAnOrder))
        findings.push_back({.text = LineOfNoSource});
}

/// A transfer of a document type that carries its lots onto the header's account names that account, whoever saves
/// it, as its screen refuses to save it without one.
void refuseTransferWithoutItsAccount(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (draft.header["ACTID"].toInt() < 1 && lotsOfType(draft.header["RECEIPTTYPE"]).toHeaderAccount)
        findings.push_back({.text = TransferNeedsItsAccount});
}

/// With the books held: a change that approves a slip that the clerk read unapproved, and that another workstation
/// approved since, is refused.
void refuseAnApprovalGivenElsewhere(const DocumentInSave& document) {
    const Field* approved = document.header.FindField("APPROVE");
    if (document.draft.id > 0 && approved && receivingSideApproves() && document.draft.asRead.has("APPROVE") &&
        !document.draft.asRead["APPROVE"].toBool() && approved->AsBoolean() && approved->OldValue().toBool())
        throw SaveRefused(approvedElsewhere);
}

/// Before the stored package rows are replaced, the packages go back to the warehouses that they had. A transfer that
/// goes takes its package rows with it, and the order lines that it carried count the other transfers alone.
void takeBackTransfer(const StoredDocument& stored) {
    returnTransferPackages(stored.id);
    if (stored.why == Withdrawal::Change)
        return;
    db().execute("DELETE FROM STOCKTRANSFERPACK WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID = :ID",
                 session().CompanyId, session().CPeriodId, stored.id);
    countTransferredQuantities(orderLinesOfTransfer(stored.id), stored.id);
}

/// The packages arrive in the entry warehouse, and the order lines that the slip carries, or carried before the
/// change, learn again how much the transfers carry of them.
void settleTransfer(const WrittenDocument& written, const DocumentInSave& document) {
    carryTransferPackages(written.id, written.header["DEPOTIDENTRY"].value());
    std::set<OrderLine> orders = orderLinesOfTransfer(written.id);
    if (const DataSet* stored = document.storedLines; stored && stored->has("ORDERSID") && stored->has("ORDERSITEMNO"))
        for (int row = 0; row < stored->rowCount(); ++row)
            if (const int order = stored->valueAt(row, (*stored)["ORDERSID"]).toInt(); order > 0)
                orders.insert({order, stored->valueAt(row, (*stored)["ORDERSITEMNO"]).toInt()});
    countTransferredQuantities(orders);
}

// Neither a transfer nor a stock-to-stock slip makes a voucher as it is saved.
const KindRulesRegistration transfers{{.kinds = {kind::StockTransfer},
                                       .documentNoFromNumber = true,
                                       .makesVoucher = makesNoVoucher,
                                       .check =
                                           [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
                                               refuseLinesOfNoSource(draft, findings);
                                               refuseTransferWithoutItsAccount(draft, findings);
                                           },
                                       .complete = refuseAnApprovalGivenElsewhere,
                                       .withdraw = takeBackTransfer,
                                       .posts = postTransferSlip,
                                       .afterPosting = settleTransfer}};

// A stock-to-stock slip's document number is typed by hand.
const KindRulesRegistration stockToStock{
    {.kinds = {StockToStock},
     .documentNoFromNumber = false,
     .makesVoucher = makesNoVoucher,
     .posts = [](const TRootRecord& slip, const DocumentInSave&) { postStockToStock(slip); }}};

/// A request left without a number takes the next of its table, that of its document type's series where the type
/// has one, else the one after the highest of the company's requests; the first of them is "00001".
QString nextRequestNumber(const DocumentInSave& request) {
    const QString number = GetKartLastNo("STOCKREQ", "RECEIPTNO", {}, integerIn(request.header, "RECEIPTTYPE"));
    return number.isEmpty() ? "00001" : number;
}

/// A material request moves no stock; its document number is its number where none is typed.
const KindRulesRegistration materialRequests{{.kinds = {kind::MaterialRequest},
                                              .documentNoFromNumber = true,
                                              .blankNumber = nextRequestNumber,
                                              .posting = movesNothing}};

} // namespace

bool receivingSideApproves() { return GetSysParam("YESNO_STOCKTRANSAPP_304") == "20"; }

bool keepsLotsByAccount() { return GetSysParamInt("ERPTYPE") == BusinessLineB; }

int accountOfLot(int lotId) {
    return db()
        .scalar("SELECT ACTID FROM STOCKLOTS WHERE COMPANYID = :CI AND STOCKLOTSID = :ID", session().CompanyId, lotId)
        .toInt();
}

void carryTransferPackages(int id, const Value& entryDepot) {
    db().execute(R"(
        UPDATE PPACKAGE SET DEPOTIDEXIT = T.DEPOTIDENTRY, DEPOTIDENTRY = :ENTRY
        FROM STOCKTRANSFERPACK T
        WHERE T.COMPANYID = PPACKAGE.COMPANYID AND T.CPERIODID = PPACKAGE.CPERIODID
            AND T.PPACKAGEID = PPACKAGE.PPACKAGEID AND T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.RECEIPTID = :ID)",
                 entryDepot, session().CompanyId, session().CPeriodId, id);
}

void returnTransferPackages(int id) {
    db().execute(R"(
        UPDATE PPACKAGE SET DEPOTIDEXIT = T.DEPOTIDEXIT, DEPOTIDENTRY = T.DEPOTIDENTRY
        FROM STOCKTRANSFERPACK T
        WHERE T.COMPANYID = PPACKAGE.COMPANYID AND T.CPERIODID = PPACKAGE.CPERIODID
            AND T.PPACKAGEID = PPACKAGE.PPACKAGEID AND T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.RECEIPTID = :ID)",
                 session().CompanyId, session().CPeriodId, id);
}

} // namespace kavrel
