#include "platform/ui/edits/line_editor.h"

#include "platform/data/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/look/kept_pixels.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

#include <QActionEvent>
#include <QApplication>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include <algorithm>
#include <bit>

namespace kavrel {
namespace {

constexpr int leastButtonWidth = 22;
constexpr int textMargin = 4;
constexpr int mostListRows = 14;
constexpr int unlimitedLength = INT_MAX / 2;

/// Closes a popup on Esc and on a click beside it, which lists and calendars do not do by themselves.
class PopupCloser final : public QObject {
public:
    explicit PopupCloser(QWidget& popup) : QObject(&popup), popup_(popup) { popup.installEventFilter(this); }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool escapes =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        const bool misses = event->type() == QEvent::MouseButtonPress &&
                            !popup_.rect().contains(static_cast<QMouseEvent*>(event)->pos());
        return (escapes || misses) && popup_.close();
    }

    QWidget& popup_;
};

class ChoiceList final : public QListWidget {
public:
    ChoiceList(QWidget* parent, std::function<void(int)> chosen) : QListWidget(parent), chosen_(std::move(chosen)) {
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(this, &QListWidget::itemClicked, [this] { accept(); });
    }

private:
    void accept() {
        const int row = currentRow();
        close();
        if (row >= 0)
            chosen_(row);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            accept();
        else if (event->key() == Qt::Key_F4)
            close();
        else
            QListWidget::keyPressEvent(event);
    }

    bool focusNextPrevChild(bool) override {
        accept();
        return true;
    }

    std::function<void(int)> chosen_;
};

} // namespace

LineEditor::LineEditor(QWidget* parent) : QLineEdit(parent) {
    setMouseTracking(true);
    connect(this, &QLineEdit::textEdited, [this] { edited(); });
}

void LineEditor::configure(Editor* editor, bool readOnly) {
    editor_ = editor;
    owner_ = editor ? &editor->element() : nullptr;
    const EditKind kindBefore = std::exchange(kind_, editor ? editor->kind() : EditKind::Text);
    hasPicker_ = editor && editor->Properties.PickerButton;

    // Longer text is refused with a message when it is committed, and stays here to be corrected; a cut at the
    // widget would drop the end of a paste without a word.
    if (maxLength() != unlimitedLength)
        setMaxLength(unlimitedLength);

    // An edit is configured again at each change of its record, so it asks to be painted only when what it shows
    // changes. Qt does so by itself for what it draws, when the text, the state or the placeholder change; it would
    // also for any alignment or margins given, even the same ones.
    setReadOnly(readOnly);
    setEchoMode(kind_ == EditKind::Password ? Password : Normal);
    if (const Qt::Alignment wanted = (editor ? editor->alignment() : Qt::AlignLeft) | Qt::AlignVCenter;
        wanted != alignment())
        setAlignment(wanted);
    setPlaceholder(editor ? editor->Properties.Placeholder() : QString());
    const int buttons = int(hasPicker_) + int(!dropDownIcon().isEmpty());
    if (const QMargins margins(textMargin, 0, buttons > 0 ? buttons * buttonWidth() : textMargin, 0);
        margins != textMargins())
        setTextMargins(margins);
    if (const Decoration shown = decoration(); std::exchange(decoration_, shown) != shown)
        update();
    // The size hints follow the kind. Qt asks for the rows to be laid out again by itself when the margins, the font
    // or the style change; an edit configured again as its record changes moves nothing else.
    if (kind_ != kindBefore)
        updateGeometry();
}

LineEditor::Decoration LineEditor::decoration() const {
    if (!editor())
        return {};
    return {kind_ == EditKind::Color, dropDownIcon(), hasPicker_ ? editor()->Properties.PickerIcon() : QString()};
}

QString LineEditor::dropDownIcon() const {
    switch (kind_) {
    case EditKind::Choice:
    case EditKind::Combo:
        return !editor() || editor()->Properties.DropDownButton ? "down" : "";
    case EditKind::Date:
    case EditKind::DateTime:
        return "calendar";
    case EditKind::Color:
        return "palette";
    default:
        return {};
    }
}

