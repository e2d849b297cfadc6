#pragma once

#include "platform/ui/edits/editor.h"

#include <QStringList>

namespace kavrel {

struct LookupDefinition;

/// Narrows value lists while a form loads them: each line is a definition's name, ";" and a condition.
///
///     const Override onlyActive(ComboSQLFilter, {"EMPLOYEEID;STATUS=2"});
inline QStringList ComboSQLFilter;

/// A value list: its statement ends after its conditions, so that a caller may narrow it further; the list is read
/// in the definition's order, which `ordered()` appends.
struct ValueListSource {
    QString SQL;       ///< empty when the field has no list
    QString ComboType; ///< "C", "CB", "B" or empty
    QString Order;     ///< the definition's ORDER BY clause, or empty

    QString ordered() const { return Order.isEmpty() || SQL.isEmpty() ? SQL : SQL + ' ' + Order; }
};

/// A list that can be read together with the others of its family, as one part of a UNION.
struct ChoicePart {
    QString family;     ///< the lists of a family have the same columns
    QString select;     ///< "stored, shown[, more] FROM ... WHERE ...", without SELECT and without an order
    QString order;      ///< the columns, by their names, that order the rows of the list as its own statement does
    QStringList tables; ///< all that it reads; each announces its changes, so that the rows can be kept until then
};

/// While it lives, the first value list that is read for one of `fields` reads those of all of them that its family
/// can read together, with one statement a family: the special codes of GLBSPECDEF, the system types of
/// VE_UPSYSSPECTYPE. Each list is then taken from there once, with the rows, order and texts of its own statement; a
/// list narrowed by the row, or shown by another of its columns, is read alone. A form holds one while it sets up its
/// lookups. The rows of a family, like those of a list over one table whose changes are announced, are kept until the
/// rows of its tables change (`sql::Connection::rowsChangeMark`), so every new form still shows the current choices.
class ChoiceBatch {
public:
    explicit ChoiceBatch(const std::vector<const Field*>& fields);
    ~ChoiceBatch();
    ChoiceBatch(const ChoiceBatch&) = delete;
    ChoiceBatch& operator=(const ChoiceBatch&) = delete;
};

/// The statement of a field's value list, for the current company, period and user; its order apart.
ValueListSource ComboSorgusuHazirla(const Field& Fld);
ValueListSource ComboSorgusuHazirla(const LookupDefinition& definition);

/// The rows of a statement as choices, after an empty one; translated, filtered by the field's `Origin`, with icons.
ChoiceItems readComboValues(const Field* Fld, const QString& SQL);
void LoadComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL);
/// The same, kept until the rows of `tables` change: they must be all that the statement reads, and announce their
/// changes. A field narrowed by its row (`Origin`) reads its list anew.
void LoadKeptComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL, const QStringList& tables);
/// Only the rows, as they are.
void LoadComboValuesDefault(EditProperties& Sender, const Field* Fld, const QString& SQL);

/// Offers the system types of these groups, after an empty choice that stores 0.
void FillSpecTypeCombo(EditProperties& Sender, const std::vector<int>& groupIds);

/// 'a','b'
QString QuotedList(const QStringList& texts);

} // namespace kavrel
