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
        values.push_back(source.valueAt(record, source[field->FieldName]));
    return values;
}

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

    std::map<Values, std::vector<double>, KeyOrder> rows;
    for (const int record : records) {
        std::vector<double>& sums = rows[valuesOf(source, record, down)];
        sums.resize(table.columns.size());
        const qsizetype column = firstColumn[valuesOf(source, record, across)];
        const Values amounts = valuesOf(source, record, data);
        for (size_t index = 0; index < amounts.size(); ++index) {
            // A text has no sum, and is counted.
            const double amount = amounts[index].isText() ? 1 : amounts[index].toDouble();
            sums[column + index] += amount;
            if (table.totalColumns > 0)
                sums[firstTotal + index] += amount;
        }
    }
    for (auto& [keys, sums] : rows)
        table.rows.push_back({keys, std::move(sums)});
    return table;
}

} // namespace kavrel
