#pragma once

#include "platform/os/owned_part.h"
#include "platform/ui/grid/grid_column.h"

#include <QColor>
#include <QPoint>
#include <map>
#include <optional>
#include <set>

namespace kavrel {

class DataLink;
class DataSet;
class GridRows;
class GridWidget;
class TupAdvGrid;
class TupDataSource;

/// A heading over the columns whose BandIndex is its position. Fixed bands stay put on the left.
struct GridBand {
    QString Caption;
    bool Fixed = false;
    bool Visible = true;
};

/// A cell about to be painted, printed or exported. Handlers change its text and colours.
struct GridCell {
    const GridView& view;
    const GridColumn& column;
    int record;
    bool selected;
    QString text;
    QColor background = {};
    QColor color = {};
    bool bold = false;
    QString icon = {};

    /// Another value of the same record.
    Value operator[](const QString& fieldName) const;
};

/// One test on a column. A record is shown when it passes all of a view's conditions.
struct GridCondition {
    enum Test { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, BeginsWith, OneOf, Between };
    GridColumn* column = nullptr;
    Test test = Equal;
    Values values;
};

struct GridSortKey {
    GridColumn* column = nullptr;
    SortOrder order = SortOrder::Ascending;
};

/// A view's layout, by the names of its columns: what saveLayout() writes as JSON.
struct GridLayout {
    struct Column {
        QString name, caption;
        int width = 0;
        bool visible = true, hidden = false, editing = true;
        int band = 0;
        Footer summary = Footer::None;
        QString summaryFormat;
    };
    std::vector<Column> columns;
    std::vector<std::pair<QString, SortOrder>> sorting;
    QStringList grouping;
    std::vector<std::pair<const char*, bool>> switches;
};

/// What a grid shows of a dataset: columns, order, filter, groups, sums and selection. It all works
/// whether or not the grid is on the screen, and none of it changes the dataset.
///
/// A "record" is a position in the dataset, from 0. A "row" is a position among the records that pass
/// the filter, in the view's order. The focused record is the dataset's current one.
class GridView : public Element {
public:
    GridView();
    ~GridView() override;

    // What the user may do. Editing also needs a data source that edits, or has AutoEdit.
    Property<bool> Editing{this, true};
    Property<bool> Inserting{this, true};
    Property<bool> Deleting{this, true};
    Property<bool> ConfirmDelete{this, true};
    Property<bool> MultiSelect{this};
    Property<bool> CellSelect{this, true};
    Property<bool> GoToNextCellOnEnter{this, true};
    Property<bool> ColumnSorting{this, true};
    Property<bool> ColumnFiltering{this}; ///< A button in each header that offers the column's values.
    /// Sorting is left to whoever handles OnSortingChanged, usually by querying again.
    Property<bool> SortedByData{this};
    /// Saved layouts carry it; the view always has all of the dataset's records.
    Property<bool> GridMode{this};

    // What it shows.
    Property<bool> ShowHeader{this, true};
    Property<bool> ShowFooter{this};
    Property<bool> GroupFooters{this}; ///< Each group's heading shows the sums of its records.
    Property<bool> FilterRow{this};
    Property<bool> GroupByBox{this};
    Property<bool> NewItemRow{this}; ///< A line after the last record that starts a new one.
    Property<QString> NewItemRowText{this, "Yeni satır eklemek için tıklayın"};
    Property<QString> EmptyText{this, "Kayıt yok"}; ///< What the body shows while there is no line.
    Property<bool> Navigator{this};
    Property<bool> Indicator{this, true};
    Property<bool> HorizontalLines{this, true};
    Property<bool> ColumnAutoWidth{this}; ///< The columns share the grid's width.
    Property<int> RowHeight{this};        ///< In pixels; 0 follows the font.
    Property<QColor> SelectionColor{this};
    /// Shows every field of the dataset, for statements that are not known in advance.
    Property<bool> AutoColumns{this};