/// As wide as the edit is high where the style asks for edits of a touch's height, so that a finger finds them.
int LineEditor::buttonWidth() const {
    return std::max(leastButtonWidth, style()->pixelMetric(PM_ControlHeight, nullptr, this));
}

QRect LineEditor::pickerRect() const {
    return hasPicker_ ? QRect(width() - buttonWidth() - 1, 0, buttonWidth(), height()) : QRect();
}

QRect LineEditor::dropDownRect() const {
    return dropDownIcon().isEmpty() ? QRect()
                                    : QRect(width() - buttonWidth() * (1 + hasPicker_) - 1, 0, buttonWidth(), height());
}

QSize LineEditor::sizeHint() const {
    const bool isShort = kind_ == EditKind::Number || kind_ == EditKind::Date || kind_ == EditKind::Time;
    return {isShort ? 120 : 190, QLineEdit::sizeHint().height()};
}

QSize LineEditor::minimumSizeHint() const {
    return {kind_ == EditKind::DateTime ? 145 : kind_ == EditKind::Date ? 108 : 70, QLineEdit::sizeHint().height()};
}

void LineEditor::edited() {
    if (editor() && editor()->Properties.UpperCase) {
        const int cursor = cursorPosition();
        setText(upperTurkish(text()));
        setCursorPosition(cursor);
    }
    if (kind_ == EditKind::Choice && editor() && !deleting_ && cursorPosition() == text().size())
        guarded([this] { completeChoice(); });
    if (!signalsBlocked())
        guarded(typed);
}

void LineEditor::completeChoice() {
    const QString start = lowerTurkish(text());
    const ChoiceItem* best = nullptr;
    for (const ChoiceItem& item : editor()->choices()) {
        const QString description = lowerTurkish(item.description);
        if (description == start || (!best && description.startsWith(start)))
            best = &item;
    }
    if (best && !start.isEmpty()) {
        setText(best->description);
        setSelection(int(start.size()), int(text().size()));
    }
}

void LineEditor::handleKey(KeyEvent& key) {
    if (!editor())
        return;
    if (key.is("Ctrl+Enter") && hasPicker_) {
        key.swallow();
        editor()->Properties.OnButtonClick(*editor());
    } else if ((key.is("Alt+Down") || key.is("F4")) && canDropDown()) {
        key.swallow();
        dropDown();
    }
}

void LineEditor::choose(const Value& value) {
    if (editor())
        guarded([&] { chosen(value); });
}

void LineEditor::dropDown() {
    if (!editor() || isReadOnly() || droppedDown() || !canDropDown())
        return;
    if (kind_ == EditKind::Color) {
        if (const auto color = dialogs().chooseColor(colorFromNumber(editor()->EditValue().toInt64())))
            chosen(colorToNumber(*color));
        return;
    }
    editor()->Properties.OnInitPopup(*editor());
    popup_ = kind_ == EditKind::Choice || kind_ == EditKind::Combo ? makeList() : makeCalendar();
    showPopupAt(*popup_, {mapToGlobal(QPoint()), size()});
}

QWidget* LineEditor::makeList() {
    const ChoiceItems items = editor()->choices();
    auto* list = new ChoiceList(this, [this, items](int row) {
        choose(kind_ == EditKind::Combo && items[row].value.isNull() ? Value(items[row].description)
                                                                     : items[row].value);
    });
    int widest = 0;
    for (const ChoiceItem& item : items) {
        new QListWidgetItem(themeIcon(item.icon), item.description, list);
        widest = std::max(widest, fontMetrics().horizontalAdvance(item.description));
    }
    list->setCurrentRow(std::max(0, editor()->Properties.indexOf(editor()->EditValue())));
    const int rows = std::clamp(list->count(), 1, mostListRows);
    list->resize(std::max(width(), std::min(widest + 2 * buttonWidth(), 600)),
                 rows * std::max(list->sizeHintForRow(0), 20) + 4);
    return list;
}

