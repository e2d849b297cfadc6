#include "core/costs/cost_prices.h"

#include "core/data/queries.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"

#include <deque>

namespace kavrel {
namespace {

constexpr int PurchaseInvoice = 201;
constexpr int WarehouseTransfer = 304;

/// A row of STOCKTRANS, and how far it is matched with the rows of the other side.
struct Movement {
    QDate date;
    int itemNo = 0;
    double entry = 0;
    double exit = 0;
    double price = 0;

    double consumed = 0;
    double remaining = 0; ///< Of an exit: what is not covered, once a part of it is.
    double cost = 0;      ///< Of an exit, to the kuruş.
};
using Movements = std::vector<Movement>;

double quantityLeft(double quantity, double taken) { return SimpleRoundTo(quantity - taken, -8); }

/// The stock's movements up to the date. `rest` is further conditions, with parameters of their own, and the order.
template <class... Parameters>
Movements movementsUpTo(int stockId, QDate date, const QString& rest, const Parameters&... parameters) {
    const sql::Result result = db().select("SELECT TRANSDATE, ITEMNO, QENTRY, QEXIT, PRICE FROM STOCKTRANS "
                                           "WHERE COMPANYID = :CI AND STOCKID = :ID AND TRANSDATE <= :DAY " +
                                               rest,
                                           session().CompanyId, stockId, date, parameters...);
    Movements movements;
    for (const Values& row : result.rows)
        movements.push_back({row[0].toDate(), row[1].toInt(), row[2].toDouble(), row[3].toDouble(), row[4].toDouble()});
    return movements;
}

void takeFrom(Movement& entry, Movement& exit) {
    const double quantity = std::min(entry.remaining, quantityLeft(exit.exit, exit.consumed));
    entry.remaining = quantityLeft(entry.remaining, quantity);
    exit.consumed += quantity;
    exit.remaining = quantityLeft(exit.exit, exit.consumed);
    exit.cost = SimpleRoundTo(exit.cost + quantity * entry.price);
}

/// Covers each exit from the entries of its day and before. The movements are in the order of their dates.
Movements matched(Movements movements, CostType type) {
    for (Movement& movement : movements)
        movement.remaining = std::max(movement.entry, 0.0);
    std::deque<Movement*> onHand;
    auto arriving = movements.begin();
    for (Movement& exit : movements) {
        for (; arriving != movements.end() && arriving->date <= exit.date; ++arriving)
            if (arriving->entry > 0)
                onHand.push_back(&*arriving);
        while (quantityLeft(exit.exit, exit.consumed) > 0 && !onHand.empty()) {
            Movement& entry = type == CostFifo ? *onHand.front() : *onHand.back();
            takeFrom(entry, exit);
            if (entry.remaining <= 0)
                type == CostFifo ? onHand.pop_front() : onHand.pop_back();
        }
    }
    return movements;
}

/// An exit that nothing covers is no stock on hand, so only the entries count.
double valueOnHand(const Movements& movements) {
    double value = 0;
    for (const Movement& movement : movements)
        if (movement.entry > 0)
            value += movement.remaining * movement.price;
    return withoutBinaryNoise(value);
}

Movement movementOf(const Movements& movements, QDate date, int itemNo) {
    const auto found = std::find_if(movements.begin(), movements.end(), [&](const Movement& movement) {
        return movement.date == date && movement.itemNo == itemNo;
    });
    return found == movements.end() ? Movement() : *found;
}

double unitCostOr(const Movement& movement, double price) {
    return movement.cost != 0 ? SafeDivide(movement.cost, movement.consumed) : price;
}

QDateTime orNow(const QDateTime& moment) { return moment.isValid() ? moment : ServerNow(); }

/// Earlier days count by their prices; the day itself, up to `lastItemNo` when that is above 0, by its totals.
double averageEntryPrice(int stockId, const Value& depotId, QDate date, int lastItemNo) {
    const sql::Result sums = db().select(R"(
        SELECT SUM(CASE WHEN TRANSDATE < :DAY THEN QENTRY * PRICE ELSE TOTAL END), SUM(QENTRY)
        FROM STOCKTRANS
        WHERE COMPANYID = :CI AND STOCKID = :ID AND DEPOTID = :DEPOT
          AND (TRANSDATE < :DAY OR TRANSDATE = :DAY AND QENTRY > 0 AND (:LAST <= 0 OR ITEMNO <= :LAST)))",
                                         date, session().CompanyId, stockId, depotId, lastItemNo);
    const double quantity = sums.rows[0][1].toDouble();
    return quantity > 0 ? sums.rows[0][0].toDouble() / quantity : 0;
}

Value depotOfMovement(int stockId, QDate date, const QString& column, const Value& value) {
    return SqlLookupField("STOCKTRANS", "DEPOTID", "COMPANYID;STOCKID;TRANSDATE;" + column,
                          {session().CompanyId, stockId, date, value});
}

double costOnHand(int stockId, CostType type, QDate date) {
    return db()
        .scalar("SELECT dbo.GETCOSTPRICE(:CI, :ID, :KIND, :DAY)", session().CompanyId, stockId, type, date)
        .toDouble();
}

} // namespace