    Event<GridView&> OnFocusedRecordChanged, OnFocusedColumnChanged, OnSelectionChanged;
    Event<GridView&> OnSortingChanged, OnFilterChanged;
    /// The shown columns or their order changed: one was moved, shown or hidden, or a layout was applied.
    Event<GridView&> OnColumnPosChanged;
    Event<GridColumn&> OnCellClick, OnCellDblClick;
    /// The pointer came over another cell of a record: its column, the record's row in the dataset and the point
    /// of the screen.
    Event<GridColumn&, int, const QPoint&> OnCellHover;
    /// Before the user edits a cell; clearing the flag refuses.
    Event<GridColumn&, bool&> OnEditing;
    /// The user's value was stored in a cell.
    Event<GridColumn&> OnEditValueChanged;
    /// Errors in these handlers are ignored.
    Event<GridCell&> OnCustomDrawCell;
    enum class NavigatorButton { Prior, Next, Insert, Delete, Edit, Post, Cancel, Filter };
    /// Setting the flag says that the handler did the work.
    Event<NavigatorButton, bool&> OnNavigatorButtonClick;

    TupAdvGrid& grid() const { return *grid_; }
    TupDataSource* DataSource() const;
    void setDataSource(TupDataSource* source);
    DataSet* dataSet() const;
    /// Holds back painting; the calls are counted. The last `EndUpdate` lays the grid out again if anything that it
    /// shows changed meanwhile: its columns, its dataset or the dataset's rows.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return updates_ > 0; }

    // Columns

    const std::vector<GridColumn*>& columns() const { return columns_; }
    /// Those that are shown, from left to right.
    std::vector<GridColumn*> visibleColumns() const;
    /// With an empty field name the column is unbound.
    GridColumn& addColumn(const QString& fieldName, const QString& caption = {});
    /// By field name or component name; null when there is none.
    GridColumn* findColumn(const QString& name) const;
    /// The same, but raises when there is none.
    GridColumn& column(const QString& name) const;
    void removeColumn(GridColumn& column);
    void ClearItems();
    /// Adds a column for each field that has none.
    void CreateAllItems();
    void ApplyBestFit();
    const std::vector<GridBand>& bands() const { return bands_; }
    void setBands(std::vector<GridBand> bands);

    // Rows

    int rowCount() const;
    int recordAt(int row) const;
    /// -1 when the record does not pass the filter.
    int rowOf(int record) const;
    /// The records that pass the filter, in the view's order.
    std::vector<int> records() const;
    Value value(int record, const GridColumn& column) const;
    /// Any field of the dataset, or an unbound column by its name.
    Value value(int record, const QString& fieldName) const;
    /// Changes a cell of an unbound column.
    void setValue(int record, const GridColumn& column, const Value& value);
    /// A cell as it is shown, after OnCustomDrawCell.
    GridCell cell(int record, const GridColumn& column, bool selected = false) const;
    /// Makes each of the records current in turn, and then returns to the one that was.
    void forEach(const std::vector<int>& records, const std::function<void()>& visit);

    // Focus and selection

    /// -1 without a current record.
    int focusedRecord() const;
    void focusRecord(int record);
    int FocusedRowIndex() const { return rowOf(focusedRecord()); }
    void setFocusedRowIndex(int row);
    GridColumn* FocusedColumn() const;
    void setFocusedColumn(GridColumn& column);
    /// The selected records in the view's order; the focused one when no others are selected.
    std::vector<int> selectedRecords() const;
    bool isSelected(int record) const;
    void select(int record, bool selected = true);
    void SelectAll();
    void ClearSelection();

    // Editing

    /// Whether a cell's editor is open.
    bool IsEditing() const;
    void ShowEdit();
    /// Closes the editor, storing or dropping what was typed.
    void HideEdit(bool accept);
    /// Whether the user may change records now.
    bool canEdit() const;
    bool canInsert() const;
    /// Starts a record for the user. It is dropped again if they move on without entering anything.
    void beginRecord(bool atTheEnd);
    /// Posts the current record, or drops a blank new one.
    void finishRecord();
    /// Does what the navigator's button does.
    void navigate(NavigatorButton button);

