#include "finance/closing/closing_records.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

/// What the columns of each side begin with.
const QString sourceSide = "", closingSide = "T";
const QString bothSides[] = {sourceSide, closingSide};

const QString ofEitherSide = "((ROOT = :ROOT AND ROOTID = :ID) OR (TROOT = :ROOT AND TROOTID = :ID))";

QString ofSide(const QString& side) { return QString("%1ROOT = :ROOT AND %1ROOTID = :ID").arg(side); }

QString closingsWhere(const QString& condition) {
    return " FROM ACTREMTRANS WHERE" + CompanyPeriodCond() + " AND " + condition;
}

// Paid totals

/// The movement on one side of a closing, as a condition on ACTTRANS and its values.
QString movementCondition() {
    return CompanyPeriodCond() +
           " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :LINE AND ITEMNO = :ITEMNO AND ACTID = :ACTID";
}

Values movementKey(const DataSet& closing, const QString& side) {
    return {closing[side + "ROOT"], closing[side + "ROOTID"], closing[side + "ROOTITEMNO"], closing[side + "TRANSIN"],
            closing["ACTID"]};
}

void recomputePaidTotals(const DataSet& closing) {
    for (const QString& side : bothSides) {
        const Values key = movementKey(closing, side);
        TupQuery paid;
        paid.SQL = QString("SELECT ISNULL(SUM(%1TOTAL), 0) TOTAL, ISNULL(SUM(%1CURRTOTAL), 0) CURRTOTAL,"
                           " ISNULL(MAX(%1CURRCODE), '') CURRCODE" +
                           closingsWhere(ofSide(side) +
                                         " AND %1ROOTITEMNO = :LINE AND %1TRANSIN = :ITEMNO AND ACTID = :ACTID"))
                       .arg(side);
        paid.openWith(key);
        Values values{paid["TOTAL"], paid["CURRTOTAL"], paid["CURRCODE"]};
        values.insert(values.end(), key.begin(), key.end());
        db().run(
            "UPDATE ACTTRANS SET PAYMENTTOTAL = :PAID, PAYMENTCURRTOTAL = :CURRPAID, PAYMENTCURRCODE = :CODE WHERE" +
                movementCondition(),
            values);
    }
}

void recomputeSide(const QString& side, int root, int rootId) {
    for (DataSet& closing : TupQuery("SELECT *" + closingsWhere(ofSide(side)), root, rootId))
        recomputePaidTotals(closing);
}

void requireRoomInMovements(const DataSet& closing) {
    for (const QString& side : bothSides) {
        TupQuery movement;
        movement.SQL = "SELECT ISNULL(CURRDEBIT, 0) + ISNULL(CURRCREDIT, 0) - ISNULL(PAYMENTCURRTOTAL, 0) REST"
                       " FROM ACTTRANS WHERE" +
                       movementCondition();
        movement.openWith(movementKey(closing, side));
        if (movement.IsEmpty() ||
            closing[side + "CURRTOTAL"].AsFloat() > movement["REST"].AsFloat() + NegligibleOpenAmount)
            throw Error(closing[side + "ROOTNO"].AsString() +
                        " nolu evrak bu arada değişmiş veya kapatılmış. Ekranı kapatıp tekrar açınız.");
    }
}

// Payment plans

/// A plan payment names the lines of its closing, but not the closing itself.
const QStringList lineColumns{"ROOT", "ROOTID", "ROOTITEMNO", "TROOT", "TROOTID", "TROOTITEMNO"};
const QString ofSameLines = "ROOT = :A AND ROOTID = :B AND ROOTITEMNO = :C AND TROOT = :D AND TROOTID = :E"
                            " AND TROOTITEMNO = :F";

Values linesOf(const DataSet& closing) {
    Values values;
    for (const QString& column : lineColumns)
        values.push_back(closing[column]);
    return values;
}

/// Pays the plan of the document on that side, its earliest instalment first. False when it has no plan.
bool settlePlanOf(const DataSet& closing, const QString& side) {
    TupQuery plan(R"(
        SELECT P.DCPLANID,
               P.TOTAL - ISNULL((SELECT SUM(I.PAYMENTTOTAL) FROM DCPLANITEM I WHERE I.DCPLANID = P.DCPLANID), 0) ROOM
        FROM DCPLAN P WHERE P.ROOT = :ROOT AND P.ROOTID = :ID AND)" +
                      AliasCompanyPeriodCond("P") + " ORDER BY P.TRANSDATE, P.DCPLANID",
                  closing[side + "ROOT"].value(), closing[side + "ROOTID"].value());
    double rest = closing[side + "TOTAL"].AsFloat(), restInCurrency = closing[side + "CURRTOTAL"].AsFloat();
    QStringList paidRows;
    for (DataSet& instalment : plan) {
        const double share = std::min(rest, instalment["ROOM"].AsFloat());
        if (share <= 0)
            continue;
        const double shareInCurrency = SimpleRoundTo(restInCurrency * share / rest);
        rest = SimpleRoundTo(rest - share);
        restInCurrency -= shareInCurrency;

        TupQuery payment("SELECT * FROM DCPLANITEM WHERE DCPLANID = :ID ORDER BY ITEMNO",
                         instalment["DCPLANID"].value());
        payment.Last();
        const int number = payment["ITEMNO"].AsInteger() + 1;
        payment.Append();
        for (const QString& column : lineColumns)
            payment[column] = closing[column];
        for (const char* column : {"CURRCODE", "CURREXC", "CURRTOTAL"})
            payment[column] = closing[side + column];
        payment["DCPLANID"] = instalment["DCPLANID"];
        payment["ITEMNO"] = number;
        payment["PAYMENTDATE"] = closing["TRANSDATE"];
        payment["PAYMENTTOTAL"] = share;
        payment["PAYMENTCURRTOTAL"] = shareInCurrency;
        payment.Post();
        paidRows << instalment["DCPLANID"].AsString();
    }
    UpdateDcPlan(paidRows.join(u','));
    return !plan.IsEmpty();
}

