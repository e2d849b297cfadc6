#include "stock/checks/stock_limits.h"

#include "core/data/books_lock.h"
#include "core/data/id_parameter.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "stock/checks/document_demand.h"
#include "stock/library/quantities.h"

namespace kavrel {
namespace {

constexpr auto minimumSwitch = "YESNO_STKMINMIKTARKONTROL";

/// Quantities by stock, then by warehouse; 0 is the stock's own.
using Issues = std::map<int, std::map<int, double>>;

/// An invoice's lines that their dispatch moved issue nothing again.
Issues issuesOf(const DataSet& lines, int root, const DataSet* dispatchLinks) {
    std::set<int> dispatched;
    for (int row = 0; dispatchLinks && kind::isInvoice(root) && row < dispatchLinks->rowCount(); ++row)
        dispatched.insert(valueIn(*dispatchLinks, row, "ROOTRECEIPTITEMNO").toInt());
    const QString depotField = lines.has("DEPOTIDEXIT") ? "DEPOTIDEXIT" : "DEPOTID";
    Issues issues;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (const int stock = valueIn(lines, row, "STOCKID").toInt();
            stock != 0 && !dispatched.contains(valueIn(lines, row, "ITEMNO").toInt()))
            issues[stock][valueIn(lines, row, depotField).toInt()] += lineQuantity(lines, row);
    }
    return issues;
}

Value stocksOf(const Issues& issues) {
    std::set<int> stocks;
    for (const auto& [stock, quantities] : issues)
        stocks.insert(stock);
    return idsValue(stocks);
}

/// The open order lines' blockages of the stocks, each with its stock's balance before this document (%1). A sales
/// order is not held against its own blockages. The stocks are one parameter, so that the server plans the reading
/// once.
constexpr auto blockedStocks = R"(
    SELECT S.STOCKID, S.STOCKNO, K.CPERIODID, K.RECEIPTID, K.ITEMNO, ISNULL(K.QUANTITY, 0) AS BLOKQTY, %1 AS QREM
    FROM STOCKBLOCKAGE K
    JOIN ORDERSITEM O ON O.COMPANYID = K.COMPANYID AND O.CPERIODID = K.CPERIODID AND O.RECEIPTID = K.RECEIPTID
                     AND O.ITEMNO = K.ITEMNO
    JOIN STOCK S ON S.COMPANYID = :COMPANYID AND S.STOCKID = K.STOCKID
    WHERE K.COMPANYID = :COMPANYID AND K.STOCKID IN %2 AND O.STATUS = 2
      AND (K.LASTDATE IS NULL OR K.LASTDATE >= :TODAY) AND NOT (:ROOT = 103 AND K.RECEIPTID = :ROOTID)
    ORDER BY S.STOCKNO, S.STOCKID)";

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
    if (issues.empty())
        return false;
    QStringList warnings;
    TupQuery levels(QString(levelsOfStocks).arg(idsFrom(":STOCKS")), session().CompanyId, session().CPeriodId,
                    stocksOf(issues), date, root, rootId);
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
Issues blockedIssuesOf(const DataSet& lines, int root, const TakenOver& taken) {
    for (const QString& unit : UnitSuffixes) {
        if (!lines.has("QUANTITY" + unit))
            return {};
    }
    if (root != kind::SalesOrder && stockSideOf(root) != StockSide::Exit)
        return {};
    return issuesOf(lines, root, taken.dispatchLinks);
}

std::pair<QString, Values> blockedReading(const Issues& issues, int root, int rootId) {
    // A document not stored yet has no movements to add back, whose reading the server would set up for nothing.
    if (rootId == 0)
        return {QString(blockedStocks).arg("ISNULL(S.QREM, 0)", idsFrom(":STOCKS")),
                {session().CompanyId, stocksOf(issues), ServerDate(), root, rootId}};
    const QString withItsExits = R"(ISNULL(S.QREM, 0) + ISNULL((SELECT SUM(T.QEXIT) FROM STOCKTRANS T
        WHERE T.COMPANYID = S.COMPANYID AND T.CPERIODID = :CPERIODID AND T.ROOT = :ROOT AND T.ROOTID = :ROOTID
          AND T.STOCKID = S.STOCKID), 0))";
    return {QString(blockedStocks).arg(withItsExits, idsFrom(":STOCKS")),
            {session().CPeriodId, root, rootId, session().CompanyId, stocksOf(issues), ServerDate()}};
}

} // namespace

