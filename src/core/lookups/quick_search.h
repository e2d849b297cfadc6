#pragma once

#include "platform/ui/edits/editor.h"

namespace kavrel {

struct LookupDefinition;

/// Whether one of the letters is the company's ERP type: E standard, T textile, D weaving, B dye house.
bool IsErpTypeIn(const QString& letters);

struct QuickSearchSource {
    QString sql; ///< empty when the field cannot be searched
    QString view;
};
/// The key, the shown columns and, for a user with the statement right, the balances of the records that a field takes.
QuickSearchSource quickSearchSourceOf(Field& field);

/// Its parts: the rows of a definition that the field may take, and the columns of a view beside number and name.
QString quickSearchCondition(const Field& field, const LookupDefinition& definition);
QString quickSearchExtraColumns(const QString& view);

/// Opens the quick search for the editor's text; false when there is nothing to search.
bool openQuickSearch(Editor& editor);

} // namespace kavrel
