#include "platform/pivot/cross_table.h"

#include "platform/data/component.h"
#include "platform/data/dataset.h"

#include <functional>
#include <map>
#include <optional>

namespace kavrel {
namespace {

struct ValueOrder {
    bool operator()(const Value& left, const Value& right) const { return compareValues(left, right) < 0; }
};

using Fields = std::vector<const PivotField*>;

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

QString summaryCaption(PivotSummary kind) {
    switch (kind) {
    case PivotSummary::Average:
        return "Ortalama";
    case PivotSummary::Minimum:
        return "Minumum";
    case PivotSummary::Maximum:
        return "Maksimum";
    case PivotSummary::Count:
        return "Say";
    case PivotSummary::Sum:
        break;
    }
    return "Toplam";
}

Values groupValuesOf(const DataSet& source, const PivotField& field) {
    std::map<Value, int, ValueOrder> found;
    for (int record = 0; record < source.rowCount(); ++record)
        found[groupedValue(source.valueAt(record, source[field.FieldName]), field.GroupInterval)];
    Values values;
    for (const auto& entry : found)
        values.push_back(entry.first);
    return values;
}

namespace {

/// The records under one value of a field, and the values of the next field under it.
struct Group {
    Value key;
    std::vector<int> records;
    std::vector<Group> children;
};

class Tabulation {
public:
    Tabulation(const DataSet& source, const Fields& data) : source_(source), data_(data) {}

    /// The groups of `fields` from `level` on, ordered and cut as each field says.
    std::vector<Group> groups(const std::vector<int>& records, const Fields& fields, size_t level = 0) const {
        if (level == fields.size())
            return {};
        const PivotField& field = *fields[level];
        std::map<Value, std::vector<int>, ValueOrder> byValue;
        for (const int record : records)
            byValue[groupedValue(source_.valueAt(record, source_[field.FieldName]), field.GroupInterval)].push_back(
                record);
        std::vector<Group> found;
        for (auto& [key, under] : byValue)
            found.push_back({key, std::move(under), {}});
        orderBySummary(found, field);
        cutToTopValues(found, field);
        for (Group& group : found)
            group.children = groups(group.records, fields, level + 1);
        return found;
    }

    double summary(const std::vector<int>& records, const PivotField& field, PivotSummary kind) const {
        Cell cell;
        for (const int record : records)
            cell.add(amountOf(record, field));
        return cell.summary(kind);
    }

    double amountOf(int record, const PivotField& field) const {
        const Value value = source_.valueAt(record, source_[field.FieldName]);
        // A text has no sum, and is counted.
        return value.isText() ? 1 : value.toDouble();
    }

private:
    void orderBySummary(std::vector<Group>& found, const PivotField& field) const {
        const auto by = std::ranges::find_if(
            data_, [&](const PivotField* candidate) { return sameName(candidate->FieldName, field.SortBySummary); });
        if (field.SortBySummary.isEmpty() || by == data_.end())
            return;
        std::vector<std::pair<double, size_t>> order;
        for (size_t index = 0; index < found.size(); ++index)
            order.push_back({summary(found[index].records, **by, (*by)->Summary), index});
        std::ranges::stable_sort(order, std::greater<>{}, &std::pair<double, size_t>::first);
        std::vector<Group> sorted;
        for (const auto& entry : order)
            sorted.push_back(std::move(found[entry.second]));
        found = std::move(sorted);
    }

    static void cutToTopValues(std::vector<Group>& found, const PivotField& field) {
        if (field.TopValueCount <= 0 || found.size() <= size_t(field.TopValueCount))
            return;
        Group others{QString("Diğer"), {}, {}};
        for (auto group = found.begin() + field.TopValueCount; group != found.end(); ++group)
            others.records.insert(others.records.end(), group->records.begin(), group->records.end());
        found.resize(field.TopValueCount);
        if (field.TopValueShowOthers) {
            std::ranges::sort(others.records);
            found.push_back(std::move(others));
        }
    }

