#pragma once

#include "platform/sql/connection.h"

#include <functional>

namespace kavrel {

/// Waits, `milliseconds` at the most, until `connection` has heard that the rows of one of `tables` changed since
/// `before`, and answers its mark then. Another connection's commit reaches it a moment later.
quint64 changedMark(sql::Connection& connection, const QStringList& tables, quint64 before, int milliseconds = 5000);

/// Whether `listener` hears that what `commit` commits changed the rows of one of `tables`. `commit` ends with a
/// committed write of `last`, whose trigger announces every write: announcements arrive in the order of their commits,
/// so that once that of `last` is heard, any before it has been. Raises when not even that is heard.
bool heardOf(sql::Connection& listener, const QStringList& tables, const QString& last,
             const std::function<void()>& commit);

} // namespace kavrel
