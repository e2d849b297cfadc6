#include "schema/manager/upgrade_run.h"

#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/sql/server/databases.h"
#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

QString backUpInto(const QString& folder) {
    const sql::Address& address = db().address();
    const QString time = QDateTime::currentDateTime().toString("yyyy MM dd hh mm");
    const QString file = ensureFolder(session().RootPath + folder) + safeFileName(address.database + time + ".dat");
    sql::backupDatabase(address, file);
    return file;
}

QStringList otherPlantDatabases() {
    const sql::Address business = sql::withDatabase(db().address(), session().BusinessDataBaseName);
    if (business.database.isEmpty() || business.database == "-" || !sql::databaseExists(business))
        return {};
    sql::Connection plants(business);
    if (!tableExists(plants, "cciPlant"))
        return {};

    QStringList names;
    const auto listed =
        plants.select("SELECT Databasename FROM cciPlant WHERE ServerName = :SERVER", session().ServerName);
    for (const Values& row : listed.rows)
        names << row[0].toString().trimmed();
    names.removeAll(db().address().database);
    return names;
}

} // namespace

void connectAndCreateDatabase() {
    const sql::Address address = configuredAddress();
    if (!sql::databaseExists(address))
        sql::createDatabase(address);
    connectTo(address);
}

bool hasTables() { return !db().scalar("SELECT TOP 1 name FROM sys.tables WHERE name <> 'LASTRUNKAYDM'").isNull(); }

bool hasUsers() { return tableExists(db(), "AUTUSERS") && !db().scalar("SELECT TOP 1 USERID FROM AUTUSERS").isNull(); }

QString YedekAl() { return backUpInto("Yedek"); }

QString WebYedekAl(const QString& subFolder) { return backUpInto(subFolder + "/data"); }

SystemDataOptions systemDataOptions() {
    const QString productionEdition = ReadSystemIni("Program", "ProductionEditionFile", "kavrelpro");
    const QString backupFolder =
        session().RootPath + "UpdateVov/" + stampOfThisProgram().date.toString("yyyy.MM.dd") + "/XMLYedek";
    return {.updateFolder = session().RootPath + "Update/",
            .backupFolder = hasTables() ? backupFolder : QString(),
            .formLabels = fileExists(QCoreApplication::applicationDirPath() + '/' + safeFileName(productionEdition))};
}

UpgradeReport upgradeAllDatabases(UpgradeProgress& progress, const SystemDataOptions& data) {
    const QStringList others = otherPlantDatabases();
    UpgradeReport total = upgradeDatabase(db(), progress, data);
    for (const QString& name : others) {
        if (total.stopped)
            break;
        try {
            sql::Connection plant(sql::withDatabase(db().address(), name));
            const UpgradeReport report = upgradeDatabase(plant, progress, data);
            total.errors << report.errors;
            total.stopped = report.stopped;
            total.changes += report.changes;
        } catch (const Error& error) {
            total.errors << error.message() + ' ' + name;
            progress.failed(total.errors.back());
        }
    }
    return total;
}

} // namespace kavrel::schema
