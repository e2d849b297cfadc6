#include "admin/users/users.h"

#include "admin/rights/stored_rights.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "forms/base/record_names.h"

namespace kavrel {
namespace {

int insertAccount(const NewUser& account, bool isRole) {
    TupQuery row("SELECT * FROM AUTUSERS WHERE 0 = 1");
    row.Append();
    row["USERCODE"] = account.code;
    row["USERNAME"] = account.name;
    row["STATUS"] = StatusOpen;
    for (const auto& [column, value] : account.details)
        row[column] = value;
    if (!isRole)
        storePassword(row, account.password);
    prepareAccountRow(row, isRole);
    row.Post();
    return row["USERID"].AsInteger();
}

} // namespace

void setFirstPassword(const QString& password) {
    if (password.trimmed().isEmpty())
        throw Error("Şifreyi Boş Geçemezsiniz");
    // One statement, so that of two workstations that start together only one sets it.
    if (db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1, PASSLASTCHANGE = :NOW "
                     "WHERE USERCODE = :USERCODE AND ISNULL(PASS, '') = ''",
                     hashUserPassword(password.trimmed()), ServerNow(), AdministratorCode) == 0)
        throw Error("Yönetici şifresi daha önce belirlenmiş.");
}

int createUser(const NewUser& user) { return insertAccount(user, false); }

int createRole(const QString& code, const QString& name) { return insertAccount({code, name, {}}, true); }

int userIdOf(const QString& code) {
    return db().scalar("SELECT USERID FROM AUTUSERS WHERE USERCODE = :USERCODE", code).toInt();
}

void prepareAccountRow(DataSet& row, bool isRole) {
    const QString code = row["USERCODE"].AsString().trimmed();
    if (code.isEmpty())
        throw Error(isRole ? "Rol Kodunu Boş Geçemezsiniz" : "Kullanıcı Kodunu Boş Geçemezsiniz");
    // The log-on finds a user by the code alone.
    if (TableHasRecord("AUTUSERS", "USERCODE = :USERCODE AND USERID <> :ID", {code, row["USERID"].AsInteger()}))
        throw Error(code + " kodlu bir kullanıcı ya da rol zaten tanımlı.");
    row["USERCODE"] = code;
    row["ROLES"] = isRole;
    if (!isRole && row["PASSLASTCHANGE"].IsNull())
        row["PASSLASTCHANGE"] = ServerNow();
    TableMaxValue(row, "AUTUSERS", "USERID");
}

void checkComplexity(const DataSet& user, const QString& password) {
    if (user["COMPLEXPASS"].AsBoolean() && !IsStrongPassword(password.trimmed()))
        throw Error("Şifre en az 8 karakter, küçük büyük harf, rakam ve !,#,%,&,*,@ oluşmalıdır.");
}

void storePassword(DataSet& user, const QString& password) {
    const QString trimmed = password.trimmed();
    checkComplexity(user, password);
    // Without one, the next start would let anybody choose it.
    if (trimmed.isEmpty() && user["USERCODE"].AsString() == AdministratorCode)
        throw Error("Şifreyi Boş Geçemezsiniz");
    user["PASS"] = hashUserPassword(trimmed);
    user["CODE"] = true;
    user["PASSLASTCHANGE"] = ServerNow();
}

void assignPeriod(PeriodKey period, int userId) {
    const bool isFirst =
        period.companyId > 0 && !TableHasRecord("AUTUSERSPERIOD", "USERID = :ID AND COMPANYID > 0", {userId});
    db().execute(R"(
        IF NOT EXISTS (SELECT 1 FROM AUTUSERSPERIOD WHERE COMPANYID = :CI AND USERID = :ID AND ACCCOMPANYID = :CPI)
            INSERT INTO AUTUSERSPERIOD (COMPANYID, USERID, ACCCOMPANYID, ISDEFAULT) VALUES (:CI, :ID, :CPI, :FIRST))",
                 period.companyId, userId, period.periodId, isFirst);
}

void removePeriod(PeriodKey period, int userId) {
    db().execute("DELETE FROM AUTUSERSPERIOD WHERE COMPANYID = :CI AND USERID = :ID AND ACCCOMPANYID = :CPI",
                 period.companyId, userId, period.periodId);
}

void assignRole(int companyId, int userId, int roleId) {
    inTransaction([&] {
        if (TableHasRecord("AUTUSERSROLES", "COMPANYID = :CI AND USERID = :ID AND ROLEID = :ROLEID",
                           {companyId, userId, roleId}))
            return;
        db().insertRows("AUTUSERSROLES", {"COMPANYID", "USERID", "ROLEID"}, {{companyId, userId, roleId}});
        RolYetkileriniAktar(companyId, userId, roleId);
    });
}

void removeRole(int companyId, int userId, int roleId) {
    db().execute("DELETE FROM AUTUSERSROLES WHERE COMPANYID = :CI AND USERID = :ID AND ROLEID = :ROLEID", companyId,
                 userId, roleId);
}

} // namespace kavrel
