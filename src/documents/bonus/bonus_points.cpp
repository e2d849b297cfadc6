#include "documents/bonus/bonus_points.h"

#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/query.h"

#include <map>

namespace kavrel {
namespace {

constexpr int PaidAtOnce = 5001;

struct BonusRule {
    double rate = 0;   ///< percent of the line's net total; without one,
    double points = 0; ///< these for each unit
    double lowestTotal = 0;
    bool notForInstalments = false;
};

QString matchesStock() {
    QString anyEqual = "ISNULL(D.STOCKGROUPCODE, '') = ISNULL(S.GROUPCODE, '')";
    QString allEmpty = "ISNULL(D.STOCKGROUPCODE, '') = ''";
    for (int i = 1; i <= 5; ++i) {
        anyEqual += QString(" OR ISNULL(D.STOCKSPECCODE%1, '') = ISNULL(S.SPECCODE%1, '')").arg(i);
        allEmpty += QString(" AND ISNULL(D.STOCKSPECCODE%1, '') = ''").arg(i);
    }
    return '(' + anyEqual + " OR " + allEmpty + ')';
}

/// A definition with a row for the stock goes before the others; among equals, the oldest.
BonusRule ruleFor(int stockId, QDate date) {
    static const QString select = R"(
        SELECT TOP 1 D.NOTPARTYSALES, D.[LIMIT],
            CASE WHEN I.STOCKID IS NULL THEN D.BONUSRATE ELSE I.BONUSRATE END AS RATE,
            CASE WHEN I.STOCKID IS NULL THEN D.BONUSPOINT ELSE I.BONUSPOINT END AS POINTS
        FROM BONUSDEF D
        LEFT JOIN STOCK S ON S.COMPANYID = D.COMPANYID AND S.STOCKID = :STOCKID
        LEFT JOIN BONUSDEFITEM I ON I.COMPANYID = D.COMPANYID AND I.BONUSDEFID = D.BONUSDEFID AND I.STOCKID = :STOCKID
        WHERE D.COMPANYID = :CI AND D.STATUS = 2 AND :DATE BETWEEN CAST(D.STARTDATE AS DATE) AND D.FINISHDATE
          AND ISNULL(S.NOBONUS, 0) = 0 AND )" +
                                  matchesStock() + R"(
        ORDER BY CASE WHEN I.STOCKID IS NULL THEN 1 ELSE 0 END, D.BONUSDEFID, I.ITEMNO)";
    const TupQuery rule(select, stockId, session().CompanyId, date);
    return {rule["RATE"].AsFloat(), rule["POINTS"].AsFloat(), rule["LIMIT"].AsFloat(),
            rule["NOTPARTYSALES"].AsBoolean()};
}

double pointsSpentOn(const DataSet& header) { return FieldValueOrDefault(header, "BONUS", 0).toDouble(); }

void addMovement(const DataSet& header, int root, const QString& idField, const char* column, double points) {
    inTransaction([&] {
        TupQuery movement("SELECT * FROM BONUSTRANS WHERE 1 = 0");
        movement.Append();
        movement["ACTID"] = header["ACTID"];
        movement["TRANSDATE"] = ServerDate();
        TableMaxValue(movement, "BONUSTRANS", "ITEMNO;TRANSDATE");
        movement[column] = points;
        movement["ROOT"] = root;
        movement["ROOTID"] = header[idField];
        DNTableBeforePostEvent(movement);
        movement.Post();
        CariPuanBakiyeGuncelle(header["ACTID"].AsInteger());
    });
}

} // namespace

bool isBonusOn() { return isSwitchOn("YESNO_BONUS"); }

void SaveBonusUsed(const DataSet& header, int root, const QString& idField) {
    if (!isBonusOn())
        return;
    const int accountId = header["ACTID"].AsInteger();
    inTransaction([&] {
        DeleteDocBonusTrans(accountId, root, header[idField].AsInteger());
        if (pointsSpentOn(header) != 0 && !CariPuansizmi(accountId))
            addMovement(header, root, idField, "USEPOINT", pointsSpentOn(header));
    });
}

void SaveBonusEarned(const DataSet& header, const DataSet& lines, int root, const QString& idField) {
    if (!isBonusOn() || !kind::among(root, {kind::SalesInvoice, kind::SalesReturn}) ||
        header["PAYMENTTYPE"].AsInteger() != PaidAtOnce || CariPuansizmi(header["ACTID"].AsInteger()))
        return;
    if (const double points = KazanilanPuanHesapla(header, lines); points != 0)
        addMovement(header, root, idField, "GETPOINT", root == kind::SalesReturn ? -points : points);
}

void DeleteDocBonusTrans(int accountId, int root, int rootId) {
    if (!isBonusOn())
        return;
    inTransaction([&] {
        const QString ofDocument = " FROM BONUSTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ROOTID";
        TupQuery former("SELECT DISTINCT ACTID" + ofDocument + " AND ACTID <> :ACTID", session().CompanyId, root,
                        rootId, accountId);
        db().execute("DELETE" + ofDocument, session().CompanyId, root, rootId);
        CariPuanBakiyeGuncelle(accountId);
        for (DataSet& account : former)
            CariPuanBakiyeGuncelle(account["ACTID"].AsInteger());
    });
}

void CariPuanBakiyeGuncelle(int accountId) {
    if (!isBonusOn())
        return;
    lockUntilCommit(QString("bonus points of %1").arg(accountId));
    db().execute(R"(
        UPDATE ACT SET BONUS = (SELECT ISNULL(SUM(GETPOINT), 0) - ISNULL(SUM(USEPOINT), 0)
                                FROM BONUSTRANS WHERE COMPANYID = :CI AND ACTID = :ACTID)
        WHERE COMPANYID = :CI AND ACTID = :ACTID)",
                 session().CompanyId, accountId);
}

bool CariPuansizmi(int accountId) {
    return db()
        .scalar("SELECT NOBONUS FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId, accountId)
        .toBool();
}

double KazanilanPuanHesapla(const DataSet& header, const DataSet& lines) {
    const double total = header["TOTAL"].AsFloat(), spent = pointsSpentOn(header);
    if (total == 0 || total == spent)
        return 0;
    // The instalment sale's screen, or its header as the save of documents writes it: a sale by instalments is stored
    // as a sales invoice of its own sales type.
    constexpr int instalmentSalesType = 2;
    const bool isInstalmentSale = formCodeOf(header) == kind::InstalmentSale ||
                                  FieldValueOrDefault(header, "SALESTYPE", 0).toInt() == instalmentSalesType;
    std::map<int, BonusRule> rules;
    double earned = 0;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const int stockId = lines.valueAt(row, lines["STOCKID"]).toInt();
        if (!rules.contains(stockId))
            rules[stockId] = ruleFor(stockId, header["TRANSDATE"].AsDate());
        const BonusRule& rule = rules[stockId];
        if ((rule.notForInstalments && isInstalmentSale) || (rule.lowestTotal > 0 && rule.lowestTotal > total))
            break;
        if (rule.rate > 0)
            earned += rule.rate * lines.valueAt(row, lines["NETTOTAL"]).toDouble() / 100;
        else if (rule.points > 0)
            earned += rule.points * lines.valueAt(row, lines["QUANTITY"]).toDouble();
    }
    // What was paid with points earns none.
    return earned - earned * spent / total;
}

} // namespace kavrel