std::optional<std::pair<QString, Values>> blockageReading(const DataSet& DetayTable, int Root, int RootId,
                                                          const TakenOver& taken) {
    const Issues issues = blockedIssuesOf(DetayTable, Root, taken);
    if (issues.empty())
        return {};
    return blockedReading(issues, Root, RootId);
}

QString blockedStockRefusal(const DataSet& DetayTable, int Root, int RootId, const TakenOver& taken) {
    const Issues issues = blockedIssuesOf(DetayTable, Root, taken);
    if (issues.empty())
        return {};
    // The blockages of a stock count together. Of an order line that the document delivers, what is left counts.
    struct Blocked {
        int stock = 0;
        QString number;
        double balance = 0, held = 0;
    };
    std::vector<Blocked> judged;
    const auto [text, values] = blockedReading(issues, Root, RootId);
    TupQuery blockages;
    blockages.sql(text).openWith(values);
    for (DataSet& blockage : blockages) {
        double held = blockage["BLOKQTY"].AsFloat();
        if (const auto delivered =
                taken.ofOrderLines.find({blockage["RECEIPTID"].AsInteger(), blockage["ITEMNO"].AsInteger()});
            delivered != taken.ofOrderLines.end() && blockage["CPERIODID"].AsInteger() == session().CPeriodId) {
            held -= delivered->second;
            if (!exceeds(held, 0))
                continue;
        }
        const int stock = blockage["STOCKID"].AsInteger();
        if (judged.empty() || judged.back().stock != stock)
            judged.push_back({stock, blockage["STOCKNO"].AsString(), blockage["QREM"].AsFloat()});
        judged.back().held += std::max(held, 0.0);
    }
    const auto shown = [](double quantity) { return formatNumber(quantity, "###,##0.0###"); };
    QString message;
    for (const Blocked& stock : judged) {
        double issued = 0;
        for (const auto& [depot, quantity] : issues.at(stock.stock))
            issued += quantity;
        if (exceeds(issued, stock.balance - stock.held))
            message +=
                QString("'%1' Stoğun Bakiye Yetersiz. \nBakiye : %2\nBloklanan : %3\nÇıkılacak : %4\nFark : %5\n")
                    .arg(stock.number, shown(stock.balance), shown(stock.held), shown(issued),
                         shown(stock.balance - stock.held - issued));
    }
    return message;
}

bool BlokKontrol(const DataSet& DetayTable, int Root, int RootId, const TakenOver& taken) {
    if (blockedIssuesOf(DetayTable, Root, taken).empty())
        return true;
    lockBooks();
    if (const QString refusal = blockedStockRefusal(DetayTable, Root, RootId, taken); !refusal.isEmpty())
        MessageAbort(refusal);
    return true;
}

bool StokMinMiktarKontrol(int StockId, int Root, int RootId, const QDateTime& TransDate, double Miktar, int DepotId) {
    return isSwitchOn(minimumSwitch) &&
           warnOfMinimums({{StockId, {{DepotId, Miktar}}}}, Root, RootId, TransDate, false);
}

bool warnBelowMinimum(const DataSet& lines, int Root, int RootId, const QDateTime& TransDate,
                      const DataSet* dispatchLinks) {
    if (!isSwitchOn(minimumSwitch) || (Root != kind::StockTransfer && stockSideOf(Root) != StockSide::Exit))
        return false;
    return warnOfMinimums(issuesOf(lines, Root, dispatchLinks), Root, RootId, TransDate, true);
}

} // namespace kavrel
