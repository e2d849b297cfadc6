#include "platform/pivot/cross_table.h"

#include "platform/data/dataset.h"

#include <map>

namespace kavrel {
namespace {

struct KeyOrder {
    bool operator()(const Values& left, const Values& right) const {
        return std::ranges::lexicographical_compare(
            left, right, [](const Value& first, const Value& second) { return compareValues(first, second) < 0; });
    }
};

using Fields = std::vector<const PivotField*>;

Values valuesOf(const DataSet& source, int record, const Fields& fields) {
    Values values;
    for (const PivotField* field : fields)
        values.push_back(groupedValue(source.valueAt(record, source[field->FieldName]), field->GroupInterval));
    return values;
}

/// The values that fall into one cell of a data field.
struct Cell {
    double sum = 0, minimum = 0, maximum = 0;
    int count = 0;

    void add(double amount) {
        minimum = count == 0 ? amount : std::min(minimum, amount);
        maximum = count == 0 ? amount : std::max(maximum, amount);
        sum += amount;
        ++count;
    }
    double summary(PivotSummary kind) const {
        switch (kind) {
        case PivotSummary::Average:
            return count == 0 ? 0 : sum / count;
        case PivotSummary::Minimum:
            return minimum;
        case PivotSummary::Maximum:
            return maximum;
        case PivotSummary::Count:
            return count;
        case PivotSummary::Sum:
            break;
        }
        return sum;
    }
};

std::vector<int> recordsPassing(const DataSet& source, const Fields& filters) {
    std::vector<int> records;
    for (int record = 0; record < source.rowCount(); ++record) {
        const auto passes = [&](const PivotField* filter) {
            return filter->only.isNull() ||
                   compareValues(source.valueAt(record, source[filter->FieldName]), filter->only) == 0;
        };
        if (std::ranges::all_of(filters, passes))
            records.push_back(record);
    }
    return records;
}

} // namespace

Value groupedValue(const Value& value, int groupInterval) {
    if (value.isNull() || groupInterval < GroupDate || groupInterval > GroupYear)
        return value;
    const QDate date = value.toDate();
    if (!date.isValid())
        return value;
    switch (groupInterval) {
    case GroupDay:
        return date.day();
    case GroupDayOfWeek:
        return date.dayOfWeek();
    case GroupDayOfYear:
        return date.dayOfYear();
    case GroupWeekOfMonth:
        return (date.day() - 1) / 7 + 1;
    case GroupWeekOfYear:
        return date.weekNumber();
    case GroupMonth:
        return date.month();
    case GroupQuarter:
        return (date.month() - 1) / 3 + 1;
    case GroupYear:
        return date.year();
    default:
        return date;
    }
}

Fields fieldsIn(const std::vector<PivotField>& fields, PivotArea area) {
    Fields found;
    for (const PivotField& field : fields) {
        if (field.Visible && field.Area == area)
            found.push_back(&field);
    }
    std::ranges::stable_sort(found, {}, &PivotField::AreaIndex);
    return found;
}

QString captionOfKeys(const Values& keys) {
    QStringList texts;
    for (const Value& key : keys)
        texts << key.toString();
    return texts.join(" / ");
}

CrossTable crossTabulate(const DataSet& source, const std::vector<PivotField>& fields) {
    const Fields down = fieldsIn(fields, PivotArea::Row), across = fieldsIn(fields, PivotArea::Column),
                 data = fieldsIn(fields, PivotArea::Data);
    const std::vector<int> records = recordsPassing(source, fieldsIn(fields, PivotArea::Filter));

    CrossTable table;
    const auto addColumns = [&](const QString& heading) {
        for (const PivotField* field : data)
            table.columns << (heading.isEmpty() ? field->Caption
                              : data.size() > 1 ? heading + " " + field->Caption
                                                : heading);
    };
    std::map<Values, qsizetype, KeyOrder> firstColumn;
    for (const int record : records)
        firstColumn[valuesOf(source, record, across)];
    for (auto& [keys, column] : firstColumn) {
        column = table.columns.size();
        addColumns(captionOfKeys(keys));
    }
    const qsizetype firstTotal = table.columns.size();
    if (!across.empty())
        addColumns("Toplam");
    table.totalColumns = static_cast<int>(table.columns.size() - firstTotal);

    std::map<Values, std::vector<Cell>, KeyOrder> rows;
    for (const int record : records) {
        std::vector<Cell>& cells = rows[valuesOf(source, record, down)];
        cells.resize(table.columns.size());
        const qsizetype column = firstColumn[valuesOf(source, record, across)];
        for (size_t index = 0; index < data.size(); ++index) {
            const Value value = source.valueAt(record, source[data[index]->FieldName]);
            // A text has no sum, and is counted.
            const double amount = value.isText() ? 1 : value.toDouble();
            cells[column + index].add(amount);
            if (table.totalColumns > 0)
                cells[firstTotal + index].add(amount);
        }
    }
    for (auto& [keys, cells] : rows) {
        std::vector<double> sums;
        for (size_t column = 0; column < cells.size(); ++column)
            sums.push_back(cells[column].summary(data[column % data.size()]->Summary));
        table.rows.push_back({keys, std::move(sums)});
    }
    return table;
}

} // namespace kavrel
