#include "platform/ui/grid/grid_view.h"

#include "platform/data/formats.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edits/data_link.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_filter.h"
#include "platform/ui/grid/grid_rows.h"
#include "platform/ui/grid/grid_widget.h"

namespace kavrel {

Value GridCell::operator[](const QString& fieldName) const { return view.value(record, fieldName); }

GridView::GridView() : rows_(std::make_unique<GridRows>(*this)) {
    const auto follow = [this](DataObserver::Change change, Field*) {
        if (change == DataObserver::Change::Layout)
            fieldsChanged();
        if (change == DataObserver::Change::Values)
            blankRecord_ = 0;
        if (change != DataObserver::Change::Position && widget())
            widget()->recordsChanged(change == DataObserver::Change::Layout || change == DataObserver::Change::Rows);
        dataChanged();
    };
    link_ = std::make_unique<DataLink>(follow, [this] { HideEdit(true); });
}

GridView::~GridView() {
    for (GridColumn* column : columns_)
        column->view_ = nullptr;
}

GridWidget* GridView::widget() const { return grid_ ? static_cast<GridWidget*>(grid_->existingWidget()) : nullptr; }

GridRows& GridView::rows() const {
    rows_->refresh();
    return *rows_;
}

TupDataSource* GridView::DataSource() const { return link_->source(); }

DataSet* GridView::dataSet() const { return link_->dataSet(); }

void GridView::setDataSource(TupDataSource* source) {
    link_->setSource(source);
    fieldsChanged();
    dataChanged();
}

void GridView::BeginUpdate() {
    if (updates_++ > 0)
        return;
    heldData_ = dataSet();
    heldRevision_ = heldData_ ? heldData_->revision() : 0;
    changedWhileHeld_ = false;
}

void GridView::EndUpdate() {
    if (updates_ == 0 || --updates_ > 0)
        return;
    const DataSet* data = dataSet();
    if (std::exchange(changedWhileHeld_, false) || data != heldData_ || (data && data->revision() != heldRevision_))
        changed();
}

void GridView::changed() {
    changedWhileHeld_ |= updates_ > 0;
    if (AutoColumns && columns_.empty() && dataSet() && dataSet()->Active())
        CreateAllItems();
    if (widget())
        widget()->layoutChanged();
    if (OnColumnPosChanged.assigned()) {
        if (std::vector<GridColumn*> shown = visibleColumns(); shown != shownColumns_) {
            shownColumns_ = std::move(shown);
            OnColumnPosChanged(*this);
        }
    }
}

void GridView::rearrange() {
    rows_->invalidate();
    changed();
    if (widget())
        widget()->followFocus();
}

void GridView::fieldsChanged() {
    DataSet* data = dataSet();
    if (!data || !data->Active()) {
        selection_.clear();
        unboundValues_.clear();
    } else if (AutoColumns) {
        for (GridColumn* column : std::vector(columns_)) {
            if (!column->FieldName().isEmpty() && !column->field())
                removeColumn(*column);
        }
        CreateAllItems();
    }
    for (GridColumn* column : columns_)
        column->changed();
    rows_->invalidate();
}

void GridView::dataChanged() {
    const Bookmark focused = focusedRecord() < 0 ? 0 : dataSet()->GetBookmark();
    if (widget())
        widget()->dropStaleEditor();
    if (std::exchange(lastFocused_, focused) == focused)
        return;
    if (widget())
        widget()->followFocus();
    OnFocusedRecordChanged(*this);
}

// Columns

std::vector<GridColumn*> GridView::visibleColumns() const {
    const bool open = dataSet() && dataSet()->Active();
    const auto bandOf = [this](const GridColumn* column) {
        return column->BandIndex >= 0 && column->BandIndex < int(bands_.size()) ? bands_[column->BandIndex]
                                                                                : GridBand();
    };
    std::vector<GridColumn*> shown;
    for (GridColumn* column : columns_) {
        const bool lacksField = open && !column->FieldName().isEmpty() && !column->field();
        if (column->Visible && !column->Hidden && !lacksField && bandOf(column).Visible)
            shown.push_back(column);
    }
    if (!bands_.empty())
        std::ranges::stable_sort(
            shown, {}, [&](const GridColumn* column) { return std::pair(!bandOf(column).Fixed, column->BandIndex()); });
    return shown;
}

GridColumn& GridView::addColumn(const QString& fieldName, const QString& caption) {
    Component& owner = Owner() ? *Owner() : *this;
    auto& column = owner.add<GridColumn>(fieldName.isEmpty() ? QString() : Name + fieldName);
    column.fieldName_ = fieldName;
    column.Caption = caption;
    column.BandIndex = int(std::ranges::find(bands_, false, &GridBand::Fixed) - bands_.begin());
    column.view_ = this;
    columns_.push_back(&column);
    column.changed();
    return column;
}

GridColumn* GridView::findColumn(const QString& name) const {
    const auto found = std::ranges::find_if(columns_, [&](const GridColumn* column) {
        return !name.isEmpty() && (sameName(column->FieldName(), name) || sameName(column->Name, name));
    });
    return found == columns_.end() ? nullptr : *found;
}

GridColumn& GridView::column(const QString& name) const {
    if (GridColumn* found = findColumn(name))
        return *found;
    throw Error(QString("%1: '%2' kolonu bulunamadı.").arg(Name, name));
}

void GridView::removeColumn(GridColumn& column) { column.Owner()->destroy(column); }

void GridView::forget(GridColumn& column) {
    if (focusedColumn_ == &column) {
        HideEdit(false);
        focusedColumn_ = nullptr;
    }
    std::erase(columns_, &column);
    std::erase(grouping_, &column);
    std::erase_if(sorting_, [&](const GridSortKey& key) { return key.column == &column; });
    std::erase_if(filter_, [&](const GridCondition& condition) { return condition.column == &column; });
    std::erase_if(unboundValues_, [&](const auto& entry) { return entry.first.first == &column; });
    filterTexts_.erase(&column);
    rows_->invalidate();
    if (widget())
        widget()->columnRemoved(column);
}

void GridView::ClearItems() {
    while (!columns_.empty())
        removeColumn(*columns_.back());
}

void GridView::CreateAllItems() {
    if (!dataSet())
        return;
    for (const Field* field : dataSet()->Fields()) {
        if (!findColumn(field->FieldName()))
            addColumn(field->FieldName()).Visible = field->Visible && field->DataType != ftBlob;
    }
}

void GridView::ApplyBestFit() {
    for (GridColumn* column : visibleColumns())
        column->ApplyBestFit();
}

void GridView::setBands(std::vector<GridBand> bands) {
    bands_ = std::move(bands);
    changed();
}

// Rows

int GridView::rowCount() const { return rows().count(); }

int GridView::recordAt(int row) const { return rows().recordAt(row); }

int GridView::rowOf(int record) const { return rows().rowOf(record); }

std::vector<int> GridView::records() const {
    const GridRows& arranged = rows();
    std::vector<int> all(arranged.count());
    for (int row = 0; row < arranged.count(); ++row)
        all[row] = arranged.recordAt(row);
    return all;
}

Value GridView::value(int record, const GridColumn& column) const {
    const DataSet* data = dataSet();
    if (!data || record < 0 || record >= data->rowCount())
        return {};
    if (const Field* field = column.field())
        return data->valueAt(record, *field);
    if (column.compute)
        return column.compute(record);
    const auto entered = unboundValues_.find({&column, data->bookmarkAt(record)});
    return entered == unboundValues_.end() ? Null : entered->second;
}

Value GridView::value(int record, const QString& fieldName) const {
    const DataSet* data = dataSet();
    if (const Field* field = data ? data->FindField(fieldName) : nullptr)
        return record >= 0 && record < data->rowCount() ? data->valueAt(record, *field) : Null;
    return value(record, column(fieldName));
}

void GridView::setValue(int record, const GridColumn& column, const Value& value) {
    if (!dataSet() || record < 0 || record >= dataSet()->rowCount())
        return;
    unboundValues_[{&column, dataSet()->bookmarkAt(record)}] = value;
    rows_->invalidate();
    if (widget())
        widget()->recordsChanged(false);
}

GridCell GridView::cell(int record, const GridColumn& column, bool selected) const {
    GridCell shown{*this, column, record, selected, {}, column.Color};
    try {
        const Value content = value(record, column);
        shown.text = column.displayText(content);
        if (const int item = column.Properties.Items().empty() ? -1 : column.Properties.indexOf(content); item >= 0)
            shown.icon = column.Properties.Items()[item].icon;
        OnCustomDrawCell(shown);
    } catch (const std::exception&) {
        // Painting must go on; the cell keeps the grid's own colours.
    }
    return shown;
}

void GridView::forEach(const std::vector<int>& records, const std::function<void()>& visit) {
    DataSet* data = dataSet();
    if (!data || records.empty())
        return;
    std::vector<Bookmark> bookmarks;
    for (const int record : records)
        bookmarks.push_back(data->bookmarkAt(record));

    const Bookmark former = data->GetBookmark();
    for (size_t index = 0; index < records.size(); ++index) {
        data->CheckBrowseMode();
        if (records[index] < data->rowCount() && data->bookmarkAt(records[index]) == bookmarks[index])
            data->moveTo(records[index]);
        else if (!data->GotoBookmark(bookmarks[index]))
            continue;
        visit();
    }
    data->GotoBookmark(former);
}

// Focus and selection

int GridView::focusedRecord() const { return dataSet() && dataSet()->Active() ? dataSet()->currentRow() : -1; }

void GridView::focusRecord(int record) {
    DataSet* data = dataSet();
    if (!data || record < 0 || record >= data->rowCount() || record == focusedRecord())
        return;
    // Finishing the current record may move or remove rows.
    const Bookmark target = data->bookmarkAt(record);
    finishRecord();
    if (record < data->rowCount() && data->bookmarkAt(record) == target)
        data->moveTo(record);
    else
        data->GotoBookmark(target);
}

void GridView::setFocusedRowIndex(int row) { focusRecord(recordAt(row)); }

GridColumn* GridView::FocusedColumn() const {
    if (focusedColumn_ && focusedColumn_->Visible && !focusedColumn_->Hidden)
        return focusedColumn_;
    const auto shown = visibleColumns();
    const auto editable = std::ranges::find_if(
        shown, [this](const GridColumn* column) { return column->Focusing && (column->Editing || !Editing); });
    return editable != shown.end() ? *editable : shown.empty() ? nullptr : shown.front();
}

void GridView::setFocusedColumn(GridColumn& column) {
    const bool moves = FocusedColumn() != &column;
    if (moves)
        HideEdit(true);
    focusedColumn_ = &column;
    if (widget())
        widget()->showColumn(column);
    if (moves)
        OnFocusedColumnChanged(*this);
}

std::vector<int> GridView::selectedRecords() const {
    std::vector<int> selected;
    if (!selection_.empty()) {
        selected = records();
        std::erase_if(selected, [this](int record) { return !isSelected(record); });
    }
    if (selected.empty() && FocusedRowIndex() >= 0)
        selected = {focusedRecord()};
    return selected;
}

bool GridView::isSelected(int record) const {
    if (selection_.empty())
        return record >= 0 && record == focusedRecord();
    return dataSet() && record >= 0 && record < dataSet()->rowCount() &&
           selection_.contains(dataSet()->bookmarkAt(record));
}

void GridView::select(int record, bool selected) { selectRecords({record}, selected); }

void GridView::SelectAll() { selectRecords(records(), true); }

void GridView::selectRecords(const std::vector<int>& records, bool selected) {
    for (const int record : records) {
        if (!dataSet() || record < 0 || record >= dataSet()->rowCount())
            continue;
        if (selected)
            selection_.insert(dataSet()->bookmarkAt(record));
        else
            selection_.erase(dataSet()->bookmarkAt(record));
    }
    if (widget())
        widget()->viewport()->update();
    OnSelectionChanged(*this);
}

void GridView::ClearSelection() {
    if (!std::exchange(selection_, {}).empty())
        selectRecords({}, false);
}

// Editing

bool GridView::IsEditing() const { return widget() && widget()->editorOpen(); }

void GridView::ShowEdit() {
    if (widget())
        widget()->openEditor();
}

void GridView::HideEdit(bool accept) {
    if (widget() && !widget()->typingInFilter())
        widget()->closeEditor(accept);
}

bool GridView::canEdit() const {
    const DataSet* data = dataSet();
    return Editing && data && data->Active() && (data->editing() || DataSource()->AutoEdit);
}

bool GridView::canInsert() const { return Inserting && canEdit(); }

void GridView::beginRecord(bool atTheEnd) {
    if (!canInsert())
        return;
    finishRecord();
    ClearSelection();
    GridColumn* const former = std::exchange(focusedColumn_, nullptr);
    // Before the record begins, since its handlers may choose another column.
    if (GridColumn* first = FocusedColumn()) {
        focusedColumn_ = former;
        setFocusedColumn(*first);
    }
    atTheEnd ? dataSet()->Append() : dataSet()->Insert();
    blankRecord_ = dataSet()->State() == dsInsert ? dataSet()->GetBookmark() : 0;
}

bool GridView::onBlankRecord() const {
    return dataSet() && dataSet()->State() == dsInsert && dataSet()->GetBookmark() == blankRecord_;
}

void GridView::finishRecord() {
    HideEdit(true);
    if (onBlankRecord())
        dataSet()->Cancel();
    else if (dataSet() && dataSet()->editing())
        dataSet()->CheckBrowseMode();
}

void GridView::deleteForUser() {
    if (!Deleting || !canEdit() || FocusedRowIndex() < 0)
        return;
    HideEdit(false);
    if (dataSet()->State() == dsInsert)
        return dataSet()->Cancel();

    const std::vector<int> doomed = selectedRecords();
    const QString question =
        doomed.size() == 1 ? "Satır silinsin mi?" : QString("Seçili %1 satır silinsin mi?").arg(doomed.size());
    if (ConfirmDelete && dialogs().message({question, mtConfirmation, {mrYes, mrNo}}) != mrYes)
        return;
    if (doomed == std::vector{focusedRecord()})
        dataSet()->Delete();
    else
        forEach(doomed, [this] { dataSet()->Delete(); });
    ClearSelection();
}

void GridView::navigate(NavigatorButton button) {
    bool done = false;
    OnNavigatorButtonClick(button, done);
    if (done || !dataSet() || !dataSet()->Active())
        return;
    switch (button) {
    case NavigatorButton::Prior:
        return setFocusedRowIndex(FocusedRowIndex() - 1);
    case NavigatorButton::Next:
        return setFocusedRowIndex(FocusedRowIndex() + 1);
    case NavigatorButton::Insert:
        return beginRecord(true);
    case NavigatorButton::Delete:
        return deleteForUser();
    case NavigatorButton::Edit:
        return ShowEdit();
    case NavigatorButton::Post:
        return finishRecord();
    case NavigatorButton::Cancel:
        HideEdit(false);
        return dataSet()->Cancel();
    case NavigatorButton::Filter:
        FilterRow = !FilterRow;
        if (!FilterRow)
            ClearFilter();
    }
}

// Order, groups, filter and sums

void GridView::sortBy(std::vector<GridSortKey> keys) {
    std::erase_if(keys, [](const GridSortKey& key) { return key.order == SortOrder::None; });
    sorting_ = std::move(keys);
    rearrange();
    OnSortingChanged(*this);
}

void GridView::sortBy(const QString& fieldName, SortOrder order) { sortBy({GridSortKey{&column(fieldName), order}}); }

void GridView::groupBy(std::vector<GridColumn*> columns) {
    grouping_ = std::move(columns);
    rearrange();
}

void GridView::FullExpand() {
    rows().setAllExpanded(true);
    changed();
}

void GridView::FullCollapse() {
    rows().setAllExpanded(false);
    changed();
}

void GridView::setFilter(std::vector<GridCondition> conditions) {
    filterTexts_.clear();
    applyFilter(std::move(conditions));
}

void GridView::setFilterText(GridColumn& column, const QString& text) {
    filterTexts_[&column] = text;
    std::vector<GridCondition> conditions = filter_;
    std::erase_if(conditions, [&](const GridCondition& condition) { return condition.column == &column; });
    if (const auto condition = parseFilterText(column, text))
        conditions.push_back(*condition);
    applyFilter(conditions);
}

void GridView::applyFilter(std::vector<GridCondition> conditions) {
    filter_ = std::move(conditions);
    rearrange();
    // Commands act on the current record, so it must be one that the user sees.
    if (FocusedRowIndex() < 0)
        setFocusedRowIndex(0);
    OnFilterChanged(*this);
}

QString GridView::filterText(const GridColumn& column) const {
    const auto typed = filterTexts_.find(&column);
    return typed == filterTexts_.end() ? QString() : typed->second;
}

QString GridView::filterCaption() const {
    QStringList parts;
    for (const GridCondition& condition : filter_)
        parts << describeCondition(condition);
    return parts.join(" ve ");
}

Value GridView::summary(const GridColumn& column, Footer kind) const {
    return rows().summary(column, kind, 0, rowCount());
}

double GridView::sum(const QString& fieldName) const { return summary(column(fieldName), Footer::Sum).toDouble(); }

const GridColumn* GridView::amountOfSide(const GridColumn& column) const {
    if (column.FieldName().isEmpty())
        return nullptr;
    for (const GridColumn* each : columns_) {
        if (each->SummarySides && sameName(each->SummarySides->fieldName, column.FieldName()))
            return each;
    }
    return nullptr;
}

QString GridView::summaryText(const GridColumn& column, const Value& summary) const {
    if (amountOfSide(column))
        return column.displayText(summary);
    if (column.Summary == Footer::Count)
        return formatNumber(summary.toDouble(), "#,##0");
    if (!summary.isNumber())
        return column.displayText(summary);
    if (!column.SummaryFormat->isEmpty())
        return formatNumber(summary.toDouble(), column.SummaryFormat);
    const bool formatted =
        !column.Properties.DisplayFormat->isEmpty() || (column.field() && !column.field()->DisplayFormat.isEmpty());
    if (column.kind() != EditKind::Number || (column.Summary == Footer::Average && !formatted))
        return formatNumber(summary.toDouble(), "#,##0.##");
    return column.displayText(summary);
}

} // namespace kavrel
