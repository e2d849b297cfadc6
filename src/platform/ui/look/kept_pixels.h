#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;
class QPaintEvent;
class QStyle;
class QWidget;

namespace kavrel {

// A widget over one plain colour that paints all its pixels can keep the pixels of a look that it paints again and
// again, and copy them from then on: an opaque image, copied without blending.

/// Keeps the widget opaque while one plain colour lies below it, and gives that colour; invalid where none does. Where
/// the answer turns, the container paints below the widget once more.
QColor opaqueOverPlainColour(QWidget& widget);

/// The device pixels of the widget's rectangle, where the painter draws on an image in memory by plain source-over and
/// moves by whole device pixels at a scale of 1 or 2, and the rectangle lies inside the image.
std::optional<QRect> keptPixelsPlace(const QPainter& painter, const QRect& rect);

/// Copies the kept pixels where the painter's clip lets them land; false where they cannot be copied so.
bool copyKeptPixels(QPainter& painter, const QRect& pixels, const QImage& kept);

/// The pixels that the painting left, where it painted all of them and they are all opaque; null elsewhere.
QImage paintedOpaquePixels(const QPainter& painter, const QRect& pixels);

// The looks of edits, tool buttons and labels are kept in one store a painting thread, within one bound on its memory.

/// The kinds of widget whose looks are kept.
enum class KeptKind { Label = 1, Edit, ToolButton };

/// All that the pixels of a kept look depend on: where they land and on what, the colour below, the style, and what
/// the widget shows, as its kind gives it in its values and texts.
struct KeptLookKey {
    int kind = 0;
    QRect pixels; ///< on the device; drawing near its edges can differ from drawing elsewhere
    QSize target;
    int scale = 1, format = 0, device = 0, hints = 0;
    QRgb below = 0;
    const QStyle* style = nullptr;
    std::array<qint64, 24> values{}; ///< in the kind's own order, without a list to allocate at each painting
    std::array<QString, 3> texts;
    std::optional<QFont> font;
    bool operator==(const KeptLookKey&) const = default;
};

/// The key's fields of the device, the colour below and the style, for the painter's widget rectangle; none where its
/// pixels cannot be kept (see keptPixelsPlace) or the colour below is not opaque.
std::optional<KeptLookKey> keptLookOn(const QPainter& painter, const QRect& rect, const QColor& below,
                                      const QStyle* style, KeptKind kind);

/// The kept pixels of the look: none where it was not painted before, a null image where it was painted once or its
/// pixels could not be kept.
const QImage* keptLookPixels(const KeptLookKey& look);

/// Notes the look after its painting: the first time that it is seen, and its pixels the second, where this painting
/// painted them all (`whole`) and they are all opaque.
void noteKeptLook(const QPainter& painter, const KeptLookKey& look, bool whole);

/// Paints a widget that is not opaque, over the plain colour that its containers paint below it, from the kept pixels
/// of its look, or else with `paint`, as its own painting does, keeping them for the next time. `look` fills the
/// look's values and texts, and answers false where the look depends on more than they hold; then, or without a plain
/// colour below the widget, only `paint` paints.
void paintKeptWidget(QWidget& widget, const QPaintEvent& event, KeptKind kind,
                     const std::function<bool(KeptLookKey&)>& look, const std::function<void()>& paint);

} // namespace kavrel
