#include "platform/data/dataset.h"
#include "platform/data/formats.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"
#include "platform/ui/look/figures.h"
#include "platform/ui/look/kept_glyphs.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <cstring>

namespace kavrel {
namespace {

constexpr QColor cellLine{0xec, 0xee, 0xf2};
constexpr QColor idleSelection{0xeb, 0xf0, 0xf8};
constexpr const char* navigatorIcons[] = {"prior", "next", "add", "delete", "edit", "check", "undo", "filter"};

/// Draws one line in the painter's font, shortened where it does not fit.
void paintLine(QPainter& painter, const QRect& room, const QString& text, Qt::Alignment alignment) {
    const QFontMetrics metrics = painter.fontMetrics();
    const auto startFor = [&](double width) {
        const double spare = room.width() - width;
        return QPointF(room.x() + (alignment & Qt::AlignRight     ? spare
                                   : alignment & Qt::AlignHCenter ? spare / 2
                                                                  : 0),
                       room.y() + (room.height() - metrics.height() + 1) / 2 + metrics.ascent());
    };
    if (const double width = isFigure(text) ? figureWidth(painter.font(), text) : INT_MAX; width <= room.width())
        return drawFigure(painter, startFor(width), text);

    constexpr int longest = 250;
    const QString shown = text.left(longest).replace('\r', ' ').replace('\n', ' ');
    const TextLine& line = fittedLine(painter, shown, room.width());
    drawLine(painter, startFor(line.width), line);
}

void paintText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color,
               Qt::Alignment alignment = Qt::AlignLeft, bool emphasised = false) {
    const QRect room = rect.adjusted(cellPadding, 0, -cellPadding, -1);
    if (text.isEmpty() || room.width() <= 0)
        return;
    painter.setPen(color);
    if (!emphasised)
        return paintLine(painter, room, text, alignment);

    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setWeight(QFont::DemiBold);
    painter.setFont(bold);
    paintLine(painter, room, text, alignment);
    painter.setFont(plain);
}

void lineBelow(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect.x(), rect.bottom(), rect.width(), 1, color);
}

void lineRight(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect.right(), rect.y(), 1, rect.height(), color);
}

/// Cuts a piece off the right of a rectangle.
QRect takeRight(QRect& rect, int width) {
    rect.setRight(rect.right() - width);
    return {rect.right() - 2, rect.y(), width, rect.height()};
}

} // namespace

/// Paints a part of the grid, a line of the body or the header, on a painter, or only notes each step and what it
/// takes, so that the part can be copied from its last painting while its notes stay the same. Every drawing of
/// such a part goes through it. Noting also keeps the steps, so that a part whose picture is missing is painted from
/// them without working out its cells again.
class GridWidget::Sketch {
public:
    /// Paints the part `within` on the painter, unless it is null, whose clip is `clip`.
    Sketch(QPainter* painter, const QRect& clip, const QRect& within, const QByteArray& look)
        : painter_(painter), clip_(clip), within_(within), look_(look) {
        if (!painter) {
            // Noting a line of a dozen cells takes about a kilobyte.
            notes_.reserve(look.size() + 2048);
            notes_.append(look);
            note('c', clip & within_);
        }
    }

    /// Where the part lies. Its steps are noted from its corner, so that a part that only moved, as the lines do
    /// when the grid scrolls, is copied from its picture; a device whose pixels do not divide the widget's evenly
    /// needs the place as well.
    void notePlace() { note('o', within_.x(), within_.y()); }

    const QByteArray& notes() const { return notes_; }
    const QRect& clip() const { return clip_; }

