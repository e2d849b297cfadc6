#include "schema/manager/upgrade_run.h"

#include "core/log/log.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/sql/server/databases.h"
#include "schema/manager/installation_key.h"
#include "schema/upgrade/stored_schema.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace kavrel::schema {
namespace {

/// How many upgrade backups of a database a folder keeps once an upgrade has succeeded.
constexpr auto KeptBackupsKey = "Saklanacak Guncelleme Yedegi";
constexpr int KeptBackupsByDefault = 5;

/// The time of the backup's start, to the second, as its name carries it after the database's.
constexpr auto BackupTime = "yyyy MM dd hh mm ss";

/// A backup never replaces another: a run repeated within the same second gets a name of its own.
QString backUpInto(const QString& folder) {
    const sql::Address& address = db().address();
    const QString path = ensureFolder(session().RootPath + folder);
    const QString name = safeFileName(address.database + QDateTime::currentDateTime().toString(BackupTime));
    QString file = path + name + ".dat";
    for (int number = 2; QFileInfo::exists(file); ++number)
        file = path + name + '-' + QString::number(number) + ".dat";
    sql::backupDatabase(address, file);
    return file;
}

/// What a folder of backups knows of the upgrades of one database, in a file beside them: the backup of the upgrade
/// that has not succeeded yet, and the newest one taken of the database as a successful upgrade left it. Once an
/// upgrade has been interrupted, the backups of those after it hold a database half upgraded.
class UpgradeLedger {
public:
    UpgradeLedger(const QString& folder, const QString& database)
        : folder(folder), database(safeFileName(database)), path(folder + "/." + this->database + ".guncelleme") {
        QFile file(path);
        if (!file.open(QFile::ReadOnly))
            return;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(PendingWord))
                pending = text.mid(PendingWord.size());
            else if (text.startsWith(SoundWord))
                sound = text.mid(SoundWord.size());
        }
    }

    void upgradeBegins(const QString& backup) {
        if (pending.isEmpty())
            sound = QFileInfo(backup).fileName();
        pending = QFileInfo(backup).fileName();
        save();
    }

    /// Takes away the oldest backups beyond the number that the settings keep, 0 keeping all, but never the newest
    /// one of the database as a successful upgrade left it.
    void upgradeSucceeded(bool tookBackup) {
        if (!pending.isEmpty()) {
            pending.clear();
            save();
        }
        const int kept = IniReadInteger("Backup", KeptBackupsKey, KeptBackupsByDefault);
        if (!tookBackup || kept <= 0)
            return;
        // Only names that a backup of this database was given: other files in the folder are the user's.
        const QRegularExpression ours('^' + QRegularExpression::escape(database) + R"(\d{4}( \d{2}){4,5}(-\d+)?\.dat$)",
                                      QRegularExpression::CaseInsensitiveOption);
        QFileInfoList backups;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Time))
            if (ours.match(file.fileName()).hasMatch())
                backups << file;
        for (qsizetype old = kept; old < backups.size(); ++old)
            if (backups[old].fileName() != sound)
                QFile::remove(backups[old].absoluteFilePath());
    }

private:
    static inline const QString PendingWord = "Süren: ", SoundWord = "Sağlam: ";

    void save() const {
        QSaveFile file(path);
        if (file.open(QFile::WriteOnly)) {
            file.write((PendingWord + pending + '\n' + SoundWord + sound + '\n').toUtf8());
            file.commit();
        }
    }

    QString folder, database, path;
    QString pending, sound;
};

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

QString UpgradeBackups::take(const QString& subFolder) {
    const QString file = subFolder.isEmpty() ? YedekAl() : WebYedekAl(subFolder);
    UpgradeLedger(QFileInfo(file).path(), db().address().database).upgradeBegins(file);
    taken << file;
    return file;
}

void UpgradeBackups::upgradeSucceeded() const {
    QStringList folders;
    for (const QString& file : taken)
        folders << QFileInfo(file).path();
    // An interrupted upgrade is over also where this one took no backup.
    QStringList ledgers = folders;
    ledgers << QDir::cleanPath(nativePath(session().RootPath + "Yedek"));
    ledgers.removeDuplicates();
    for (const QString& folder : ledgers)
        UpgradeLedger(folder, db().address().database).upgradeSucceeded(folders.contains(folder));
}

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
            takeDatabaseKey(plant);
            total.errors << report.errors;
            total.notes << report.notes;
            total.stopped = report.stopped;
            total.changes += report.changes;
        } catch (const Error& error) {
            total.errors << error.message() + ' ' + name;
            progress.failed(total.errors.back());
        }
    }
    // A database that the upgrade has just installed, or that an earlier build left without one, gets its key.
    takeDatabaseKey();
    for (const QString& note : std::as_const(total.notes))
        WriteLog(note);
    return total;
}

} // namespace kavrel::schema
