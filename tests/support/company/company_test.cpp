#include "tests/support/company/company_test.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/captions.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/connection.h"
#include "core/session/system_parameters.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "core/startup/startup.h"
#include "platform/data/change_log.h"

namespace kavrel {
namespace {

constexpr int NumberSeriesGroup = 100;
constexpr int GroupOfTests = 9999;

QDateTime firstDayOfYear() { return QDate(QDate::currentDate().year(), 1, 1).startOfDay(); }

QDateTime lastDayOfYear() { return firstDayOfYear().addYears(1).addDays(-1); }

} // namespace

CompanyTest::CompanyTest() {
    qputenv("KAVREL_HOME", home.path().toUtf8());
    failureWatch = failureLoggedEvent() += [](const QString& text) { qWarning().noquote() << text; };
    setCommandLine({"Kavrel"});
    session() = {.ProgramName = "KAVREL"};
    dispatcher() = {};
    SystemIniOku();
    connectTo(address());
    forgetCaptions();
    SetLanguage();
    createCompany();
    logOn();
}

CompanyTest::~CompanyTest() {
    closeAllForms();
    EXPECT_FALSE(InTransaction()) << "A transaction was left open.";
    RollBackTrans();
    db().close();
    upUtils().reset();
    session() = {};
    failureLoggedEvent() -= failureWatch;
    qputenv("KAVREL_HOME", formerHome);
}

void CompanyTest::createCompany() {
    insert("COMPANY", {{"COMPANYTYPE", 1},
                       {"COMPANYNO", "DENEME"},
                       {"COMPANYNAME", "Deneme Ticaret A.Ş."},
                       {"COMPANYID", CompanyId},
                       {"CURRCODE", "TL"},
                       {"STATUS", 2}});
    insert("COMPANY", {{"COMPANYTYPE", 2},
                       {"COMPANYNO", firstDayOfYear().toString("yyyy")},
                       {"COMPANYID", PeriodId},
                       {"PARENTID", CompanyId},
                       {"STARTDATE", firstDayOfYear()},
                       {"FINISHDATE", lastDayOfYear()},
                       {"STATUS", 2}});
    insert("AUTUSERS", {{"USERID", UserId},
                        {"USERCODE", "AYSE"},
                        {"USERNAME", "Ayşe Yılmaz"},
                        {"ROLES", false},
                        {"ADMIN", true},
                        {"CODE", true},
                        {"STATUS", 2}});
    insert("AUTUSERSPERIOD",
           {{"COMPANYID", CompanyId}, {"USERID", UserId}, {"ACCCOMPANYID", PeriodId}, {"ISDEFAULT", true}});
}

void CompanyTest::logOn() {
    TfrmFinansLib& state = session();
    state.CompanyId = CompanyId;
    state.CompanyName = "DENEME";
    state.CompanyCurrCode = "TL";
    state.CPeriodId = PeriodId;
    state.DonemName = firstDayOfYear().toString("yyyy");
    state.glbPeriodStart = firstDayOfYear();
    state.glbPeriodFinish = lastDayOfYear();
    state.AdminMode = state.glbReportDesign = true;
    LoadUserProperties("AYSE", "");
    recordLanguage();
    loadSession();
}

void CompanyTest::insert(const QString& table, Row row) {
    for (const auto& preset : Row{{"COMPANYID", session().CompanyId}, {"CPERIODID", session().CPeriodId}}) {
        const auto sameColumn = [&](const auto& given) { return sameName(given.first, preset.first); };
        if (tableHasColumn(table, preset.first) && std::none_of(row.begin(), row.end(), sameColumn))
            row.push_back(preset);
    }
    QStringList columns;
    Values values;
    for (const auto& [column, value] : row) {
        columns += column;
        values.push_back(value);
    }
    db().run("INSERT INTO " + table + " ([" + columns.join("], [") + "]) VALUES (:" + columns.join(", :") + u')',
             values);
}

QStringList CompanyTest::rows(const QString& select, const Values& parameters) {
    const sql::Outcome outcome = db().run(select, parameters);
    QStringList lines;
    for (const Values& row : outcome.results.at(0).rows) {
        QStringList cells;
        for (const Value& value : row)
            cells += value.toString();
        lines += cells.join(u'|');
    }
    return lines;
}

int CompanyTest::count(const QString& table, const QString& condition) {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + condition).toInt();
}

void CompanyTest::setParameter(const QString& name, const QString& value) { storeParameter(name, value, 0); }

void CompanyTest::setSwitch(const QString& name, bool on) { setParameter(name, on ? ParamYes : "21"); }

void CompanyTest::setCounter(const QString& name, const QString& lastNumber) {
    storeParameter(name, lastNumber, NumberSeriesGroup);
}

void CompanyTest::storeParameter(const QString& name, const QString& value, int groupType) {
    if (db().execute(
            "UPDATE UPSYSPARAM SET PARAMVALUE = :V WHERE COMPANYID = :CI AND CPERIODID = :CPI AND PARAMNAME = :N",
            value, session().CompanyId, session().CPeriodId, name) == 0)
        insert("UPSYSPARAM", {{"GROUPID", GroupOfTests},
                              {"UPSYSPARAMID", 100'000 + count("UPSYSPARAM")},
                              {"GROUPTYPE", groupType},
                              {"PARAMNAME", name},
                              {"PARAMVALUE", value}});
    LoadSysParams();
}

void CompanyTest::deny(int formCode, int buttonCode) {
    db().execute("UPDATE AUTUSERS SET ADMIN = 0 WHERE USERID = :ID", session().UserId);
    session().AdminMode = false;
    insert("AUTACCESS", {{"USERID", session().UserId}, {"FORMID", formCode}, {"BUTTONID", buttonCode}});
    YetkileriDoldur();
}

} // namespace kavrel
