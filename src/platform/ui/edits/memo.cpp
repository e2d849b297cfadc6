#include "platform/ui/application.h"
#include "platform/ui/edits/edits.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kavrel {
namespace {

class MemoWidget final : public QPlainTextEdit {
    QSize sizeHint() const override { return {260, 90}; }
    QSize minimumSizeHint() const override { return {80, 44}; }
};

QPlainTextEdit* boxOf(const Control& memo) { return static_cast<QPlainTextEdit*>(memo.existingWidget()); }

class RichWidget final : public QTextEdit {
    QSize sizeHint() const override { return {260, 90}; }
    QSize minimumSizeHint() const override { return {80, 44}; }
};

QTextEdit* richBoxOf(const Control& edit) { return static_cast<QTextEdit*>(edit.existingWidget()); }

/// Enter begins a new line, where the edit can be changed.
template <class Box>
void breakLineOnEnter(Box* box, bool modifiable, KeyEvent& key) {
    if (!box)
        return;
    box->setReadOnly(!modifiable);
    if (key.is("Enter") && !box->isReadOnly()) {
        key.swallow();
        box->insertPlainText("\n");
    }
}

/// A cursor at the place of an insertion: the selection goes, or the cursor moves to its start and keeps it.
template <class Box>
void insertAtCursor(Box& box, const QString& text, bool keepSelection) {
    QTextCursor cursor = box.textCursor();
    if (keepSelection && cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        cursor.setPosition(start);
        cursor.insertText(text);
        cursor.setPosition(start + static_cast<int>(text.size()));
        cursor.setPosition(end + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    } else {
        cursor.insertText(text);
    }
    box.setTextCursor(cursor);
}

} // namespace

TupDBMemo::TupDBMemo() { Properties.Kind = EditKind::Memo; }

void TupDBMemo::addLine(const QString& line) {
    const QString text = Text();
    setEditValue(text.isEmpty() || text.endsWith('\n') ? text + line : text + '\n' + line);
    if (QPlainTextEdit* box = boxOf(*this))
        box->moveCursor(QTextCursor::End);
}

void TupDBMemo::insertText(const QString& text, bool keepSelection) {
    if (QPlainTextEdit* box = boxOf(*this); box && canModify()) {
        insertAtCursor(*box, text, keepSelection);
        commit();
    } else {
        setEditValue(Text() + text);
    }
}

QString TupDBMemo::SelText() const {
    return boxOf(*this) ? boxOf(*this)->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')
                        : QString();
}

void TupDBMemo::SelectAll() {
    if (QPlainTextEdit* box = boxOf(*this))
        box->selectAll();
}

void TupDBMemo::select(int start, int length) {
    selStart_ = std::clamp(start, 0, int(Text().size()));
    selLength_ = std::clamp(length, 0, int(Text().size()) - selStart_);
    if (QPlainTextEdit* box = boxOf(*this)) {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(selStart_);
        cursor.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        box->ensureCursorVisible();
    }
}

int TupDBMemo::SelStart() const { return boxOf(*this) ? boxOf(*this)->textCursor().selectionStart() : selStart_; }

int TupDBMemo::SelLength() const {
    if (QPlainTextEdit* box = boxOf(*this))
        return box->textCursor().selectionEnd() - box->textCursor().selectionStart();
    return selLength_;
}

void TupDBMemo::handleKey(KeyEvent& key) { breakLineOnEnter(boxOf(*this), canModify(), key); }

QWidget* TupDBMemo::createWidget() {
    auto* box = new MemoWidget;
    box->setTabChangesFocus(true);
    QObject::connect(box, &QPlainTextEdit::textChanged, [this] { guarded([this] { userTyped(); }); });
    return box;
}

void TupDBMemo::updateWidget() {
    QPlainTextEdit& box = *boxOf(*this);
    CustomEdit::updateWidget();
    const QSignalBlocker byCode(box);
    box.setReadOnly(!canModify());
    box.setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    box.setPlaceholderText(Properties.Placeholder);
    if (Monospace)
        box.setFont(QFont("DejaVu Sans Mono", box.font().pointSize()));
}

QString TupDBMemo::typedText() const { return boxOf(*this) ? boxOf(*this)->toPlainText() : QString(); }

void TupDBMemo::showValue(const Value& value) {
    QPlainTextEdit& box = *boxOf(*this);
    const QString text = value.toString().replace("\r\n", "\n").replace('\r', '\n');
    if (box.toPlainText() != text) {
        const QSignalBlocker byCode(box);
        box.setPlainText(text);
    }
}

TupDBRichEdit::TupDBRichEdit() { Properties.Kind = EditKind::Memo; }

void TupDBRichEdit::insertText(const QString& text, bool keepSelection) {
    if (QTextEdit* box = richBoxOf(*this); box && canModify()) {
        insertAtCursor(*box, text, keepSelection);
        commit();
    } else {
        setEditValue(Text() + text);
    }
}

void TupDBRichEdit::handleKey(KeyEvent& key) { breakLineOnEnter(richBoxOf(*this), canModify(), key); }

QWidget* TupDBRichEdit::createWidget() {
    auto* box = new RichWidget;
    box->setTabChangesFocus(true);
    box->setAcceptRichText(true);
    QObject::connect(box, &QTextEdit::textChanged, [this] { guarded([this] { userTyped(); }); });
    return box;
}

void TupDBRichEdit::updateWidget() {
    QTextEdit& box = *richBoxOf(*this);
    CustomEdit::updateWidget();
    const QSignalBlocker byCode(box);
    box.setReadOnly(!canModify());
    box.setPlaceholderText(Properties.Placeholder);
}

QString TupDBRichEdit::typedText() const {
    const QTextEdit* box = richBoxOf(*this);
    return box && !box->document()->isEmpty() ? box->toHtml() : QString();
}

void TupDBRichEdit::showValue(const Value& value) {
    QTextEdit& box = *richBoxOf(*this);
    const QString text = value.toString();
    if (typedText() == text)
        return;
    const QSignalBlocker byCode(box);
    if (Qt::mightBeRichText(text))
        box.setHtml(text);
    else
        box.setPlainText(text);
}

} // namespace kavrel
