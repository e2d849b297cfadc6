#include "platform/ui/grid/grid_rows.h"

#include "platform/data/dataset.h"
#include "platform/data/formats.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_filter.h"

#include <QCollator>
#include <functional>
#include <thread>

namespace kavrel {
namespace {

/// Reads a column's cells without looking its field up each time.
class CellReader {
public:
    explicit CellReader(const GridColumn& column) : column_(column), field_(column.field()) {}

    const Value& operator()(int record) {
        return field_ ? field_->dataSet().valueAt(record, *field_) : computed_ = column_.view().value(record, column_);
    }

private:
    const GridColumn& column_;
    const Field* field_;
    Value computed_;
};

/// The collation keys of texts [first, last), trailing blanks ignored.
std::vector<QCollatorSortKey> sortKeysOf(const QStringList& texts, qsizetype first, qsizetype last) {
    QCollator turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
    turkish.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(last - first);
    for (qsizetype index = first; index < last; ++index) {
        QString text = texts[index];
        while (text.endsWith(' '))
            text.chop(1);
        keys.push_back(turkish.sortKey(text));
    }
    return keys;
}

/// A long list is collated on several threads, each with a share of the texts and a collator of its own.
qsizetype threadsFor(qsizetype count) {
    constexpr qsizetype itemsPerThread = 10'000;
    return std::clamp<qsizetype>(count / itemsPerThread, 1, std::max(1u, std::thread::hardware_concurrency()) / 2);
}

/// Calls work(part, first, last) for each of `parts` shares of [0, count), each on a thread of its own.
void inParts(qsizetype parts, qsizetype count, const std::function<void(qsizetype, qsizetype, qsizetype)>& work) {
    if (parts == 1)
        return work(0, 0, count);
    std::vector<std::thread> workers;
    for (qsizetype part = 0; part < parts; ++part)
        workers.emplace_back(work, part, count * part / parts, count * (part + 1) / parts);
    for (std::thread& worker : workers)
        worker.join();
}

std::vector<QCollatorSortKey> sortKeysOf(const QStringList& texts, qsizetype parts) {
    std::vector<std::vector<QCollatorSortKey>> shares(parts);
    inParts(parts, texts.size(),
            [&](qsizetype part, qsizetype first, qsizetype last) { shares[part] = sortKeysOf(texts, first, last); });
    std::vector<QCollatorSortKey> keys = std::move(shares[0]);
    keys.reserve(texts.size());
    for (qsizetype part = 1; part < parts; ++part)
        std::ranges::move(shares[part], std::back_inserter(keys));
    return keys;
}

/// Each text's place in the order of compareText. Keys made once are far cheaper than collating each pair.
std::vector<int> ranksOf(const QStringList& texts) {
    const qsizetype parts = threadsFor(texts.size());
    const std::vector<QCollatorSortKey> keys = sortKeysOf(texts, parts);
    const auto ordered = [&](int left, int right) { return keys[left] < keys[right]; };

    // Each thread sorts its share, and the shares are then merged in pairs.
    std::vector<int> sorted(texts.size()), ranks(texts.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    inParts(parts, texts.size(), [&](qsizetype, qsizetype first, qsizetype last) {
        std::sort(sorted.begin() + first, sorted.begin() + last, ordered);
    });
    const auto bound = [&](qsizetype part) { return sorted.begin() + texts.size() * std::min(part, parts) / parts; };
    for (qsizetype width = 1; width < parts; width *= 2) {
        std::vector<std::thread> merges;
        for (qsizetype part = 0; part + width < parts; part += 2 * width)
            merges.emplace_back([&, part, width] {
                std::inplace_merge(bound(part), bound(part + width), bound(part + 2 * width), ordered);
            });
        for (std::thread& merge : merges)
            merge.join();
    }

    for (size_t position = 1; position < sorted.size(); ++position) {
        const int text = sorted[position], before = sorted[position - 1];
        ranks[text] = ranks[before] + (keys[before] < keys[text]);
    }
    return ranks;
}

/// For each record a number that orders as its cell does.
std::vector<double> ranksOf(const GridColumn& column, const std::vector<int>& records, int recordCount) {
    std::vector<double> ranks(recordCount, -std::numeric_limits<double>::infinity());
    std::vector<std::pair<int, int>> textOfRecord;
    QHash<QString, int> textNumbers;
    QStringList texts;
    CellReader read(column);
    const bool byDescription = column.kind() == EditKind::Choice;
    textNumbers.reserve(qsizetype(records.size()));
    textOfRecord.reserve(records.size());

    for (const int record : records) {
        const Value& value = read(record);
        if (byDescription || value.isText()) {
            const QString text = byDescription ? column.displayText(value) : value.toString();
            int& number = textNumbers[text];
            if (number == 0)
                number = int((texts << text).size());
            textOfRecord.emplace_back(record, number - 1);
        } else if (!value.isNull() && value.kind() != Value::Kind::Bytes) {
            ranks[record] = value.toDouble();
        }
    }

    const std::vector<int> rankOfText = ranksOf(texts);
    for (const auto& [record, text] : textOfRecord)
        ranks[record] = rankOfText[text];
    return ranks;
}

const TupTreeList* treeOf(const GridView& view) {
    const auto* tree = dynamic_cast<const TupTreeList*>(&view.grid());
    const DataSet* data = view.dataSet();
    return tree && data && data->has(tree->KeyField()) && data->has(tree->ParentField()) ? tree : nullptr;
}

} // namespace

void GridRows::refresh() {
    const DataSet* data = view_.dataSet();
    const quint64 revision = data ? data->revision() : 0;
    const int records = data && data->Active() ? data->rowCount() : 0;
    if (!stale_ && data == data_ && revision == revision_ && records == recordCount_)
        return;

    const Bookmark edited = records > 0 && data->editing() ? data->GetBookmark() : 0;
    // Beginning an edit is one revision. More than that may have changed other records as well, unless the edit that
    // was under way then still is: a record posted and edited again meanwhile is another edit.
    const bool sameEdit =
        edited != 0 && ((edited == editedRecord_ && data->editRevision() <= revision_) || revision == revision_ + 1);
    const bool keepsOrder = !stale_ && data == data_ && records == recordCount_ && sameEdit;
    data_ = data;
    revision_ = revision;
    recordCount_ = records;
    editedRecord_ = edited;
    stale_ = false;
    summaries_.clear();
    if (!keepsOrder)
        arrange();
}

void GridRows::arrange() {
    for (auto* list : {&order_, &rowOfRecord_, &lineOfRecord_, &parents_, &levels_, &groupLevels_})
        list->clear();
    groups_.clear();
    lines_.clear();

    const bool tree = recordCount_ > 0 && treeOf(view_);
    const bool sorted = !view_.sorting().empty() && !view_.SortedByData;
    // Plain until it is all done, so that the rows stay usable when a computed cell raises.
    plain_ = true;
    nested_ = false;
    const bool nested = tree || !view_.grouping().empty();
    if (recordCount_ == 0 || (!nested && !sorted && view_.filter().empty()))
        return;

    order_.resize(recordCount_);
    std::iota(order_.begin(), order_.end(), 0);
    if (tree) {
        applyOrder();
        hangIntoTree();
    } else {
        applyFilter();
        applyOrder();
        findGroups(0, 0, int(order_.size()), {});
    }
    rowOfRecord_.assign(recordCount_, -1);
    for (int row = 0; const int record : order_)
        rowOfRecord_[record] = row++;
    plain_ = false;
    nested_ = nested;
    buildLines(false);
}

void GridRows::applyFilter() {
    const int edited = data_->editing() ? data_->currentRow() : -1;
    for (const GridCondition& condition : view_.filter()) {
        const auto passes = compileCondition(condition);
        CellReader read(*condition.column);
        std::erase_if(order_, [&](int record) { return record != edited && !passes(read(record)); });
    }
}

void GridRows::applyOrder() {
    std::vector<GridSortKey> keys;
    for (GridColumn* column : view_.grouping())
        keys.push_back({column, column->sortOrder()});
    if (!view_.SortedByData)
        keys.insert(keys.end(), view_.sorting().begin(), view_.sorting().end());
    if (keys.empty())
        return;

    // Each key sorts stably what the keys after it have ordered: equal ranks keep their places.
    std::vector<std::pair<double, int>> ranked(order_.size());
    std::vector<int> previous;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const std::vector<double> ranks = ranksOf(*key->column, order_, recordCount_);
        const double direction = key->order == SortOrder::Descending ? -1 : 1;
        for (int place = 0; place < int(order_.size()); ++place)
            ranked[place] = {direction * ranks[order_[place]], place};
        std::ranges::sort(ranked);
        previous.swap(order_);
        order_.resize(previous.size());
        std::ranges::transform(ranked, order_.begin(), [&](const auto& rank) { return previous[rank.second]; });
    }
    // A new record has no values to be sorted by yet.
    if (data_->State() == dsInsert && view_.grouping().empty())
        std::ranges::stable_partition(order_, [&](int record) { return record != data_->currentRow(); });
}

void GridRows::hangIntoTree() {
    const Field& parentField = *data_->FindField(treeOf(view_)->ParentField());
    QHash<QString, int> recordOfKey;
    for (int record = recordCount_ - 1; record >= 0; --record)
        recordOfKey[nodeKey(record)] = record;
    recordOfKey.remove({});

    parents_.assign(recordCount_, -1);
    for (int record = 0; record < recordCount_; ++record) {
        const int parent = recordOfKey.value(data_->valueAt(record, parentField).toString(), -1);
        // Records that name each other would vanish; the one that closes the ring becomes a root.
        int above = parent;
        while (above >= 0 && above != record)
            above = parents_[above];
        parents_[record] = above == record ? -1 : parent;
    }

    children_.assign(recordCount_ + 1, {});
    for (const int record : order_)
        children_[parents_[record] + 1].push_back(record);

    applyFilter();
    std::vector<bool> kept(recordCount_);
    for (int record : order_) {
        for (; record >= 0 && !kept[record]; record = parents_[record])
            kept[record] = true;
    }

    order_.clear();
    levels_.assign(recordCount_, 0);
    std::vector<int> pending(children_[0].rbegin(), children_[0].rend());
    while (!pending.empty()) {
        const int record = pending.back();
        pending.pop_back();
        if (!kept[record])
            continue;
        order_.push_back(record);
        levels_[record] = parents_[record] < 0 ? 0 : levels_[parents_[record]] + 1;
        pending.insert(pending.end(), children_[record + 1].rbegin(), children_[record + 1].rend());
    }
}

void GridRows::findGroups(int level, int first, int count, const QString& path) {
    if (level >= int(view_.grouping().size()))
        return;
    const GridColumn& column = *view_.grouping()[level];
    CellReader read(column);
    for (int start = first, end = first; start < first + count; start = end) {
        const Value value = read(order_[start]);
        const QString text = column.displayText(value);
        const auto belongs = [&](const Value& other) {
            return other == value || compareText(column.displayText(other), text) == 0;
        };
        for (++end; end < first + count && belongs(read(order_[end]));)
            ++end;
        const QString key = path + '\n' + text;
        groups_.push_back({&column, start, end - start, key});
        groupLevels_.push_back(level);
        findGroups(level + 1, start, end - start, key);
    }
}

void GridRows::buildLines(bool everything) {
    if (!nested_)
        return;
    lines_.clear();
    lineOfRecord_.assign(recordCount_, -1);
    const auto show = [&](const Line& line) {
        if (line.record >= 0)
            lineOfRecord_[line.record] = int(lines_.size());
        lines_.push_back(line);
    };

    int foldedAt = INT_MAX; // the level of the folded line whose insides are being skipped
    for (int row = 0; isTree() && row < count(); ++row) {
        const int record = order_[row], level = levels_[record];
        if (level > foldedAt)
            continue;
        const bool expandable = row + 1 < count() && levels_[order_[row + 1]] > level;
        const bool expanded = expandable && (everything || isNodeExpanded(record));
        show({record, level, -1, expandable, expanded});
        foldedAt = expanded ? INT_MAX : level;
    }

    const int depth = int(view_.grouping().size());
    for (int index = 0; index < int(groups_.size()); ++index) {
        const int level = groupLevels_[index];
        if (level > foldedAt)
            continue;
        const Group& group = groups_[index];
        const bool expanded = everything || isExpanded(group.key);
        show({-1, level, index, true, expanded});
        foldedAt = expanded ? INT_MAX : level;
        for (int row = 0; expanded && level + 1 == depth && row < group.count; ++row)
            show({order_[group.first + row], depth});
    }
}

std::vector<GridRows::Line> GridRows::allLines() {
    buildLines(true);
    std::vector<Line> all(lineCount());
    for (int index = 0; index < lineCount(); ++index)
        all[index] = line(index);
    buildLines(false);
    return all;
}

QString GridRows::groupTitle(int index) const {
    const Group& shown = groups_[index];
    const QString text = shown.column->displayText(view_.value(recordAt(shown.first), *shown.column));
    return QString("%1: %2 (%3)").arg(shown.column->caption(), text, formatNumber(shown.count, "#,##0"));
}

int GridRows::lineOf(int record) const { return nested_ && rowOf(record) >= 0 ? lineOfRecord_[record] : rowOf(record); }

std::vector<int> GridRows::childrenOf(int record) const {
    return isTree() && record >= -1 && record < recordCount_ ? children_[record + 1] : std::vector<int>();
}

QString GridRows::nodeKey(int record) const {
    const TupTreeList* tree = treeOf(view_);
    return tree ? data_->valueAt(record, *data_->FindField(tree->KeyField())).toString() : QString();
}

bool GridRows::isExpanded(const QString& key) const {
    return expandedByDefault_.value_or(!isTree()) != toggled_.contains(key);
}

void GridRows::setExpanded(const QString& key, bool expanded) {
    if (isExpanded(key) != expanded && !toggled_.remove(key))
        toggled_.insert(key);
}

bool GridRows::isNodeExpanded(int record) const { return !view_.filter().empty() || isExpanded(nodeKey(record)); }

void GridRows::setNodeExpanded(int record, bool expanded) {
    setExpanded(nodeKey(record), expanded);
    buildLines(false);
}

void GridRows::setLineExpanded(int index, bool expanded) {
    const Line shown = line(index);
    setExpanded(shown.group >= 0 ? groups_[shown.group].key : nodeKey(shown.record), expanded);
    buildLines(false);
}

void GridRows::setAllExpanded(bool expanded) {
    expandedByDefault_ = expanded;
    toggled_.clear();
    buildLines(false);
}

void GridRows::reveal(int record) {
    const int row = rowOf(record);
    if (row < 0 || lineOf(record) >= 0)
        return;
    for (int above = parentOf(record); above >= 0; above = parents_[above])
        setExpanded(nodeKey(above), true);
    for (const Group& group : groups_) {
        if (row >= group.first && row < group.first + group.count)
            setExpanded(group.key, true);
    }
    buildLines(false);
}

Value GridRows::summary(const GridColumn& column, Footer kind, int first, int count) {
    if (kind == Footer::None)
        return Null;
    const GridColumn* amount = view_.amountOfSide(column);
    if (kind == Footer::Count && !amount && column.SummaryCountedBy.isEmpty())
        return Value(count);
    const auto key = std::tuple(&column, kind, first, count);
    if (const auto known = summaries_.find(key); known != summaries_.end())
        return known->second;
    if (amount) {
        const auto& sides = *amount->SummarySides;
        const double total = signedTotal(*amount, first, count);
        return summaries_[key] = total > 0 ? sides.plus : total < 0 ? sides.minus : Null;
    }

    const DataSet* data = view_.dataSet();
    const Field* counted =
        column.SummaryCountedBy.isEmpty() || !data ? nullptr : data->FindField(column.SummaryCountedBy);
    CellReader read(column);
    long double sum = 0;
    int filled = 0, seen = 0;
    Value extreme;
    for (int row = first; row < first + count; ++row) {
        const int record = recordAt(row);
        if (counted && !data->valueAt(record, *counted).toBool())
            continue;
        ++seen;
        const Value& value = read(record);
        if (value.isNull())
            continue;
        ++filled;
        if (kind == Footer::Sum || kind == Footer::Average)
            sum += value.isNumber() ? value.toDouble() : 0;
        else if (extreme.isNull() || (compareValues(value, extreme) < 0) == (kind == Footer::Min))
            extreme = value;
    }
    if (column.SummarySides && kind == Footer::Sum)
        sum = std::abs(signedTotal(column, first, count));
    // Amounts have few decimals; what lies beyond them is the noise of binary fractions.
    constexpr int decimals = 8;
    const Value result = kind == Footer::Count     ? Value(seen)
                         : kind == Footer::Sum     ? Value(roundDecimal(double(sum), decimals))
                         : kind == Footer::Average ? (filled ? Value(double(sum / filled)) : Null)
                                                   : extreme;
    return summaries_[key] = result;
}

double GridRows::signedTotal(const GridColumn& amount, int first, int count) {
    const DataSet* data = view_.dataSet();
    const Field* side = data ? data->FindField(amount.SummarySides->fieldName) : nullptr;
    if (!side)
        return 0;
    const Field* counted = amount.SummaryCountedBy.isEmpty() ? nullptr : data->FindField(amount.SummaryCountedBy);
    CellReader read(amount);
    long double total = 0;
    for (int row = first; row < first + count; ++row) {
        const int record = recordAt(row);
        if (counted && !data->valueAt(record, *counted).toBool())
            continue;
        const Value& onSide = data->valueAt(record, *side);
        const int sign = onSide == amount.SummarySides->plus ? 1 : onSide == amount.SummarySides->minus ? -1 : 0;
        total += sign * read(record).toDouble();
    }
    constexpr int decimals = 8;
    return roundDecimal(double(total), decimals);
}

} // namespace kavrel
