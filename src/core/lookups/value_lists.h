#pragma once

#include "platform/ui/edits/editor.h"

#include <QStringList>

namespace kavrel {

struct LookupDefinition;

/// Narrows value lists while a form loads them: each line is a definition's name, ";" and a condition.
///
///     const Override onlyActive(ComboSQLFilter, {"EMPLOYEEID;STATUS=2"});
inline QStringList ComboSQLFilter;

struct ValueListSource {
    QString SQL;       ///< empty when the field has no list
    QString ComboType; ///< "C", "CB", "B" or empty
};

/// The statement of a field's value list, for the current company, period and user, in its order.
ValueListSource ComboSorgusuHazirla(const Field& Fld);
ValueListSource ComboSorgusuHazirla(const LookupDefinition& definition);

/// The rows of a statement as choices, after an empty one; translated, filtered by the field's `Origin`, with icons.
ChoiceItems readComboValues(const Field* Fld, const QString& SQL);
void LoadComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL);
/// Only the rows, as they are.
void LoadComboValuesDefault(EditProperties& Sender, const Field* Fld, const QString& SQL);

/// Offers the system types of these groups, after an empty choice that stores 0.
void FillSpecTypeCombo(EditProperties& Sender, const std::vector<int>& groupIds);

/// 'a','b'
QString QuotedList(const QStringList& texts);

} // namespace kavrel
