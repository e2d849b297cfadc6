#pragma once

#include "schema/upgrade/upgrade.h"

/// The upgrade as the settings file wants it, for the window and for the unattended run alike.
namespace kavrel::schema {

/// Connects, after creating the database when the server has none of that name.
void connectAndCreateDatabase();

/// Whether there is anything to back up, and anybody who could log on.
bool hasTables();
bool hasUsers();

/// Saves the connected database under "Yedek". Answers the file.
QString YedekAl();

/// The same under `subFolder`/data.
QString WebYedekAl(const QString& subFolder);

/// The backups that an upgrade takes before it runs. Old ones are removed only once the upgrade has succeeded, so that
/// interrupted upgrades never take away the backup from before the first of them.
class UpgradeBackups {
public:
    /// The regular backup, or with a sub-folder the extra one. Answers the file.
    QString take(const QString& subFolder = {});

    /// Removes the oldest upgrade backups of the folders that got one, beyond the number that the settings keep.
    void upgradeSucceeded() const;

private:
    QStringList taken;
};

SystemDataOptions systemDataOptions();

/// Upgrades and stamps the connected database, and each other one that the business database lists for this server.
UpgradeReport upgradeAllDatabases(UpgradeProgress& progress, const SystemDataOptions& data);

} // namespace kavrel::schema