    /// The steps of one cell of a line, up to `endCell`, are kept apart too, so that a cell of a line painted anew
    /// that shows as it showed at an earlier painting is copied from a picture of its own. A cell lies on what was
    /// filled under the whole part, and nothing of it paints outside the cell.
    void beginCell(const QRect& rect) {
        if (painter_ || cell_ || !groundKnown_)
            return;
        // Only what shows of the cell counts.
        cell_ = &cells_.emplace_back(Cell{
            .rect = rect, .clip = clip_ & rect, .ground = ground_, .first = steps_.size(), .notesFrom = notes_.size()});
    }
    void endCell() {
        if (!cell_)
            return;
        cell_->end = steps_.size();
        cell_->notesTo = notes_.size();
        cell_ = nullptr;
    }

    void setClip(const QRect& clip) {
        note('c', clip & within_); // only that shows
        clip_ = clip;
        take({.kind = 'c', .rect = clip});
    }
    void fill(const QRect& rect, const QColor& color) {
        note('f', rect, color);
        take({.kind = 'f', .rect = rect, .color = color});
    }
    void text(const QRect& rect, const QString& text, const QColor& color, Qt::Alignment alignment, bool bold) {
        note('t', rect, text, color, int(alignment), bold);
        take({.kind = 't', .rect = rect, .color = color, .text = text, .number = int(alignment), .flag = bold});
    }
    void icon(const QRect& rect, const QString& name, const QColor& color, int size = 14) {
        note('i', rect, name, color, size);
        take({.kind = 'i', .rect = rect, .color = color, .text = name, .number = size});
    }
    /// A tick box of the side `size` in the middle of `rect`.
    void checkBox(const QRect& rect, Qt::CheckState state, bool enabled, int size) {
        const QRect box(rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2, size, size);
        note('x', box, int(state), enabled);
        take({.kind = 'x', .rect = box, .number = int(state), .flag = enabled});
    }
    void box(const QRect& rect, const QColor& fill, const QColor& border, int radius) {
        note('b', rect, fill, border, radius);
        take({.kind = 'b', .rect = rect, .color = fill, .other = border, .number = radius});
    }
    void picture(const QRect& rect, const QByteArray& bytes) {
        note('p', rect, bytes);
        take({.kind = 'p', .rect = rect, .bytes = bytes});
    }

    /// A cell's steps, and where their notes lie among those of the part.
    struct Cell {
        QRect rect, clip;
        QColor ground;
        size_t first = 0, end = 0;
        qsizetype notesFrom = 0, notesTo = 0;
    };

    /// What a cell's picture is painted from: the look, what it lies on, where it lies in the part and what shows
    /// of it, and the notes of its steps, whose places are noted from the part's corner too.
    QByteArray notesOf(const Cell& cell) const {
        QByteArray notes;
        notes.reserve(look_.size() + 64 + cell.notesTo - cell.notesFrom);
        notes.append(look_);
        Packed packed;
        add(packed, cell.ground);
        add(packed, cell.rect);
        add(packed, cell.clip);
        notes.append(packed.bytes, packed.used);
        notes.append(QByteArrayView(notes_).sliced(cell.notesFrom, cell.notesTo - cell.notesFrom));
        return notes;
    }

    /// Paints on the painter the steps that were only noted; those of a cell through `cellPicture`, which gives the
    /// picture of the cell, painted by `paintCell` where it has none.
    void paintNoted(QPainter& painter,
                    const std::function<const QImage&(const Cell&, const std::function<void(QPainter&)>&)>&
                        cellPicture = {}) const {
        auto cell = cells_.begin();
        for (size_t at = 0; at < steps_.size(); ++at) {
            if (!cellPicture || cell == cells_.end() || at != cell->first || cell->end <= cell->first) {
                paint(painter, steps_[at]);
                continue;
            }
            const auto paintCell = [&](QPainter& onCell) {
                for (size_t each = cell->first; each < cell->end; ++each)
                    paint(onCell, steps_[each]);
            };
            painter.drawImage(cell->rect.topLeft(), cellPicture(*cell, paintCell));
            at = cell->end - 1;
            ++cell;
        }
    }

private:
    struct Step {
        char kind;
        QRect rect;
        QColor color, other;
        QString text;
        int number = 0;
        bool flag = false;
        QByteArray bytes;
    };

