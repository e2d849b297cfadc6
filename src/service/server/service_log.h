#pragma once

#include <QString>

namespace kavrel::service {

/// A line of the service's log: "[" + kind + "] " + text.
void logKind(const QString& kind, const QString& text);

} // namespace kavrel::service
