#include "stock/checks/stock_limits.h"

#include "core/data/books_lock.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "stock/checks/document_demand.h"
#include "stock/library/id_list.h"
#include "stock/library/quantities.h"

namespace kavrel {
namespace {

constexpr auto minimumSwitch = "YESNO_STKMINMIKTARKONTROL";

/// Quantities by stock, then by warehouse; 0 is the stock's own.
using Issues = std::map<int, std::map<int, double>>;

Issues issuesOf(const DataSet& lines) {
    const QString depotField = lines.has("DEPOTIDEXIT") ? "DEPOTIDEXIT" : "DEPOTID";
    Issues issues;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (const int stock = valueIn(lines, row, "STOCKID").toInt(); stock != 0)
            issues[stock][valueIn(lines, row, depotField).toInt()] += lineQuantity(lines, row);
    }
    return issues;
}

QString stockList(const Issues& issues) {
    std::set<int> stocks;
    for (const auto& [stock, quantities] : issues)
        stocks.insert(stock);
    return idList(stocks);
}

/// The stocks that open order lines have blocked, with their balance before this document. A sales order is not held
/// against its own blockages.
constexpr auto blockedStocks = R"(
    SELECT S.STOCKID, S.STOCKNO, B.BLOKQTY,
           ISNULL(S.QREM, 0) + ISNULL((SELECT SUM(T.QEXIT) FROM STOCKTRANS T
                                       WHERE T.COMPANYID = S.COMPANYID AND T.CPERIODID = :CPERIODID AND T.ROOT = :ROOT
                                         AND T.ROOTID = :ROOTID AND T.STOCKID = S.STOCKID), 0) AS QREM
    FROM (SELECT K.STOCKID, SUM(K.QUANTITY) AS BLOKQTY
          FROM STOCKBLOCKAGE K
          JOIN ORDERSITEM O ON O.COMPANYID = K.COMPANYID AND O.CPERIODID = K.CPERIODID AND O.RECEIPTID = K.RECEIPTID
                           AND O.ITEMNO = K.ITEMNO
          WHERE K.COMPANYID = :COMPANYID AND K.STOCKID IN %1 AND O.STATUS = 2
            AND (K.LASTDATE IS NULL OR K.LASTDATE >= :TODAY) AND NOT (:ROOT = 103 AND K.RECEIPTID = :ROOTID)
          GROUP BY K.STOCKID) B
    JOIN STOCK S ON S.COMPANYID = :COMPANYID AND S.STOCKID = B.STOCKID
    ORDER BY S.STOCKNO)";

/// What the warehouses hold of the stocks that have a minimum, in this period up to a date and without the document's
/// exits: the period's balance, with what does not count taken out again.
constexpr auto levelsOfStocks = R"(
    SELECT S.STOCKID, S.STOCKNO, S.QUANTITYMIN, S.DEPOTID AS OWNDEPOTID, M.DEPOTID, SUM(M.QUANTITY) - S.QUANTITYMIN AS FARK
    FROM (SELECT STOCKID, DEPOTID, QREM AS QUANTITY FROM STOCKBALANCE
          WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND STOCKID IN %1
          UNION ALL
          SELECT STOCKID, ISNULL(DEPOTID, 0), ISNULL(QEXIT, 0) - ISNULL(QENTRY, 0) FROM STOCKTRANS
          WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND STOCKID IN %1 AND TRANSDATE > :TRANSDATE
          UNION ALL
          SELECT STOCKID, ISNULL(DEPOTID, 0), ISNULL(QEXIT, 0) FROM STOCKTRANS
          WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :ROOT AND ROOTID = :ROOTID
            AND STOCKID IN %1 AND TRANSDATE <= :TRANSDATE) M
    JOIN STOCK S ON S.COMPANYID = :COMPANYID AND S.STOCKID = M.STOCKID
    WHERE S.QUANTITYMIN <> 0
    GROUP BY S.STOCKID, S.STOCKNO, S.QUANTITYMIN, S.DEPOTID, M.DEPOTID
    ORDER BY S.STOCKNO)";

