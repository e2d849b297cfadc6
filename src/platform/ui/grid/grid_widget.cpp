#include "platform/ui/grid/grid_widget.h"

#include "platform/data/dataset.h"
#include "platform/ui/edits/line_editor.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/look/style.h"

#include <QScrollBar>

namespace kavrel {
namespace {

constexpr int indicatorWidth = 18;
constexpr int measuredRows = 40;
constexpr int edgeGrip = 4;

} // namespace

GridWidget::GridWidget(GridView& view) : view_(&view) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(30);
}

TupTreeList* GridWidget::tree() const { return dynamic_cast<TupTreeList*>(&view_->grid()); }

void GridWidget::layoutChanged() {
    layoutStale_ = true;
    fittedWidths_.clear();
    viewport()->update();
}

void GridWidget::columnRemoved(const GridColumn& column) {
    std::erase_if(boxes_, [&](const ColumnBox& box) { return box.column == &column; });
    if (editedColumn_ == &column)
        closeEditor(false);
    layoutChanged();
}

void GridWidget::recordsChanged(bool rowsDiffer) {
    if (rowsDiffer) {
        focusedGroupLine_ = -1;
        // Columns must not jump while the user enters lines.
        if (!view_->dataSet() || !view_->dataSet()->editing())
            fittedWidths_.clear();
    }
    layoutStale_ = true;
    viewport()->update();
}

void GridWidget::followFocus() {
    focusedGroupLine_ = -1;
    revealFocus_ = true;
    viewport()->update();
}

/// Changes only mark the layout, so that a loop over thousands of records pays for it once.
void GridWidget::ensureLayout() {
    if (layoutStale_) {
        measureColumns();
        layoutStale_ = false;
    }
    if (std::exchange(revealFocus_, false)) {
        view_->rows().reveal(view_->focusedRecord());
        showLine(focusedLine());
    }
    updateScrollBars();
    placeEditor();
}

void GridWidget::measureColumns() {
    std::vector<ColumnBox> boxes;
    for (GridColumn* column : view_->visibleColumns()) {
        if (column->Width <= 0 && !fittedWidths_.contains(column)) {
            // Lines keep the widths they were laid out with; a list widens a column to show its values whole.
            fittedWidths_[column] = column->MinWidth > 0 && view_->Editing
                                        ? column->MinWidth()
                                        : std::max(fittingWidth(*column, font(), measuredRows), column->MinWidth());
        }
        const int band = column->BandIndex;
        const bool fixed = band >= 0 && band < int(view_->bands().size()) && view_->bands()[band].Fixed;
        boxes.push_back({column, 0, column->Width > 0 ? column->Width() : fittedWidths_[column], fixed});
    }
    boxes_ = boxes;
    shareSpareWidth();

    int x = fixedWidth_ = view_->Indicator ? indicatorWidth : 0;
    for (ColumnBox& box : boxes_) {
        box.x = std::exchange(x, x + box.width);
        // Fixed columns that leave no room for the others scroll along.
        box.fixed = box.fixed && box.x == fixedWidth_ && x < viewport()->width() * 3 / 4;
        if (box.fixed)
            fixedWidth_ = x;
    }
}

/// Spare room goes to the text columns whose width nobody has set, or with ColumnAutoWidth to all.
void GridWidget::shareSpareWidth() {
    const auto takesShare = [this](const ColumnBox& box) {
        const EditKind kind = box.column->kind();
        return view_->ColumnAutoWidth || (box.column->Width <= 0 && box.column->MinWidth <= 0 &&
                                          (kind == EditKind::Text || kind == EditKind::Memo));
    };
    int spare = viewport()->width() - (view_->Indicator ? indicatorWidth : 0), sharing = 0;
    for (const ColumnBox& box : boxes_) {
        spare -= box.width;
        sharing += takesShare(box) ? box.width : 0;
    }
    if (!view_->ColumnAutoWidth)
        spare = std::clamp(spare, 0, boxes_.size() == 1 ? INT_MAX : sharing);
    else if (spare < 0) {
        // Too narrow a grid takes the room first from beyond the captions, so that they stay whole while they can.
        std::vector<int> slack;
        int totalSlack = 0;
        for (const ColumnBox& box : boxes_)
            totalSlack += slack.emplace_back(std::max(0, box.width - captionWidth(*box.column, font())));
        int taken = std::min(-spare, totalSlack);
        spare += taken;
        for (std::size_t index = 0; index < boxes_.size() && totalSlack > 0; ++index) {
            const int cut = int(qint64(taken) * slack[index] / totalSlack);
            totalSlack -= slack[index];
            taken -= cut;
            sharing -= cut;
            boxes_[index].width -= cut;
        }
    }
    for (ColumnBox& box : boxes_) {
        if (!takesShare(box))
            continue;
        const int share = int(qint64(spare) * box.width / sharing);
        sharing -= box.width;
        spare -= share;
        box.width = std::max(box.width + share, buttonSize);
    }
}

