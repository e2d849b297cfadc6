#include "platform/ui/grid/grid_column.h"

#include "platform/data/data_source.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>

namespace kavrel {

GridColumn::GridColumn() : Editor(this) {}

GridColumn::~GridColumn() {
    if (view_)
        view_->forget(*this);
}

void GridColumn::setFieldName(const QString& fieldName) {
    fieldName_ = fieldName;
    foundIn_ = nullptr;
    view_->rearrange();
    changed();
}

int GridColumn::Index() const { return int(std::ranges::find(view_->columns_, this) - view_->columns_.begin()); }

void GridColumn::setIndex(int index) {
    auto& columns = view_->columns_;
    std::erase(columns, this);
    columns.insert(columns.begin() + std::clamp(index, 0, int(columns.size())), this);
    changed();
}

int GridColumn::ColIndex() const {
    const auto& columns = view_->columns_;
    return int(std::count_if(columns.begin(), columns.begin() + Index(),
                             [this](const GridColumn* other) { return other->BandIndex() == BandIndex(); }));
}

SortOrder GridColumn::sortOrder() const {
    const auto key = std::ranges::find(view_->sorting(), this, &GridSortKey::column);
    return key == view_->sorting().end() ? SortOrder::None : key->order;
}

void GridColumn::setSortOrder(SortOrder order) {
    if (order == sortOrder())
        return;
    std::vector<GridSortKey> keys = view_->sorting();
    if (const auto key = std::ranges::find(keys, this, &GridSortKey::column); key == keys.end())
        keys.push_back({this, order});
    else if (order == SortOrder::None)
        keys.erase(key);
    else
        key->order = order;
    view_->sortBy(keys);
}

int GridColumn::GroupIndex() const {
    const auto level = std::ranges::find(view_->grouping(), this);
    return level == view_->grouping().end() ? -1 : int(level - view_->grouping().begin());
}

void GridColumn::setGroupIndex(int level) {
    std::vector<GridColumn*> columns = view_->grouping();
    std::erase(columns, this);
    if (level >= 0)
        columns.insert(columns.begin() + std::min(level, int(columns.size())), this);
    view_->groupBy(columns);
}

void GridColumn::ApplyBestFit() {
    constexpr int measuredRows = 1000;
    const QWidget* widget = view_->grid().existingWidget();
    Width = fittingWidth(*this, widget ? widget->font() : QApplication::font(), measuredRows);
}

Field* GridColumn::field() const {
    const DataSet* data = view_ && !fieldName_.isEmpty() ? view_->dataSet() : nullptr;
    if (!data)
        return nullptr;
    // A field is destroyed only when it is removed or all are cleared, and either gives the fields a new stamp.
    if (data != foundIn_ || data->fieldsStamp() != foundAmong_) {
        found_ = data->FindField(fieldName_);
        foundIn_ = data;
        foundAmong_ = data->fieldsStamp();
    }
    return found_;
}

QString GridColumn::Text() const { return EditModified() ? view_->widget()->typedText() : displayText(EditValue()); }

Value GridColumn::EditValue() const { return view_->value(view_->focusedRecord(), *this); }

void GridColumn::setEditValue(const Value& value) {
    if (view_->FocusedColumn() == this)
        view_->HideEdit(false);
    if (fieldName_.isEmpty())
        return view_->setValue(view_->focusedRecord(), *this, value);
    DataSet& data = *view_->dataSet();
    if (!data.editing())
        data.Edit();
    data[fieldName_] = value;
}

void GridColumn::PostEditValue() {
    if (EditModified())
        view_->HideEdit(true);
}

bool GridColumn::EditModified() const { return view_->widget() && view_->widget()->typingIn() == this; }

bool GridColumn::canModify() const {
    if (!Editing || !view_->Editing || !Enabled)
        return false;
    if (fieldName_.isEmpty())
        return !Properties.ReadOnly && !compute && view_->focusedRecord() >= 0;
    return mayChange(view_->DataSource()) && (view_->focusedRecord() >= 0 || view_->canInsert());
}

void GridColumn::storeFromUser(const Value& value) {
    const Watched<GridColumn> self(this);
    if (fieldName_.isEmpty())
        view_->setValue(view_->focusedRecord(), *this, value);
    else if (view_->DataSource()->Edit())
        view_->dataSet()->FieldByName(fieldName_).enter(value);
    if (self)
        view_->OnEditValueChanged(*this);
}

void GridColumn::changed() {
    if (!view_)
        return;
    if (Field* bound = field())
        adoptField(*bound, Required);
    view_->changed();
}

} // namespace kavrel
