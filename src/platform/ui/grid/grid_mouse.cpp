#include "platform/data/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edits/line_editor.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>

namespace kavrel {
namespace {

constexpr const char* navigatorHints[] = {
    "Önceki satır", "Sonraki satır", "Satır ekle (Ins)", "Satırı sil (Ctrl+Del)",
    "Düzelt",       "Satırı kaydet", "Vazgeç (Esc)",     "Filtre satırı (Ctrl+F)"};

constexpr std::pair<Footer, const char*> footerCaptions[] = {{Footer::Sum, "Toplam"},       {Footer::Min, "En Küçük"},
                                                             {Footer::Max, "En Büyük"},     {Footer::Count, "Adet"},
                                                             {Footer::Average, "Ortalama"}, {Footer::None, "Yok"}};

/// The different values of a column, in its order; the first thousand, as no one ticks through more.
Values distinctValues(const GridView& view, const GridColumn& column) {
    constexpr size_t most = 1000;
    QSet<QString> seen;
    Values values;
    for (int record = 0; view.dataSet() && record < view.dataSet()->rowCount() && values.size() < most; ++record) {
        const Value value = view.value(record, column);
        if (const QString text = column.displayText(value); !seen.contains(text)) {
            seen << text;
            values.push_back(value);
        }
    }
    std::ranges::sort(values, [&](const Value& left, const Value& right) {
        return (column.kind() == EditKind::Choice ? compareText(column.displayText(left), column.displayText(right))
                                                  : compareValues(left, right)) < 0;
    });
    return values;
}

} // namespace

int GridWidget::recordAt(const QPoint& point) {
    ensureLayout();
    const int line = hitAt(point).line;
    return line >= 0 && line < view_->rows().lineCount() ? view_->rows().line(line).record : -1;
}

bool GridWidget::viewportEvent(QEvent* event) {
    const auto handle = [&](void (GridWidget::*handler)(const QMouseEvent&)) {
        guarded([&] {
            ensureLayout();
            (this->*handler)(*static_cast<QMouseEvent*>(event));
        });
        return true;
    };
    if (!view() || !isEnabled())
        return QAbstractScrollArea::viewportEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return handle(&GridWidget::pressed);
    case QEvent::MouseMove:
        return handle(&GridWidget::moved);
    case QEvent::MouseButtonRelease:
        return handle(&GridWidget::released);
    case QEvent::MouseButtonDblClick:
        return handle(&GridWidget::doubleClicked);
    case QEvent::ToolTip: {
        const auto& help = *static_cast<QHelpEvent*>(event);
        guarded([&] {
            const QString text = toolTipAt(help.pos()).toHtmlEscaped();
            QToolTip::showText(help.globalPos(), text.isEmpty() ? text : "<p>" + text + "</p>", viewport());
        });
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

bool GridWidget::showOwnMenu(const QPoint& onScreen) {
    ensureLayout();
    const QPoint point = viewport()->mapFromGlobal(onScreen);
    const Strips all = strips();
    if (!all.header.contains(point) && !all.footer.contains(point))
        return false;
    const ColumnBox* box = hitAt(point).box;
    showHeaderMenu(box ? box->column : nullptr, onScreen);
    return true;
}

void GridWidget::pressed(const QMouseEvent& event) {
    const QPoint point = event.pos();
    const Strips all = strips();
    const Hit hit = hitAt(point);
    GridColumn* column = hit.box ? hit.box->column : nullptr;
    if (all.body.contains(point))
        return pressedInBody(event, hit);
    if (event.button() != Qt::LeftButton)
        return;

    if (all.header.contains(point) && !hit.edge && column && filterButtonRect(*hit.box).contains(point)) {
        showValueList(*column);
    } else if (all.header.contains(point) && (hit.edge || column)) {
        drag_ = hit.edge ? Drag::Resizing : Drag::Pressed;
        draggedColumn_ = hit.edge ? hit.edge->column : column;
        dragWidth_ = hit.edge ? hit.edge->width : 0;
        dragStart_ = point;
    } else if (all.filter.contains(point) && column) {
        openFilterEditor(*column);
    } else if (all.status.contains(point)) {
        pressedInStatus(point);
    } else if (all.groupBox.contains(point)) {
        const std::vector<QRect> chips = groupChips();
        const auto chip = std::ranges::find_if(chips, [&](const QRect& rect) { return rect.contains(point); });
        if (chip == chips.end())
            return;
        GridColumn& grouped = *view_->grouping()[chip - chips.begin()];
        point.x() > chip->right() - indent ? grouped.setGroupIndex(-1) : sortByClick(grouped, true);
    }
}

void GridWidget::pressedInBody(const QMouseEvent& event, const Hit& hit) {
    const bool left = event.button() == Qt::LeftButton;
    const Watched<GridColumn> column = hit.box ? hit.box->column : nullptr;
    const bool onPicker = hit.box && event.pos().x() > spanOf(*hit.box, {}).right() - buttonSize;
    closeEditor(true);
    if (hit.line < 0 || hit.line >= view_->rows().lineCount()) {
        if (left && (hit.line >= 0 || view_->rowCount() == 0))
            view_->beginRecord(true);
        return;
    }

    const GridRows::Line shown = view_->rows().line(hit.line);
    if (left && shown.expandable && (shown.group >= 0 || expanderRect(hit.line).contains(event.pos()))) {
        if (shown.group >= 0)
            goToLine(hit.line);
        return setExpanded(hit.line, !shown.expanded);
    }
    const bool onTick = tickRect(hit.line).contains(event.pos());
    const bool wasFocused = hit.line == focusedLine() && column == view_->FocusedColumn();
    // A right click keeps the selection that its menu is meant for.
    if (left || !view_->isSelected(shown.record))
        goToLine(hit.line, left ? event.modifiers() : Qt::NoModifier);
    if (!view() || !column || shown.group >= 0)
        return;
    view_->setFocusedColumn(*column);
    if (!left || event.modifiers())
        return;

    if (onTick)
        toggleNodeTick();
    else if (wasFocused && onPicker && column->Properties.PickerButton)
        column->Properties.OnButtonClick(*column);
    else if (!toggleTick() && wasFocused && openEditor() && column->kind() == EditKind::Choice)
        editor_->dropDown();
    if (view() && column)
        view_->OnCellClick(*column);
}

void GridWidget::pressedInStatus(const QPoint& point) {
    if (clearFilterRect().contains(point)) {
        closeEditor(true);
        return view_->ClearFilter();
    }
    for (const auto& [button, rect] : navigatorButtons()) {
        if (rect.contains(point) && offers(button))
            return view_->navigate(button);
    }
}

void GridWidget::moved(const QMouseEvent& event) {
    dragPoint_ = event.pos();
    if (!draggedColumn_ || !event.buttons().testFlag(Qt::LeftButton))
        drag_ = Drag::None;
    if (drag_ == Drag::Resizing)
        draggedColumn_->Width = std::max(buttonSize, dragWidth_ + dragPoint_.x() - dragStart_.x());
    else if (drag_ == Drag::Pressed && (dragPoint_ - dragStart_).manhattanLength() > QApplication::startDragDistance())
        drag_ = Drag::Moving;

    const bool onEdge = drag_ == Drag::Resizing ||
                        (drag_ == Drag::None && strips().header.contains(dragPoint_) && hitAt(dragPoint_).edge);
    viewport()->setCursor(onEdge ? Qt::SplitHCursor : drag_ == Drag::Moving ? Qt::ClosedHandCursor : Qt::ArrowCursor);
    if (drag_ == Drag::Moving)
        viewport()->update();
    if (drag_ == Drag::None)
        followPointer(dragPoint_);
}

void GridWidget::followPointer(const QPoint& point) {
    const Hit hit = hitAt(point);
    const bool onRecord = hit.box && !strips().header.contains(point) && !strips().footer.contains(point) &&
                          hit.line >= 0 && hit.line < view_->rows().lineCount() &&
                          view_->rows().line(hit.line).group < 0;
    const std::pair<const GridColumn*, int> cell{onRecord ? hit.box->column : nullptr,
                                                 onRecord ? view_->rows().line(hit.line).record : -1};
    if (cell == hovered_)
        return;
    hovered_ = cell;
    if (onRecord)
        view_->OnCellHover(*hit.box->column, cell.second, viewport()->mapToGlobal(point));
}

void GridWidget::released(const QMouseEvent& event) {
    const Drag drag = std::exchange(drag_, Drag::None);
    viewport()->unsetCursor();
    viewport()->update();
    if (draggedColumn_ && drag == Drag::Pressed)
        sortByClick(*draggedColumn_, event.modifiers().testFlag(Qt::ShiftModifier));
    else if (draggedColumn_ && drag == Drag::Moving)
        dropColumn(*draggedColumn_, event.pos());
}

void GridWidget::doubleClicked(const QMouseEvent& event) {
    const Hit hit = hitAt(event.pos());
    const bool onRecord =
        hit.line >= 0 && hit.line < view_->rows().lineCount() && view_->rows().line(hit.line).group < 0;
    if (strips().header.contains(event.pos()) && hit.edge) {
        drag_ = Drag::None;
        return hit.edge->column->ApplyBestFit();
    }
    const bool onSwitch =
        onRecord && view_->rows().isTree() && (expanderRect(hit.line) | tickRect(hit.line)).contains(event.pos());
    // Anything that acts on a single click takes two quick ones as two.
    if (!onRecord || onSwitch ||
        (hit.box && hit.box->column->kind() == EditKind::Check && hit.box->column->canModify()))
        return pressed(event);
    if (event.button() != Qt::LeftButton || hit.line != focusedLine())
        return;
    const GridRows::Line shown = view_->rows().line(hit.line);
    if (!openEditor() && !openRecord() && shown.expandable)
        setExpanded(hit.line, !shown.expanded);
}

void GridWidget::dropColumn(GridColumn& column, const QPoint& point) {
    if (strips().groupBox.contains(point))
        return column.setGroupIndex(int(view_->grouping().size()));
    if (const ColumnBox* box = hitAt(point).box; box && box->column != &column) {
        const GridColumn& target = *box->column;
        column.BandIndex = target.BandIndex;
        column.setIndex(target.Index());
    }
}

void GridWidget::sortByClick(GridColumn& column, bool adding) {
    if (!view_->ColumnSorting || !column.Sorting)
        return;
    view_->finishRecord();
    const SortOrder order = column.sortOrder() == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    if (adding)
        column.setSortOrder(order);
    else
        view_->sortBy({GridSortKey{&column, order}});
}

void GridWidget::showValueList(GridColumn& column) {
    view_->finishRecord();
    const Values values = distinctValues(*view_, column);
    const auto present = std::ranges::find(view_->filter(), &column, &GridCondition::column);
    const Values ticked =
        present != view_->filter().end() && present->test == GridCondition::OneOf ? present->values : Values();

    auto* list = new QListWidget(this);
    for (const Value& value : values) {
        const QString text = column.displayText(value);
        auto* item = new QListWidgetItem(text.isEmpty() ? "(Boş)" : text, list);
        item->setCheckState(std::ranges::count(ticked, value) > 0 ? Qt::Checked : Qt::Unchecked);
    }
    connect(list, &QListWidget::itemChanged, [=, watched = Watched(&column)] {
        if (!watched)
            return;
        GridCondition chosen{watched, GridCondition::OneOf};
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                chosen.values.push_back(values[row]);
        }
        GridView& view = watched->view();
        std::vector<GridCondition> conditions = view.filter();
        std::erase_if(conditions, [&](const GridCondition& condition) { return condition.column == watched; });
        if (!chosen.values.empty())
            conditions.push_back(chosen);
        view.filterTexts_.erase(watched);
        guarded([&] { view.applyFilter(conditions); });
    });
    const QRect header = revealHeader(column);
    list->resize(std::max(header.width(), 220),
                 std::clamp(list->count(), 3, 14) * std::max(list->sizeHintForRow(0), 20) + 4);
    showPopupAt(*list, {viewport()->mapToGlobal(header.topLeft()), header.size()});
}

void GridWidget::showHeaderMenu(GridColumn* column, const QPoint& at) {
    PopupMenu menu;
    if (column) {
        const auto sortBy = [=, this](SortOrder order) {
            return [=, this] { view_->sortBy({GridSortKey{column, order}}); };
        };
        if (view_->ColumnSorting && column->Sorting) {
            menu.item("miAscending", "Artan Sırala", sortBy(SortOrder::Ascending)).icon("arrow_up");
            menu.item("miDescending", "Azalan Sırala", sortBy(SortOrder::Descending)).icon("arrow_down");
            menu.item("miUnsorted", "Sıralamayı Kaldır", sortBy(SortOrder::None));
            menu.separator();
        }
        const bool grouped = column->GroupIndex() >= 0;
        menu.item("miGroup", grouped ? "Gruplamayı Kaldır" : "Bu Kolona Göre Grupla",
                  [=, this] { column->setGroupIndex(grouped ? -1 : int(view_->grouping().size())); })
            .Visible = !tree();
        MenuItem& footer = menu.item("miFooter", "Alt Toplam").icon("sum");
        for (const auto& [kind, caption] : footerCaptions) {
            MenuItem& item = footer.item({}, caption, [column, this, chosen = kind] {
                column->Summary = chosen;
                view_->ShowFooter = view_->ShowFooter || chosen != Footer::None;
            });
            item.Checked = column->Summary == kind;
            item.Enabled = column->kind() == EditKind::Number || (kind != Footer::Sum && kind != Footer::Average);
        }
        menu.item("miBestFit", "En Uygun Genişlik", [column] { column->ApplyBestFit(); });
    }
    MenuItem& columns = menu.item("miColumns", "Kolonlar").icon("table");
    for (GridColumn* each : view_->columns()) {
        if (!each->Hidden && (each->field() || each->FieldName().isEmpty()))
            columns.item({}, each->caption(), [each] { each->Visible = !each->Visible; }).Checked = each->Visible;
    }
    if (MenuItem* chosen = dialogs().chooseFromMenu(menu, at)) {
        view_->finishRecord();
        chosen->Click();
    }
}

QString GridWidget::toolTipAt(const QPoint& point) const {
    for (const auto& [button, rect] : navigatorButtons()) {
        if (rect.contains(point))
            return navigatorHints[int(button)];
    }
    if (clearFilterRect().contains(point))
        return "Filtreyi kaldır";
    const Hit hit = hitAt(point);
    if (!hit.box)
        return {};
    const GridColumn& column = *hit.box->column;
    if (strips().header.contains(point))
        return column.Hint->isEmpty() ? column.caption() : column.Hint();
    if (hit.line < 0 || hit.line >= view_->rows().lineCount() || view_->rows().line(hit.line).group >= 0)
        return {};
    const QString text = view_->cell(view_->rows().line(hit.line).record, column).text;
    return fontMetrics().horizontalAdvance(text) > hit.box->width - 2 * cellPadding ? text : QString();
}

} // namespace kavrel
