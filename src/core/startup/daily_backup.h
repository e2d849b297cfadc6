#pragma once

#include <QDate>
#include <QString>

namespace kavrel {

/// Asks whether to check, until the user once says no; makes a backup when there is none since yesterday.
void DailyBackupCheck();
/// The same as answering no.
void stopDailyBackupCheck();
/// Backs the connected database up into today's file, and tells the user how that went.
void BackupDatabaseToday();
/// Seven files take turns, one for each day of the week.
QString backupFileOf(const QString& database, QDate day);

} // namespace kavrel