QWidget* LineEditor::makeCalendar() {
    const QDateTime current = editor()->EditValue().toDateTime();
    auto* calendar = new QCalendarWidget(this);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(current.isValid() ? current.date() : QDate::currentDate());
    QPalette light = calendar->palette();
    light.setColor(QPalette::Highlight, theme::selection);
    light.setColor(QPalette::HighlightedText, theme::text);
    light.setColor(QPalette::Window, theme::border);
    calendar->setPalette(light);
    calendar->setContentsMargins(1, 1, 1, 1);
    QTextCharFormat weekend;
    weekend.setForeground(theme::danger);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    calendar->resize(calendar->sizeHint() + QSize(0, 30));
    const auto accept = [this, calendar, current](QDate date) {
        calendar->close();
        choose(kind_ == EditKind::DateTime && current.isValid() ? Value(QDateTime(date, current.time())) : Value(date));
    };
    connect(calendar, &QCalendarWidget::clicked, accept);
    connect(calendar, &QCalendarWidget::activated, accept);
    return calendar;
}

void LineEditor::setPlaceholder(const QString& text) {
    if (text == placeholder_)
        return;
    placeholder_ = text;
    placePlaceholder();
}

void LineEditor::placePlaceholder() {
    // QLineEdit places the line by the height of the placeholder's glyphs where it shows one, and by the font's
    // otherwise: its text cursor stays where it was only while the glyphs are no higher than the font.
    int inkHeight = 0;
    const bool own = !placeholder_.isEmpty() && !composed_ && !placeholder_.isRightToLeft() &&
                     layoutDirection() == Qt::LeftToRight && actions().isEmpty() &&
                     plainLine(font(), placeholder_, &inkHeight) && inkHeight <= fontMetrics().height();
    const bool owned = std::exchange(ownsPlaceholder_, own);
    // Qt paints again by itself when the placeholder that it shows changes.
    setPlaceholderText(own ? QString() : placeholder_);
    if ((own || owned) && text().isEmpty())
        update();
    // What Qt would tell a screen reader of its placeholder.
    const QString description = own ? placeholder_ : QString();
    if ((own || owned) && accessibleDescription() != description)
        setAccessibleDescription(description);
}

void LineEditor::paintOnPanel(QPainter& painter) const {
    if (!ownsPlaceholder_ || !text().isEmpty() || ((alignment() & Qt::AlignHCenter) && hasFocus()))
        return;
    // The steps of QLineEdit's painting of its placeholder.
    constexpr int horizontalMargin = 2;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    int inkHeight = 0;
    plainLine(font(), placeholder_, &inkHeight);
    const int height = std::max(inkHeight, fontMetrics().height());
    const Qt::Alignment aligned = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const int vertical = aligned & Qt::AlignVertical_Mask;
    const int top = vertical == Qt::AlignBottom ? room.y() + room.height() - height - 1
                    : vertical == Qt::AlignTop  ? room.y() + 1
                                                : room.y() + (room.height() - height + 1) / 2;
    const QRect lineRect(room.x() + horizontalMargin, top, room.width() - 2 * horizontalMargin, height);

    painter.save();
    painter.setClipRect(room);
    painter.setPen(palette().placeholderText().color());
    painter.setLayoutDirection(Qt::LeftToRight);
    const QString shown = elidedLine(painter, placeholder_, lineRect.width());
    if (!drawKeptText(painter, lineRect, int(aligned), shown))
        painter.drawText(lineRect, int(aligned), shown);
    painter.restore();
}

struct LineEditor::ShownText {
    QStyleOptionFrame panel;
    QRect room;
    quint64 line = 0; ///< none for an empty text
    QPointF start;
    QColor pen;
};

