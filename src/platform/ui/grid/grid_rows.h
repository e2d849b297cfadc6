#pragma once

#include "platform/ui/grid/grid_view.h"

#include <QSet>

namespace kavrel {

/// The records of a view, filtered, sorted, and grouped or hung into a tree; and the lines that show them.
/// A view without filter and order needs no memory here.
class GridRows {
public:
    struct Line {
        int record = -1; ///< -1 for the heading of a group
        int level = 0;
        int group = -1;
        bool expandable = false;
        bool expanded = false;
    };
    /// The rows from `first` on that share the value of a column.
    struct Group {
        const GridColumn* column;
        int first, count;
        QString key;
    };

    explicit GridRows(const GridView& view) : view_(view) {}

    /// The view's filter, order or groups changed.
    void invalidate() { stale_ = true; }
    /// Catches up with the dataset and the view. A record that is being edited keeps its place.
    void refresh();

    int count() const { return plain_ ? recordCount_ : int(order_.size()); }
    int recordAt(int row) const { return row < 0 || row >= count() ? -1 : plain_ ? row : order_[row]; }
    int rowOf(int record) const {
        return record < 0 || record >= recordCount_ ? -1 : plain_ ? record : rowOfRecord_[record];
    }

    int lineCount() const { return nested_ ? int(lines_.size()) : count(); }
    Line line(int index) const { return nested_ ? lines_[index] : Line{recordAt(index)}; }
    /// -1 when the record is filtered out or folded away.
    int lineOf(int record) const;
    const Group& group(int index) const { return groups_[index]; }
    /// "Şehir: Ankara (12)"
    QString groupTitle(int index) const;
    /// The lines as they are with everything expanded.
    std::vector<Line> allLines();

    bool isTree() const { return !parents_.empty(); }
    int parentOf(int record) const { return isTree() && record >= 0 && record < recordCount_ ? parents_[record] : -1; }
    /// Also those that the filter hides.
    std::vector<int> childrenOf(int record) const;
    bool isNodeExpanded(int record) const;
    void setNodeExpanded(int record, bool expanded);
    void setLineExpanded(int index, bool expanded);
    void setAllExpanded(bool expanded);
    /// Expands what hides a record.
    void reveal(int record);

    /// Over `count` rows from `first` on.
    Value summary(const GridColumn& column, Footer kind, int first, int count);
    /// The sum of an amount with the sign of its side (GridColumn::SummarySides).
    double signedTotal(const GridColumn& amount, int first, int count);

private:
    void arrange();
    void applyFilter();
    void applyOrder();
    void hangIntoTree();
    void findGroups(int level, int first, int count, const QString& path);
    void buildLines(bool everything);
    QString nodeKey(int record) const;
    bool isExpanded(const QString& key) const;
    void setExpanded(const QString& key, bool expanded);

    const GridView& view_;
    const DataSet* data_ = nullptr;
    quint64 revision_ = 0;
    quint64 editedRecord_ = 0;
    bool stale_ = true;
    bool plain_ = true;
    bool nested_ = false;
    int recordCount_ = 0;

    std::vector<int> order_, rowOfRecord_, lineOfRecord_;
    std::vector<int> parents_, levels_;
    std::vector<std::vector<int>> children_; ///< the roots first, then of each record
    std::vector<Group> groups_;              ///< each followed by the groups inside it
    std::vector<int> groupLevels_;
    std::vector<Line> lines_;

    /// Groups start expanded and trees folded; these keys are the exceptions, and outlast a requery.
    std::optional<bool> expandedByDefault_;
    QSet<QString> toggled_;
    std::map<std::tuple<const GridColumn*, Footer, int, int>, Value> summaries_;
};

} // namespace kavrel
