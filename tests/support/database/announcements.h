#pragma once

#include "platform/sql/connection.h"

namespace kavrel {

/// Waits, `milliseconds` at the most, until `connection` has heard that the rows of one of `tables` changed since
/// `before`, and answers its mark then. Another connection's commit reaches it a moment later.
quint64 changedMark(sql::Connection& connection, const QStringList& tables, quint64 before, int milliseconds = 5000);

} // namespace kavrel