std::optional<LineEditor::ShownText> LineEditor::shownText() const {
    const QString shown = text();
    if (byQt_ || hasFocus() || hasSelectedText() || echoMode() != Normal || !inputMask().isEmpty() ||
        !actions().isEmpty() || (shown.isEmpty() && !placeholderText().isEmpty()) ||
        layoutDirection() != Qt::LeftToRight || (!shown.isEmpty() && shown.back().isSpace()))
        return {};
    ShownText made;
    initStyleOption(&made.panel);
    if (!placed_ || placed_->text != shown || placed_->font != font() || placed_->alignment != alignment() ||
        placed_->margins != textMargins() || placed_->contents != made.panel.rect ||
        placed_->frame != made.panel.lineWidth || placed_->style != style()) {
        Placed placed{shown, font(), alignment(), textMargins(), made.panel.rect, made.panel.lineWidth, style()};
        int inkHeight = 0;
        const TextLine* line = shown.isEmpty() ? nullptr : plainLine(font(), shown, &inkHeight);
        // The steps of QLineEdit's painting for a text that fits.
        constexpr int verticalMargin = 1, horizontalMargin = 2;
        const QRect room =
            style()->subElementRect(QStyle::SE_LineEditContents, &made.panel, this).marginsRemoved(textMargins());
        const QFontMetrics metrics = fontMetrics();
        const int height = std::max(inkHeight, metrics.height());
        const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
        const int vertical = aligned & Qt::AlignVertical_Mask,
                  horizontal = aligned & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask);
        const int top = vertical == Qt::AlignBottom ? room.y() + room.height() - height - verticalMargin
                        : vertical == Qt::AlignTop  ? room.y() + verticalMargin
                                                    : room.y() + (room.height() - height + 1) / 2;
        const QRect lineRect(room.x() + horizontalMargin, top, room.width() - 2 * horizontalMargin, height);
        const int used = line ? qRound(line->naturalWidth) + 1 : 1;
        const int scroll = horizontal == Qt::AlignRight     ? used - lineRect.width() + 1
                           : horizontal == Qt::AlignHCenter ? (used - lineRect.width()) / 2
                                                            : 0;
        placed.fits = (shown.isEmpty() || line) && used <= lineRect.width();
        placed.room = room;
        if (line) {
            placed.line = line->id;
            placed.x = lineRect.x() - scroll;
            placed.y = lineRect.y() - qRound(line->ascent) + metrics.ascent() + line->ascent;
        }
        placed_ = std::move(placed);
    }
    if (!placed_->fits)
        return {};
    made.room = placed_->room;
    made.line = placed_->line;
    made.start = QPointF(placed_->x, placed_->y);
    made.pen = palette().text().color();
    return made;
}

void LineEditor::paintShownText(std::optional<QPainter>& painter, const ShownText& shown) {
    if (!painter)
        painter.emplace(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &shown.panel, &*painter, this);
    paintedShownText_ = true;
    const TextLine* line = shown.line ? plainLine(font(), text()) : nullptr;
    if (!line)
        return;
    painter->setClipRect(shown.room);
    painter->setPen(shown.pen);
    drawLine(*painter, shown.start, *line);
}

void LineEditor::placeTextAsQt() {
    if (!std::exchange(paintedShownText_, false) || !isVisible())
        return;
    const Override painting(byQt_, true);
    QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
    render(&scratch, {}, {}, {});
}

// An edit that shows its text itself over a plain colour covers all its pixels, and they follow from a few values
// alone: its size and panel, the colour below, the laid out text with its place and pen, and the decoration. The
// fill, the panel's box, the glyphs and the icons blend one over the other at each painting, and a screen's edits
// paint the same looks again and again, as a document is typed, saved and shown read-only. So an edit that paints a
// look a second time, all of it, keeps the pixels that this painting left on the device, and from then on copies
// them: an opaque image, copied without blending.