void GridWidget::updateScrollBars() {
    const int contentWidth = boxes_.empty() ? 0 : boxes_.back().x + boxes_.back().width;
    horizontalScrollBar()->setPageStep(viewport()->width() - fixedWidth_);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    verticalScrollBar()->setPageStep(linesInSight());
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - linesInSight()));
}

int GridWidget::tickSize() const { return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this); }

int GridWidget::rowHeight() const {
    const int natural = fontMetrics().height() + 9;
    return std::max({view_->RowHeight(), natural, style()->pixelMetric(PM_RowHeight, nullptr, this)});
}

GridWidget::Strips GridWidget::strips() const {
    const int width = viewport()->width(), text = fontMetrics().height();
    int top = 0, bottom = viewport()->height();
    const auto fromTop = [&](bool shown, int height) {
        return QRect(0, std::exchange(top, top + shown * height), width, shown * height);
    };
    const auto fromBottom = [&](bool shown, int height) {
        return QRect(0, bottom -= shown * height, width, shown * height);
    };
    const bool banded = std::ranges::any_of(
        view_->bands(), [](const GridBand& band) { return band.Visible && !band.Caption.isEmpty(); });

    Strips all;
    all.groupBox = fromTop(view_->GroupByBox, text + 21);
    all.bands = fromTop(view_->ShowHeader && banded, text + 9);
    all.header = fromTop(view_->ShowHeader, text + 13);
    all.filter = fromTop(view_->FilterRow, text + 11);
    all.status = fromBottom(view_->Navigator || !view_->filter().empty(), buttonSize + 5);
    all.footer = fromBottom(view_->ShowFooter, text + 12);
    all.body = {0, top, width, std::max(0, bottom - top)};
    return all;
}

int GridWidget::linesInSight() const { return std::max(1, strips().body.height() / rowHeight()); }

int GridWidget::lineCount() const {
    const bool newItemRow = view_->NewItemRow && view_->canInsert() && view_->dataSet()->State() != dsInsert;
    return view_->rows().lineCount() + newItemRow;
}

int GridWidget::focusedLine() const {
    const GridRows& rows = view_->rows();
    return focusedGroupLine_ >= 0 && focusedGroupLine_ < rows.lineCount() ? focusedGroupLine_
                                                                          : rows.lineOf(view_->focusedRecord());
}

const GridWidget::ColumnBox* GridWidget::boxOf(const GridColumn* column) const {
    const auto found = std::ranges::find(boxes_, column, &ColumnBox::column);
    return found == boxes_.end() ? nullptr : &*found;
}

QRect GridWidget::spanOf(const ColumnBox& box, const QRect& strip) const {
    return {box.x - (box.fixed ? 0 : horizontalScrollBar()->value()), strip.y(), box.width, strip.height()};
}

QRect GridWidget::lineRect(int line) const {
    return {0, strips().body.top() + (line - verticalScrollBar()->value()) * rowHeight(), viewport()->width(),
            rowHeight()};
}

QRect GridWidget::expanderRect(int line) const {
    const GridRows::Line shown = view_->rows().line(line);
    const QRect strip = lineRect(line);
    const int left = shown.group >= 0 || boxes_.empty() ? 0 : spanOf(boxes_.front(), strip).left() + 2;
    return {left + shown.level * indent, strip.y(), indent, strip.height()};
}

QRect GridWidget::tickRect(int line) const {
    return tree() && !tree()->CheckField->isEmpty() ? expanderRect(line).translated(indent, 0) : QRect();
}

QRect GridWidget::filterButtonRect(const ColumnBox& box) const {
    const QRect span = spanOf(box, strips().header);
    return view_->ColumnFiltering ? QRect(span.right() - indent - 2, span.y(), indent, span.height()) : QRect();
}

std::vector<QRect> GridWidget::groupChips() const {
    std::vector<QRect> chips;
    const QRect strip = strips().groupBox.adjusted(0, 6, 0, -7);
    for (int x = cellPadding; const GridColumn* column : view_->grouping()) {
        chips.emplace_back(x, strip.y(), fontMetrics().horizontalAdvance(column->caption()) + 2 * cellPadding + indent,
                           strip.height());
        x = chips.back().right() + cellPadding;
    }
    return chips;
}

std::vector<std::pair<GridWidget::NavigatorButton, QRect>> GridWidget::navigatorButtons() const {
    std::vector<std::pair<NavigatorButton, QRect>> buttons;
    for (int index = 0; view_->Navigator && index <= int(NavigatorButton::Filter); ++index)
        buttons.emplace_back(NavigatorButton(index),
                             QRect(4 + index * (buttonSize + 2), strips().status.y() + 3, buttonSize, buttonSize));
    return buttons;
}

