#pragma once

#include "platform/ui/edits/editor.h"
#include "platform/ui/look/panel_painting.h"

#include <QLineEdit>
#include <QPointer>

#include <optional>

class QPainter;

namespace kavrel {

struct KeptLookKey;

/// The widget of one-line edits and of a grid's cell editor: a text with a drop-down list or calendar
/// and a picker button, as its editor's properties say. The callbacks run inside the boundary.
class LineEditor final : public QLineEdit, public PaintsOnItsPanel {
public:
    explicit LineEditor(QWidget* parent = nullptr);

    std::function<void()> typed;
    std::function<void(const Value&)> chosen;
    std::function<void()> focusChanged;

    /// With null it is a plain text.
    void configure(Editor* editor, bool readOnly);
    /// Uses the keys that open the list and press the picker button.
    void handleKey(KeyEvent& key);
    void dropDown();
    /// The text shown while the edit is empty, in the palette's placeholder colour, as QLineEdit shows its own.
    void setPlaceholder(const QString& text);
    /// Selects the whole text with the cursor at its start.
    void selectFromStart();
    bool droppedDown() const { return popup_ && popup_->isVisible(); }
    QRect pickerRect() const;
    /// The width of the picker and the drop-down buttons.
    int buttonWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    /// What paintEvent draws over the text: the colour, the drop-down and the picker button.
    struct Decoration {
        bool colour = false;
        QString dropDownIcon, pickerIcon;
        bool operator==(const Decoration&) const = default;
    };

    Editor* editor() const { return owner_ ? editor_ : nullptr; }
    Decoration decoration() const;
    QString dropDownIcon() const;
    bool canDropDown() const { return kind_ == EditKind::Combo || !dropDownIcon().isEmpty(); }
    QRect dropDownRect() const;
    void edited();
    void completeChoice();
    void choose(const Value& value);
    QWidget* makeList();
    QWidget* makeCalendar();

    /// Where the edit shows its whole text in one line, unfocused and unselected, what QLineEdit's painting steps
    /// give for it, worked out from the kept lines; QLineEdit measures the text's height at each painting.
    struct ShownText;
    std::optional<ShownText> shownText() const;
    /// Paints the edit as QLineEdit paints it, with the painter that it is given or makes.
    void paintShownText(std::optional<QPainter>& painter, const ShownText& shown);
    /// Paints the colour, the drop-down and the picker button over the text.
    void paintDecoration(std::optional<QPainter>& painter);
    /// What all the pixels of the edit painted over `below` depend on, or none where they are not kept.
    std::optional<KeptLookKey> lookOf(const QPainter& painter, const ShownText& shown, const QColor& below) const;
    /// QLineEdit places the text for the mouse where it last painted it; this has it paint once where it did not.
    void placeTextAsQt();
    /// QLineEdit lays its placeholder out, measures and shortens it at each painting. Where a kept line shows it as
    /// QLineEdit would, at the same height, the edit paints it itself on its panel, below the text cursor that Qt
    /// paints; else it is Qt's.
    void placePlaceholder();
    void paintOnPanel(QPainter& painter) const override;

    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool typingPassesLimit(const QKeyEvent& event) const;
    bool typesNoNumber(const QKeyEvent& event) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    Editor* editor_ = nullptr;
    Watched<Element> owner_;
    EditKind kind_ = EditKind::Text;
    bool hasPicker_ = false;
    bool deleting_ = false;
    bool paintedShownText_ = false;
    bool byQt_ = false;
    QString placeholder_;
    bool ownsPlaceholder_ = false;
    /// An input method composed in it: Qt hides the placeholder while it composes, which it keeps to itself.
    bool composed_ = false;
    Decoration decoration_;
    /// Where the text was placed the last time, with all that placed it: an edit paints the same text in the same
    /// place again and again.
    struct Placed {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        QMargins margins;
        QRect contents;
        int frame = 0;
        const QStyle* style = nullptr;
        bool fits = false;
        quint64 line = 0;
        double x = 0, y = 0;
        QRect room;
    };
    mutable std::optional<Placed> placed_;
    QPointer<QWidget> popup_;
};

/// Shows a popup below `anchor`, a rectangle in screen coordinates, or above it where there is no room.
void showPopupAt(QWidget& popup, const QRect& anchor);

} // namespace kavrel
