#include "platform/data/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/edits/line_editor.h"

namespace kavrel {
namespace {

LineEditor* lineOf(const Control& edit) { return static_cast<LineEditor*>(edit.existingWidget()); }

} // namespace

void TupTextEdit::SelectAll() {
    if (LineEditor* line = lineOf(*this))
        line->selectFromStart();
}

void TupTextEdit::dropDown() {
    if (LineEditor* line = lineOf(*this))
        line->dropDown();
}

bool TupTextEdit::DroppedDown() const { return lineOf(*this) && lineOf(*this)->droppedDown(); }

void TupTextEdit::handleKey(KeyEvent& key) {
    const int step = key.is("Down") ? 1 : key.is("Up") ? -1 : 0;
    if (key.is("Esc") && EditModified()) {
        key.swallow();
        discard();
        SelectAll();
    } else if (step != 0 && kind() == EditKind::Choice && !choices().empty()) {
        key.swallow();
        userChose(choices()[std::clamp(ItemIndex() + step, 0, int(choices().size()) - 1)].value);
        SelectAll();
    } else if (LineEditor* line = lineOf(*this)) {
        line->configure(this, !canModify());
        line->handleKey(key);
    }
}

void TupTextEdit::focusEntered() {
    if (existingWidget())
        updateWidget();
    SelectAll();
}

QWidget* TupTextEdit::createWidget() {
    auto* line = new LineEditor;
    line->typed = [this] { userTyped(); };
    line->chosen = [this](const Value& value) { userChose(value); };
    line->focusChanged = [this] {
        if (!EditModified())
            showValue(EditValue());
    };
    return line;
}

void TupTextEdit::updateWidget() {
    lineOf(*this)->configure(this, !canModify());
    CustomEdit::updateWidget();
}

QString TupTextEdit::typedText() const { return lineOf(*this) ? lineOf(*this)->text() : QString(); }

void TupTextEdit::showValue(const Value& value) {
    LineEditor& line = *lineOf(*this);
    // All the digits are offered for typing over, so that the format rounds nothing away.
    const bool forTyping = kind() == EditKind::Password || (line.hasFocus() && !line.isReadOnly());
    const QString text = forTyping ? editText(value) : displayText(value);
    if (line.text() == text)
        return;
    line.setText(text);
    line.hasFocus() ? line.selectFromStart() : line.setCursorPosition(0);
}

TupCurrencyEdit::TupCurrencyEdit() { Properties.Kind = EditKind::Number; }

TupDateEdit::TupDateEdit() { Properties.Kind = EditKind::Date; }

TupButtonEdit::TupButtonEdit() { Properties.PickerButton = true; }

TupImageComboBox::TupImageComboBox() { Properties.Kind = EditKind::Choice; }

TupDBText::TupDBText() {
    setUpInputType(esLookUpComboButtonEdit);
    Properties.OnButtonClick += [this] { OnButtonClick(*this); };
}

TupDBText::~TupDBText() {
    if (temporarySource_ && temporarySource_->dataSet())
        guarded([this] { temporarySource_->dataSet()->Close(); });
}

void TupDBText::setUpInputType(TupInputType type) {
    inputType_ = type;
    Properties.Kind = type == esLookUpCombo || type == esLookUpComboButtonEdit ? EditKind::Choice : EditKind::Combo;
    Properties.DropDownButton = Properties.Kind == EditKind::Choice;
    Properties.PickerButton = type == esButtonEdit || type == esLookUpComboButtonEdit;
}

void TupDBText::handleKey(KeyEvent& key) {
    TupTextEdit::handleKey(key);
    // The key goes on to the list, which searches for it.
    if (kind() == EditKind::Choice && !key.Text.isEmpty())
        dropDown();
}

void TupDBText::setUpTmpDS(std::unique_ptr<TupDataSource> source) { temporarySource_ = std::move(source); }

bool TupDBText::UpTmpDSLocate() {
    DataSet* list = temporarySource_ ? temporarySource_->dataSet() : nullptr;
    return list && list->FieldCount() > 0 &&
           list->Locate(list->Fields().front()->FieldName(), EditValue(), loPartialKey);
}

} // namespace kavrel