void settlePlan(const DataSet& closing) {
    if (!settlePlanOf(closing, sourceSide))
        settlePlanOf(closing, closingSide);
}

void deletePlanPayments(const QString& condition, const Values& values) {
    // Payments carry no company, and another one's documents may have the same ids.
    const QString payments = " FROM DCPLANITEM WHERE " + condition + R"( AND NOT EXISTS (
        SELECT 1 FROM DCPLAN P WHERE P.DCPLANID = DCPLANITEM.DCPLANID AND P.COMPANYID <> )" +
                             session().CompanyIdText() + ")";
    TupQuery rows;
    QStringList planIds;
    for (DataSet& row : rows.sql("SELECT DISTINCT DCPLANID" + payments).openWith(values))
        planIds << row["DCPLANID"].AsString();
    if (planIds.isEmpty())
        return;
    db().run("DELETE" + payments, values);
    UpdateDcPlan(planIds.join(u','));
}

} // namespace

int storeClosing(const DataSet& closing) {
    requireRoomInMovements(closing);
    TupQuery stored("SELECT * FROM ACTREMTRANS WHERE 0 = 1");
    stored.Append();
    stored.copyRecordFrom(closing);
    DNTableBeforePostEvent(stored);
    TableMaxValue(stored, "ACTREMTRANS", "TRANSITEMNO;ROOT;ROOTID");
    stored.Post();
    recomputePaidTotals(stored);
    settlePlan(stored);
    return stored["TRANSITEMNO"].AsInteger();
}

void deleteClosing(const DataSet& closing) {
    const Values lines = linesOf(closing);
    Values key = lines;
    key.push_back(closing["TRANSITEMNO"]);
    db().run("DELETE" + closingsWhere(ofSameLines + " AND TRANSITEMNO = :NUMBER"), key);
    recomputePaidTotals(closing);

    deletePlanPayments(ofSameLines, lines);
    TupQuery others;
    for (DataSet& other : others.sql("SELECT *" + closingsWhere(ofSameLines) + " ORDER BY TRANSITEMNO").openWith(lines))
        settlePlan(other);
}

void BakiyeKapatKaynaktan(int VRoot, int VRootId) { recomputeSide(sourceSide, VRoot, VRootId); }

void BakiyeKapatHedeften(int VRoot, int VRootId) { recomputeSide(closingSide, VRoot, VRootId); }

void reattachClosings(int root, int rootId) {
    for (const QString& side : bothSides)
        db().execute(QString(R"(
            UPDATE R SET %1TRANSIN = T.ITEMNO, %1TRANSDATE = T.TRANSDATE, %1ROOTNO = LEFT(T.ROOTRECEIPTNO, 20)
            FROM ACTREMTRANS R JOIN ACTTRANS T
              ON T.COMPANYID = R.COMPANYID AND T.CPERIODID = R.CPERIODID AND T.ACTID = R.ACTID
             AND T.ROOT = R.%1ROOT AND T.ROOTID = R.%1ROOTID AND T.ROOTRECEIPTITEMNO = R.%1ROOTITEMNO
            WHERE R.%1ROOT = :ROOT AND R.%1ROOTID = :ID AND T.%3 > 0 AND %2)")
                         .arg(side, AliasCompanyPeriodCond("R"), side == sourceSide ? "DEBIT" : "CREDIT"),
                     root, rootId);
    BakiyeKapatKaynaktan(root, rootId);
    BakiyeKapatHedeften(root, rootId);
}

void DeleteActRemTrans(int VRoot, int VRootId) {
    TupQuery closings("SELECT *" + closingsWhere(ofEitherSide), VRoot, VRootId);
    if (closings.IsEmpty())
        return;
    db().execute("DELETE" + closingsWhere(ofEitherSide), VRoot, VRootId);
    for (DataSet& closing : closings)
        recomputePaidTotals(closing);
}

void DeleteDcPlan(int VRoot, int VRootId) { deletePlanPayments(ofEitherSide, {VRoot, VRootId}); }

void UpdateDcPlan(const QString& planIds) {
    if (planIds.isEmpty())
        return;
    db().execute(R"(
        UPDATE P SET PAYMENTTOTAL = ISNULL(S.PAID, 0), PAYMENTCURRTOTAL = ISNULL(S.CURRPAID, 0),
                     STATUS = CASE WHEN ISNULL(P.TOTAL, 0) > ISNULL(S.PAID, 0) THEN 0 ELSE 1 END
        FROM DCPLAN P OUTER APPLY (SELECT SUM(PAYMENTTOTAL) PAID, SUM(PAYMENTCURRTOTAL) CURRPAID
                                   FROM DCPLANITEM I WHERE I.DCPLANID = P.DCPLANID) S
        WHERE P.DCPLANID IN (SELECT CAST(value AS INT) FROM STRING_SPLIT(:IDS, ',')) AND)" +
                     AliasCompanyPeriodCond("P"),
                 planIds);
}

} // namespace kavrel