    void take(Step&& step) {
        if (!cell_ && step.kind == 'f' && step.rect.contains(within_)) {
            ground_ = step.color;
            groundKnown_ = step.color.alpha() == 255;
        } else if (!cell_ && step.kind != 'c') {
            groundKnown_ = false;
        } else if (cell_ && !cell_->rect.contains(step.rect)) {
            // What paints past the cell, as an icon of a narrow column, leaves the cell to be painted with its line.
            cells_.pop_back();
            cell_ = nullptr;
        }
        if (painter_)
            paint(*painter_, step);
        else
            steps_.push_back(std::move(step));
    }

    static void paint(QPainter& painter, const Step& step) {
        switch (step.kind) {
        case 'c':
            return painter.setClipRect(step.rect);
        case 'f':
            return painter.fillRect(step.rect, step.color);
        case 't':
            return paintText(painter, step.rect, step.text, step.color, Qt::Alignment(step.number), step.flag);
        case 'i':
            return paintIcon(painter, step.rect, step.text, step.color, step.number);
        case 'x':
            return paintCheckBox(painter, step.rect, Qt::CheckState(step.number), step.flag, step.rect.height());
        case 'b':
            return paintBox(painter, step.rect, step.color, step.other, step.number);
        case 'p': {
            const QImage picture = QImage::fromData(step.bytes);
            QRect target({}, picture.size().scaled(step.rect.size() - QSize(4, 4), Qt::KeepAspectRatio));
            target.moveCenter(step.rect.center());
            return painter.drawImage(target, picture);
        }
        default:
            return;
        }
    }

    /// Gathers the fixed parts of a note, so that the notes grow by a few appends a step.
    struct Packed {
        char bytes[64];
        int used = 0;

        void put(const void* value, int size) {
            Q_ASSERT(used + size <= int(sizeof bytes));
            std::memcpy(bytes + used, value, size);
            used += size;
        }
    };

    template <class... T>
    void note(char step, const T&... values) {
        if (painter_)
            return; // painted at once, from no notes
        Packed packed;
        packed.put(&step, 1);
        (add(packed, values), ...);
        notes_.append(packed.bytes, packed.used);
    }
    void add(Packed& packed, int value) const { packed.put(&value, sizeof value); }
    void add(Packed& packed, bool value) const {
        const char flag = value;
        packed.put(&flag, 1);
    }
    void add(Packed& packed, const QRect& rect) const {
        for (const int each : {rect.x() - within_.x(), rect.y() - within_.y(), rect.width(), rect.height()})
            add(packed, each);
    }
    void add(Packed& packed, const QColor& color) const {
        const quint64 value = color.isValid() ? color.rgba64() : 0;
        packed.put(&value, sizeof value);
        add(packed, color.isValid());
    }
    // What has no fixed size follows what came before it.
    void add(Packed& packed, const QString& text) {
        add(packed, int(text.size()));
        notes_.append(packed.bytes, packed.used);
        packed.used = 0;
        notes_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * sizeof(char16_t));
    }
    void add(Packed& packed, const QByteArray& bytes) {
        add(packed, int(bytes.size()));
        notes_.append(packed.bytes, packed.used);
        packed.used = 0;
        notes_.append(bytes);
    }

    QPainter* painter_;
    QRect clip_, within_;
    QByteArray look_, notes_;
    std::vector<Step> steps_;
    std::vector<Cell> cells_;
    Cell* cell_ = nullptr;
    /// What was filled under the whole part: a kept picture begins on the grid's surface.
    QColor ground_ = theme::surface;
    bool groundKnown_ = true;
};

void GridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!view())
        return painter.fillRect(viewport()->rect(), theme::surface);
    try {
        {
            // What the layout changes is painted now; only a part left out of this painting must wait for the next.
            const Override painting(paintingAll_, (QRegion(viewport()->rect()) - event->region()).isEmpty());
            ensureLayout();
        }
        // Qt shows only what lies in the region, so what lies wholly outside it is not painted at all.
        const QRegion& region = event->region();
        const Strips all = strips();
        const auto inRegion = [&](const QRect& strip) { return region.intersects(strip) ? strip : QRect(); };
        look_ = lookOfParts(painter);
        ++painting_;
        paintBody(painter, all.body, region);
        paintGroupBox(painter, inRegion(all.groupBox));
        paintBands(painter, inRegion(all.bands));
        paintHeader(painter, inRegion(all.header));
        paintFilterRow(painter, inRegion(all.filter));
        paintFooter(painter, inRegion(all.footer));
        paintStatus(painter, inRegion(all.status));
        if (horizontalScrollBar()->value() > 0 && fixedWidth_ > indent)
            painter.fillRect(fixedWidth_ - 1, all.bands.top(), 1, all.status.top() - all.bands.top(), theme::border);
        // A line often shows again a look that it had a painting or two before, as the focus leaves and comes back
        // or the lines move and stop; so the pictures of earlier paintings stay, up to a bound, the latest first.
        const auto keepLatest = [&](QHash<QByteArray, Picture>& pictures, qsizetype most) {
            if (pictures.size() <= most)
                return;
            std::vector<quint64> shown;
            shown.reserve(pictures.size());
            for (const Picture& picture : std::as_const(pictures))
                shown.push_back(picture.painting);
            std::ranges::nth_element(shown, shown.begin() + most, std::greater{});
            // Those of this painting stay all the same.
            const quint64 oldest = std::min(shown[most] + 1, painting_);
            pictures.removeIf([&](const auto& each) { return each.value().painting < oldest; });
        };
        keepLatest(kept_, mostKeptPictures());
        keepLatest(keptCells_, qsizetype(mostKeptPictures()) * qsizetype(std::max<size_t>(boxes_.size(), 1)));
    } catch (const std::exception& error) {
        // A dialog cannot open while painting. The viewport is opaque, so what was left unpainted is filled.
        painter.fillRect(viewport()->rect(), theme::surface);
        qWarning("Painting %s: %s", qPrintable(view_->Name), error.what());
    }
}

void GridWidget::forColumnsInSight(QPainter& painter, const QRect& strip,
                                   const std::function<void(GridColumn&, const QRect&)>& paint) const {
    const QRect bounds = painter.hasClipping() ? painter.clipBoundingRect().toRect() : viewport()->rect();
    painter.save();
    forColumnsInSight(
        strip, [&] { painter.setClipRect(bounds.adjusted(fixedWidth_, 0, 0, 0)); }, paint);
    painter.restore();
}

void GridWidget::forColumnsInSight(const QRect& strip, const std::function<void()>& scrolling,
                                   const std::function<void(GridColumn&, const QRect&)>& paint) const {
    bool scrolled = false;
    for (const ColumnBox& box : std::vector(boxes_)) {
        const QRect span = spanOf(box, strip);
        if (!box.fixed && (span.right() < fixedWidth_ || span.left() > strip.right()))
            continue;
        if (!box.fixed && !std::exchange(scrolled, true))
            scrolling();
        paint(*box.column, span);
    }
}

void GridWidget::paintGroupBox(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    painter.fillRect(strip, drag_ == Drag::Moving && strip.contains(dragPoint_) ? theme::selection : theme::window);
    lineBelow(painter, strip, theme::line);
    if (view_->grouping().empty())
        paintText(painter, strip, "Gruplamak için bir kolon başlığını buraya sürükleyin", theme::disabled);
    for (int level = 0; QRect chip : groupChips()) {
        paintBox(painter, chip, theme::surface, theme::border);
        paintIcon(painter, takeRight(chip, indent - 2), "close", theme::muted, 10);
        paintText(painter, chip, view_->grouping()[level++]->caption(), theme::text);
    }
}

