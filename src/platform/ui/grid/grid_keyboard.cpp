// The grid's cell editor and keys.

#include "platform/data/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/edits/line_editor.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_widget.h"

#include <QDateTime>

namespace kavrel {

LineEditor& GridWidget::editor() {
    if (!editor_) {
        editor_ = new LineEditor(viewport());
        editor_->typed = [this] { typed(); };
        editor_->chosen = [this](const Value& value) {
            GridColumn* column = editedColumn_;
            closeEditor(false);
            if (column)
                column->acceptFromUser(value);
        };
    }
    return *editor_;
}

QString GridWidget::typedText() const { return editor_ ? editor_->text() : QString(); }

bool GridWidget::mayEdit(GridColumn& column) {
    if (!column.canModify() || focusedGroupLine_ >= 0)
        return false;
    if (view_->FocusedRowIndex() < 0) {
        view_->beginRecord(true);
        view_->setFocusedColumn(column);
    }
    bool allowed = view_->FocusedRowIndex() >= 0;
    view_->OnEditing(column, allowed);
    return allowed;
}

bool GridWidget::openEditor() {
    if (editorOpen() && !inFilter_)
        return true;
    closeEditor(false);
    GridColumn* column = view_->FocusedColumn();
    if (!column || column->kind() == EditKind::Check || column->kind() == EditKind::Picture || !mayEdit(*column))
        return false;

    revealCell(view_->focusedRecord(), *column);
    editedColumn_ = column;
    editedRecord_ = view_->dataSet()->GetBookmark();
    editedValue_ = column->EditValue();
    toldRefusal_.clear();
    editor().configure(column, false);
    editor_->setText(column->editText(editedValue_));
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
    return true;
}

void GridWidget::openFilterEditor(GridColumn& column) {
    closeEditor(true);
    view_->finishRecord();
    showColumn(column);
    editedColumn_ = &column;
    inFilter_ = true;
    editor().configure(nullptr, false);
    editor_->setText(view_->filterText(column));
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
}

void GridWidget::typed() {
    GridColumn* column = editedColumn_;
    if (!view() || !column)
        return;
    if (inFilter_)
        return view_->setFilterText(*column, editor_->text());

    if (column->field()) {
        const Override beginning(beginningEdit_, true);
        const auto refuse = qScopeGuard([this] {
            if (!view_->dataSet()->editing())
                closeEditor(false);
        });
        if (!view_->DataSource()->Edit())
            return;
    }
    typing_ = editorOpen();
    column->Properties.OnChange(*column);
}

void GridWidget::closeEditor(bool accept) {
    GridColumn* column = editedColumn_;
    const bool stores = column && accept && typing_ && !inFilter_;
    // Text that is refused stays in the editor to be corrected. Its refusal is told once: leaving the cell again with
    // the same text, as a save does, stops at the cell without a word.
    Value value;
    if (stores) {
        try {
            value = column->parse(editor_->text());
        } catch (const Error&) {
            if (std::exchange(toldRefusal_, editor_->text()) == editor_->text() && !toldRefusal_.isEmpty()) {
                editor_->setFocus(Qt::OtherFocusReason);
                throw Abort();
            }
            throw;
        }
    }
    toldRefusal_.clear();

    editedColumn_ = nullptr;
    typing_ = inFilter_ = false;
    if (editor_ && !editor_->isHidden()) {
        if (window()->focusWidget() == editor_)
            setFocus(Qt::OtherFocusReason);
        editor_->hide();
    }
    if (stores)
        column->acceptFromUser(value);
}

void GridWidget::dropStaleEditor() {
    if (!editorOpen() || inFilter_ || beginningEdit_)
        return;
    const DataSet* data = view_->dataSet();
    const bool sameRecord = view_->focusedRecord() >= 0 && data->GetBookmark() == editedRecord_;
    if (!sameRecord || editedColumn_->EditValue() != editedValue_ ||
        (typing_ && editedColumn_->field() && !data->editing()))
        closeEditor(false);
}

void GridWidget::handleKey(KeyEvent& key) {
    ensureLayout();
    if (typingInFilter())
        return handleFilterKey(key);

    if (editorOpen()) {
        editor_->handleKey(key);
        if (key.is("Esc")) {
            closeEditor(false);
            key.swallow();
        }
        // Insert posts the cell as a move does, and then starts the line.
        const bool leavesCell = key.Key == Qt::Key_Return || key.Key == Qt::Key_Tab || key.Key == Qt::Key_Up ||
                                key.Key == Qt::Key_Down || key.Key == Qt::Key_PageUp || key.Key == Qt::Key_PageDown ||
                                (key.is("Ins") && view_->canInsert());
        if (!leavesCell)
            return;
        // A handler that refuses the line, or sends the user to another cell, has the last word.
        const GridColumn* column = editedColumn_;
        const Bookmark record = editedRecord_;
        closeEditor(true);
        if (!view() || view_->FocusedColumn() != column || view_->dataSet()->GetBookmark() != record ||
            !view_->grid().Focused() || (key.is("Enter") && !view_->GoToNextCellOnEnter))
            return key.swallow();
    }
    if (handleMoveKey(key) || handleCommandKey(key) || handleTyping(key))
        key.swallow();
}

void GridWidget::handleFilterKey(KeyEvent& key) {
    const int step = key.is("Tab") ? 1 : key.is("Shift+Tab") ? -1 : 0;
    if (step != 0 && boxOf(editedColumn_)) {
        const int count = int(boxes_.size());
        openFilterEditor(*boxes_[(boxOf(editedColumn_) - boxes_.data() + step + count) % count].column);
    } else if (key.is("Esc") && !editor_->text().isEmpty()) {
        editor_->clear();
        view_->setFilterText(*editedColumn_, {});
    } else if (key.is("Down") || key.is("Enter") || key.is("Esc")) {
        closeEditor(false);
    } else {
        return;
    }
    key.swallow();
}

bool GridWidget::handleMoveKey(const KeyEvent& key) {
    const int line = focusedLine(), last = view_->rows().lineCount() - 1;
    const bool control = key.Shift.testFlag(Qt::ControlModifier);
    if (key.Shift.testFlag(Qt::AltModifier) || (control && key.Key != Qt::Key_Home && key.Key != Qt::Key_End))
        return false;
    const Qt::KeyboardModifiers extending = key.Shift & Qt::ShiftModifier;

    switch (key.Key) {
    case Qt::Key_Up:
        if (line <= 0 && view_->FilterRow && view_->FocusedColumn())
            openFilterEditor(*view_->FocusedColumn());
        else
            goToLine(line - 1, extending);
        return true;
    case Qt::Key_Down:
        line < last || extending ? goToLine(line + 1, extending) : moveDown();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        goToLine(line + (key.Key == Qt::Key_PageUp ? -1 : 1) * linesInSight(), extending);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (control || boxes_.size() <= 1 || !view_->CellSelect)
            goToLine(key.Key == Qt::Key_Home ? 0 : last, extending);
        else
            view_->setFocusedColumn(*(key.Key == Qt::Key_Home ? boxes_.front() : boxes_.back()).column);
        return true;
    case Qt::Key_Left:
        return moveSideways(-1);
    case Qt::Key_Right:
        return moveSideways(1);
    case Qt::Key_Tab:
        return view_->canEdit() && stepCell(!extending);
    case Qt::Key_Return:
        if (line >= 0 && view_->rows().line(line).group >= 0) {
            setExpanded(line, !view_->rows().line(line).expanded);
            return true;
        }
        if (!view_->canEdit())
            return openRecord();
        return view_->GoToNextCellOnEnter ? stepCell(true) : openEditor();
    default:
        return false;
    }
}

bool GridWidget::handleCommandKey(const KeyEvent& key) {
    GridColumn* column = view_->FocusedColumn();
    if (!column)
        return false;
    if (key.is("Ins") && view_->canInsert()) {
        view_->beginRecord(!view_->sorting().empty());
    } else if (key.is("Ctrl+Del")) {
        view_->deleteForUser();
    } else if (key.is("Esc") && view_->Editing && view_->dataSet() && view_->dataSet()->editing()) {
        view_->dataSet()->Cancel();
    } else if (key.is("F2")) {
        return openEditor();
    } else if ((key.is("Alt+Down") || key.is("F4")) && openEditor()) {
        editor_->dropDown();
    } else if (key.is("Ctrl+Enter") && column->Properties.PickerButton) {
        if (view_->FocusedRowIndex() >= 0 || mayEdit(*column))
            column->Properties.OnButtonClick(*column);
    } else if (key.is("Ctrl+A") && view_->MultiSelect) {
        view_->SelectAll();
    } else if (key.is("Ctrl+C")) {
        setClipboardText(view_->selectedRecords().size() > 1 ? gridAsText(*view_, true) : column->Text());
    } else if (key.is("Ctrl+F")) {
        view_->FilterRow = true;
        openFilterEditor(*column);
    } else if (key.is("Space") && tree() && !tree()->CheckField->isEmpty()) {
        toggleNodeTick();
    } else {
        return key.is("Space") && toggleTick();
    }
    return true;
}

/// A key that types opens the editor and goes on to it; in a list it searches the focused column.
bool GridWidget::handleTyping(const KeyEvent& key) {
    const bool erases = key.is("Del") || key.is("BkSp") || key.is("Ctrl+V");
    if ((key.Text.isEmpty() && !erases) || openEditor() || erases || view_->canInsert())
        return false;
    searchFor(key.Text);
    return true;
}

void GridWidget::searchFor(const QString& text) {
    constexpr qint64 pause = 1200;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    searchText_ = (now - std::exchange(searchedAt_, now) < pause ? searchText_ : QString()) + lowerTurkish(text);
    const GridColumn* column = view_->FocusedColumn();
    for (const int record : column ? view_->records() : std::vector<int>()) {
        if (lowerTurkish(column->displayText(view_->value(record, *column))).startsWith(searchText_)) {
            view_->ClearSelection();
            return view_->focusRecord(record);
        }
    }
}

/// Goes to the next cell that can be entered. Returns false where the focus should leave the grid.
bool GridWidget::stepCell(bool forward) {
    std::vector<GridColumn*> stops = view_->visibleColumns();
    if (!forward)
        std::ranges::reverse(stops);
    const auto isStop = [](const GridColumn* column) {
        const Field* field = column->field();
        return column->Focusing && column->Editing && !column->compute && !column->Properties.ReadOnly &&
               !(field && (field->ReadOnly || field->FieldKind == fkCalculated));
    };
    const auto current = std::ranges::find(stops, view_->FocusedColumn());
    const auto first = std::ranges::find_if(stops, isStop);
    const int row = view_->FocusedRowIndex();
    if (first == stops.end() || row < 0)
        return false;
    if (const auto next = std::find_if(current == stops.end() ? stops.begin() : current + 1, stops.end(), isStop);
        next != stops.end()) {
        view_->setFocusedColumn(**next);
        return true;
    }

    if (const int record = view_->recordAt(row + (forward ? 1 : -1)); record >= 0) {
        view_->focusRecord(record);
        view_->setFocusedColumn(**first);
        return true;
    }
    const bool goesOn = forward && view_->canInsert() && !view_->onBlankRecord();
    goesOn ? view_->beginRecord(true) : view_->finishRecord();
    return goesOn;
}

bool GridWidget::moveSideways(int step) {
    const int line = focusedLine();
    const GridRows::Line shown = line >= 0 ? view_->rows().line(line) : GridRows::Line();
    const ColumnBox* box = boxOf(view_->FocusedColumn());
    const bool onOutline = shown.group >= 0 || (view_->rows().isTree() && box == boxes_.data());
    if (onOutline && shown.expandable && shown.expanded != (step > 0))
        setExpanded(line, step > 0);
    else if (onOutline && step < 0)
        view_->focusRecord(view_->rows().parentOf(shown.record));
    else if (const auto index = box ? box - boxes_.data() + step : -1; index >= 0 && index < int(boxes_.size()))
        view_->setFocusedColumn(*boxes_[index].column);
    return true;
}

void GridWidget::moveDown() {
    if (view_->onBlankRecord())
        return;
    view_->canInsert() && view_->grouping().empty() ? view_->beginRecord(true) : view_->finishRecord();
}

void GridWidget::goToLine(int line, Qt::KeyboardModifiers keys) {
    const GridRows& rows = view_->rows();
    if (rows.lineCount() == 0)
        return;
    line = std::clamp(line, 0, rows.lineCount() - 1);
    const GridRows::Line target = rows.line(line);
    if (target.group >= 0) {
        view_->finishRecord();
        view_->ClearSelection();
        revealFocus_ = false;
        focusedGroupLine_ = line;
        return showLine(line);
    }

    const int former = view_->focusedRecord();
    view_->focusRecord(target.record);
    followFocus();
    const int record = view_->focusedRecord();
    if (view_->MultiSelect && keys.testFlag(Qt::ShiftModifier)) {
        if (view_->selection_.empty() || view_->rowOf(anchorRecord_) < 0)
            anchorRecord_ = former;
        const auto [from, to] =
            std::minmax({std::max(0, view_->rowOf(anchorRecord_)), std::max(0, view_->rowOf(record))});
        const std::vector<int> all = view_->records();
        view_->selection_.clear();
        view_->selectRecords({all.begin() + from, all.begin() + std::min(to + 1, int(all.size()))}, true);
    } else if (view_->MultiSelect && keys.testFlag(Qt::ControlModifier)) {
        if (view_->selection_.empty())
            view_->select(former);
        anchorRecord_ = record;
        view_->select(record, !view_->isSelected(record));
    } else {
        view_->ClearSelection();
    }
}

void GridWidget::setExpanded(int line, bool expanded) {
    // The focus must not stay inside what is being folded away.
    if (!expanded)
        goToLine(line);
    if (line < view_->rows().lineCount())
        view_->rows().setLineExpanded(line, expanded);
    viewport()->update();
}

bool GridWidget::toggleTick() {
    GridColumn* column = view_->FocusedColumn();
    if (!column || column->kind() != EditKind::Check || !mayEdit(*column))
        return false;
    column->acceptFromUser(column->checkValue(!column->isChecked(column->EditValue())));
    return true;
}

void GridWidget::toggleNodeTick() {
    const int record = view_->focusedRecord();
    if (record < 0 || !(view_->DataSource()->AutoEdit || view_->dataSet()->editing()))
        return;
    tree()->setChecked(record, tree()->checkState(record) != CheckState::Checked);
    tree()->OnNodeCheckChanged(*tree());
}

/// What a double click or Enter does in a list. Returns whether anyone listens.
bool GridWidget::openRecord() {
    GridColumn* column = view_->FocusedColumn();
    TupAdvGrid& grid = view_->grid();
    if (!column || view_->FocusedRowIndex() < 0 || !(view_->OnCellDblClick.assigned() || grid.OnDblClick.assigned()))
        return false;
    view_->OnCellDblClick(*column);
    if (view())
        grid.OnDblClick(grid);
    return true;
}

} // namespace kavrel
