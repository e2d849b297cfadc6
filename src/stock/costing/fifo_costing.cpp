#include "stock/costing/fifo_costing.h"

#include "platform/data/database.h"
#include "platform/sql/significant_digits.h"

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace kavrel::costing {
namespace {

constexpr double tiny = 1e-9;

/// The six kinds of exit in the order in which a day's exits are costed; 0 for an exit that is not costed, which
/// still takes its quantity from the warehouse after the others.
int passOf(const Movement& m) {
    switch (m.transType) {
    case transtype::Transfer:
        return 1;
    case transtype::Subcontract:
        return m.root == 102 ? 2 : m.root == 202 ? 6 : 0;
    case transtype::Consumption:
        return 3;
    case transtype::CountShortage:
        return 4;
    case transtype::Sale:
        return 5;
    default:
        return 0;
    }
}

/// What is left of the entries of one stock, grade and warehouse, oldest first.
struct Pool {
    struct Layer {
        double quantity, unitCost;
    };
    std::deque<Layer> layers;
    double lastCost = 0;

    void enter(double quantity, double unitCost) {
        layers.push_back({quantity, unitCost});
        lastCost = unitCost;
    }

    /// The unit cost of an exit. What the warehouse did not hold is taken at the cost of its latest entry.
    double issue(double quantity) {
        double total = 0, wanted = quantity;
        while (wanted > tiny && !layers.empty()) {
            Layer& oldest = layers.front();
            const double taken = std::min(wanted, oldest.quantity);
            total += taken * oldest.unitCost;
            wanted -= taken;
            oldest.quantity -= taken;
            if (oldest.quantity <= tiny)
                layers.pop_front();
        }
        total += std::max(wanted, 0.0) * lastCost;
        return quantity > tiny ? total / quantity : 0;
    }
};

struct LineKey {
    int root, rootId, rootLine, lotId;
    bool operator==(const LineKey&) const = default;
};

struct LineKeyHash {
    size_t operator()(const LineKey& k) const {
        size_t h = std::hash<int>()(k.root);
        for (const int part : {k.rootId, k.rootLine, k.lotId})
            h = h * 1000003u ^ std::hash<int>()(part);
        return h;
    }
};

class FifoRun {
public:
    FifoRun(std::span<Movement> movements, QDate start, QDate end)
        : all(movements), start(start), end(end), derived(movements.size(), false) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].entered > 0)
                entriesOfLine[keyOf(all[i])].push_back(i);
    }

    void run() {
        costPurchases();
        for (size_t first = 0; first < all.size();) {
            size_t last = first;
            while (last < all.size() && all[last].stockId == all[first].stockId)
                ++last;
            costStock(first, last);
            first = last;
        }
    }