void GridWidget::paintBands(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    painter.fillRect(strip, theme::subtle);
    for (size_t first = 0, last = 0; first < boxes_.size(); first = ++last) {
        const int band = boxes_[first].column->BandIndex;
        while (last + 1 < boxes_.size() && boxes_[last + 1].column->BandIndex == band)
            ++last;
        QRect span = spanOf(boxes_[first], strip) | spanOf(boxes_[last], strip);
        if (!boxes_[first].fixed)
            span.setLeft(std::max(span.left(), fixedWidth_));
        if (span.isEmpty())
            continue;
        lineRight(painter, span, theme::line);
        if (band >= 0 && band < int(view_->bands().size()) && !view_->bands()[band].Caption.isEmpty()) {
            paintText(painter, span & strip, view_->bands()[band].Caption, theme::muted, Qt::AlignHCenter, true);
            lineBelow(painter, span, theme::line);
        }
    }
}

void GridWidget::paintHeader(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    paintKept(painter, viewport()->rect(), strip, [&](Sketch& sketch) {
        sketch.fill(strip, theme::subtle);
        const auto scrolling = [&] { sketch.setClip(viewport()->rect().adjusted(fixedWidth_, 0, 0, 0)); };
        forColumnsInSight(strip, scrolling, [&](GridColumn& column, QRect rect) {
            if (drag_ == Drag::Moving && draggedColumn_ == &column)
                sketch.fill(rect, theme::selection);
            else if (drag_ == Drag::Moving && rect.contains(dragPoint_))
                sketch.fill(rect, theme::hover);
            sketch.fill({rect.right(), rect.y(), 1, rect.height()}, theme::line);

            const bool filtered = std::ranges::count(view_->filter(), &column, &GridCondition::column) > 0;
            if (view_->ColumnFiltering)
                sketch.icon(takeRight(rect, indent - 2), "filter", filtered ? theme::accent : theme::disabled, 12);
            if (column.sortOrder() != SortOrder::None)
                sketch.icon(takeRight(rect, 14), column.sortOrder() == SortOrder::Ascending ? "arrow_up" : "arrow_down",
                            theme::accent, 12);
            sketch.text(rect, column.caption(), filtered ? theme::accent : theme::muted, column.alignment(), true);
        });
        sketch.setClip(viewport()->rect());
        sketch.fill({strip.x(), strip.bottom(), strip.width(), 1}, theme::border);
    });
}

void GridWidget::paintFilterRow(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    painter.fillRect(strip, theme::surface);
    forColumnsInSight(painter, strip, [&](GridColumn& column, QRect rect) {
        lineRight(painter, rect, cellLine);
        const QString text = view_->filterText(column);
        if (text.isEmpty())
            paintIcon(painter, {rect.x() + 4, rect.y(), indent, rect.height()}, "search", theme::border, 12);
        paintText(painter, rect, text, theme::accent);
    });
    lineBelow(painter, strip, theme::border);
}

void GridWidget::paintBody(QPainter& painter, const QRect& strip, const QRegion& region) const {
    const GridRows& rows = view_->rows();
    const int first = verticalScrollBar()->value(), end = std::min(lineCount(), first + linesInSight() + 1);
    painter.save();
    painter.setClipRect(strip);
    // The other strips fill themselves, as do the groups' lines and those copied from their pictures; the rest of the
    // body shows the grid's surface.
    for (int line = first; line < end; ++line) {
        if (!region.intersects(lineRect(line) & strip)) {
            continue;
        } else if (line >= rows.lineCount()) {
            QRect rect = lineRect(line);
            painter.fillRect(rect, theme::surface);
            paintIcon(painter, {4, rect.y(), indent - 4, rect.height()}, "add", theme::accent, 12);
            paintText(painter, rect.adjusted(indent, 0, 0, 0), view_->NewItemRowText, theme::muted);
        } else if (rows.line(line).group >= 0) {
            paintGroup(painter, line);
        } else {
            if (look_.isEmpty())
                painter.fillRect(lineRect(line), theme::surface);
            paintKept(painter, strip, lineRect(line), [&](Sketch& sketch) { paintRecord(sketch, line); });
        }
    }
    if (const int below = end > first ? lineRect(end).top() : strip.top(); below <= strip.bottom())
        painter.fillRect(QRect(strip.left(), below, strip.width(), strip.bottom() - below + 1), theme::surface);
    if (end == 0)
        paintText(painter, strip, view_->EmptyText, theme::disabled, Qt::AlignHCenter);
    painter.restore();
}

