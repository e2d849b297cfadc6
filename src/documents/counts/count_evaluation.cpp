#include "documents/counts/count_evaluation.h"

#include "core/data/books_lock.h"
#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/undo.h"
#include "stock/serials/serial_numbers.h"

#include <cmath>

namespace kavrel {
namespace {

constexpr int CountKind = 325, EntryReceipt = 302, ExitReceipt = 303;
constexpr int LotEntry = 1, LotExit = 2;

/// A count's receipts are known by their keys, and move nothing by their save: the count writes what they move under
/// their keys and lines.
const KindRulesRegistration countReceipts{{
    .kinds = {EntryReceipt, ExitReceipt},
    .keepsGivenNumber = [](const DocumentDraft& draft) { return draft.origin == DraftOrigin::StockCount; },
    .posting = [](const DocumentDraft& draft) -> std::optional<PostingMode> {
        if (draft.origin != DraftOrigin::StockCount)
            return std::nullopt;
        return PostingMode::None;
    },
}};

int typeOfUnit(double book, double difference) {
    if (book < 0)
        return CountSurplus;
    if (difference < 0)
        return CountShortage;
    return difference > 0 ? CountSurplus : 0;
}

/// The count's header, as the evaluation needs it.
struct Count {
    int id = 0;
    Value date, insertDate, description, depot;
    bool throughReceipts = false;
    int entryReceipt = 0, exitReceipt = 0;

    static Count read(int id) {
        const sql::Result header =
            db().select("SELECT TRANSDATE, INSERTDATE, DESCRIPTION, DEPOTID, ISNULL(GC, 0), ISNULL(ENTRYRECEIPTID, 0), "
                        "ISNULL(EXITRECEIPTID, 0) FROM STOCKCOUNT WHERE COMPANYID = :CI AND STOCKCOUNTID = :ID",
                        session().CompanyId, id);
        if (header.rows.empty())
            throw Error("Sayım fişi bulunamadı.");
        const Values& row = header.rows.front();
        return {id, row[0], row[1], row[2], row[3], row[4].toBool(), row[5].toInt(), row[6].toInt()};
    }
};

/// A saved line with what it moves.
struct Line {
    Values values; ///< in the order of `lineColumns`
    CountDifference difference;

