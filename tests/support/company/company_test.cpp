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
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "core/startup/startup.h"
#include "platform/data/change_log.h"
#include "schema/builtin/loader.h"
#include "schema/tables/table_definition.h"
#include "tests/support/company/workstation.h"
#include "tests/support/database/document_seeding.h"

namespace kavrel {
namespace {

constexpr int NumberSeriesGroup = 100;
constexpr int GroupOfTests = 9999;

QDateTime firstDayOfYear() { return QDate(QDate::currentDate().year(), 1, 1).startOfDay(); }

QDateTime lastDayOfYear() { return firstDayOfYear().addYears(1).addDays(-1); }

Value blankOfType(const QString& type) {
    if (type.contains("DATE"))
        return QDate::currentDate();
    return type.contains("CHAR") ? Value("") : Value(0);
}

void insertRow(sql::Connection& connection, const QString& table, const CompanyTest::Row& row) {
    QStringList columns;
    Values values;
    for (const auto& [column, value] : row) {
        columns += column;
        values.push_back(value);
    }
    connection.run("INSERT INTO " + table + " ([" + columns.join("], [") + "]) VALUES (:" + columns.join(", :") + u')',
                   values);
}

/// The rows that all tests share; they are written once, into the template that each test copies.
std::vector<std::pair<QString, CompanyTest::Row>> companyRows() {
    constexpr int company = CompanyTest::CompanyId, period = CompanyTest::PeriodId, user = CompanyTest::UserId;
    // clang-format off
    return {
        {"COMPANY", {{"COMPANYID", company}, {"COMPANYTYPE", 1}, {"COMPANYNO", "DENEME"},
                     {"COMPANYNAME", "Deneme Ticaret A.Ş."}, {"CURRCODE", "TL"}, {"STATUS", 2}}},
        {"COMPANY", {{"COMPANYID", period}, {"COMPANYTYPE", 2}, {"COMPANYNO", firstDayOfYear().toString("yyyy")},
                     {"PARENTID", company}, {"STARTDATE", firstDayOfYear()}, {"FINISHDATE", lastDayOfYear()},
                     {"STATUS", 2}}},
        {"AUTUSERS", {{"USERID", user}, {"USERCODE", "AYSE"}, {"USERNAME", "Ayşe Yılmaz"}, {"ROLES", false},
                      {"ADMIN", true}, {"CODE", true}, {"STATUS", 2}}},
        {"AUTUSERSPERIOD", {{"COMPANYID", company}, {"USERID", user}, {"ACCCOMPANYID", period}, {"ISDEFAULT", true}}},
    };
    // clang-format on
}

QString templateName() {
    QString name = "company";
    for (const auto& [table, row] : companyRows())
        for (const auto& [column, value] : row)
            name += u' ' + column + u'=' + value.toString();
    return name;
}

void createCompany(sql::Connection& connection) {
    for (const auto& [table, row] : companyRows())
        insertRow(connection, table, row);
    schema::loadStandardDefinitions(connection, CompanyTest::CompanyId, CompanyTest::PeriodId);
}

} // namespace

CompanyTest::CompanyTest() : database(templateName(), createCompany) {
    qputenv("KAVREL_HOME", home.path().toUtf8());
    failureWatch = failureLoggedEvent() += [](const QString& text) { qWarning().noquote() << text; };
    startWorkstation(address());
}

CompanyTest::~CompanyTest() {
    closeAllForms();
    EXPECT_FALSE(InTransaction()) << "A transaction was left open.";
    RollBackTrans();
    disconnectDatabase();
    upUtils().reset();
    session() = {};
    failureLoggedEvent() -= failureWatch;
    qputenv("KAVREL_HOME", formerHome);
}

void startWorkstation(const sql::Address& address) {
    setCommandLine({"Kavrel"});
    session() = {.ProgramName = "KAVREL"};
    dispatcher() = {};
    SystemIniOku();
    connectTo(address);
    forgetCaptions();
    SetLanguage();

    TfrmFinansLib& state = session();
    state.CompanyId = CompanyTest::CompanyId;
    state.CompanyName = "DENEME";
    state.CompanyCurrCode = "TL";
    state.CPeriodId = CompanyTest::PeriodId;
    state.DonemName = firstDayOfYear().toString("yyyy");
    state.glbPeriodStart = firstDayOfYear();
    state.glbPeriodFinish = lastDayOfYear();
    state.AdminMode = state.glbReportDesign = true;
    LoadUserProperties("AYSE", "");
    recordLanguage();
    loadSession();
}

void CompanyTest::insert(const QString& table, Row row) {
    const auto preset = [&](const QString& column, const Value& value) {
        if (std::none_of(row.begin(), row.end(), [&](const auto& given) { return sameName(given.first, column); }))
            row.emplace_back(column, value);
    };
    if (tableHasColumn(table, "COMPANYID"))
        preset("COMPANYID", session().CompanyId);
    if (tableHasColumn(table, "CPERIODID"))
        preset("CPERIODID", session().CPeriodId);
    if (const schema::TableDefinition* definition = schema::findTable(table))
        for (const schema::ColumnDefinition& column : definition->columns)
            if (column.notNull && !column.identity && column.defaultValue.isEmpty())
                preset(column.name, blankOfType(column.typeName));
    const DocumentSeeding seeding;
    insertRow(db(), table, row);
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

QDate CompanyTest::thisYear(int month, int day) { return {session().glbPeriodStart.date().year(), month, day}; }

void CompanyTest::setParameter(const QString& name, const QString& value) { storeParameter(name, value, 0); }

void CompanyTest::setSwitch(const QString& name, bool on) { setParameter(name, on ? ParamYes : "21"); }

void CompanyTest::useMailServer(const MailServer& server) {
    IniWriteString("Mail", "pmGMAILHost", server.host);
    IniWriteString("Mail", "pmGMAILPort", QString::number(server.port));
    IniWriteString("Mail", "TrustedCertificates", server.trustedCertificates);
}

void CompanyTest::storeMailAccount(const QString& name, const QString& address, const QString& password) {
    db().execute("UPDATE AUTUSERS SET PMGMAIL = :V, PMLASTUSE = 'pmGMAIL' WHERE USERCODE = :CODE",
                 LibEncryptString(name + ";;" + address + ";;" + password), session().UserCode);
}

void CompanyTest::insertPencilInItsWarehouse() {
    insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}, {"STATUS", 2}});
    insert("STOCK", {{"STOCKID", 1},
                     {"STOCKNO", "KALEM"},
                     {"STOCKNAME", "Kurşun kalem"},
                     {"STOCKTYPE", 900},
                     {"UNITID", 1},
                     {"DEPOTID", 1},
                     {"STATUS", 2},
                     {"CURRCODE", "TL"}});
}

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
