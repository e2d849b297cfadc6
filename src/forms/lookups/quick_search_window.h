#pragma once

#include "platform/ui/edits/editor.h"

namespace kavrel {

/// Drops the rows of `SQL`, whose first column is the key, down below an editor. They are those whose column
/// `ResultFieldName` begins with the editor's text. The chosen row goes into the field's key field, else into the
/// field.
void ShowQuickSearch(const QString& SQL, Editor& Obj, Field& field, const QString& ResultFieldName,
                     const QString& VTableName);
/// The same, searching the column that the field shows. The lookups reach it through their port.
void ShowLookupQuickSearch(const QString& SQL, Editor& Obj, Field& field, const QString& VTableName);

} // namespace kavrel
