#pragma once

#include "platform/sql/connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

/// The service's daily backup of the company database, on the main server machine only: seven files that take
/// turns by weekday, one a month, a copy in a second folder, and the report folder on the first day of a month.
namespace kavrel::service {

struct BackupSettings {
    QString folder;      ///< empty: no backup
    QString copyFolder;  ///< empty: no copy
    QString time;        ///< "hh:mm"; "00:00" or empty: no backup
    QString mainMachine; ///< the machine that backs up; "-" for the database server
    QString databaseServer;
    QString programFolder; ///< for the default backup folder and the reports
    QString reportFolder;  ///< copied on the first day of a month; empty: none
    bool compressed = false;
};

class BackupTimer {
public:
    enum class Outcome { Idle, NotDue, NotMainMachine, DoneToday, BackedUp, Failed, NoConnection };

    /// One tick of the minute timer, at `now`; `database` is empty while the service has no connection. The day
    /// counts as done only after a backup that is complete; after a failure it is tried again later that day.
    Outcome tick(const BackupSettings& settings, const sql::Address& database, const QDateTime& now,
                 const QString& computerName);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    QDate lastBackup() const { return lastBackup_; }

private:
    bool enabled_ = false;
    bool InBackupTimer = false;
    QDate lastBackup_;
    QDate failedOn;
};

/// The daily file's name for that day: its weekday's prefix, the database and ".bak".
QString dailyBackupName(const QString& database, QDate day);
/// The monthly file's name for a backup on that day: year and month of the month before, "_", the database.
QString monthlyBackupName(const QString& database, QDate day);

} // namespace kavrel::service
