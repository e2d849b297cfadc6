#include "schema/manager/upgrade_run.h"

#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/sql/server/databases.h"
#include "schema/upgrade/stored_schema.h"

#include <QRegularExpression>

namespace kavrel::schema {
namespace {

/// How many upgrade backups of a database a folder keeps; the oldest go once a new one is written.
constexpr auto KeptBackupsKey = "Saklanacak Guncelleme Yedegi";
constexpr int KeptBackupsByDefault = 5;

/// The time of the backup's start, to the second, as its name carries it after the database's.
constexpr auto BackupTime = "yyyy MM dd hh mm ss";

/// Takes away the oldest upgrade backups of the database beyond the number that the settings keep; 0 keeps all.
void removeOldBackups(const QString& folder, const QString& database) {
    const int kept = IniReadInteger("Backup", KeptBackupsKey, KeptBackupsByDefault);
    if (kept <= 0)
        return;
    // Only names that a backup of this database was given: other files in the folder are the user's.
    const QRegularExpression ours('^' + QRegularExpression::escape(safeFileName(database)) +
                                      R"(\d{4}( \d{2}){4,5}(-\d+)?\.dat$)",
                                  QRegularExpression::CaseInsensitiveOption);
    QFileInfoList backups;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Time))
        if (ours.match(file.fileName()).hasMatch())
            backups << file;
    for (qsizetype old = kept; old < backups.size(); ++old)
        QFile::remove(backups[old].absoluteFilePath());
}

/// A backup never replaces another: a run repeated within the same second gets a name of its own.
QString backUpInto(const QString& folder) {
    const sql::Address& address = db().address();
    const QString path = ensureFolder(session().RootPath + folder);
    const QString name = safeFileName(address.database + QDateTime::currentDateTime().toString(BackupTime));
    QString file = path + name + ".dat";
    for (int number = 2; QFileInfo::exists(file); ++number)
        file = path + name + '-' + QString::number(number) + ".dat";
    sql::backupDatabase(address, file);
    removeOldBackups(path, address.database);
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
