#pragma once

#include <QString>

namespace kavrel {

/// Shows a statement modally, and lets the user copy it.
void showSqlText(const QString& statement);

} // namespace kavrel
