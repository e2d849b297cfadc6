#pragma once

#include <QDir>

namespace kavrel {

/// Starts Kavrel on the sample company that the settings name, and works through a day in it. Each step is told on
/// the standard output and leaves its pictures in the folder; whatever is off is a GoogleTest failure.
void playWorkingDay(const QDir& folder);

} // namespace kavrel