double GetStokFifoFiyat(int STOKID, QDate Tarih) { return costOnHand(STOKID, CostFifo, Tarih); }

double GetStokLifoFiyat(int STOKID, QDate Tarih) { return costOnHand(STOKID, CostLifo, Tarih); }

TupQuery& GetStokMaliyetData(int STOKID, CostType MaliyetTipi, QDate TARIH) {
    return GetDynamicQuery("SELECT * FROM dbo.GETCOSTPRICETABLE(:CI, :ID, :KIND, :DAY) ORDER BY ITEMNO")
        .open(session().CompanyId, STOKID, MaliyetTipi, TARIH);
}

double GetStokAgirlikliOrtalamaFiyat(int STOKID, QDate BasTarih, QDate BitTarih) {
    return db()
        .scalar("SELECT dbo.GETCOSTPRICEAORT(:CI, :ID, :FIRST, :LAST)", session().CompanyId, STOKID, BasTarih, BitTarih)
        .toDouble();
}

double GetStokSonAlis(int STOKID) {
    return db()
        .scalar(R"(
        SELECT TOP 1 PRICE FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND STOCKID = :ID AND ROOT = :ROOT
        ORDER BY TRANSDATE DESC, ITEMNO DESC)",
                session().CompanyId, session().CPeriodId, STOKID, PurchaseInvoice)
        .toDouble();
}

double GetStokSozlesmeFiyati(int ACTID, int STOKID, QDate BASTARIH, QDate BITTARIH) {
    TupQuery contract(R"(
        SELECT TOP 1 DISCOUNT1, DISCOUNT2, DISCOUNT3, DISCOUNT4, DISCOUNT5, DISCOUNT6,
               CASE WHEN ISNULL(C.STOCKPRICETYPEID, 0) = 0 THEN C.PRICE
                    ELSE (SELECT TOP 1 P.PRICE FROM STOCKPRICE P
                          WHERE P.COMPANYID = C.COMPANYID AND P.STOCKID = C.STOCKID
                            AND P.STOCKPRICETYPEID = C.STOCKPRICETYPEID
                          ORDER BY CASE WHEN P.GRADEID = C.GRADEID THEN 0 ELSE 1 END, P.GRADEID) END AS BASEPRICE
        FROM ACTSTOCKCONT C
        WHERE COMPANYID = :CI AND ACTID = :ACT AND STOCKID = :ID AND CONTSTARTDATE <= :FIRST AND CONTFINISHDATE >= :LAST
        ORDER BY GRADEID, CONTSTARTDATE)",
                      session().CompanyId, ACTID, STOKID, BASTARIH, BITTARIH);
    double price = contract["BASEPRICE"].AsFloat();
    for (int step = 1; step <= 6; ++step)
        price *= 1 - contract["DISCOUNT" + QString::number(step)].AsFloat() / 100;
    return withoutBinaryNoise(price);
}

double GetStockFifoCost(int stockId, int itemNo, QDate date) {
    const Movements movements =
        matched(movementsUpTo(stockId, date, "ORDER BY TRANSDATE, INSERTDATE, ITEMNO"), CostFifo);
    if (itemNo == WholeStock)
        return valueOnHand(movements);
    const bool anyExit = std::any_of(movements.begin(), movements.end(), [](const Movement& m) { return m.exit > 0; });
    const Movement movement = movementOf(movements, date, itemNo);
    return anyExit ? movement.cost : movement.price;
}

