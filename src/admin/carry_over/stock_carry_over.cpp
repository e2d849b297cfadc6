#include "admin/carry_over/carry_over.h"
#include "admin/carry_over/carry_over_document.h"
#include "core/data/keys.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"

namespace kavrel::carry_over {
namespace {

constexpr int OpeningBalanceType = 3539; ///< the stock card's own opening rows, which say nothing of prices
constexpr double Threshold = 0.001;
/// A receipt is closed after this many lines and the next one opened.
constexpr int LinesPerReceipt = 2001;

/// Movements of the stock's own earlier openings within the company stand for movements that are summed already.
QString notAnOwnReceipt(const QString& alias) { return notAnOwnOpening(alias, "STOCKRECEIPT"); }

struct Average {
    double entered = 0, total = 0;
};

} // namespace

void Run::StokDevir(const StockOptions& options) {
    replaceEarlierDocuments("STOCKRECEIPT", "STOCKTRANS", StockEntryKind);
    replaceEarlierDocuments("STOCKRECEIPT", "STOCKTRANS", StockExitKind);
    switch (options.negative) {
    case NegativeStock::AsEntries:
        StokDevir2(options, 0);
        break;
    case NegativeStock::AsExits:
        StokDevir2(options, 1);
        StokDevir2(options, -1);
        break;
    case NegativeStock::Leave:
        StokDevir2(options, 1);
        break;
    }
}

/// `pass` 0 carries every balance as an entry, 1 the positive ones, -1 the negative ones as exits.
void Run::StokDevir2(const StockOptions& options, int VIslem) {
    const int pass = VIslem;
    const int kind = pass == -1 ? StockExitKind : StockEntryKind;
    const bool byDepot = !options.withoutDepots, byLot = !options.withoutLots;
    QString select = "SELECT D.STOCKID AS TARGETID, S.STOCKID AS SOURCEID, D.STOCKNO, D.DEPOTID AS TARGETDEPOT, "
                     "D.CURRCODE AS TARGETCURRENCY, ";
    QString joins, groups = "D.STOCKID, S.STOCKID, D.STOCKNO, D.DEPOTID, D.CURRCODE";
    if (byDepot) {
        select += "DP.DEPOTNO, ";
        // A movement without a warehouse counts in its card's.
        joins += " LEFT JOIN DEPOT DP ON DP.COMPANYID = T.COMPANYID AND DP.DEPOTID = "
                 "CASE WHEN ISNULL(T.DEPOTID, 0) = 0 THEN S.DEPOTID ELSE T.DEPOTID END";
        groups += ", DP.DEPOTNO";
    }
    if (byLot) {
        select += "G.GRADENAME, L.LOTNO, ";
        joins += " LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = T.COMPANYID AND G.GRADEID = T.GRADEID"
                 " LEFT JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID";
        groups += ", G.GRADENAME, L.LOTNO";
    }
    const sql::Result balances =
        db().select(select +
                        "SUM(ISNULL(T.QENTRY, 0)) AS QENTRY, SUM(ISNULL(T.QEXIT, 0)) AS QEXIT, "
                        "SUM(CASE WHEN T.QENTRY > 0 THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END) AS QENTRY2, "
                        "SUM(CASE WHEN T.QEXIT > 0 THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END) AS QEXIT2, "
                        "SUM(CASE WHEN T.QENTRY > 0 THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END) AS QENTRY3, "
                        "SUM(CASE WHEN T.QEXIT > 0 THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END) AS QEXIT3 "
                        "FROM STOCK D JOIN STOCK S ON S.COMPANYID = :SOURCE AND S.STOCKNO = D.STOCKNO "
                        "JOIN STOCKTRANS T ON T.COMPANYID = S.COMPANYID AND T.STOCKID = S.STOCKID" +
                        joins +
                        " WHERE D.COMPANYID = :TARGET AND T.TRANSDATE < :AFTER AND NOT (T.COMPANYID = :TARGET AND "
                        "T.CPERIODID = :TARGETPERIOD)" +
                        notAnOwnReceipt("T") + " GROUP BY " + groups + " ORDER BY " + groups,
                    periods.KSirket, periods.HSirket, periods.cutOff.addDays(1), periods.HDonem);

    // The weighted average of every entry, at any date, a stock.
    std::map<int, Average> averages;
    for (const Values& row :
         db().select(
                 "SELECT STOCKID, SUM(QENTRY), SUM(TOTAL) FROM STOCKTRANS WHERE COMPANYID = :SOURCE AND QENTRY > 0 "
                 "AND ISNULL(TRANSTYPE, 0) <> :OPENING AND NOT (COMPANYID = :TARGET AND CPERIODID = :TARGETPERIOD)" +
                     notAnOwnReceipt({}) + " GROUP BY STOCKID",
                 periods.KSirket, OpeningBalanceType, periods.HSirket, periods.HDonem)
             .rows)
        averages[row[0].toInt()] = {row[1].toDouble(), row[2].toDouble()};

    listener.begin({}, int(balances.rows.size()));
    const auto column = [&](const char* name) { return balances.indexOf(name); };
    const int target = column("TARGETID"), source = column("SOURCEID"), stockNo = column("STOCKNO");
    const int targetDepot = column("TARGETDEPOT"), targetCurrency = column("TARGETCURRENCY");
    const int entered = column("QENTRY"), left = column("QEXIT");
    Document* document = nullptr;
    const auto NewStockDocument = [&](const QString& stockCurrency) {
        document = &openDocument("STOCKRECEIPT", kind, periods.targetStart);
        const QString currency = SirketCurrCodeKarsilastir(periods.KDonem, periods.HDonem, stockCurrency);
        document->head.insert("TRANSTYPE", kind);
        document->head.insert("CURRCODE", currency);
        document->head.insert("CURRDATE", periods.targetStart);
        document->head.insert("CURREXC", GetKur(currency, periods.targetStart));
    };
    int carried = 0;
    for (const Values& row : balances.rows) {
        listener.advance(row[stockNo].toString());
        const double net = row[entered].toDouble() - row[left].toDouble();
        const bool carries = pass == 0   ? (net > Threshold || net < -Threshold)
                             : pass == 1 ? net > Threshold
                                         : net < -Threshold;
        if (!carries)
            continue;
        if (!document)
            NewStockDocument(row[targetCurrency].toString());
        const int targetStock = row[target].toInt(), sourceStock = row[source].toInt();
        const bool positive = net > 0;
        const double sign = positive ? 1 : -1;
        Row line{{"STOCKID", targetStock}};
        line.insert("GRADEID", byLot ? TargetGradeId(targetStock, row[column("GRADENAME")].toString()) : 0);
        line.insert("DEPOTID",
                    byDepot ? TargetDepotId(row[column("DEPOTNO")].toString(), targetStock) : row[targetDepot]);
        const double quantity = sign * net;
        line.insert("QUANTITY", quantity);
        line.insert("QUANTITY2", sign * (row[column("QENTRY2")].toDouble() - row[column("QEXIT2")].toDouble()));
        line.insert("QUANTITY3", sign * (row[column("QENTRY3")].toDouble() - row[column("QEXIT3")].toDouble()));
        double price = 0;
        switch (options.costing) {
        case Costing::WeightedAverage:
            if (const Average average = averages[sourceStock]; average.entered > 0)
                price = average.total / average.entered;
            break;
        case Costing::Fifo:
            if (positive)
                price = FifoPrice(options, sourceStock, net);
            break;
        case Costing::Average:
            if (positive)
                price = AveragePrice(sourceStock);
            break;
        }
        const QString currency =
            SirketCurrCodeKarsilastir(periods.KDonem, periods.HDonem, row[targetCurrency].toString());
        const double exchange = GetKur(currency, periods.targetStart);
        line.insert("PRICE", price);
        line.insert("TOTAL", price * quantity);
        line.insert("CURRCODE", currency);
        line.insert("CURRDATE", periods.targetStart);
        line.insert("CURREXC", exchange);
        line.insert("CURRPRICE", price / exchange);
        line.insert("CURRTOTAL", price * quantity / exchange);
        const int lot = TargetLotId(sourceStock, targetStock, byLot ? row[column("LOTNO")].toString() : QString());

        Row& movement = document->addLine(*this, line);
        movement.insert(kind == StockExitKind ? "QEXIT" : "QENTRY", quantity);
        movement.insert("STOCKLOTSID", lot);
        document->lots.push_back({{"COMPANYID", periods.HSirket},
                                  {"CPERIODID", periods.HDonem},
                                  {"STOCKLOTSID", lot},
                                  {"ROOT", kind},
                                  {"ROOTID", document->head["RECEIPTID"]},
                                  {"ROOTRECEIPTNO", document->head["RECEIPTNO"]},
                                  {"ROOTRECEIPTITEMNO", int(document->lines.size())},
                                  {"TRANSDATE", periods.targetStart},
                                  {"DEPOTID", line["DEPOTID"]},
                                  {"QUANTITY", quantity},
                                  {"QUANTITY2", line["QUANTITY2"]},
                                  {"QUANTITY3", line["QUANTITY3"]},
                                  {"ENTRYEXIT", kind == StockExitKind ? 2 : 1},
                                  {"INSERTUSERID", session().UserId},
                                  {"INSERTDATE", document->head["INSERTDATE"]}});
        ++carried;
        if (int(document->lines.size()) >= LinesPerReceipt) {
            saveDocument(*document);
            document = nullptr;
        }
        if (StopProcceses)
            break;
    }
    // A pass that finds nothing still leaves its receipt, as every ledger does.
    if (!document && carried == 0)
        NewStockDocument({});
    if (document)
        saveDocument(*document);
    note(QString("STOCKRECEIPT %1: %2 satır").arg(kind).arg(carried));
}

double Run::FifoPrice(const StockOptions& options, int sourceStock, double quantity) {
    const sql::Result entries = db().select(
        "SELECT TRANSTYPE, QENTRY, PRICE FROM STOCKTRANS WHERE COMPANYID = :SOURCE AND STOCKID = :ID AND "
        "TRANSDATE < :AFTER AND QENTRY > 0 AND ISNULL(TRANSTYPE, 0) <> :OPENING AND NOT (COMPANYID = :TARGET AND "
        "CPERIODID = :TARGETPERIOD)" +
            notAnOwnReceipt({}) + " ORDER BY TRANSDATE DESC",
        periods.KSirket, sourceStock, periods.cutOff.addDays(1), OpeningBalanceType, periods.HSirket, periods.HDonem);
    double remaining = quantity, counted = 0, amount = 0;
    for (const Values& entry : entries.rows) {
        if (remaining <= 0)
            break;
        const double entered = entry[1].toDouble();
        const double taken = remaining > entered ? entered : remaining;
        // An entry of a kind that is not ticked still uses up its quantity.
        if (options.fifoTypes.contains(entry[0].toInt())) {
            counted += taken;
            amount += taken * entry[2].toDouble();
        }
        remaining -= entered;
    }
    return counted > 0 ? amount / counted : 0;
}

double Run::AveragePrice(int sourceStock) {
    const Values sums =
        db().select("SELECT SUM((ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) * PRICE), SUM(ISNULL(QENTRY, 0) - "
                    "ISNULL(QEXIT, 0)) FROM STOCKTRANS WHERE COMPANYID = :SOURCE AND STOCKID = :ID AND TRANSDATE < "
                    ":AFTER AND QENTRY > 0 AND ISNULL(TRANSTYPE, 0) <> :OPENING AND NOT (COMPANYID = :TARGET AND "
                    "CPERIODID = :TARGETPERIOD)" +
                        notAnOwnReceipt({}),
                    periods.KSirket, sourceStock, periods.cutOff.addDays(1), OpeningBalanceType, periods.HSirket,
                    periods.HDonem)
            .rows.front();
    const double divisor = sums[1].toDouble();
    return divisor != 0 ? sums[0].toDouble() / divisor : 0;
}

int Run::TargetDepotId(const QString& depotNo, int targetStock) {
    const int depot = db().scalar("SELECT MIN(DEPOTID) FROM DEPOT WHERE COMPANYID = :TARGET AND DEPOTNO = :NO",
                                  periods.HSirket, depotNo)
                          .toInt();
    if (depot != 0)
        return depot;
    return db()
        .scalar("SELECT DEPOTID FROM STOCK WHERE COMPANYID = :TARGET AND STOCKID = :ID", periods.HSirket, targetStock)
        .toInt();
}

int Run::TargetLotId(int sourceStock, int targetStock, const QString& lotNo) {
    const sql::Result source = db().select(
        "SELECT TOP 1 * FROM STOCKLOTS WHERE COMPANYID = :SOURCE AND STOCKID = :ID AND ISNULL(LOTNO, '') = :NO",
        periods.KSirket, sourceStock, lotNo);
    if (source.rows.empty())
        return 0;
    const int existing = db().scalar("SELECT MIN(STOCKLOTSID) FROM STOCKLOTS WHERE COMPANYID = :TARGET AND STOCKID = "
                                     ":ID AND ISNULL(LOTNO, '') = :NO",
                                     periods.HSirket, targetStock, lotNo)
                             .toInt();
    if (existing != 0)
        return existing;
    Row lot;
    for (size_t column = 0; column < source.columns.size(); ++column)
        lot.insert(source.columns[column].name.toUpper(), source.rows.front()[column]);
    const int id = GetMaxId("STOCKLOTS", "STOCKLOTSID");
    lot.insert("COMPANYID", periods.HSirket);
    lot.insert("STOCKLOTSID", id);
    lot.insert("STOCKID", targetStock);
    lot.insert("ACTID", GetYeniKartId("ACT", lot.value("ACTID").toInt()));
    lot.insert("INSERTUSERID", session().UserId);
    lot.insert("INSERTDATE", QDate::currentDate());
    insert("STOCKLOTS", {lot});
    return id;
}

int Run::TargetGradeId(int targetStock, const QString& gradeName) {
    if (gradeName.trimmed().isEmpty())
        return 0;
    if (!gradesRead) {
        for (const Values& row :
             db().select("SELECT GRADENAME, GRADEID FROM STOCKGRADEDEF WHERE COMPANYID = :TARGET", periods.HSirket)
                 .rows)
            grades.insert(row[0].toString().trimmed().toUpper(), row[1].toInt());
        gradesRead = true;
    }
    const QString key = gradeName.trimmed().toUpper();
    int grade = grades.value(key);
    if (grade == 0) {
        grade = GetMaxId("STOCKGRADEDEF", "GRADEID");
        insert("STOCKGRADEDEF", {{{"COMPANYID", periods.HSirket},
                                  {"GRADEID", grade},
                                  {"GRADENAME", gradeName},
                                  {"INSERTUSERID", session().UserId},
                                  {"INSERTDATE", QDate::currentDate()}}});
        grades.insert(key, grade);
    }
    if (db().scalar("SELECT COUNT(*) FROM STOCKGRADE WHERE COMPANYID = :TARGET AND STOCKID = :ID AND GRADEID = :GRADE",
                    periods.HSirket, targetStock, grade)
            .toInt() == 0)
        insert("STOCKGRADE", {{{"COMPANYID", periods.HSirket},
                               {"STOCKID", targetStock},
                               {"GRADEID", grade},
                               {"INSERTUSERID", session().UserId},
                               {"INSERTDATE", QDate::currentDate()}}});
    return grade;
}

} // namespace kavrel::carry_over
