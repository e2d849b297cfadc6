#pragma once

#include <QString>

/// The service's build writes its durations as its messages and templates have always shown them: the days as
/// "1 g", then each of the hours, minutes and seconds above 0 as a blank, the number and its unit, so that a
/// duration under a day begins with a blank (" 1 sa 2 dk 5 sn"). The desktop programs trim that blank.
/// Inside the service these hide the core's routines of the same names.
namespace kavrel::service {

/// Empty for 0 or less; every part truncated.
QString SecondsToDurationText(double seconds);
/// The same without the seconds.
QString SecondsToDurationPart(double seconds);

} // namespace kavrel::service