std::optional<KeptLookKey> LineEditor::lookOf(const QPainter& painter, const ShownText& shown,
                                              const QColor& below) const {
    std::optional<KeptLookKey> look = keptLookOn(painter, rect(), below, style(), KeptKind::Edit);
    if (!look)
        return {};
    const QRect& panel = shown.panel.rect;
    look->values = {shown.panel.palette.cacheKey(),
                    int(shown.panel.palette.currentColorGroup()),
                    int(shown.panel.state),
                    shown.panel.lineWidth,
                    panel.x(),
                    panel.y(),
                    panel.width(),
                    panel.height(),
                    shown.room.x(),
                    shown.room.y(),
                    shown.room.width(),
                    shown.room.height(),
                    qint64(shown.line),
                    std::bit_cast<qint64>(shown.start.x()),
                    std::bit_cast<qint64>(shown.start.y()),
                    qint64(shown.pen.rgba64()),
                    int(alignment())};
    if (ownsPlaceholder_ && text().isEmpty()) {
        // The line of the placeholder that the edit shows on its panel.
        const TextLine* line = plainLine(font(), placeholder_);
        if (!line)
            return {};
        look->values[17] = qint64(line->id);
    }
    if (editor()) {
        // The decoration: a colour's text, the icons of the drop down and the picker.
        look->values[18] = 1;
        look->values[19] = int(kind_);
        look->values[20] = buttonWidth();
        look->values[21] = isEnabled() && !isReadOnly();
        look->texts = {kind_ == EditKind::Color ? text() : QString(), dropDownIcon(),
                       hasPicker_ ? QString(editor()->Properties.PickerIcon()) : QString()};
    }
    return look;
}

void LineEditor::paintDecoration(std::optional<QPainter>& painter) {
    if (!editor())
        return;
    const bool coloured = kind_ == EditKind::Color && !text().isEmpty();
    const QString icon = dropDownIcon();
    if (!coloured && icon.isEmpty() && !hasPicker_)
        return;
    // The text's painter, without the text's clip, or else one of its own.
    if (painter)
        painter->setClipping(false);
    else
        painter.emplace(this);
    const QColor ink = isEnabled() && !isReadOnly() ? theme::muted : theme::disabled;
    if (coloured)
        paintBox(*painter, QRect(4, 4, dropDownRect().left() - 6, height() - 8),
                 colorFromNumber(text().remove('.').toLongLong()), theme::border, 2);
    if (!icon.isEmpty())
        paintIcon(*painter, dropDownRect(), icon, ink);
    if (hasPicker_)
        paintIcon(*painter, pickerRect(), editor()->Properties.PickerIcon, ink);
}

void LineEditor::paintEvent(QPaintEvent* event) {
    const QColor below = opaqueOverPlainColour(*this);
    const std::optional<ShownText> shown = shownText();
    std::optional<QPainter> painter;
    if (below.isValid())
        painter.emplace(this);
    const std::optional<KeptLookKey> look = shown && painter ? lookOf(*painter, *shown, below) : std::nullopt;
    const QImage* kept = look ? keptLookPixels(*look) : nullptr;
    if (kept && !kept->isNull() && copyKeptPixels(*painter, look->pixels, *kept)) {
        paintedShownText_ = true;
        return;
    }

    if (below.isValid())
        painter->fillRect(rect(), below);
    if (shown) {
        paintShownText(painter, *shown);
    } else {
        paintedShownText_ = false;
        painter.reset();
        QLineEdit::paintEvent(event);
    }
    paintDecoration(painter);

    if (look)
        noteKeptLook(*painter, *look, (QRegion(rect()) - event->region()).isEmpty());
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
    deleting_ = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // The keypad's separator is the decimal sign, whatever the keyboard layout prints on it.
    if (kind_ == EditKind::Number && event->key() == Qt::Key_Period && event->modifiers() == Qt::KeypadModifier &&
        !isReadOnly())
        insert(",");
    else if (!isReadOnly() && (typingPassesLimit(*event) || typesNoNumber(*event)))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

/// Typing stops at the field's length; a paste that is too long is still refused whole when it is committed. A choice
/// is typed by its description, which the field does not store, so its length sets no limit.
bool LineEditor::typingPassesLimit(const QKeyEvent& event) const {
    const int limit = editor_ && kind_ != EditKind::Choice ? editor_->typedLengthLimit() : 0;
    const QString typed = event.text();
    if (limit <= 0 || typed.isEmpty() || !typed[0].isPrint() || event.modifiers() & Qt::ControlModifier)
        return false;
    return text().size() - selectedText().size() + typed.size() > limit;
}

/// A number's edit takes only what a number is written with: its digits, signs and separators.
bool LineEditor::typesNoNumber(const QKeyEvent& event) const {
    const Field* bound = editor_ ? editor_->field() : nullptr;
    if (kind_ != EditKind::Number || (bound && bound->isText()) || event.modifiers() & Qt::ControlModifier)
        return false;
    const QString typed = event.text();
    return !typed.isEmpty() && typed[0].isPrint() &&
           !std::ranges::all_of(typed, [](QChar sign) { return sign.isDigit() || QString(".,+-").contains(sign); });
}

void LineEditor::mousePressEvent(QMouseEvent* event) {
    placeTextAsQt();
    const bool opensList = dropDownRect().contains(event->pos()) || (kind_ == EditKind::Choice && !isReadOnly());
    if (event->button() != Qt::LeftButton || (!opensList && !pickerRect().contains(event->pos())))
        QLineEdit::mousePressEvent(event);
    else if (!pickerRect().contains(event->pos()))
        guarded([this] { dropDown(); });
}

void LineEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    placeTextAsQt();
    QLineEdit::mouseDoubleClickEvent(event);
}