QByteArray GridWidget::lookOfParts(const QPainter& painter) const {
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!keepsPictures || !target || target->devType() != QInternal::Image)
        return {};
    const QImage::Format format = static_cast<const QImage*>(target)->format();
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The same painter's look gives the same text, which is made once.
    const Look look{
        painter.font(),           ratio, int(format), painter.device()->logicalDpiX(), painter.device()->logicalDpiY(),
        painter.layoutDirection()};
    if (look == lastLook_)
        return lastLookText_;
    if (!imagesShowTextAsWidgets(painter.font(), ratio, format))
        return {};
    lastLook_ = look;
    return lastLookText_ = QString("%1|%2|%3|%4|%5|%6|")
                               .arg(painter.font().key())
                               .arg(ratio)
                               .arg(int(format))
                               .arg(painter.device()->logicalDpiX())
                               .arg(painter.device()->logicalDpiY())
                               .arg(int(painter.layoutDirection()))
                               .toUtf8();
}

void GridWidget::paintKept(QPainter& painter, const QRect& clip, const QRect& rect,
                           const std::function<void(Sketch&)>& paint) const {
    if (look_.isEmpty()) {
        Sketch direct(&painter, clip, rect, {});
        painter.save();
        paint(direct);
        return painter.restore();
    }
    Sketch noting(nullptr, clip, rect, look_);
    if (const qreal ratio = painter.device()->devicePixelRatioF(); ratio != std::floor(ratio))
        noting.notePlace();
    paint(noting);
    Picture& picture = kept_[noting.notes()];
    picture.painting = painting_;
    if (picture.image.isNull()) {
        ++picturesPainted;
        // The same painting as on the screen, onto what the viewport is filled with.
        const qreal ratio = painter.device()->devicePixelRatioF();
        const QImage::Format format = static_cast<const QImage*>(painter.paintEngine()->paintDevice())->format();
        const auto blank = [&](const QRect& part, const QColor& ground) {
            QImage image(part.size() * ratio, format);
            image.setDevicePixelRatio(ratio);
            image.setDotsPerMeterX(qRound(painter.device()->logicalDpiX() / 0.0254));
            image.setDotsPerMeterY(qRound(painter.device()->logicalDpiY() / 0.0254));
            image.fill(ground);
            return image;
        };
        const auto paintOn = [&](QImage& image, const QRect& part, const QRect& partClip,
                                 const std::function<void(QPainter&)>& steps) {
            QPainter onKept(&image);
            onKept.setFont(painter.font());
            onKept.setLayoutDirection(painter.layoutDirection());
            onKept.setRenderHints(painter.renderHints());
            onKept.translate(-part.topLeft());
            onKept.setClipRect(partClip);
            steps(onKept);
        };
        // A cell that shows as at an earlier painting is copied from its own picture; its pixels are those that
        // its steps paint on what it lies on, wherever the line lies.
        const bool byCells = ratio == std::floor(ratio);
        QImage kept = blank(rect, theme::surface);
        paintOn(kept, rect, clip, [&](QPainter& onKept) {
            if (!byCells)
                return noting.paintNoted(onKept);
            noting.paintNoted(
                onKept,
                [&](const Sketch::Cell& cell, const std::function<void(QPainter&)>& paintCell) -> const QImage& {
                    Picture& ofCell = keptCells_[noting.notesOf(cell)];
                    ofCell.painting = painting_;
                    if (ofCell.image.isNull()) {
                        ++cellPicturesPainted;
                        QImage image = blank(cell.rect, cell.ground);
                        paintOn(image, cell.rect, cell.clip, paintCell);
                        ofCell.image = image;
                    }
                    return ofCell.image;
                });
        });
        // Kept only once painted whole; a painting that an error cut short leaves none.
        picture.image = kept;
    }
    painter.drawImage(rect.topLeft(), picture.image);
}

