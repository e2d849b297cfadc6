#include "documents/slips/line_attachments.h"

#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"

namespace kavrel {
namespace {

constexpr auto lineField = "ROOTRECEIPTITEMNO";

int rowOfLine(const DataSet& rows, int itemNo) { return rows.IsEmpty() ? -1 : rows.findRow(lineField, {itemNo}); }

} // namespace

LineAttachments::LineAttachments(TfrmFISCLASS& slip, TupMemoryData& rows, QString storedRows)
    : slip(slip), rows(rows), storedRows(std::move(storedRows)) {
    rows.Tag = ManagedByScreen;
}

LineAttachments::~LineAttachments() = default;

int LineAttachments::itemNo() const { return integerIn(slip.tmpDetail, "ITEMNO"); }

bool LineAttachments::lineHasAny() const { return rowOfLine(rows, itemNo()) >= 0; }

void LineAttachments::dropThoseOfLine() {
    // The line's own checks have been made; those of a single row do not apply.
    const auto unchecked = rows.BeforeDelete.suspend();
    for (const StockSide side : {StockSide::Entry, StockSide::Exit})
        deleteRowsOfLine(rows, itemNo(), side);
}

void LineAttachments::dropThoseOfOtherStocks() {
    const int row = rowOfLine(rows, itemNo());
    const int stock = rows.valueAt(row, rows["STOCKID"]).toInt();
    if (stock != 0 && stock != slip.tmpDetail["STOCKID"].AsInteger())
        dropThoseOfLine();
}

std::optional<sql::Connection::Batch> LineAttachments::storedReading(bool keepsRows) const {
    if ((keepsRows && holdsLastReading()) || slip.documentId() == 0 || !slip.tmpDetail.has("STOCKID"))
        return {};
    return sql::Connection::Batch(storedText(), {slip.documentId(), slip.qryMaster["CPERIODID"].value()});
}

const QString& LineAttachments::storedText() const {
    QString company = AliasCompanyCond("A");
    if (kept.text.isEmpty() || kept.kind != slip.Root.Root || kept.company != company) {
        kept.text = storedRows.arg(slip.Root.Root) + " AND " + company + " AND A.CPERIODID = :PERIOD";
        kept.kind = slip.Root.Root;
        kept.company = std::move(company);
    }
    return kept.text;
}

void LineAttachments::loadStored(bool keepsRows) {
    if (keepsRows && holdsLastReading())
        return;
    const auto reading = storedReading(false);
    lastReading.reset();
    rows.Cancel();
    rows.EmptyTable();
    if (!reading)
        return;
    if (!stored)
        stored.reset(new TupQuery);
    stored->SQL = reading->first;
    stored->openWith(reading->second);
    rows.LoadFromDataSet(*stored);
    lastReading = {slip.documentId(), slip.qryMaster["CPERIODID"].value(), rows.revision(), rows.currentRow()};
}

/// Any change of the rows, their fields or their order grows their revision.
bool LineAttachments::holdsLastReading() const {
    return lastReading && rows.Active() && !rows.editing() && lastReading->document == slip.documentId() &&
           lastReading->period == slip.qryMaster["CPERIODID"].value() && lastReading->revision == rows.revision() &&
           lastReading->row == rows.currentRow();
}

bool LineAttachments::isFromDispatch(int itemNo) const {
    return !slip.kindHas(KindTrait::ReturnsDispatchedGoods) && rowOfLine(slip.tmpDeliveryTrans, itemNo) >= 0;
}

void LineAttachments::loadFromDispatch(TupMemoryData& shown, StockSide side) const {
    const DataSet& links = slip.tmpDeliveryTrans;
    const QString kinds = side == StockSide::Entry ? "202, 120" : "102, 220";
    for (int link = 0; link < links.rowCount(); ++link) {
        if (links.valueAt(link, links[lineField]).toInt() != itemNo())
            continue;
        for (DataSet& row :
             TupQuery(storedRows.arg(kinds) + " AND " + AliasCompanyCond("A") + " AND A.ROOTRECEIPTITEMNO = :ITEMNO",
                      links.valueAt(link, links["RECEIPTID"]), links.valueAt(link, links["ITEMNO"]))) {
            shown.Append();
            shown.copyRecordFrom(row);
            shown[lineField] = itemNo();
            shown.Post();
        }
    }
}

void LineAttachments::forEachOfLine(int itemNo, StockSide side, const std::function<void()>& visit) {
    for (const int row : rowsOfLine(rows, itemNo, side)) {
        rows.moveTo(row);
        visit();
    }
}

void LineAttachments::beginMovement(DataSet& movements, StockSide side) const {
    movements.Append();
    movements.copyRecordFrom(rows);
    movements["ROOT"] = slip.Root.Root;
    movements["ROOTID"] = slip.documentId();
    movements["ROOTRECEIPTNO"] = slip.qryMaster["RECEIPTNO"];
    movements["TRANSDATE"] = slip.qryMaster["TRANSDATE"];
    movements["ENTRYEXIT"] = side;
    DNTableBeforePostEvent(movements);
}

} // namespace kavrel
