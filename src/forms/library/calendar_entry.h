#pragma once

namespace kavrel {

class DataSet;
class Form;

/// The label colour of an entry that chose none, as the calendar stores it.
constexpr int DefaultLabelColour = 0x20000000;

/// The calendar's own window for an entry of JELTSCHEDULER: subject, place, start and finish, reminder, recurrence,
/// label and message. True when answered with Tamam; the row is then changed, not posted. An entry that
/// `remindsAtStart` reminds at its start when no minutes are given, where another then has no reminder.
bool editCalendarEntry(Form* owner, DataSet& entry, bool remindsAtStart = false);

} // namespace kavrel
