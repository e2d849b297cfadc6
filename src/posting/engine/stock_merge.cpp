#include "posting/engine/stock_merge.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "posting/engine/movement_set.h"
#include "posting/engine/undo.h"
#include "posting/record_values.h"

#include <map>

namespace kavrel {
namespace {

/// What makes a movement the same one in the next save.
using Identity = std::array<qint64, 6>;
constexpr std::array identityColumns{"STOCKID", "STOCKLOTSID", "DEPOTID", "ROOTRECEIPTITEMNO", "TRANSDATE", "QENTRY"};

Identity identityOf(const std::function<const Value&(size_t column)>& value) {
    return {
        value(0).toInt(),       value(1).toInt(), value(2).toInt(), value(3).toInt(), value(4).toMoment().milliseconds,
        value(5).toDouble() > 0};
}

std::multimap<Identity, int> storedNumbers(const TRootRecord& document) {
    const QStringList columns(identityColumns.begin(), identityColumns.end());
    // The kind stands in the text: as a parameter, the server guesses it matches a large share of the movements, so
    // its general plan looks dearer than one for the values and it would plan the statement at every save.
    const sql::Result stored =
        db().select("SELECT " + columns.join(", ") + ", ITEMNO FROM STOCKTRANS WHERE" + CompanyPeriodCond() +
                        " AND ROOT = " + QString::number(document.Root) + " AND ROOTID = :ROOTID",
                    document.RootId);
    std::multimap<Identity, int> numbers;
    for (const Values& row : stored.rows)
        numbers.emplace(identityOf([&](size_t column) -> const Value& { return row[column]; }), row.back().toInt());
    return numbers;
}

/// Each stored number is taken once; the rows that find none get 0.
void keepNumbers(MovementSet& movements, std::multimap<Identity, int> numbers) {
    std::vector<qsizetype> positions;
    for (const char* column : identityColumns)
        positions.push_back(movements[column]);
    const qsizetype itemNo = movements["ITEMNO"];

    for (Values& row : movements.rows) {
        const Identity identity = identityOf([&](size_t column) -> const Value& { return row[positions[column]]; });
        const auto stored = numbers.lower_bound(identity);
        const bool known = stored != numbers.end() && stored->first == identity;
        row[itemNo] = known ? numbers.extract(stored).mapped() : 0;
    }
}

void stamp(MovementSet& movements, const TRootRecord& document) {
    const qsizetype root = movements["ROOT"], rootId = movements["ROOTID"];
    const qsizetype editor = movements["EDITUSERID"], account = movements["ACTID"];
    const int accountId = document.TableMaster ? optionalId(*document.TableMaster, "ACTID") : 0;
    for (Values& row : movements.rows) {
        row[root] = document.Root;
        row[rootId] = document.RootId;
        row[editor] = session().UserId;
        if (row[account].toInt() == 0)
            row[account] = accountId;
    }
}

} // namespace

// A prepared row brings every column, so a stored one has only its number to keep. Deleting the old rows and inserting
// the new ones therefore does with two statements what updating would do with one for each row.
StockMerge::StockMerge(const TRootRecord& document, const DataSet& prepared)
    : movements("STOCK", prepared), document(document) {
    stamp(movements, document);
    lockBooks();
    const auto numbers =
        nothingStoredUnder(document, {"STOCKTRANS"}) ? std::multimap<Identity, int>() : storedNumbers(document);
    keepNumbers(movements, numbers);
    replacesStored = !numbers.empty();
}

void StockMerge::write(bool withNextStatement) {
    movements.number();
    if (replacesStored)
        EntegreGeriAl(document.Root, document.RootId, {"STOCKTRANS"});
    withNextStatement ? movements.insertWithNextStatement() : movements.insert();
}

void mergeStockMovements(const TRootRecord& document, const DataSet& prepared) {
    inTransaction([&] { StockMerge(document, prepared).write(); });
}

void addStockMovements(const TRootRecord& document, const DataSet& prepared) {
    MovementSet movements("STOCK", prepared);
    stamp(movements, document);
    inTransaction([&] {
        lockBooks();
        keepNumbers(movements, {});
        movements.number();
        movements.insert();
    });
}

} // namespace kavrel
