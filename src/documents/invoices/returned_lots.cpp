#include "documents/invoices/returned_lots.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_draft.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "stock/library/line_rows.h"

#include <algorithm>

namespace kavrel {
namespace {

/// The side on which the return moves its lots: a sales return takes goods back in, a purchase return sends them out.
StockSide sideOf(int kind) { return kind == kind::SalesReturnDispatch ? StockSide::Entry : StockSide::Exit; }

bool ofLine(const Record& lot, int itemNo, StockSide side) {
    return lot["ROOTRECEIPTITEMNO"].toInt() == itemNo && lot["ENTRYEXIT"].toInt() == static_cast<int>(side);
}

/// What the line's lots add up to; an entry that gives no quantity enters the line's.
double inLots(const std::vector<Record>& lots, const Record& line, StockSide side) {
    double sum = 0;
    for (const Record& lot : lots)
        if (ofLine(lot, line["ITEMNO"].toInt(), side))
            sum += side == StockSide::Entry && lot["QUANTITY"].toDouble() == 0 ? line["QUANTITY"].toDouble()
                                                                               : lot["QUANTITY"].toDouble();
    return sum;
}

/// The dispatch line that the line returns, by the draft's dispatch links; null where it returns none.
const Record* returnedLine(const DocumentDraft& draft, const Record& line) {
    for (const TableRows& links : draft.links) {
        if (links.table.compare("DELIVERYTRANS", Qt::CaseInsensitive) != 0)
            continue;
        const auto link = std::ranges::find_if(
            links.rows, [&](const Record& row) { return row["ROOTRECEIPTITEMNO"].toInt() == line["ITEMNO"].toInt(); });
        if (link != links.rows.end())
            return &*link;
    }
    return nullptr;
}

/// The lots that the dispatch line moved, given to the line as far as its quantity goes; none where the dispatch line
/// moved none.
std::vector<Record> lotsOfReturnedLine(int kind, const Record& link, const Record& line, StockSide side,
                                       const Value& date) {
    const int dispatchKind = kind == kind::SalesReturnDispatch ? kind::SalesDispatch : kind::PurchaseDispatch;
    const std::vector<Record> moved = Record::allOf(
        TupQuery("SELECT T.* FROM STOCKLOTSTRANS T WHERE " + AliasCompanyCond("T") +
                     " AND T.ROOT = :ROOT AND T.ROOTID = :ID AND T.ROOTRECEIPTITEMNO = :ITEMNO ORDER BY T.STOCKLOTSID",
                 dispatchKind, link["RECEIPTID"], link["ITEMNO"]));
    std::vector<Record> lots;
    double remaining = line["QUANTITY"].toDouble();
    for (const Record& lot : moved) {
        const double taken = moved.size() == 1 ? remaining : std::min(remaining, lot["QUANTITY"].toDouble());
        if (taken <= 0)
            break;
        remaining -= taken;
        Record returned;
        returned.set("STOCKLOTSID", lot["STOCKLOTSID"])
            .set("ROOTRECEIPTITEMNO", line["ITEMNO"])
            .set("ENTRYEXIT", static_cast<int>(side))
            .set("DEPOTID", line["DEPOTID"])
            .set("TRANSDATE", date);
        // A single lot takes the line's quantities; of several, each is the row as the dispatch moved it but for the
        // quantity that the line still lacks: units whose second and third quantities do not follow the first keep
        // their own.
        const Record& quantities = moved.size() == 1 ? line : lot;
        returned.set("QUANTITY", taken);
        for (const char* name : {"QUANTITY2", "QUANTITY3"})
            returned.set(name, quantities[name].toDouble());
        lots.push_back(std::move(returned));
    }
    return lots;
}

} // namespace

bool returnsReopenDispatches(const DocumentDraft& draft) {
    if (draft.kind != kind::SalesReturnDispatch && draft.kind != kind::PurchaseReturnDispatch)
        return false;
    const int formCode = draft.formCode > 0 ? draft.formCode : draft.kind;
    return isSwitchOn(QString("YESNO_IADEIRSSIPARISDUZELT_%1").arg(formCode));
}

ReturnedLots returnedLots(const DocumentDraft& draft, const std::vector<Record>& givenLines) {
    ReturnedLots returned{.lots = draft.lots};
    const StockSide side = sideOf(draft.kind);
    // A line that brings no number gets the next free one, as the save numbers it.
    std::vector<Record> lines = givenLines;
    int numbered = 0;
    for (const Record& line : lines)
        numbered = std::max(numbered, line["ITEMNO"].toInt());
    for (Record& line : lines)
        if (std::as_const(line)["ITEMNO"].toInt() == 0)
            line["ITEMNO"] = ++numbered;
    int place = 0;
    for (const Record& line : lines) {
        ++place;
        const int stock = line["STOCKID"].toInt();
        if (stock <= 0 ||
            !SqlLookupField("STOCK", "FOLLOWLOT", "COMPANYID;STOCKID", {session().CompanyId, stock}).toBool())
            continue;
        const double quantity = line["QUANTITY"].toDouble();
        if (SameFloat(inLots(returned.lots, line, side), quantity))
            continue;
        if (const Record* link = returnedLine(draft, line)) {
            std::vector<Record> refilled = lotsOfReturnedLine(draft.kind, *link, line, side, draft.header["TRANSDATE"]);
            if (!refilled.empty()) {
                std::erase_if(returned.lots,
                              [&](const Record& lot) { return ofLine(lot, line["ITEMNO"].toInt(), side); });
                std::ranges::move(refilled, std::back_inserter(returned.lots));
            }
        }
        if (const double lots = inLots(returned.lots, line, side); !SameFloat(lots, quantity))
            returned.unmatched << QStringList{QString::number(place), formatNumber(quantity, "###,##0.##"),
                                              formatNumber(lots, "###,##0.##"),
                                              SqlLookupField("STOCK", "STOCKNAME", "COMPANYID;STOCKID",
                                                             {session().CompanyId, stock})
                                                  .toString()}
                                      .join('\t');
    }
    return returned;
}

QString ReturnedLots::refusal() const {
    if (unmatched.isEmpty())
        return {};
    return "Lot Seçiniz\rSatır No\tMiktar\tLot Miktar\tStok Adı\r" + unmatched.join('\r');
}

} // namespace kavrel