int GridWidget::mostKeptPictures() const { return 2 * (linesInSight() + 2); }

void GridWidget::paintRecord(Sketch& sketch, int line) const {
    const GridRows::Line shown = view_->rows().line(line);
    const QRect strip = lineRect(line), body = sketch.clip();
    const bool focused = line == focusedLine(), active = hasFocus() || editorOpen();
    const bool selected = view_->isSelected(shown.record) && (focused || view_->MultiSelect);
    const QColor highlight = view_->SelectionColor->isValid() ? view_->SelectionColor()
                             : active                         ? theme::selection
                                                              : idleSelection;
    const GridColumn* focusedColumn =
        focused && active && view_->CellSelect && boxes_.size() > 1 ? view_->FocusedColumn() : nullptr;

    if (selected)
        sketch.fill(strip, highlight);
    const auto scrolling = [&] { sketch.setClip(body.adjusted(fixedWidth_, 0, 0, 0)); };
    forColumnsInSight(strip, scrolling, [&](GridColumn& column, const QRect& rect) {
        sketch.beginCell(rect);
        const auto ended = qScopeGuard([&] { sketch.endCell(); });
        const GridCell cell = view_->cell(shown.record, column, selected);
        if (cell.background.isValid())
            sketch.fill(rect, selected ? cell.background.darker(108) : cell.background);
        QRect content = rect;
        if (view_->rows().isTree() && &column == boxes_.front().column) {
            const QRect tick = tickRect(line);
            if (shown.expandable)
                sketch.icon(expanderRect(line), shown.expanded ? "down" : "next", theme::muted, 12);
            if (!tick.isNull())
                sketch.checkBox(tick, Qt::CheckState(tree()->checkState(shown.record)), isEnabled(),
                                std::min(tickSize(), tick.width()));
            content.setLeft((tick.isNull() ? expanderRect(line) : tick).right() - 2);
        }
        paintCell(sketch, cell, content);
        if (boxes_.size() > 1)
            sketch.fill({rect.right(), rect.y(), 1, rect.height()}, cellLine);
        if (&column == focusedColumn)
            sketch.box(rect.adjusted(0, 0, -1, -1), {}, theme::accent, 2);
    });
    sketch.setClip(body);
    if (view_->HorizontalLines)
        sketch.fill({strip.x(), strip.bottom(), strip.width(), 1}, cellLine);
    if (focused && view_->Indicator) {
        const DataSetState state = view_->dataSet()->State();
        sketch.icon({1, strip.y(), indent, strip.height() - 1},
                    state == dsInsert ? "add"
                    : state == dsEdit ? "edit"
                                      : "next",
                    theme::accent, 11);
    }
}

void GridWidget::paintCell(Sketch& sketch, const GridCell& cell, QRect rect) const {
    const GridColumn& column = cell.column;
    const QColor ink = !isEnabled() ? theme::disabled : cell.color.isValid() ? cell.color : theme::text;
    switch (column.kind()) {
    case EditKind::Check:
        return sketch.checkBox(rect, column.isChecked(view_->value(cell.record, column)) ? Qt::Checked : Qt::Unchecked,
                               isEnabled() && view_->Editing && column.Editing, tickSize());
    case EditKind::Color:
        if (const Value color = view_->value(cell.record, column); color.isNumber())
            sketch.box(rect.adjusted(cellPadding, 4, -cellPadding, -5), colorFromNumber(color.toInt64()), theme::border,
                       2);
        return;
    case EditKind::Picture:
        return sketch.picture(rect, view_->value(cell.record, column).toBytes());
    default:
        break;
    }
    if (!cell.icon.isEmpty()) {
        sketch.icon({rect.x() + 5, rect.y(), indent, rect.height()}, cell.icon,
                    cell.color.isValid() ? cell.color : theme::muted);
        rect.setLeft(rect.left() + indent + 2);
    }
    if (cell.record == view_->focusedRecord() && hasFocus() && column.Properties.PickerButton &&
        &column == view_->FocusedColumn())
        sketch.icon(takeRight(rect, indent), column.Properties.PickerIcon, theme::muted);
    sketch.text(rect, cell.text, ink, column.alignment(), cell.bold);
}

