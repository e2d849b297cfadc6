#include "admin/rights/stored_rights.h"

#include "core/data/transactions.h"
#include "platform/data/component.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

Rights readDenials(const QString& whose, int companyId, int userId) {
    const sql::Result rows = db().select(
        "SELECT FORMID, BUTTONID FROM AUTACCESS WHERE COMPANYID = :CI AND ISNULL(AUTHORIZE, 0) = 0 AND USERID " + whose,
        companyId, userId);
    Rights denied;
    for (const Values& row : rows.rows)
        denied.insert({row[0].toInt(), row[1].toInt()});
    return denied;
}

/// Replaces the rows whose `owner` column holds `to` by copies of those in which it holds `from`.
void replaceRows(const QString& table, const QString& owner, int from, int to, const QString& scope = "1 = 1") {
    if (from == to)
        return;
    QStringList columns;
    for (const sql::Column& column : db().tableInfo(table)->columns) {
        if (!sameName(column.name, owner))
            columns << u'[' + column.name + u']';
    }
    inTransaction([&] {
        db().execute(QString("DELETE FROM %1 WHERE %2 = :TARGET AND %3").arg(table, owner, scope), to);
        db().execute(QString("INSERT INTO %1 (%2, %4) SELECT :TARGET, %4 FROM %1 WHERE %2 = :SOURCE AND %3")
                         .arg(table, owner, scope, columns.join(", ")),
                     to, from);
    });
}

} // namespace

Rights deniedRights(int companyId, int userId) { return readDenials("= :ID", companyId, userId); }

Rights rightsDeniedByRoles(int companyId, int userId) {
    return readDenials("IN (SELECT ROLEID FROM AUTUSERSROLES WHERE COMPANYID = :CI AND USERID = :ID)", companyId,
                       userId);
}

void setDeniedRights(int companyId, int userId, const Rights& denied) {
    std::vector<Values> rows;
    for (const Right& right : denied)
        rows.push_back({companyId, userId, right.formCode, right.buttonCode, false});
    inTransaction([&] {
        db().execute("DELETE FROM AUTACCESS WHERE COMPANYID = :CI AND USERID = :ID", companyId, userId);
        db().insertRows("AUTACCESS", {"COMPANYID", "USERID", "FORMID", "BUTTONID", "AUTHORIZE"}, rows);
        db().execute("UPDATE AUTUSERS SET RESETMENU = 1 WHERE USERID = :ID AND ISNULL(ROLES, 0) = 0", userId);
    });
}

void copyRights(int companyId, int sourceId, int targetId) {
    replaceRows("AUTACCESS", "USERID", sourceId, targetId, QString("COMPANYID = %1").arg(companyId));
}

void RolYetkileriniAktar(int companyId, int userId, int roleId) { copyRights(companyId, roleId, userId); }

void copyPersonalSettings(int sourceId, int targetId) {
    inTransaction([&] {
        for (const QString table : {"FIELDDISPLAY", "DOCUMENTTYPEACCESS", "REPORTUSERSACCESS"})
            replaceRows(table, "USERID", sourceId, targetId);
    });
}

void takeRightsOfCompany(int sourceCompanyId, int targetCompanyId) {
    if (sourceCompanyId == targetCompanyId)
        throw Error("Çalışılacak Şirket ile Kopyalanacak Şirket Aynı Olamaz!");
    inTransaction([&] {
        replaceRows("AUTACCESS", "COMPANYID", sourceCompanyId, targetCompanyId);
        replaceRows("AUTUSERSROLES", "COMPANYID", sourceCompanyId, targetCompanyId);
        db().execute("DELETE FROM AUTUSERSPERIOD WHERE COMPANYID = :CI", targetCompanyId);
    });
}

} // namespace kavrel
