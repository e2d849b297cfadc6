#pragma once

#include <QString>

namespace kavrel {

class Editor;

/// Drops down, below a filter's edit, the distinct rows of `SQL` whose `FieldName` begins with the text of `Target`.
/// The first column of the chosen row becomes that text.
void ShowReportQuickSearch(const QString& SQL, Editor& Anchor, const QString& FieldName, Editor& Target);

} // namespace kavrel
