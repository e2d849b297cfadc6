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
    /// In the row area: a line under each of its groups for each of these, in this order.
    std::vector<PivotSummary> CustomTotals = {};
    /// Its values ordered by this data field's summary, the largest first; empty orders them by value.
    QString SortBySummary = {};
    /// Only this many of its values under each group of the fields before it; 0 shows them all.
    int TopValueCount = 0;
    /// The values beyond the count make one more, "Diğer".
    bool TopValueShowOthers = false;
};

/// The caption of a total line of that kind.
QString summaryCaption(PivotSummary kind);

/// The values of a field's groups over all records, in order.
Values groupValuesOf(const DataSet& source, const PivotField& field);

/// The value by which a record falls into a group of the field.
Value groupedValue(const Value& value, int groupInterval);

/// The visible fields of an area, in their order.
std::vector<const PivotField*> fieldsIn(const std::vector<PivotField>& fields, PivotArea area);

/// Sums of the data fields, by the values of the row fields and of the column fields. Both are sorted.
struct CrossTable {
    struct Row {
        Values keys;
        std::vector<double> sums; ///< one a column
        bool total = false;       ///< a line of a row field's custom totals
    };
    QStringList columns;
    /// The last columns, one a data field, are the totals of their row. None without column fields.
    int totalColumns = 0;
    std::vector<Row> rows;
    /// Some keys are captions, of total lines or of "Diğer".
    bool captionKeys = false;
};

CrossTable crossTabulate(const DataSet& source, const std::vector<PivotField>& fields);

/// A key as a line shows it: a date as 31.12.2026.
QString keyCaption(const Value& key);

/// "2026 / 3"
QString captionOfKeys(const Values& keys);

} // namespace kavrel
