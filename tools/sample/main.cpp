#include "core/session/connection.h"
#include "core/settings/settings.h"
#include "core/startup/daily_backup.h"
#include "platform/sql/server/databases.h"
#include "tools/sample/company/sample_company.h"

#include <QApplication>

using namespace kavrel;

namespace {

bool hasCompany(const sql::Address& database) {
    return sql::Connection(database).scalar("SELECT COUNT(*) FROM COMPANY").toInt() > 0;
}

/// Works on a copy, so that an interruption leaves no half of a company behind.
void fill(const sql::Address& database) {
    qInfo("Making the sample company; this is done once.");
    const sql::Address draft = sql::withDatabase(database, database.database + "_DRAFT");
    sql::dropDatabase(draft);
    sql::copyDatabase(draft, database.database);
    sample::createCompanyIn(draft);
    sql::dropDatabase(database);
    sql::renameDatabase(draft, database.database);
    stopDailyBackupCheck();
}

void provideInDataFolder() {
    SystemIniOku();
    if (const sql::Address database = configuredAddress(); !hasCompany(database))
        fill(database);
    qInfo("Log on as %s with the password \"%s\". ADMIN and MEHMET have the same one.", sample::UserCode,
          sample::Password);
}

void provideOnTestServer(const QString& name) {
    const QTemporaryDir home;
    qputenv("KAVREL_HOME", home.path().toUtf8());
    const sample::Database fresh;
    const sql::Address kept = sql::withDatabase(fresh.address(), name);
    sql::dropDatabase(kept);
    sql::copyDatabase(kept, fresh.address().database);
}

} // namespace

/// Gives the installed database of `$KAVREL_HOME` the sample company, unless it has a company.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    QCommandLineParser commandLine;
    commandLine.addHelpOption();
    commandLine.addOption({"test-database", "Makes it this database of the tests' server instead.", "name"});
    commandLine.process(application);
    try {
        if (commandLine.isSet("test-database"))
            provideOnTestServer(commandLine.value("test-database"));
        else if (qEnvironmentVariableIsEmpty("KAVREL_HOME"))
            throw Error("KAVREL_HOME must name the folder for the sample company; ./run --sample sees to that.");
        else
            provideInDataFolder();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        qCritical("%s", error.what());
        return EXIT_FAILURE;
    }
}
