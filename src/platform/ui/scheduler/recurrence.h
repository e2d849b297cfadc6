#pragma once

#include <QByteArray>
#include <QDateTime>

namespace kavrel {

/// How a calendar entry recurs: every so many days, every so many weeks on chosen weekdays, or every so many months
/// on the day of the month it began. Stored as "D" and the days, "W" and the weeks, ":" and seven "0" or "1" from
/// Monday on, or "M" and the months.
struct Recurrence {
    enum class Unit { None, Days, Weeks, Months };
    Unit unit = Unit::None;
    int every = 0;
    QByteArray weekdays = "0000000"; ///< for weeks: "1" where it stands, Monday first

    static Recurrence parse(const QByteArray& stored);
    QByteArray stored() const;
    bool recurs() const { return unit != Unit::None && every > 0; }

    /// The first occurrence, of a pattern whose first one is `start`, that lies after `moment`; `start` itself
    /// when it lies after. Invalid for an entry that does not recur and lies before.
    QDateTime after(const QDateTime& start, const QDateTime& moment) const;
};

} // namespace kavrel
