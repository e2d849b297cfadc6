// Whoever saves a document, a line of a stock that follows lots whose lots do not add up to its quantity is marked
// "lots differ" (GLBALERTID 1), and so is its header, as the document's screen marks them.

#include "core/data/conditions.h"
#include "core/numbers/numbers.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <optional>

namespace kavrel {
namespace {

constexpr int LotsDiffer = 1;
constexpr int Entry = 1, Exit = 2;
/// A stock-to-stock slip, whose lines go out or come in by their own TRANSTYPE.
constexpr int StockToStock = 305;

/// What the document type says of the lots: a price difference moves no goods, and a subcontracting document may use
/// up our lots where its kind takes none.
struct TypeOfLots {
    bool priceDifference = false, subcontracting = false;

    static TypeOfLots of(const DataSet& header) {
        const int type = header.has("RECEIPTTYPE") ? header["RECEIPTTYPE"].AsInteger() : 0;
        if (type <= 0)
            return {};
        const sql::Result row =
            db().select("SELECT ISNULL(PRICEDIFF, 0), ISNULL(CUTINGTYPE, 0) FROM DOCUMENTTYPE WHERE" + CompanyCond() +
                            " AND DOCUMENTTYPEID = :ID",
                        type);
        return row.rows.empty()
                   ? TypeOfLots{}
                   : TypeOfLots{.priceDifference = row.rows[0][0].toBool(), .subcontracting = row.rows[0][1].toBool()};
    }
};

/// A line's lots of one side: their quantity, an entry of none counting the line's, and whether it has any.
struct LotsOfLine {
    double quantity = 0;
    bool any = false;
};

LotsOfLine lotsOf(const std::vector<Record>& lots, int itemNo, int side, double lineQuantity) {
    LotsOfLine found;
    for (const Record& lot : lots) {
        if (lot["ROOTRECEIPTITEMNO"].toInt() != itemNo || lot["ENTRYEXIT"].toInt() != side)
            continue;
        const double quantity = lot["QUANTITY"].toDouble();
        found.quantity += quantity == 0 && side == Entry ? lineQuantity : quantity;
        found.any = true;
    }
    return found;
}

/// The lines (ITEMNO) that a dispatch brought, whose lots are the dispatch's: not those that a return gives back.
std::set<int> dispatchedLines(const DocumentInSave& document) {
    std::set<int> dispatched;
    if (!document.links || hasTrait(document.draft.kind, KindTrait::ReturnsDispatchedGoods))
        return dispatched;
    for (const TableRows& table : *document.links)
        if (table.table.compare(u"DELIVERYTRANS", Qt::CaseInsensitive) == 0)
            for (const Record& link : table.rows)
                dispatched.insert(link["ROOTRECEIPTITEMNO"].toInt());
    return dispatched;
}

/// Of each line of a stock: where the kind brings in lots, a line of a stock that follows lots that no dispatch brought
/// (or that has lots of its own) is weighed against its entries; where it issues or asks for lots, a line of such a
/// stock that no dispatch brought, and a line with lots going out where the kind issues them or may use up ours, is
/// weighed against its exits, unless the kind only reserves them, which need not cover the line; a stock-to-stock
/// slip weighs its exit lines of such stocks or with lots. A line weighed is marked where they differ and cleared where
/// they agree; a header is marked with any of its lines, and never cleared. A price difference moves no goods, and
/// has none. The lots are the draft's as the kinds' own steps completed them (a return dispatch's, taken back from its
/// dispatches): these rules are registered after those of the invoices.
void markLotsThatDiffer(const DocumentInSave& document) {
    DataSet &header = document.header, &lines = document.lines;
    const int kind = document.draft.kind;
    const bool enters = hasTrait(kind, KindTrait::EntersLots);
    const bool issues = hasTrait(kind, KindTrait::IssuesLots) || hasTrait(kind, KindTrait::RequestsLots);
    const bool turns = kind == StockToStock && lines.has("TRANSTYPE");
    // A kind that takes no lots of its own weighs only the lots that a subcontracting document sends.
    const bool weighsStocks = enters || issues || turns;
    if (!lines.has("STOCKID") || !lines.has("GLBALERTID") || lines.IsEmpty() || !document.lots ||
        (!weighsStocks && document.lots->empty()))
        return;
    const std::vector<Record>& lots = *document.lots;
    static const std::set<int> none;
    const std::set<int>& following = weighsStocks ? document.stocksFollowingLots() : none;
    const std::set<int> dispatched = dispatchedLines(document);
    std::optional<TypeOfLots> type;
    const auto typeOfLots = [&]() -> const TypeOfLots& {
        if (!type)
            type = TypeOfLots::of(header);
        return *type;
    };
    bool marked = false;
    lines.forEach([&] {
        const int stock = lines["STOCKID"].AsInteger(), itemNo = lines["ITEMNO"].AsInteger();
        const double quantity = lines["QUANTITY"].AsFloat();
        const bool tracks = stock > 0 && following.contains(stock), fromDispatch = dispatched.contains(itemNo);
        const LotsOfLine entries = lotsOf(lots, itemNo, Entry, quantity), exits = lotsOf(lots, itemNo, Exit, quantity);
        std::optional<int> mark;
        if (turns) {
            if (stock > 0 && lines["TRANSTYPE"].AsInteger() == Exit && (exits.any || tracks))
                mark = SameFloat(exits.quantity, quantity) ? 0 : LotsDiffer;
        } else if ((tracks || entries.any || exits.any) && !typeOfLots().priceDifference) {
            if (enters && tracks && (!fromDispatch || entries.any)) {
                mark = SameFloat(entries.quantity, quantity) ? 0 : LotsDiffer;
                marked = marked || *mark == LotsDiffer;
            }
            const bool mayUseUp =
                hasTrait(kind, KindTrait::MayUseUpOurLots) || (exits.any && !issues && typeOfLots().subcontracting);
            if ((issues && tracks && !fromDispatch) || ((issues || mayUseUp) && exits.any)) {
                if (!hasTrait(kind, KindTrait::ReservesLots))
                    mark = SameFloat(exits.quantity, quantity) ? 0 : LotsDiffer;
                else if (lines["GLBALERTID"].AsInteger() == LotsDiffer)
                    marked = true;
            }
        }
        if (!mark)
            return;
        if (lines["GLBALERTID"].AsInteger() != *mark || lines["GLBALERTID"].IsNull()) {
            lines.Edit();
            lines["GLBALERTID"] = *mark;
            lines.Post();
        }
        marked = marked || *mark == LotsDiffer;
    });
    if (marked && header.has("GLBALERTID"))
        header["GLBALERTID"] = LotsDiffer;
}

const KindRulesRegistration lotsThatDiffer{{.complete = markLotsThatDiffer}};

} // namespace
} // namespace kavrel