bool warnOfMinimums(Issues issues, int root, int rootId, const QDateTime& date, bool namingStocks) {
    QStringList warnings;
    TupQuery levels(QString(levelsOfStocks).arg(stockList(issues)), session().CompanyId, session().CPeriodId, date,
                    root, rootId);
    for (DataSet& level : levels) {
        auto& byDepot = issues[level["STOCKID"].AsInteger()];
        const int depot = level["DEPOTID"].AsInteger();
        const bool takesUnnamed = depot == level["OWNDEPOTID"].AsInteger() && byDepot.contains(0);
        const bool takesNamed = depot != 0 && byDepot.contains(depot);
        if (!takesNamed && !takesUnnamed)
            continue;
        const double issued = (takesNamed ? byDepot[depot] : 0) + (takesUnnamed ? byDepot[0] : 0);
        if (MyRound(level["FARK"].AsFloat(), RoundToKurus) < MyRound(issued, RoundToKurus))
            warnings << (namingStocks ? "'" + level["STOCKNO"].AsString() + "' " : QString()) +
                            "Stok Seviyesi Min Miktar (" + formatNumber(level["QUANTITYMIN"].AsFloat()) +
                            ") Altına Düşüyor";
    }
    if (!warnings.isEmpty())
        MsgUyar(warnings.join('\n'));
    return !warnings.isEmpty();
}

/// What a document issues; empty when its lines or its kind take nothing from blocked stock.
Issues blockedIssuesOf(const DataSet& lines, int root) {
    for (const QString& unit : UnitSuffixes) {
        if (!lines.has("QUANTITY" + unit))
            return {};
    }
    if (root != kind::SalesOrder && stockSideOf(root) != StockSide::Exit)
        return {};
    return issuesOf(lines);
}

std::pair<QString, Values> blockedReading(const Issues& issues, int root, int rootId) {
    return {QString(blockedStocks).arg(stockList(issues)),
            {session().CPeriodId, root, rootId, session().CompanyId, ServerDate()}};
}

} // namespace

std::optional<std::pair<QString, Values>> blockageReading(const DataSet& DetayTable, int Root, int RootId) {
    const Issues issues = blockedIssuesOf(DetayTable, Root);
    if (issues.empty())
        return {};
    return blockedReading(issues, Root, RootId);
}

QString blockedStockRefusal(const DataSet& DetayTable, int Root, int RootId) {
    const Issues issues = blockedIssuesOf(DetayTable, Root);
    if (issues.empty())
        return {};
    const auto shown = [](double quantity) { return formatNumber(quantity, "###,##0.0###"); };
    QString message;
    const auto [text, values] = blockedReading(issues, Root, RootId);
    TupQuery blocked;
    blocked.sql(text).openWith(values);
    for (DataSet& stock : blocked) {
        double issued = 0;
        for (const auto& [depot, quantity] : issues.at(stock["STOCKID"].AsInteger()))
            issued += quantity;
        const double balance = stock["QREM"].AsFloat(), held = stock["BLOKQTY"].AsFloat();
        if (exceeds(issued, balance - held))
            message +=
                QString("'%1' Stoğun Bakiye Yetersiz. \nBakiye : %2\nBloklanan : %3\nÇıkılacak : %4\nFark : %5\n")
                    .arg(stock["STOCKNO"].AsString(), shown(balance), shown(held), shown(issued),
                         shown(balance - held - issued));
    }
    return message;
}

bool BlokKontrol(const DataSet& DetayTable, int Root, int RootId) {
    if (blockedIssuesOf(DetayTable, Root).empty())
        return true;
    lockBooks();
    if (const QString refusal = blockedStockRefusal(DetayTable, Root, RootId); !refusal.isEmpty())
        MessageAbort(refusal);
    return true;
}

bool StokMinMiktarKontrol(int StockId, int Root, int RootId, const QDateTime& TransDate, double Miktar, int DepotId) {
    return isSwitchOn(minimumSwitch) &&
           warnOfMinimums({{StockId, {{DepotId, Miktar}}}}, Root, RootId, TransDate, false);
}

bool warnBelowMinimum(const DataSet& lines, int Root, int RootId, const QDateTime& TransDate) {
    if (!isSwitchOn(minimumSwitch) || (Root != kind::StockTransfer && stockSideOf(Root) != StockSide::Exit))
        return false;
    return warnOfMinimums(issuesOf(lines), Root, RootId, TransDate, true);
}

} // namespace kavrel