void GridWidget::paintGroup(QPainter& painter, int line) const {
    GridRows& rows = view_->rows();
    const GridRows::Line shown = rows.line(line);
    const GridRows::Group group = rows.group(shown.group);
    const QRect strip = lineRect(line), expander = expanderRect(line);
    painter.fillRect(strip, line == focusedLine() ? theme::selection : theme::window);
    lineBelow(painter, strip, theme::line);

    QRect title = strip.adjusted(expander.right() - 2, 0, 0, 0);
    forColumnsInSight(painter, strip, [&](GridColumn& column, const QRect& rect) {
        constexpr int leastTitleWidth = 160;
        if (column.Summary == Footer::None || column.Summary == Footer::Count ||
            !(view_->GroupFooters || view_->ShowFooter) || rect.left() < title.left() + leastTitleWidth)
            return;
        title.setRight(std::min(title.right(), rect.left()));
        const Value sum = rows.summary(column, column.Summary, group.first, group.count);
        paintText(painter, rect, view_->summaryText(column, sum), theme::text, Qt::AlignRight, true);
    });
    paintIcon(painter, expander, shown.expanded ? "down" : "next", theme::muted, 12);
    paintText(painter, title, rows.groupTitle(shown.group), theme::text, Qt::AlignLeft, true);
}

// The footer and the status usually show what they showed at the last painting, as the header does: they are copied
// from its picture then.

void GridWidget::paintFooter(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    paintKept(painter, viewport()->rect(), strip, [&](Sketch& sketch) {
        sketch.fill(strip, theme::subtle);
        sketch.fill({strip.x(), strip.y(), strip.width(), 1}, theme::border);
        const auto scrolling = [&] { sketch.setClip(viewport()->rect().adjusted(fixedWidth_, 0, 0, 0)); };
        forColumnsInSight(strip.adjusted(0, 2, 0, 0), scrolling, [&](GridColumn& column, const QRect& rect) {
            if (column.Summary != Footer::None)
                sketch.text(rect, view_->summaryText(column, view_->summary(column, column.Summary)), theme::text,
                            column.alignment(), true);
        });
        sketch.setClip(viewport()->rect());
    });
}

void GridWidget::paintStatus(QPainter& painter, const QRect& strip) const {
    if (strip.isEmpty())
        return;
    paintKept(painter, viewport()->rect(), strip, [&](Sketch& sketch) {
        sketch.fill(strip, theme::surface);
        sketch.fill({strip.x(), strip.y(), strip.width(), 1}, theme::line);
        for (const auto& [button, rect] : navigatorButtons())
            sketch.icon(rect, navigatorIcons[int(button)],
                        isEnabled() && offers(button) ? theme::muted : theme::border);

        QRect text = strip.adjusted(0, 2, 0, 0);
        const QString position =
            formatNumber(view_->FocusedRowIndex() + 1, "#,##0") + " / " + formatNumber(view_->rowCount(), "#,##0");
        sketch.text(takeRight(text, 130), position, theme::muted, Qt::AlignRight, false);
        if (const QRect clear = clearFilterRect(); !clear.isNull()) {
            sketch.icon(clear, "close", theme::accent, 12);
            text.setLeft(clear.right() - 4);
            sketch.text(text, view_->filterCaption(), theme::accent, Qt::AlignLeft, false);
        }
    });
}

} // namespace kavrel