    /// The line's amount is of what was counted; a movement or a receipt line is valued at what it moves.
    double moved() const { return std::abs(difference.differences[0]); }
    double total() const;
    double currencyTotal() const;
};

const QStringList lineColumns = {"ITEMNO",      "STOCKID", "GRADEID",   "ACTID",        "DEPOTID",
                                 "STOCKLOTSID", "PRICE",   "CURRPRICE", "TOTAL",        "CURRCODE",
                                 "CURRDATE",    "CURREXC", "CURRTOTAL", "STOCKSERIESID"};
enum {
    ItemNo,
    StockId,
    GradeId,
    ActId,
    DepotId,
    LotId,
    Price,
    CurrPrice,
    Total,
    CurrCode,
    CurrDate,
    CurrExc,
    CurrTotal,
    SerialId
};

double Line::total() const { return values[Price].toDouble() * moved(); }
double Line::currencyTotal() const { return values[CurrPrice].toDouble() * moved(); }

std::vector<Line> movingLines(int countId) {
    const sql::Result saved =
        db().select("SELECT " + lineColumns.join(", ") +
                        ", ISNULL(QUANTITYCOUNT, 0), ISNULL(QUANTITYCOUNT2, 0), ISNULL(QUANTITYCOUNT3, 0), "
                        "ISNULL(QREM, 0), ISNULL(QREM2, 0), ISNULL(QREM3, 0) FROM STOCKCOUNTITEM "
                        "WHERE COMPANYID = :CI AND STOCKCOUNTID = :ID ORDER BY ITEMNO",
                    session().CompanyId, countId);
    const qsizetype counted = lineColumns.size();
    std::vector<Line> lines;
    for (const Values& row : saved.rows) {
        CountedLine quantities;
        for (int unit = 0; unit < 3; ++unit) {
            quantities.counted[unit] = row[counted + unit].toDouble();
            quantities.book[unit] = row[counted + 3 + unit].toDouble();
        }
        const CountDifference difference = countDifference(quantities);
        if (difference.moves)
            lines.push_back({Values(row.begin(), row.begin() + counted), difference});
    }
    return lines;
}

/// The movement row of a line, under the document that it belongs to.
void appendMovement(MovementRows& rows, const Count& count, const Line& line, int root, int rootId, int rootItemNo) {
    const Values& v = line.values;
    rows.append({{"TRANSDATE", count.date},
                 {"STOCKID", v[StockId]},
                 {"GRADEID", v[GradeId]},
                 {"ACTID", v[ActId]},
                 {"DEPOTID", v[DepotId]},
                 {"STOCKLOTSID", v[LotId]},
                 {"QENTRY", line.difference.entry},
                 {"QEXIT", line.difference.exit},
                 {"TRANSTYPE", line.difference.type},
                 {"QUANTITY2", line.difference.quantity2},
                 {"QUANTITY3", line.difference.quantity3},
                 {"ROOT", root},
                 {"ROOTID", rootId},
                 {"ROOTRECEIPTNO", QString::number(rootId)},
                 {"ROOTRECEIPTITEMNO", rootItemNo},
                 {"PRICE", v[Price]},
                 {"CURRPRICE", v[CurrPrice]},
                 {"TOTAL", line.total()},
                 {"CURRCODE", v[CurrCode]},
                 {"CURRDATE", v[CurrDate]},
                 {"CURREXC", v[CurrExc]},
                 {"CURRTOTAL", line.currencyTotal()},
                 {"INSERTDATE", count.insertDate},
                 {"INSERTUSERID", session().UserId}});
}

/// A line with a serial number moves it in or out beside its movement.
void collectSerial(std::vector<Values>& serials, const Count& count, const Line& line, int root, int rootId,
                   int rootItemNo) {
    if (line.values[SerialId].toInt() < 1)
        return;
    const bool in = std::trunc(line.difference.entry) >= 1;
    serials.push_back({session().CompanyId, session().CPeriodId, line.values[StockId], line.values[SerialId],
                       count.date, line.values[ActId], line.values[DepotId], in ? LotEntry : LotExit, root, rootId,
                       QString::number(rootId), rootItemNo, session().UserId, ServerNow()});
}

const QStringList serialColumns = {"COMPANYID",     "CPERIODID",         "STOCKID",      "STOCKSERIESID", "TRANSDATE",
                                   "ACTID",         "DEPOTID",           "ENTRYEXIT",    "ROOT",          "ROOTID",
                                   "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO", "INSERTUSERID", "INSERTDATE"};

void writeSerials(const std::vector<Values>& serials) {
    if (!serials.empty())
        db().insertRows("STOCKSERIESTRANS", serialColumns, serials);
}

/// One of the two receipts: the surpluses come in on a stock entry receipt, the shortages go out on an exit receipt.
/// The receipt is saved as any stock receipt is, and moves nothing itself: the count writes what it moves, under the
/// receipt's key and lines. Answers its key, or 0 when no line belongs on it.
int writeReceipt(const Count& count, const std::vector<Line>& lines, int kind, MovementRows& movements,
                 std::vector<Values>& serials) {
    const bool entries = kind == EntryReceipt;
    DocumentDraft receipt{.kind = kind, .origin = DraftOrigin::StockCount};
    receipt.newKey = GetMaxId("STOCKRECEIPT", "RECEIPTID");
    const int id = receipt.newKey;
    receipt.header = {{"RECEIPTNO", QString::number(id)},
                      {"TRANSTYPE", kind},
                      {"TRANSDATE", count.date},
                      {"CURRDATE", count.date},
                      {"CURRCODE", session().SystemDoviz},
                      {"CURREXC", 1},
                      {"DESCRIPTION", count.description},
                      {"DEPOTID", count.depot},
                      {"STATUS", 2}};
    std::vector<Values> lots;
    for (const Line& line : lines) {
        const double main = line.difference.entry - line.difference.exit;
        if (entries != (main > 0))
            continue;
        const int itemNo = static_cast<int>(receipt.lines.size()) + 1;
        const Values& v = line.values;
        // The receipt holds the units' differences in the direction of its own quantity.
        const auto signedUnit = [&](double unit) {
            const bool against = (main > 0 && unit < 0) || (main < 0 && unit > 0);
            return against ? -std::abs(unit) : std::abs(unit);
        };
        const double quantity = std::abs(main), quantity2 = signedUnit(line.difference.differences[1]),
                     quantity3 = signedUnit(line.difference.differences[2]);
        receipt.lines.push_back({{"ITEMNO", itemNo},
                                 {"STOCKID", v[StockId]},
                                 {"GRADEID", v[GradeId]},
                                 {"DEPOTID", v[DepotId]},
                                 {"QUANTITY", quantity},
                                 {"QUANTITY2", quantity2},
                                 {"QUANTITY3", quantity3},
                                 {"PRICE", v[Price]},
                                 {"CURRPRICE", v[CurrPrice]},
                                 {"TOTAL", line.total()},
                                 {"CURRCODE", v[CurrCode]},
                                 {"CURRDATE", v[CurrDate]},
                                 {"CURREXC", v[CurrExc]},
                                 {"CURRTOTAL", line.currencyTotal()}});
        lots.push_back({session().CompanyId, session().CPeriodId, v[LotId].toInt(), v[DepotId], count.date, quantity,
                        quantity2, quantity3, entries ? LotEntry : LotExit, kind, id, QString::number(id), itemNo,
                        session().UserId, ServerNow()});
        appendMovement(movements, count, line, kind, id, itemNo);
        collectSerial(serials, count, line, kind, id, itemNo);
    }
    if (receipt.lines.empty())
        return 0;
    saveDocument(receipt);
    db().insertRows("STOCKLOTSTRANS",
                    {"COMPANYID", "CPERIODID", "STOCKLOTSID", "DEPOTID", "TRANSDATE", "QUANTITY", "QUANTITY2",
                     "QUANTITY3", "ENTRYEXIT", "ROOT", "ROOTID", "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO", "INSERTUSERID",
                     "INSERTDATE"},
                    lots);
    return id;
}

void takeBack(const Count& count) {
    for (const auto& [root, id] :
         {std::pair{CountKind, count.id}, {EntryReceipt, count.entryReceipt}, {ExitReceipt, count.exitReceipt}}) {
        if (id < 1)
            continue;
        SetStockSeriesStatusNotRoot(root, id);
        EntegreGeriAl(root, id,
                      root == CountKind ? QStringList{"STOCKTRANS", "STOCKSERIESTRANS"}
                                        : QStringList{"STOCKTRANS", "STOCKLOTSTRANS", "STOCKSERIESTRANS"});
    }
    // What the receipts moved is taken back above; they go as any stored document goes.
    for (const auto& [kind, id] : {std::pair{EntryReceipt, count.entryReceipt}, {ExitReceipt, count.exitReceipt}})
        if (id > 0)
            withdrawDocument({.kind = kind, .id = id});
}

} // namespace

CountDifference countDifference(const CountedLine& line) {
    CountDifference result;
    std::array<double, 3>& difference = result.differences;
    for (int unit = 0; unit < 3; ++unit) {
        difference[unit] = line.counted[unit] - line.book[unit];
        result.moves = result.moves || difference[unit] != 0;
        if (result.type == 0)
            result.type = typeOfUnit(line.book[unit], difference[unit]);
    }
    if (!result.moves)
        return result;
    (difference[0] > 0 ? result.entry : result.exit) = std::abs(difference[0]);
    const auto ofUnit = [&](double unit) {
        if (result.exit > 0)
            return -unit;
        if (difference[0] == 0 && result.type == CountShortage)
            return std::abs(unit);
        return unit;
    };
    result.quantity2 = ofUnit(difference[1]);
    result.quantity3 = ofUnit(difference[2]);
    return result;
}

void evaluateCount(int countId) {
    inTransaction([&] {
        lockBooks();
        takeBack(Count::read(countId));
        Count count = Count::read(countId);
        const std::vector<Line> lines = movingLines(countId);
        MovementRows movements("STOCK");
        std::vector<Values> serials;
        int lastRoot = CountKind, lastId = countId;
        if (!count.throughReceipts) {
            for (const Line& line : lines) {
                appendMovement(movements, count, line, CountKind, countId, line.values[ItemNo].toInt());
                collectSerial(serials, count, line, CountKind, countId, line.values[ItemNo].toInt());
            }
            count.entryReceipt = count.exitReceipt = 0;
        } else {
            count.entryReceipt = writeReceipt(count, lines, EntryReceipt, movements, serials);
            count.exitReceipt = writeReceipt(count, lines, ExitReceipt, movements, serials);
            lastRoot = count.exitReceipt > 0 ? ExitReceipt : EntryReceipt;
            lastId = count.exitReceipt > 0 ? count.exitReceipt : count.entryReceipt;
        }
        // The movements bring the stock cards' totals up to date as they are written.
        ShowBusyStatus("Stok Bakiyeleri Hesaplanıyor");
        movements.write();
        writeSerials(serials);
        db().execute("UPDATE STOCKCOUNT SET APPROVE = 1, ENTRYRECEIPTID = :IN, EXITRECEIPTID = :OUT, EDITUSERID = "
                     ":USER, EDITDATE = GETDATE() WHERE COMPANYID = :CI AND STOCKCOUNTID = :ID",
                     count.entryReceipt, count.exitReceipt, session().UserId, session().CompanyId, countId);
        if (!serials.empty())
            SetStockSeriesStatus(lastRoot, lastId);
    });
}

void undoCountEvaluation(int countId) {
    inTransaction([&] {
        lockBooks();
        takeBack(Count::read(countId));
        db().execute("UPDATE STOCKCOUNT SET APPROVE = 0, ENTRYRECEIPTID = 0, EXITRECEIPTID = 0, EDITUSERID = :USER, "
                     "EDITDATE = GETDATE() WHERE COMPANYID = :CI AND STOCKCOUNTID = :ID",
                     session().UserId, session().CompanyId, countId);
    });
}

} // namespace kavrel
