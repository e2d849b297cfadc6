#include "tools/sample/company/sample_company.h"

#include "admin/users/users.h"
#include "core/messages/translation.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "shell/login/login.h"
#include "tests/support/books/books_check.h"
#include "tests/support/screens/screen_test.h"
#include "tools/sample/company/cards.h"
#include "tools/sample/company/history.h"

#include <QScopeGuard>

namespace kavrel::sample {
namespace {

PeriodKey addCompany() {
    const int year = QDate::currentDate().year();
    return createCompany({.code = CompanyCode,
                          .name = "Örnek Büro Malzemeleri Ltd. Şti.",
                          .start = QDate(year, 1, 1),
                          .finish = QDate(year, 12, 31),
                          .periodCode = QString::number(year),
                          .details = {{"TAXOFFICE", "Ulus"},
                                      {"TAXNO", "1234567890"},
                                      {"TICSICILYERI", "Ankara"},
                                      {"TICSICILNO", "123456"},
                                      {"MERSISNO", "0123456789000015"},
                                      {"ADRESS1", "Çınar Caddesi No 18"},
                                      {"TOWN", "Altındağ"},
                                      {"CITY", "Ankara"},
                                      {"COUNTRY", "Türkiye"},
                                      {"PHONE1", "0312 000 00 00"},
                                      {"EMAIL", "bilgi@ornek.example"}}});
}

void addUsers(PeriodKey period) {
    setFirstPassword(Password);
    assignPeriod(period, createUser({UserCode, "Ayşe Yılmaz", Password, {{"ADMIN", true}}}));
    assignPeriod(period, createUser({"MEHMET", "Mehmet Demir", Password}));
    db().execute("UPDATE AUTUSERSPERIOD SET ISDEFAULT = 1 WHERE COMPANYID = :CI", period.companyId);
}

void logOn() {
    if (!logOnAutomatically({UserCode, Password}))
        throw Error("The sample company's user cannot log on.");
    loadSession();
}

/// The documents are dated back from today, and a new build may make other ones.
QString templateName() {
    return "sample " + QDate::currentDate().toString() + u' ' +
           QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toString();
}

} // namespace

void createCompanyIn(const sql::Address& database) {
    const auto leave = qScopeGuard([] {
        disconnectDatabase();
        session() = {};
    });
    ScreenScript user;
    session().ProgramName = "KAVREL";
    SystemIniOku();
    connectTo(database);
    SetLanguage();
    addUsers(addCompany());
    logOn();
    addCards();
    enterHistory(user);

    if (const QStringList findings = disagreementsInBooks(); !findings.isEmpty())
        throw Error(findings.join(u'\n'));
    if (testing::Test::HasFailure())
        throw Error("The sample company could not be made; the lines above say why.");
}

Database::Database()
    : InstalledDatabase(templateName(), [](sql::Connection& draft) { createCompanyIn(draft.address()); }) {}

} // namespace kavrel::sample
