#pragma once

#include "platform/sql/value.h"

#include <QStringList>

namespace kavrel {

class DataSet;

/// The numbers are stored in saved layouts.
enum class PivotArea { Column = 0, Row = 1, Filter = 2, Data = 3 };
/// How the values of a data field make its cell; stored in saved layouts.
enum class PivotSummary { Sum = 0, Average = 1, Minimum = 2, Maximum = 3, Count = 4 };
/// Groupings of dates, by the numbers that saved layouts store; any other number groups nothing.
enum PivotGrouping {
    GroupDate = 1,
    GroupDay = 2,
    GroupDayOfWeek = 3,
    GroupDayOfYear = 4,
    GroupWeekOfMonth = 5,
    GroupWeekOfYear = 6,
    GroupMonth = 7,
    GroupQuarter = 8,
    GroupYear = 9
};

/// A field of the source, and its part in the table.
struct PivotField {
    QString FieldName;
    QString Caption;
    PivotArea Area = PivotArea::Filter;
    int AreaIndex = 0;
    bool Visible = true;
    int Width = 0;                            ///< in pixels; 0 fits
    int GroupInterval = 0;                    ///< how dates are grouped; saved layouts carry it
    Value only = {};                          ///< in the filter area: the value that records must have, or null for all
    PivotSummary Summary = PivotSummary::Sum; ///< in the data area
};

/// The value by which a record falls into a group of the field.
Value groupedValue(const Value& value, int groupInterval);

/// The visible fields of an area, in their order.
std::vector<const PivotField*> fieldsIn(const std::vector<PivotField>& fields, PivotArea area);

/// Sums of the data fields, by the values of the row fields and of the column fields. Both are sorted.
struct CrossTable {
    struct Row {
        Values keys;
        std::vector<double> sums; ///< one a column
    };
    QStringList columns;
    /// The last columns, one a data field, are the totals of their row. None without column fields.
    int totalColumns = 0;
    std::vector<Row> rows;
};

CrossTable crossTabulate(const DataSet& source, const std::vector<PivotField>& fields);

/// "2026 / 3"
QString captionOfKeys(const Values& keys);

} // namespace kavrel