private:
    std::span<Movement> all;
    QDate start, end;
    std::unordered_map<LineKey, std::vector<size_t>, LineKeyHash> entriesOfLine;
    std::vector<bool> derived; ///< an entry of the stock being costed that takes its cost from an exit of the run

    static LineKey keyOf(const Movement& m) { return {m.root, m.rootId, m.rootLine, m.lotId}; }

    bool inRange(const Movement& m) const { return m.date >= start && m.date <= end; }

    void costPurchases() {
        for (Movement& m : all)
            if (m.transType == transtype::Purchase) {
                m.cost = m.price;
                m.costed = true;
            }
    }

    /// The entries that take the cost of an exit: those of its document line and lot, of the same stock and grade
    /// but for a subcontractor's purchase dispatch, whose finished goods take the cost of each component in turn.
    std::vector<size_t> entrySide(const Movement& exit, int pass) const {
        std::vector<size_t> found;
        const auto line = entriesOfLine.find(keyOf(exit));
        if (line == entriesOfLine.end())
            return found;
        for (const size_t i : line->second)
            if (pass == 6 || (all[i].stockId == exit.stockId && all[i].gradeId == exit.gradeId))
                found.push_back(i);
        return found;
    }

    /// An entry's unit cost as it comes into a warehouse: a purchase at its price, an entry costed by this run at
    /// that cost, any other at the cost it holds or else at its price.
    static double entryCost(const Movement& m) {
        if (m.transType == transtype::Purchase)
            return m.price;
        return m.costed || m.cost > 0 ? m.cost : m.price;
    }

    void costStock(size_t first, size_t last) {
        std::map<std::pair<int, int>, Pool> pools; // by grade and warehouse
        const auto poolOf = [&](const Movement& m) -> Pool& { return pools[{m.gradeId, m.depotId}]; };

        for (size_t i = first; i < last; ++i)
            if (all[i].issued > 0 && inRange(all[i]))
                if (const int pass = passOf(all[i]))
                    for (const size_t entry : entrySide(all[i], pass))
                        if (entry >= first && entry < last)
                            derived[entry] = true;

        for (size_t dayStart = first; dayStart < last;) {
            const QDate day = all[dayStart].date;
            if (day > end)
                break;
            size_t dayEnd = dayStart;
            std::vector<size_t> exits;
            for (; dayEnd < last && all[dayEnd].date == day; ++dayEnd) {
                Movement& m = all[dayEnd];
                if (m.entered > 0 && !derived[dayEnd])
                    poolOf(m).enter(m.entered, entryCost(m));
                if (m.issued > 0)
                    exits.push_back(dayEnd);
            }
            const auto order = [&](size_t i) {
                const int pass = passOf(all[i]);
                return std::pair(pass == 0 ? 7 : pass, all[i].itemNo);
            };
            std::ranges::stable_sort(exits, [&](size_t a, size_t b) { return order(a) < order(b); });

            std::vector<size_t> finishedGoods;
            for (const size_t i : exits) {
                Movement& exit = all[i];
                const double unitCost = poolOf(exit).issue(exit.issued);
                const int pass = passOf(exit);
                if (pass == 0 || !inRange(exit))
                    continue;
                exit.cost = unitCost;
                exit.costed = true;
                for (const size_t entry : entrySide(exit, pass)) {
                    all[entry].cost = unitCost;
                    all[entry].costed = true;
                    if (!derived[entry])
                        continue;
                    if (pass == 6)
                        finishedGoods.push_back(entry);
                    else
                        poolOf(all[entry]).enter(all[entry].entered, unitCost);
                }
            }
            // The finished goods come in once every component of the day has given them its cost.
            std::ranges::sort(finishedGoods);
            finishedGoods.erase(std::ranges::unique(finishedGoods).begin(), finishedGoods.end());
            for (const size_t entry : finishedGoods)
                poolOf(all[entry]).enter(all[entry].entered, all[entry].cost);
            dayStart = dayEnd;
        }
    }
};

/// The column of the cost that a movement had when it was read.
constexpr int costColumn = 14;

struct ReadMovements {
    std::vector<Movement> movements; ///< ordered by stock, date and item number
    std::vector<size_t> rowOf;       ///< the row that each was read from
};

/// Orders the movements as the run takes them: by stock, date and time, period and item number, which is their key.
/// The server would sort those of a large company through files first.
ReadMovements movementsOf(const std::vector<Values>& rows) {
    std::vector<Movement> read;
    std::vector<qint64> moments;
    read.reserve(rows.size());
    moments.reserve(rows.size());
    for (const Values& row : rows) {
        read.push_back({.periodId = row[0].toInt(),
                        .stockId = row[1].toInt(),
                        .date = row[2].toDate(),
                        .itemNo = row[3].toInt(),
                        .gradeId = row[4].toInt(),
                        .depotId = row[5].toInt(),
                        .lotId = row[6].toInt(),
                        .transType = row[7].toInt(),
                        .root = row[8].toInt(),
                        .rootId = row[9].toInt(),
                        .rootLine = row[10].toInt(),
                        .entered = row[11].toDouble(),
                        .issued = row[12].toDouble(),
                        .price = row[13].toDouble(),
                        .cost = row[costColumn].isNull() ? 0 : row[costColumn].toDouble()});
        moments.push_back(row[2].toMoment().milliseconds);
    }
    ReadMovements ordered;
    ordered.rowOf.resize(rows.size());
    std::iota(ordered.rowOf.begin(), ordered.rowOf.end(), size_t(0));
    const auto runOrder = [&](size_t i) {
        return std::tuple(read[i].stockId, moments[i], read[i].periodId, read[i].itemNo);
    };
    // The rows of a single period come in this order already.
    if (!std::ranges::is_sorted(ordered.rowOf, {}, runOrder))
        std::ranges::sort(ordered.rowOf, {}, runOrder);
    ordered.movements.reserve(rows.size());
    for (const size_t i : ordered.rowOf)
        ordered.movements.push_back(read[i]);
    return ordered;
}

} // namespace

