#pragma once

#include <QString>

class QDate;

namespace kavrel {

/// Why a record dated `day` cannot be saved in the log-on's period: the day lies outside the period, or on or before
/// its last closing date. Empty when it may, and for an invalid day.
QString periodDateRefusal(const QDate& day);

} // namespace kavrel