void LineEditor::dragEnterEvent(QDragEnterEvent* event) {
    placeTextAsQt();
    QLineEdit::dragEnterEvent(event);
}

void LineEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pickerRect().contains(event->pos()) && editor())
        guarded([this] { editor()->Properties.OnButtonClick(*editor()); });
    else
        QLineEdit::mouseReleaseEvent(event);
}

void LineEditor::mouseMoveEvent(QMouseEvent* event) {
    const bool onButton = pickerRect().contains(event->pos()) || dropDownRect().contains(event->pos());
    setCursor(onButton || kind_ == EditKind::Choice ? Qt::ArrowCursor : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(event);
}

void LineEditor::focusInEvent(QFocusEvent* event) {
    if (focusChanged && editor() && !signalsBlocked())
        guarded(focusChanged);
    QLineEdit::focusInEvent(event);
    if (hasSelectedText() && selectedText() == text())
        selectFromStart();
}

void LineEditor::selectFromStart() {
    // Selected backwards, the cursor stays at the start, and a text too long for the edit shows its beginning.
    setSelection(int(text().size()), -int(text().size()));
}

void LineEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A text that is too long shows its start again; behind a popup or another window the typing will go on.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
    if (focusChanged && editor() && !signalsBlocked())
        guarded(focusChanged);
}

void LineEditor::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        placePlaceholder();
}

void LineEditor::actionEvent(QActionEvent* event) {
    QLineEdit::actionEvent(event);
    // Actions take room beside the text that only Qt knows.
    if (event->type() != QEvent::ActionChanged)
        placePlaceholder();
}

void LineEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->preeditString().isEmpty() && !std::exchange(composed_, true))
        placePlaceholder();
    QLineEdit::inputMethodEvent(event);
}

void showPopupAt(QWidget& popup, const QRect& anchor) {
    const QScreen* screen = QApplication::screenAt(anchor.center());
    const QRect room = (screen ? screen : popup.screen())->availableGeometry();
    const bool below = anchor.bottom() + popup.height() < room.bottom() || anchor.top() - popup.height() < room.top();
    popup.setWindowFlags(Qt::Popup);
    popup.move(std::max(room.left(), std::min(anchor.left(), room.right() - popup.width())),
               below ? anchor.bottom() + 2 : anchor.top() - popup.height() - 1);
    // Not WA_DeleteOnClose: the choice may open a dialog while the popup's own click is still running.
    for (QWidget* former : popup.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (former != &popup && former->windowType() == Qt::Popup)
            whenIdle([doomed = QPointer(former)] { delete doomed; });
    }
    popup.setAttribute(Qt::WA_NoMouseReplay); // or the click on its own button would open it again
    new PopupCloser(popup);
    popup.show();
    popup.setFocus();
}

} // namespace kavrel
