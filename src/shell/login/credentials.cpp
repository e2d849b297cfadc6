#include "shell/login/credentials.h"

#include "core/data/queries.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/settings/settings.h"
#include "shell/login/login.h"

namespace kavrel {
namespace {

constexpr double DaysInMonth = 30.4375;
/// By PASSCHANGEPERIOD: weekly, monthly, every six months. A password lasts to the end of the following unit.
const QMap<int, double> DaysUntilExpiry{{1, 2 * 7}, {2, 2 * DaysInMonth}, {3, 7 * DaysInMonth}};

bool hasExpired(DataSet& user) {
    constexpr double SecondsInDay = 24 * 60 * 60;
    const double lifetime = DaysUntilExpiry.value(user["PASSCHANGEPERIOD"].AsInteger());
    const QDateTime changed = user["PASSLASTCHANGE"].AsDateTime();
    return lifetime > 0 && (!changed.isValid() || changed.secsTo(ServerNow()) / SecondsInDay >= lifetime);
}

} // namespace

bool administratorLacksPassword() {
    return TableHasRecord("AUTUSERS", "USERCODE = :CODE AND ISNULL(PASS, '') = ''", {AdministratorCode});
}

CheckedUser activeUser(const QString& userCode) {
    // By Turkish rules "admin" is not "ADMIN", but whoever types it means that.
    TupQuery row(R"(
        SELECT * FROM AUTUSERS WHERE USERCODE IN (:CODE, :CAPITALS) AND ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3
        ORDER BY CASE WHEN USERCODE = :CODE THEN 0 ELSE 1 END)",
                 userCode, userCode.toUpper());
    if (row.IsEmpty())
        throw LogOnRefusal("Kullanıcı Adı Geçersiz", LogOnRefusal::UserCode);

    const QString code = row["USERCODE"].AsString();
    const bool admin = row["ADMIN"].AsBoolean() || code == AdministratorCode;
    return {.id = row["USERID"].AsInteger(),
            .code = code,
            .admin = admin,
            .mayAdminister = admin || row["DMACCESS"].AsBoolean(),
            .CSACCESS = row["CSACCESS"].AsBoolean(),
            .REPORTDESIGN = row["ADMIN"].AsBoolean() || row["REPORTDESIGN"].AsBoolean(),
            .SPECIALUSER = row["SPECIALUSER"].AsBoolean(),
            .FASTREPORTEDIT = row["FASTREPORTEDIT"].AsBoolean()};
}

CheckedUser identifiedUser(const QString& userCode, const QString& password) {
    CheckedUser user = activeUser(userCode);
    if (user.code == AdministratorCode && administratorLacksPassword())
        throw LogOnRefusal("ADMIN kullanıcısının şifresi henüz belirlenmedi. Şifreyi belirlemek için Vovudiv "
                           "(Sistem Yönetimi) programını çalıştırınız.",
                           LogOnRefusal::UserCode);
    if (!checkUserPassword(user.id, password))
        throw LogOnRefusal("Hatalı Şifre! Lütfen tekrar deneyiniz.", LogOnRefusal::Password);
    user.password = password;
    return user;
}

CheckedUser UserKontrol(const QString& userCode, const QString& password) {
    checkPasswordLength(password);
    const CheckedUser user = identifiedUser(userCode, password);
    TupQuery rules("SELECT PASSCHANGEPERIOD, PASSLASTCHANGE, REQUIREDPASS FROM AUTUSERS WHERE USERID = :ID", user.id);
    if (hasExpired(rules))
        throw LogOnRefusal("Yeni Şifre Vermek Zorundasiniz", LogOnRefusal::Password);
    if (rules["REQUIREDPASS"].AsBoolean() && password.isEmpty())
        throw LogOnRefusal("Şifre Tanımlamak Zorundasınız.", LogOnRefusal::Password);
    return user;
}

void checkPasswordLength(const QString& password) {
    const QString shortest = ReadSystemIni("Program", "MinSifreRakami", {}, true);
    if (password.size() < shortest.toInt())
        throw LogOnRefusal("Şifre Uzunlunğu En Az " + shortest + " Karakter Olmalıdır.", LogOnRefusal::UserCode);
}

} // namespace kavrel
