#pragma once
// What the user asks of a report's rows, and the SQL that it becomes.

#include "core/messages/small_windows.h"
#include "platform/data/field.h"

namespace kavrel {

/// A column that a filter may test.
struct FilterField {
    QString name; ///< its table or alias, a dot, and the column
    QString caption;
    FieldType type = ftWideString;
    QString table;
};
using FilterFields = std::vector<FilterField>;

struct Criterion {
    bool orPrevious = false; ///< it forms a group with the one before, of which one must hold
    QString field;
    QString test;          ///< a key of `filterTests`
    QString value, value2; ///< as typed
};
using Filter = std::vector<Criterion>;

/// The key and the caption of each test.
const std::vector<std::pair<QString, QString>>& filterTests();

/// Empty for no criteria. Raises for a value that is none of its field's type, and for a field that is not offered.
QString filterCondition(const Filter& filter, const FilterFields& fields, QDate today);

/// The days that the last criterion on a document's date covers, of those at the top level: outside a group.
DateRange filteredDates(const Filter& filter, const FilterFields& fields, QDate today);

/// The filter in the user's words, for the head of a report.
QString describeFilter(const Filter& filter, const FilterFields& fields);

QString storedFilter(const Filter& filter);
/// Leaves out the criteria of fields that are no longer offered; what cannot be read gives no filter.
Filter loadedFilter(const QString& stored, const FilterFields& fields);

} // namespace kavrel
