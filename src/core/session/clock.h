#pragma once

#include <QDateTime>

namespace kavrel {

/// The time for every stamp and default: the database server's clock, in the company's time zone. No round trip.
QDateTime ServerNow();
QDate ServerDate();

/// Measures how far the server's clock is ahead of the workstation's.
void tmrServerSnFarkiTimer();

} // namespace kavrel
