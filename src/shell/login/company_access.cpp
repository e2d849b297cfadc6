#include "shell/login/company_access.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"

namespace kavrel {
namespace {

const QString IsAdministrator =
    "EXISTS (SELECT 1 FROM AUTUSERS WHERE USERID = :USERID AND (ADMIN = 1 OR USERCODE = 'ADMIN'))";

/// The condition that a column of the user's grants holds the COMPANYID of the COMPANY row.
QString grantedBy(const QString& column) {
    return "(" + IsAdministrator + " OR COMPANYID IN (SELECT G." + column + R"( FROM AUTUSERSPERIOD G
        WHERE G.USERID = :USERID OR G.USERID IN (SELECT ROLEID FROM AUTUSERSROLES WHERE USERID = :USERID))))";
}

ChoiceItems periodsOf(DataSet& rows) {
    ChoiceItems periods;
    for (DataSet& row : rows)
        periods.push_back({row["COMPANYID"].value(), row["COMPANYNO"].AsString()});
    return periods;
}

} // namespace

QString companyOfUserCond() { return " COMPANYTYPE = 1 AND " + grantedBy("COMPANYID"); }

int permittedCompany(int userId, const QString& companyNo) {
    return db()
        .scalar("SELECT COMPANYID FROM COMPANY WHERE COMPANYNO = :QC AND" + companyOfUserCond(), companyNo, userId)
        .toInt();
}

QString defaultCompanyNo(int userId) {
    return db()
        .scalar(R"(
            SELECT C.COMPANYNO FROM AUTUSERSPERIOD B JOIN COMPANY C ON C.COMPANYID = B.COMPANYID
            WHERE B.USERID = :USERID AND B.ISDEFAULT = 1 AND C.COMPANYTYPE = 1)",
                userId)
        .toString();
}

ChoiceItems permittedPeriods(int userId, int companyId) {
    const QString periods = " COMPANYID, COMPANYNO FROM COMPANY WHERE PARENTID = :COMPANYID AND COMPANYTYPE = 2";
    const QString order = " ORDER BY STARTDATE, COMPANYID";
    TupQuery rows("SELECT" + periods + " AND " + grantedBy("ACCCOMPANYID") + order, companyId, userId);
    if (rows.IsEmpty())
        rows.sql("SELECT TOP 1" + periods + order).open(companyId);
    return periodsOf(rows);
}

int usualPeriod(int userId, int companyId) {
    const ChoiceItems permitted = permittedPeriods(userId, companyId);
    for (DataSet& period : TupQuery(R"(
            SELECT P.COMPANYID FROM COMPANY P
            LEFT JOIN AUTUSERSPERIOD G ON G.ACCCOMPANYID = P.COMPANYID AND G.USERID = :USERID AND G.ISDEFAULT = 1
            WHERE P.PARENTID = :COMPANYID
            ORDER BY CASE WHEN :TODAY BETWEEN P.STARTDATE AND P.FINISHDATE THEN 0 WHEN G.ISDEFAULT = 1 THEN 1 ELSE 2 END,
                     P.STARTDATE DESC)",
                                    userId, companyId, ServerDate())) {
        const int id = period["COMPANYID"].AsInteger();
        if (std::ranges::any_of(permitted, [id](const ChoiceItem& item) { return item.value.toInt() == id; }))
            return id;
    }
    return 0;
}

void makeDefaultCompany(int userId, int companyId) {
    const ChoiceItems periods = permittedPeriods(userId, companyId);
    if (periods.empty())
        throw Error("Dönem Tanımı Bulunamadı");
    inTransaction([&] {
        db().execute(R"(
            UPDATE AUTUSERSPERIOD SET ISDEFAULT = 0 WHERE USERID = :USERID
            DELETE AUTUSERSPERIOD WHERE USERID = :USERID AND COMPANYID = :COMPANYID AND ACCCOMPANYID = :PERIODID
            INSERT INTO AUTUSERSPERIOD (USERID, COMPANYID, ACCCOMPANYID, ISDEFAULT)
            VALUES (:USERID, :COMPANYID, :PERIODID, 1))",
                     userId, companyId, periods.front().value);
    });
}

} // namespace kavrel
