#include "platform/ui/application.h"
#include "platform/ui/edits/edits.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace kavrel {
namespace {

class MemoWidget final : public QPlainTextEdit {
    QSize sizeHint() const override { return {260, 90}; }
    QSize minimumSizeHint() const override { return {80, 44}; }
};

QPlainTextEdit* boxOf(const Control& memo) { return static_cast<QPlainTextEdit*>(memo.existingWidget()); }

} // namespace

TupDBMemo::TupDBMemo() { Properties.Kind = EditKind::Memo; }

void TupDBMemo::addLine(const QString& line) {
    const QString text = Text();
    setEditValue(text.isEmpty() || text.endsWith('\n') ? text + line : text + '\n' + line);
    if (QPlainTextEdit* box = boxOf(*this))
        box->moveCursor(QTextCursor::End);
}

void TupDBMemo::insertText(const QString& text) {
    if (QPlainTextEdit* box = boxOf(*this); box && canModify()) {
        box->insertPlainText(text);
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

void TupDBMemo::handleKey(KeyEvent& key) {
    QPlainTextEdit* box = boxOf(*this);
    if (!box)
        return;
    box->setReadOnly(!canModify());
    if (key.is("Enter") && !box->isReadOnly()) {
        key.swallow();
        box->insertPlainText("\n");
    }
}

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

} // namespace kavrel
