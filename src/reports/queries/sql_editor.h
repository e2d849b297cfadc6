#pragma once

#include <QString>

namespace kavrel {

namespace sqleditor {
/// A saved query runs as a SELECT, or as a command when it is written after five blanks.
enum class RunKind { Select, Command, Refused };
RunKind kindOf(const QString& text);
/// Why a saved query may not bear this name; empty when it may.
QString refusalOfName(const QString& name);
} // namespace sqleditor

/// Lets the administrator add and change the saved queries of one place of the dynamic analyses.
void editLinkQueries(const QString& link);

} // namespace kavrel