double GetStockLifoCost(int stockId, int itemNo, QDate date) {
    const Movements movements = matched(movementsUpTo(stockId, date, "ORDER BY TRANSDATE, ITEMNO"), CostLifo);
    return itemNo == WholeStock ? valueOnHand(movements) : movementOf(movements, date, itemNo).cost;
}

double GetStockWeightedAvgCost(int stockId, int itemNo, QDate date) {
    const Value depotId = itemNo < 0
                              ? SqlLookupField("STOCK", "DEPOTID", "COMPANYID;STOCKID", {session().CompanyId, stockId})
                              : depotOfMovement(stockId, date, "ITEMNO", itemNo);
    return averageEntryPrice(stockId, depotId, date, itemNo);
}

double GetStockFifoPriceAt(int stockId, QDate date, const QDateTime& inserted) {
    Movements open = matched(
        movementsUpTo(stockId, date, "AND INSERTDATE <= :AT AND ROOT <> :ROOT ORDER BY TRANSDATE, INSERTDATE, ITEMNO",
                      orNow(inserted), WarehouseTransfer),
        CostFifo);
    std::erase_if(open, [](const Movement& movement) { return movement.remaining <= 0; });
    return open.empty() ? 0 : unitCostOr(open.back(), open.front().price);
}

double GetStockLifoPriceAt(int stockId, QDate date, const QDateTime& inserted) {
    const Movements movements = matched(
        movementsUpTo(stockId, date, "AND INSERTDATE <= :AT ORDER BY TRANSDATE, INSERTDATE, ITEMNO", orNow(inserted)),
        CostLifo);
    return movements.empty() ? 0 : unitCostOr(movements.back(), movements.back().price);
}

double GetStockWeightedAvgPriceAt(int stockId, QDate date, const QDateTime& inserted) {
    Value depotId = depotOfMovement(stockId, date, "INSERTDATE", orNow(inserted));
    // A line that has not moved yet, of a new document, is priced in the stock's own warehouse, as its whole stock is.
    if (depotId.isNull())
        depotId = SqlLookupField("STOCK", "DEPOTID", "COMPANYID;STOCKID", {session().CompanyId, stockId});
    return averageEntryPrice(stockId, depotId, date, 0);
}

double GetStockMovingAvgCost(const CostedLine& line) {
    const sql::Result own = db().select(R"(
        SELECT MAX(ITEMNO), SUM(QEXIT) FROM STOCKTRANS
        WHERE COMPANYID = :CI AND STOCKID = :ID AND GRADEID = :GRADE AND DEPOTID = :DEPOT
          AND ROOT = :ROOT AND ROOTID = :ROOTID AND ROOTRECEIPTITEMNO = :LINE)",
                                        session().CompanyId, line.stockId, line.gradeId, line.depotId, line.root,
                                        line.rootId, line.rootItemNo);
    // A line that has not moved yet (of a new document, or a new line of a stored one) comes after the whole day.
    const bool hasMoved = line.rootId > 0 && !own.rows[0][0].isNull();
    const int ownItemNo = hasMoved ? own.rows[0][0].toInt() : std::numeric_limits<int>::max();
    const Movements newestFirst = movementsUpTo(
        line.stockId, line.date, "AND GRADEID = :GRADE AND DEPOTID = :DEPOT ORDER BY TRANSDATE DESC, ITEMNO DESC",
        line.gradeId, line.depotId);

    double balance = own.rows[0][1].toDouble();
    for (const Movement& movement : newestFirst)
        if (movement.date < line.date || movement.itemNo <= ownItemNo)
            balance = quantityLeft(balance + movement.entry, movement.exit);

    double missing = balance;
    double value = 0;
    for (const Movement& movement : newestFirst) {
        if (missing == 0 || movement.entry <= 0 || (movement.date == line.date && movement.itemNo >= ownItemNo))
            continue;
        const double taken = std::min(movement.entry, missing);
        value += taken * movement.price;
        missing = quantityLeft(missing, taken);
    }
    return MyRound(SafeDivide(value, balance), 5);
}

} // namespace kavrel