    const DataSet& source_;
    const Fields& data_;
};

/// The records of each leaf of the groups, with the keys that lead to it.
void leavesOf(const std::vector<Group>& groups, size_t depth, Values& path,
              const std::function<void(const Values&, const std::vector<int>&)>& leaf) {
    for (const Group& group : groups) {
        path.push_back(group.key);
        if (path.size() == depth)
            leaf(path, group.records);
        else
            leavesOf(group.children, depth, path, leaf);
        path.pop_back();
    }
}

QString keyText(const Value& key) {
    if (key.isNull())
        return {};
    if (key.kind() == Value::Kind::DateTime)
        return key.toDate().toString("dd.MM.yyyy");
    return key.toString();
}

} // namespace

QString keyCaption(const Value& key) { return keyText(key); }

CrossTable crossTabulate(const DataSet& source, const std::vector<PivotField>& fields) {
    const Fields down = fieldsIn(fields, PivotArea::Row), across = fieldsIn(fields, PivotArea::Column),
                 data = fieldsIn(fields, PivotArea::Data);
    const std::vector<int> records = recordsPassing(source, fieldsIn(fields, PivotArea::Filter));
    const Tabulation tabulation(source, data);

    CrossTable table;
    const auto addColumns = [&](const QString& heading) {
        for (const PivotField* field : data)
            table.columns << (heading.isEmpty() ? field->Caption
                              : data.size() > 1 ? heading + " " + field->Caption
                                                : heading);
    };
    // Each record falls into the first column of its leaf, or into none when its value was cut.
    std::vector<qsizetype> columnOf(source.rowCount(), -1);
    if (across.empty()) {
        for (const int record : records)
            columnOf[record] = 0;
        addColumns({});
    } else {
        Values path;
        leavesOf(tabulation.groups(records, across), across.size(), path,
                 [&](const Values& keys, const std::vector<int>& under) {
                     for (const int record : under)
                         columnOf[record] = table.columns.size();
                     addColumns(captionOfKeys(keys));
                 });
    }
    const qsizetype firstTotal = table.columns.size();
    if (!across.empty())
        addColumns("Toplam");
    table.totalColumns = static_cast<int>(table.columns.size() - firstTotal);

    const auto addRow = [&](Values keys, const std::vector<int>& under, std::optional<PivotSummary> kind) {
        std::vector<std::vector<int>> byColumn(table.columns.size());
        for (const int record : under) {
            if (columnOf[record] < 0)
                continue;
            for (size_t index = 0; index < data.size(); ++index) {
                byColumn[columnOf[record] + index].push_back(record);
                if (table.totalColumns > 0)
                    byColumn[firstTotal + index].push_back(record);
            }
        }
        if (std::ranges::all_of(byColumn, &std::vector<int>::empty) && !under.empty() && !data.empty())
            return; // every record of the line lies in a column that was cut
        std::vector<double> sums;
        for (size_t column = 0; column < byColumn.size(); ++column) {
            const PivotField& field = *data[column % data.size()];
            sums.push_back(tabulation.summary(byColumn[column], field, kind.value_or(field.Summary)));
        }
        table.rows.push_back({std::move(keys), std::move(sums), kind.has_value()});
    };
    if (data.empty())
        return table;
    if (down.empty()) {
        if (!records.empty())
            addRow({}, records, std::nullopt);
        return table;
    }
    // Depth first: the lines of a group, then its custom totals.
    std::function<void(const std::vector<Group>&, Values&)> walk = [&](const std::vector<Group>& groups, Values& path) {
        const PivotField& field = *down[path.size()];
        for (const Group& group : groups) {
            path.push_back(group.key);
            table.captionKeys = table.captionKeys || group.key.isText();
            if (path.size() == down.size())
                addRow(path, group.records, std::nullopt);
            else
                walk(group.children, path);
            path.pop_back();
            for (const PivotSummary kind : field.CustomTotals) {
                Values keys = path;
                keys.push_back(keyText(group.key) + " " + summaryCaption(kind));
                keys.resize(down.size());
                addRow(std::move(keys), group.records, kind);
                table.captionKeys = true;
            }
        }
    };
    Values path;
    walk(tabulation.groups(records, down), path);
    return table;
}

} // namespace kavrel
