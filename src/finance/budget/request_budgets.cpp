// What purchase requests realised of their budgets, followed from each request line through the offer, the order and
// the dispatch to the invoice that came of it.
#include "finance/budget/request_budgets.h"

#include "core/data/conditions.h"
#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "documents/requests/request_budgets.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int PurchaseOffer = 213, Cancelled = 4;

QString budgetCurrency(int budgetId) {
    return db()
        .scalar("SELECT CURRCODE FROM BUDGET WHERE" + CompanyCond() + " AND BUDGETID = :ID", budgetId)
        .toString()
        .trimmed();
}

/// The latest selling rate of the currency on or before the date; a lira budget counts its amounts as they are.
double sellingRate(const QString& currency, const QDateTime& date, bool onlyWithBuyingRate) {
    if (currency.isEmpty() || isLocalCurrency(currency))
        return 1;
    return db()
        .scalar(QString("SELECT TOP 1 CURRSELL FROM GLBCURRTRANS WHERE CURRCODE = :CODE AND CURRDATE <= :D%1 "
                        "ORDER BY CURRDATE DESC")
                    .arg(onlyWithBuyingRate ? " AND CURRBUY > 0" : ""),
                currency, date)
        .toDouble();
}

/// The links from a request line to the purchase offer line that took it, and from there to the order line.
const QString toOrderLine = R"(
    FROM REQUESTTRANS RT
    JOIN PURCHTRANS PT ON PT.COMPANYID = RT.COMPANYID AND PT.RECEIPTID = RT.ROOTID AND PT.ITEMNO = RT.ROOTRECEIPTITEMNO)";

struct Realised {
    double amount = 0;
    QDateTime date;
};

/// The invoice line that the request line led to, through its order and dispatch; else its order line.
Realised realisedBy(int requestId, int itemNo) {
    const QString ofLine = " AND RT.ROOT = :OFFER AND RT.RECEIPTID = :ID AND RT.ITEMNO = :ITEMNO";
    const sql::Result invoiced =
        db().select("SELECT TOP 1 V.TOTAL, H.TRANSDATE" + toOrderLine + R"(
    JOIN ORDERSTRANS OT ON OT.COMPANYID = PT.COMPANYID AND OT.RECEIPTID = PT.ROOTID AND OT.ITEMNO = PT.ROOTRECEIPTITEMNO
    JOIN DELIVERYTRANS DT ON DT.COMPANYID = OT.COMPANYID AND DT.RECEIPTID = OT.ROOTID AND DT.ITEMNO = OT.ROOTRECEIPTITEMNO
    JOIN INVOICEITEM V ON V.COMPANYID = DT.COMPANYID AND V.RECEIPTID = DT.ROOTID AND V.ITEMNO = DT.ROOTRECEIPTITEMNO
    JOIN INVOICE H ON H.COMPANYID = V.COMPANYID AND H.RECEIPTID = V.RECEIPTID
    WHERE)" + AliasCompanyPeriodCond("RT") +
                        ofLine + " AND " + AliasCompanyPeriodCond("H") + " ORDER BY DT.ROOTID, DT.ROOTRECEIPTITEMNO",
                    PurchaseOffer, requestId, itemNo);
    if (!invoiced.rows.empty() && invoiced.rows.front().at(0).toDouble() > 0)
        return {invoiced.rows.front().at(0).toDouble(), invoiced.rows.front().at(1).toDateTime()};
    const sql::Result ordered =
        db().select("SELECT TOP 1 O.TOTAL, H.TRANSDATE" + toOrderLine + R"(
    JOIN ORDERSITEM O ON O.COMPANYID = PT.COMPANYID AND O.RECEIPTID = PT.ROOTID AND O.ITEMNO = PT.ROOTRECEIPTITEMNO
    JOIN ORDERS H ON H.COMPANYID = O.COMPANYID AND H.RECEIPTID = O.RECEIPTID
    WHERE)" + AliasCompanyPeriodCond("RT") +
                        ofLine + " AND " + AliasCompanyPeriodCond("H") + " ORDER BY PT.ROOTID, PT.ROOTRECEIPTITEMNO",
                    PurchaseOffer, requestId, itemNo);
    if (!ordered.rows.empty() && ordered.rows.front().at(0).toDouble() > 0)
        return {ordered.rows.front().at(0).toDouble(), ordered.rows.front().at(1).toDateTime()};
    return {};
}

