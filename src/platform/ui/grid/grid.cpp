#include "platform/ui/grid/grid.h"

#include "platform/data/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/grid_rows.h"
#include "platform/ui/grid/grid_widget.h"

namespace kavrel {
namespace {

GridWidget* widgetOf(const TupAdvGrid& grid) { return static_cast<GridWidget*>(grid.existingWidget()); }

} // namespace

TupAdvGrid::~TupAdvGrid() {
    if (view_)
        view_->grid_ = nullptr;
    // An owner that is still there keeps no view without a grid.
    if (view_ && view_->Owner() && view_->Owner() != this) {
        view_->ClearItems();
        view_->Owner()->destroy(*view_);
    }
}

GridView& TupAdvGrid::view(const QString& name) {
    if (!view_) {
        const QString usual = Name.isEmpty() ? QString() : Name + "Tv";
        view_ = &(Owner() ? *Owner() : *this).add<GridView>(name.isEmpty() ? usual : name);
        view_->grid_ = this;
    } else if (!name.isEmpty()) {
        view_->Name = name;
    }
    return *view_;
}

void TupAdvGrid::DNCreateAllColumns() {
    static const QStringList bookkeeping = {"COMPANYID",  "CPERIODID", "INSERTUSERID", "INSERTDATE",
                                            "EDITUSERID", "EDITDATE",  "GLBALERTID",   "NOTEID"};
    if (!view_ || !view_->dataSet())
        return;
    QString added;
    for (const Field* field : view_->dataSet()->Fields()) {
        if (!bookkeeping.contains(field->FieldName(), Qt::CaseInsensitive) && !view_->findColumn(field->FieldName())) {
            view_->addColumn(field->FieldName()).Visible = false;
            added += field->FieldName() + '\r';
        }
    }
    if (!added.isEmpty())
        dialogs().message({"Aşağıdaki Kolonlar Oluşturuldu \r" + added});
}

void TupAdvGrid::commit() {
    if (GridWidget* widget = widgetOf(*this))
        widget->closeEditor(true);
}

void TupAdvGrid::discard() { view().HideEdit(false); }

void TupAdvGrid::announceKey(KeyEvent& key) {
    const Watched<TupAdvGrid> self(this);
    if (widgetOf(*this) && widgetOf(*this)->typingInFilter())
        return;
    Control::announceKey(key);
    if (GridColumn* column = self && !key.swallowed() ? view().FocusedColumn() : nullptr)
        column->announceEditorKey(key);
}

void TupAdvGrid::handleKey(KeyEvent& key) {
    if (GridWidget* widget = widgetOf(*this))
        widget->handleKey(key);
}

void TupAdvGrid::focusWidget() {
    if (GridWidget* widget = widgetOf(*this))
        widget->takeFocus();
}

QWidget* TupAdvGrid::createWidget() { return new GridWidget(view()); }

void TupAdvGrid::updateWidget() {
    Control::updateWidget();
    widgetOf(*this)->layoutChanged();
}

int TupTreeList::parentOf(int record) { return view().rows().parentOf(record); }

std::vector<int> TupTreeList::childrenOf(int record) { return view().rows().childrenOf(record); }

int TupTreeList::levelOf(int record) { return parentOf(record) < 0 ? 0 : 1 + levelOf(parentOf(record)); }

bool TupTreeList::isExpanded(int record) { return view().rows().isNodeExpanded(record); }

void TupTreeList::setExpanded(int record, bool expanded) {
    view().rows().setNodeExpanded(record, expanded);
    Control::changed();
}

CheckState TupTreeList::checkState(int record) {
    if (!view().value(record, CheckField()).toBool())
        return CheckState::Unchecked;
    const auto isWhole = [this](int child) { return checkState(child) == CheckState::Checked; };
    return !CheckChildren || std::ranges::all_of(childrenOf(record), isWhole) ? CheckState::Checked
                                                                              : CheckState::Partly;
}

void TupTreeList::setChecked(int record, bool checked) {
    std::vector<int> records = {record};
    for (size_t next = 0; CheckChildren && next < records.size(); ++next)
        std::ranges::copy(childrenOf(records[next]), std::back_inserter(records));

    const auto isTicked = [this](int each) { return view().value(each, CheckField()).toBool(); };
    for (int child = record; CheckChildren && parentOf(child) >= 0; child = parentOf(child)) {
        const auto staysTicked = [&](int sibling) { return sibling != child && isTicked(sibling); };
        if (!checked && std::ranges::any_of(childrenOf(parentOf(child)), staysTicked))
            break;
        records.push_back(parentOf(child));
    }
    std::erase_if(records, [&](int each) { return isTicked(each) == checked; });

    DataSet& data = *view().dataSet();
    const Quiet quiet(data);
    view().forEach(records, [&] {
        data.Edit();
        data[CheckField()] = checked;
        data.Post();
    });
}

void TupTreeList::changed() {
    view().rows().invalidate();
    TupAdvGrid::changed();
}

} // namespace kavrel
