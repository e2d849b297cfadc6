#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {

/// A grid's place on a form. Its view holds the columns and the rows.
class TupAdvGrid : public Control {
public:
    ~TupAdvGrid() override;

    /// The view, a component of the same owner. The first call makes it, named `name` or else like the
    /// grid plus "Tv".
    GridView& view(const QString& name = {});

    /// Adds a hidden column for each field that has none, leaving out the bookkeeping fields, and
    /// tells the user which.
    void DNCreateAllColumns();

    void commit() override;
    void discard() override;
    bool takesFocus() const override { return true; }
    bool grows() const override { return Height == 0; }
    bool widens() const override { return true; }
    void handleKey(KeyEvent& key) override;
    void announceKey(KeyEvent& key) override;
    void focusWidget() override;

protected:
    QWidget* createWidget() override;
    void updateWidget() override;

private:
    Watched<GridView> view_;
};

enum class CheckState { Unchecked, Partly, Checked };

/// A grid whose records hang below each other: a record's parent is the one whose key field equals its
/// parent field. Records without such a parent are roots. Filtering keeps the path to each match.
class TupTreeList : public TupAdvGrid {
public:
    Property<QString> KeyField{this};
    Property<QString> ParentField{this};
    /// When set, each node has a tick box that is kept in this Boolean field.
    Property<QString> CheckField{this};
    /// Ticking a node also ticks what hangs below it.
    bool CheckChildren = true;
    /// The user ticked or unticked the current record.
    Event<TupTreeList&> OnNodeCheckChanged;

    /// -1 for a root.
    int parentOf(int record);
    /// The children in the view's order; of -1, the roots.
    std::vector<int> childrenOf(int record);
    int levelOf(int record);

    bool isExpanded(int record);
    void setExpanded(int record, bool expanded);
    void FullExpand() { view().FullExpand(); }
    void FullCollapse() { view().FullCollapse(); }

    CheckState checkState(int record);
    /// Stores the tick in the record and, with CheckChildren, below it. A parent is ticked as long as
    /// any of its children is.
    void setChecked(int record, bool checked);

protected:
    void changed() override;
};

} // namespace kavrel
