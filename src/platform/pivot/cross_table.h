#pragma once

#include "platform/sql/value.h"

#include <QStringList>

namespace kavrel {

class DataSet;

/// The numbers are stored in saved layouts.
enum class PivotArea { Column = 0, Row = 1, Filter = 2, Data = 3 };

/// A field of the source, and its part in the table.
struct PivotField {
    QString FieldName;
    QString Caption;
    PivotArea Area = PivotArea::Filter;
    int AreaIndex = 0;
    bool Visible = true;
    int Width = 0;         ///< in pixels; 0 fits
    int GroupInterval = 0; ///< how dates are grouped; saved layouts carry it
    Value only = {};       ///< in the filter area: the value that records must have, or null for all
};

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
