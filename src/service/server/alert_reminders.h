#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

/// The scheduled report alerts that the service mails: the calendar entries of the alerts that send e-mail, read
/// again at every alert tick, each reminding once its reminder time has come; the reminder starts the print worker.
namespace kavrel::service {

/// A calendar entry of an alert, as the reminders need it.
struct AlertEntry {
    int id = 0;
    QString caption;
    QDateTime reminder, start, finish;
    int minutesBefore = 0;
    QByteArray recurrence; ///< the stored pattern; empty for an entry that does not recur
};

/// The worker's command line of one alert: "EXPORT", the entry, the quality, then "1" or "0" for compressed and for
/// optimised.
QString exportArguments(int schedulerId, int quality, bool compressed, bool optimized);

class AlertReminders {
public:
    /// The entries of alerts that send e-mail: those set off by time, and those set off by a document whose
    /// reminder lies within the last hour or later.
    void load();
    const std::vector<AlertEntry>& entries() const { return loaded; }

    /// The loaded entries whose reminder has come by `now`.
    std::vector<AlertEntry> due(const QDateTime& now) const;

    /// Dismisses the reminder of an entry: a recurring one moves on to its first occurrence whose reminder lies
    /// after `now`, any other reminds no more.
    static void dismiss(const AlertEntry& entry, const QDateTime& now);

private:
    std::vector<AlertEntry> loaded;
};

} // namespace kavrel::service
