#pragma once

#include <QString>

namespace kavrel {

class CustomEdit;

/// Drops down, below a filter's edit, the distinct rows of `SQL` whose `FieldName` begins with the text of `Target`.
/// The first column of the chosen row becomes that text.
void ShowReportQuickSearch(const QString& SQL, CustomEdit& Anchor, const QString& FieldName, CustomEdit& Target);

} // namespace kavrel