void costByFifo(std::span<Movement> movements, QDate start, QDate end) { FifoRun(movements, start, end).run(); }

int runFifoCosting(int companyId, QDate start, QDate end, size_t costsForTriggerAside) {
    sql::Connection& connection = db();
    const sql::Outcome read = connection.run(R"(
        SELECT T.CPERIODID, T.STOCKID, T.TRANSDATE, T.ITEMNO, ISNULL(T.GRADEID, 0), ISNULL(T.DEPOTID, 0),
               ISNULL(T.STOCKLOTSID, 0), ISNULL(T.TRANSTYPE, 0), ISNULL(T.ROOT, 0), ISNULL(T.ROOTID, 0),
               ISNULL(T.ROOTRECEIPTITEMNO, 0), ISNULL(T.QENTRY, 0), ISNULL(T.QEXIT, 0), ISNULL(T.PRICE, 0), T.COSTPRICE
        FROM STOCKTRANS T JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID
        WHERE T.COMPANYID = :COMPANYID)",
                                             {companyId});
    const std::vector<Values>& rows = read.results.at(0).rows;
    auto [movements, rowOf] = movementsOf(rows);
    costByFifo(movements, start, end);

    // The costs that changed go back by the keys as they were read, as the column keeps them: at a double's 15 digits.
    std::vector<Values> changed;
    for (size_t i = 0; i < movements.size(); ++i) {
        const Movement& m = movements[i];
        if (!m.costed)
            continue;
        const Values& row = rows[rowOf[i]];
        const double cost = withoutBinaryNoise(m.cost);
        if (row[costColumn].isNull() || row[costColumn].toDouble() != cost)
            changed.push_back({row[0], row[1], row[2], row[3], cost});
    }
    if (changed.empty())
        return 0;

    sql::Transaction writing(connection);
    connection.execute("IF OBJECT_ID('tempdb..#FIFOCOSTS') IS NOT NULL DROP TABLE #FIFOCOSTS");
    connection.execute(
        "CREATE TABLE #FIFOCOSTS (CPERIODID INT, STOCKID INT, TRANSDATE SMALLDATETIME, ITEMNO INT, COSTPRICE FLOAT)");
    connection.insertRows("#FIFOCOSTS", {"CPERIODID", "STOCKID", "TRANSDATE", "ITEMNO", "COSTPRICE"}, changed);
    // The table leaves room on its pages, and no index holds the cost, so the server writes each new row version on
    // the page of the old one and leaves the indexes alone. The card sums that the movements' trigger keeps do not
    // depend on costs; setting it aside is part of the transaction, as the costs are. The costs are joined by hashing:
    // from their statistics the server would look each movement up by an index, a million times over.
    const bool manyCosts = changed.size() >= costsForTriggerAside;
    if (manyCosts)
        connection.execute("ALTER TABLE STOCKTRANS DISABLE TRIGGER TR_STOCKTRANS_CARDUPDATE");
    connection.execute(R"(
        UPDATE T SET COSTPRICE = C.COSTPRICE
        FROM STOCKTRANS T INNER HASH JOIN #FIFOCOSTS C ON T.CPERIODID = C.CPERIODID AND T.STOCKID = C.STOCKID
                                           AND T.TRANSDATE = C.TRANSDATE AND T.ITEMNO = C.ITEMNO
        WHERE T.COMPANYID = :COMPANYID)",
                       companyId);
    if (manyCosts)
        connection.execute("ALTER TABLE STOCKTRANS ENABLE TRIGGER TR_STOCKTRANS_CARDUPDATE");
    connection.execute("DROP TABLE #FIFOCOSTS");
    writing.commit();
    return static_cast<int>(changed.size());
}

} // namespace kavrel::costing
