#pragma once

#include <QDateTime>

namespace kavrel {

/// When an agenda entry reminds, and whether it does.
struct AgendaReminder {
    QDateTime at;
    int lead = 0; ///< minutes before; 0 for an entry whose moment has passed
    bool on = false;
};

/// A lead of up to a day counts back from the entry's time; a longer one from the start of its day.
AgendaReminder agendaReminder(const QDate& date, const QTime& time, int lead, const QDateTime& now);

} // namespace kavrel
