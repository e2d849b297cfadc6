#pragma once

#include <QDateTime>

namespace kavrel {

/// The local time of a moment, as `QDateTime::fromMSecsSinceEpoch` gives it. Qt asks the C library for the zone at
/// every conversion, which looks at the zone's file again each time; a save stamps each of its rows with the time, so
/// the moment last converted on the thread is kept, and the same millisecond is not converted twice.
QDateTime localTimeOf(qint64 millisecondsSinceEpoch);

/// Now in local time, as `QDateTime::currentDateTime` gives it, by `localTimeOf`.
QDateTime currentLocalTime();

} // namespace kavrel
