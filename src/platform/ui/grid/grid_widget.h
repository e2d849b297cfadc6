#pragma once

#include "platform/ui/grid/grid_rows.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>

namespace kavrel {

class LineEditor;
class TupTreeList;

/// Paints a view and works it by keys and mouse. It paints only the lines in sight and keeps no data.
/// Its functions lie in grid_widget.cpp (geometry), grid_painting.cpp, grid_keyboard.cpp and grid_mouse.cpp.
class GridWidget final : public QAbstractScrollArea {
public:
    explicit GridWidget(GridView& view);

    // What the view tells it.
    void layoutChanged();
    void columnRemoved(const GridColumn& column);
    void recordsChanged(bool rowsDiffer);
    void followFocus();
    void showColumn(const GridColumn& column);

    // The cell editor.
    bool editorOpen() const { return editedColumn_; }
    /// The column in whose cell there is typing that is not stored; null for none.
    const GridColumn* typingIn() const { return typing_ && !inFilter_ ? editedColumn_.get() : nullptr; }
    bool typingInFilter() const { return editedColumn_ && inFilter_; }
    QString typedText() const;
    /// Returns whether the focused cell can be edited.
    bool openEditor();
    void closeEditor(bool accept);
    /// Closes the editor when its record is no longer the one being edited.
    void dropStaleEditor();

    void handleKey(KeyEvent& key);
    void takeFocus();
    /// Opens the menu of the header and the footer; false when the point lies in neither.
    bool showOwnMenu(const QPoint& onScreen);

    /// In the viewport. These scroll the cell into sight.
    QRect revealCell(int record, const GridColumn& column);
    QRect revealHeader(const GridColumn& column);

    /// The record shown at a point of the viewport; -1 for none.
    int recordAt(const QPoint& point);

    /// Whether grids copy the lines and the header that look as at one of their latest paintings from pictures kept
    /// of them. Tests compare the pictures with parts painted afresh.
    static inline bool keepsPictures = true;
    int keptPictureCount() const { return int(kept_.size()); }
    /// The most pictures that the grid keeps: twice those of a painting of all that is in sight.
    int mostKeptPictures() const;
    /// How many parts all grids have painted into new pictures, and how many cells of them.
    static inline int picturesPainted = 0;
    static inline int cellPicturesPainted = 0;