class Requests final : public RequestBudgets {
    void UpdateButce(int budgetId) override { kavrel::UpdateButce(budgetId); }
    double GetKalanButce(int receiptId, int budgetId, const QDateTime& date) override {
        return kavrel::GetKalanButce(receiptId, budgetId, date);
    }
};

[[maybe_unused]] const auto& connected = requestBudgets.connect<Requests>();

} // namespace

void UpdateButce(int budgetId) {
    if (budgetId == 0)
        return;
    const QString currency = budgetCurrency(budgetId);
    const QString ofBudget = CompanyCond() + " AND BUDGETID = :ID";
    db().execute("UPDATE BUDGET SET TOTALACTUAL = 0, CURRTOTALACTUAL = 0 WHERE" + ofBudget, budgetId);
    db().execute("UPDATE BUDGETPERIOD SET TOTALACTUAL = 0, CURRTOTALACTUAL = 0 WHERE" + ofBudget, budgetId);
    const sql::Result lines = db().select("SELECT I.RECEIPTID, I.ITEMNO, H.TRANSDATE FROM REQUESTITEM I JOIN REQUEST H "
                                          "ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID WHERE" +
                                              AliasCompanyPeriodCond("H") +
                                              " AND I.BUDGETID = :ID AND ISNULL(H.STATUS, 0) <> :CANCELLED "
                                              "ORDER BY I.RECEIPTID, I.ITEMNO",
                                          budgetId, Cancelled);
    for (const Values& line : lines.rows) {
        Realised realised = realisedBy(line.at(0).toInt(), line.at(1).toInt());
        if (realised.amount <= 0)
            realised = {0, line.at(2).toDateTime()};
        const double rate = sellingRate(currency, realised.date, false);
        const double inCurrency = rate > 0 ? realised.amount / rate : 0;
        db().execute("UPDATE BUDGET SET TOTALACTUAL = ISNULL(TOTALACTUAL, 0) + :AMOUNT, CURRTOTALACTUAL = "
                     "ISNULL(CURRTOTALACTUAL, 0) + :CURRAMOUNT WHERE" +
                         ofBudget,
                     realised.amount, inCurrency, budgetId);
        db().execute("UPDATE BUDGETPERIOD SET TOTALACTUAL = ISNULL(TOTALACTUAL, 0) + :AMOUNT, CURRTOTALACTUAL = "
                     "ISNULL(CURRTOTALACTUAL, 0) + :CURRAMOUNT WHERE" +
                         ofBudget + " AND GLBPERIODID IN (SELECT GLBPERIODID FROM GLBPERIOD WHERE" + CompanyCond() +
                         " AND STARTDATE <= :D AND FINISHDATE >= :D)",
                     realised.amount, inCurrency, budgetId, realised.date);
    }
}

double GetKalanButce(int receiptId, int budgetId, const QDateTime&) {
    if (budgetId == 0)
        return 0;
    const sql::Result budget = db().select("SELECT CURRCODE, CURRTOTAL, CURRTOTALACTUAL FROM BUDGET WHERE" +
                                               CompanyCond() + " AND BUDGETID = :ID",
                                           budgetId);
    if (budget.rows.empty())
        return 0;
    const sql::Result request = db().select(
        "SELECT SUM(I.TOTAL), MAX(H.TRANSDATE) FROM REQUESTITEM I JOIN REQUEST H ON H.COMPANYID = I.COMPANYID AND "
        "H.RECEIPTID = I.RECEIPTID WHERE" +
            AliasCompanyPeriodCond("H") +
            " AND H.RECEIPTID = :REQUEST AND I.BUDGETID = :ID AND ISNULL(H.STATUS, 0) <> :CANCELLED",
        receiptId, budgetId, Cancelled);
    const double own = request.rows.empty() ? 0 : request.rows.front().at(0).toDouble();
    const QDateTime requestDate = request.rows.empty() ? QDateTime() : request.rows.front().at(1).toDateTime();
    const double rate = sellingRate(budget.rows.front().at(0).toString().trimmed(), requestDate, true);
    const double ownInCurrency = own / (rate > 0 ? rate : 1);
    return budget.rows.front().at(1).toDouble() - (budget.rows.front().at(2).toDouble() - ownInCurrency);
}

} // namespace kavrel