QRect GridWidget::clearFilterRect() const {
    const auto buttons = navigatorButtons();
    const int left = buttons.empty() ? 4 : buttons.back().second.right() + 12;
    return view_->filter().empty() ? QRect() : QRect(left, strips().status.y() + 3, buttonSize, buttonSize);
}

bool GridWidget::offers(NavigatorButton button) const {
    const int row = view_->FocusedRowIndex();
    switch (button) {
    case NavigatorButton::Prior:
        return row > 0;
    case NavigatorButton::Next:
        return row >= 0 && row + 1 < view_->rowCount();
    case NavigatorButton::Insert:
        return view_->canInsert();
    case NavigatorButton::Delete:
        return row >= 0 && view_->Deleting && view_->canEdit();
    case NavigatorButton::Edit:
        return row >= 0 && view_->canEdit();
    case NavigatorButton::Filter:
        return true;
    default:
        return view_->dataSet() && view_->dataSet()->editing();
    }
}

GridWidget::Hit GridWidget::hitAt(const QPoint& point) const {
    Hit hit;
    for (const ColumnBox& box : boxes_) {
        const QRect span = spanOf(box, {});
        if (!box.fixed && point.x() < fixedWidth_)
            break;
        if (point.x() >= span.left() && point.x() <= span.right())
            hit.box = &box;
        if (std::abs(point.x() - span.right()) <= edgeGrip)
            hit.edge = &box;
    }
    if (const QRect body = strips().body; body.contains(point)) {
        const int line = verticalScrollBar()->value() + (point.y() - body.top()) / rowHeight();
        hit.line = line < lineCount() ? line : -1;
    }
    return hit;
}

void GridWidget::showLine(int line) {
    updateScrollBars();
    QScrollBar& bar = *verticalScrollBar();
    if (line >= 0)
        bar.setValue(std::clamp(bar.value(), line - linesInSight() + 1, line));
    updateLater();
}

void GridWidget::showColumn(const GridColumn& column) {
    viewport()->update();
    if (!isVisible())
        return;
    ensureLayout();
    if (const ColumnBox* box = boxOf(&column); box && !box->fixed) {
        QScrollBar& bar = *horizontalScrollBar();
        bar.setValue(std::min(std::max(bar.value(), box->x + box->width - viewport()->width()), box->x - fixedWidth_));
    }
}

QRect GridWidget::revealHeader(const GridColumn& column) {
    showColumn(column);
    return boxOf(&column) ? spanOf(*boxOf(&column), strips().header) : QRect();
}

QRect GridWidget::revealCell(int record, const GridColumn& column) {
    showColumn(column);
    view_->rows().reveal(record);
    const int line = view_->rows().lineOf(record);
    showLine(line);
    return boxOf(&column) && line >= 0 ? spanOf(*boxOf(&column), lineRect(line)) : QRect();
}

void GridWidget::placeEditor() {
    const ColumnBox* box = editedColumn_ ? boxOf(editedColumn_) : nullptr;
    if (!box)
        return;
    const Strips all = strips();
    const QRect cell = spanOf(*box, inFilter_ ? all.filter : lineRect(focusedLine()));
    const bool inSight =
        (inFilter_ || all.body.contains(QPoint(0, cell.center().y()))) && (box->fixed || cell.left() >= fixedWidth_);
    // Out of sight it stays open, so that scrolling loses no typing.
    editor_->setGeometry(inSight ? cell.adjusted(-1, -1, 0, 0) : cell.translated(0, -2 * height() - cell.y()));
}

void GridWidget::resizeEvent(QResizeEvent*) {
    layoutStale_ = true;
    viewport()->update();
    if (isVisible())
        ensureLayout();
}

void GridWidget::scrollContentsBy(int, int) { updateLater(); }

void GridWidget::updateLater() {
    if (!paintingAll_)
        viewport()->update();
}

void GridWidget::updateFocusLook() {
    if (layoutStale_ || !view() || !view_->dataSet())
        return viewport()->update();
    // The focus shows only in the colour of the selected records and on the focused cell.
    const GridRows& rows = view_->rows();
    const int focused = focusedLine(), first = verticalScrollBar()->value();
    const int end = std::min(rows.lineCount(), first + linesInSight() + 1);
    for (int line = first; line < end; ++line) {
        const GridRows::Line shown = rows.line(line);
        if (line == focused || (shown.group < 0 && view_->isSelected(shown.record)))
            viewport()->update(lineRect(line));
    }
}

void GridWidget::focusInEvent(QFocusEvent*) { updateFocusLook(); }

void GridWidget::focusOutEvent(QFocusEvent*) { updateFocusLook(); }

void GridWidget::takeFocus() {
    editorOpen() ? editor_->setFocus(Qt::OtherFocusReason) : setFocus(Qt::OtherFocusReason);
}

} // namespace kavrel