    QSize sizeHint() const override { return {480, 220}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

private:
    using NavigatorButton = GridView::NavigatorButton;

    struct ColumnBox {
        GridColumn* column;
        int x, width; ///< before scrolling
        bool fixed;
    };
    /// The strips of the viewport from top to bottom; those that are not shown have no height.
    struct Strips {
        QRect groupBox, bands, header, filter, body, footer, status;
    };
    struct Hit {
        const ColumnBox* box = nullptr;
        const ColumnBox* edge = nullptr; ///< whose right edge is under the pointer
        int line = -1;
    };

    static constexpr int indent = 18;
    static constexpr int buttonSize = 24;

    // Geometry
    GridView* view() const { return signalsBlocked() ? nullptr : view_.get(); }
    TupTreeList* tree() const;
    void ensureLayout();
    void measureColumns();
    void shareSpareWidth();
    void updateScrollBars();
    Strips strips() const;
    int rowHeight() const;
    /// The side of a tick box, as the style draws them.
    int tickSize() const;
    int linesInSight() const;
    /// With the new-item row, when it is shown.
    int lineCount() const;
    int focusedLine() const;
    const ColumnBox* boxOf(const GridColumn* column) const;
    QRect spanOf(const ColumnBox& box, const QRect& strip) const;
    QRect lineRect(int line) const;
    QRect expanderRect(int line) const;
    QRect tickRect(int line) const;
    QRect filterButtonRect(const ColumnBox& box) const;
    std::vector<QRect> groupChips() const;
    std::vector<std::pair<NavigatorButton, QRect>> navigatorButtons() const;
    QRect clearFilterRect() const;
    bool offers(NavigatorButton button) const;
    Hit hitAt(const QPoint& point) const;
    void showLine(int line);
    /// Paints the viewport again, unless it is being painted whole now.
    void updateLater();
    /// Paints again the lines that look otherwise with the focus than without it.
    void updateFocusLook();
    void placeEditor();
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Painting
    void paintEvent(QPaintEvent* event) override;
    class Sketch;
    void forColumnsInSight(QPainter& painter, const QRect& strip,
                           const std::function<void(GridColumn&, const QRect&)>& paint) const;
    /// Calls `scrolling` before the first column that moves with the scroll bar.
    void forColumnsInSight(const QRect& strip, const std::function<void()>& scrolling,
                           const std::function<void(GridColumn&, const QRect&)>& paint) const;
    void paintGroupBox(QPainter& painter, const QRect& strip) const;
    void paintBands(QPainter& painter, const QRect& strip) const;
    void paintHeader(QPainter& painter, const QRect& strip) const;
    void paintFilterRow(QPainter& painter, const QRect& strip) const;
    /// The lines that lie in the region.
    void paintBody(QPainter& painter, const QRect& strip, const QRegion& region) const;
    /// What the pictures of parts are kept for: the font, the device and the format; empty where they cannot be.
    QByteArray lookOfParts(const QPainter& painter) const;
    /// Copies the part `rect` from the kept picture of a painting with the same notes, or else paints and keeps it.
    void paintKept(QPainter& painter, const QRect& clip, const QRect& rect,
                   const std::function<void(Sketch&)>& paint) const;
    void paintRecord(Sketch& sketch, int line) const;
    void paintCell(Sketch& sketch, const GridCell& cell, QRect rect) const;
    void paintGroup(QPainter& painter, int line) const;
    void paintFooter(QPainter& painter, const QRect& strip) const;
    void paintStatus(QPainter& painter, const QRect& strip) const;

    // Keyboard
    LineEditor& editor();
    void typed();
    void openFilterEditor(GridColumn& column);
    void handleFilterKey(KeyEvent& key);
    bool handleMoveKey(const KeyEvent& key);
    bool handleCommandKey(const KeyEvent& key);
    bool handleTyping(const KeyEvent& key);
    bool stepCell(bool forward);
    bool moveSideways(int step);
    void moveDown();
    void goToLine(int line, Qt::KeyboardModifiers keys = {});
    void setExpanded(int line, bool expanded);
    bool mayEdit(GridColumn& column);
    bool toggleTick();
    void toggleNodeTick();
    void searchFor(const QString& text);
    bool openRecord();

    // Mouse
    bool viewportEvent(QEvent* event) override;
    void pressed(const QMouseEvent& event);
    void pressedInBody(const QMouseEvent& event, const Hit& hit);
    void pressedInStatus(const QPoint& point);
    void moved(const QMouseEvent& event);
    void released(const QMouseEvent& event);
    void doubleClicked(const QMouseEvent& event);
    void dropColumn(GridColumn& column, const QPoint& point);
    void sortByClick(GridColumn& column, bool adding);
    void showValueList(GridColumn& column);
    void showHeaderMenu(GridColumn* column, const QPoint& at);
    QString toolTipAt(const QPoint& point) const;
    /// Tells the view when the pointer comes over another cell of a record.
    void followPointer(const QPoint& point);

    Watched<GridView> view_;
    std::vector<ColumnBox> boxes_;
    QHash<const GridColumn*, int> fittedWidths_;
    int fixedWidth_ = 0; ///< of the indicator and the fixed columns
    bool layoutStale_ = true;
    bool revealFocus_ = true;
    bool paintingAll_ = false;
    /// The pictures of the parts of the latest paintings, by the notes that they were painted from, with the number
    /// of the painting that last showed each. A picture is used only for a part whose notes, of every step of its
    /// painting and the look, are the same; so any change shows.
    struct Picture {
        QImage image;
        quint64 painting = 0;
    };
    mutable QHash<QByteArray, Picture> kept_;
    /// Those of the cells of the lines, by the notes of each cell's steps, for the lines painted anew.
    mutable QHash<QByteArray, Picture> keptCells_;
    mutable quint64 painting_ = 0;
    mutable QByteArray look_;
    /// What a painter's look was worked out from, and the text that it gave.
    struct Look {
        QFont font;
        qreal ratio = 0;
        int format = 0, dpiX = 0, dpiY = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };
    mutable Look lastLook_;
    mutable QByteArray lastLookText_;

    int focusedGroupLine_ = -1;
    int anchorRecord_ = -1; ///< where a selection by Shift starts
    QString searchText_;
    qint64 searchedAt_ = 0;

    LineEditor* editor_ = nullptr;
    Watched<GridColumn> editedColumn_;
    quint64 editedRecord_ = 0;
    Value editedValue_;
    QString toldRefusal_; ///< the text of the open editor whose refusal was told
    bool typing_ = false;
    bool inFilter_ = false;
    bool beginningEdit_ = false;

    enum class Drag { None, Pressed, Moving, Resizing } drag_ = Drag::None;
    Watched<GridColumn> draggedColumn_;
    QPoint dragStart_, dragPoint_;
    int dragWidth_ = 0;
    std::pair<const GridColumn*, int> hovered_{nullptr, -1}; ///< the cell under the pointer: column and record
};

} // namespace kavrel