    // Order, groups, filter and sums

    const std::vector<GridSortKey>& sorting() const { return sorting_; }
    void sortBy(std::vector<GridSortKey> keys);
    void sortBy(const QString& fieldName, SortOrder order = SortOrder::Ascending);
    void ClearSorting() { sortBy(std::vector<GridSortKey>{}); }
    const std::vector<GridColumn*>& grouping() const { return grouping_; }
    void groupBy(std::vector<GridColumn*> columns);
    void FullExpand();
    void FullCollapse();

    const std::vector<GridCondition>& filter() const { return filter_; }
    void setFilter(std::vector<GridCondition> conditions);
    /// Filters a column as the filter row does: "kalem", ">=100", "<>0", "1..5"; empty clears.
    void setFilterText(GridColumn& column, const QString& text);
    QString filterText(const GridColumn& column) const;
    void ClearFilter() { setFilter({}); }
    /// The filter in words: "Tutar >= 100 ve Şehir içerir 'An'".
    QString filterCaption() const;

    /// Over the records that pass the filter, whether or not the footer shows it.
    Value summary(const GridColumn& column, Footer kind) const;
    double sum(const QString& fieldName) const;
    /// The amount column whose side this column names (GridColumn::SummarySides); null when it is none.
    const GridColumn* amountOfSide(const GridColumn& column) const;
    /// A column's sum, count and so on as the footer writes it.
    QString summaryText(const GridColumn& column, const Value& summary) const;

    // Layout

    /// Order, widths, visibility, sorting, groups, sums and panels.
    GridLayout layout() const;
    void applyLayout(const GridLayout& layout);
    /// The same as JSON.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray& layout);
    /// Keeps the present layout as the designed one. Forms do it once they are defined.
    void rememberDefaults() { defaults_ = layout(); }
    bool hasDefaults() const { return defaults_.has_value(); }
    void RestoreDefaults();

    /// The arranged records, for the grid's own parts.
    GridRows& rows() const;

protected:
    void changed() override;

private:
    friend class GridColumn;
    friend class GridWidget;
    friend class TupAdvGrid;

    GridWidget* widget() const;
    void forget(GridColumn& column);
    void fieldsChanged();
    void dataChanged();
    void selectRecords(const std::vector<int>& records, bool selected);
    void applyFilter(std::vector<GridCondition> conditions);
    bool onBlankRecord() const;
    void deleteForUser();
    void rearrange();

    TupAdvGrid* grid_ = nullptr;
    OwnedPart<DataLink> link_;
    OwnedPart<GridRows> rows_;
    std::vector<GridColumn*> columns_;
    std::vector<GridColumn*> shownColumns_; ///< as `OnColumnPosChanged` last told them
    std::vector<GridBand> bands_;
    std::vector<GridSortKey> sorting_;
    std::vector<GridColumn*> grouping_;
    std::vector<GridCondition> filter_;
    std::map<const GridColumn*, QString> filterTexts_;
    GridColumn* focusedColumn_ = nullptr;
    std::set<quint64> selection_;
    std::map<std::pair<const GridColumn*, quint64>, Value> unboundValues_;
    quint64 lastFocused_ = 0;
    quint64 blankRecord_ = 0; ///< Begun by the user, who has entered nothing yet.
    /// Kept as it stands rather than as JSON: every new form keeps its grids' defaults, and few restore them.
    std::optional<GridLayout> defaults_;
    int updates_ = 0;
    /// What the grid showed as the outermost update began, and whether it was changed since.
    const DataSet* heldData_ = nullptr;
    quint64 heldRevision_ = 0;
    bool changedWhileHeld_ = false;
};

} // namespace kavrel
