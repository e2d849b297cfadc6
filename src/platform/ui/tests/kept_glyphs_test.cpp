#include "platform/ui/look/figures.h"
#include "platform/ui/look/kept_glyphs.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace kavrel {
namespace {

qsizetype differing(const QImage& one, const QImage& other) {
    if (one.size() != other.size())
        return qsizetype(one.width()) * one.height();
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            count += one.pixel(x, y) != other.pixel(x, y);
    return count;
}

/// A strip of the colour with a pattern at its left end, and a clip that cuts the text or none.
struct Ground {
    QColor below;
    QRect clip;
};

QImage painted(qreal scale, QImage::Format format, const QFont& font, const QTransform& move, const Ground& ground,
               const std::function<void(QPainter&)>& draw) {
    QImage image(QSize(420, 44) * scale, format);
    image.setDevicePixelRatio(scale);
    image.fill(ground.below);
    QPainter painter(&image);
    for (int x = 0; x < 6; ++x)
        painter.fillRect(x, x, 1, 30, QColor::fromHsv(x * 50, 200, 200)); // beside the text, never under it
    painter.setFont(font);
    painter.setPen(theme::text);
    painter.setTransform(move);
    if (!ground.clip.isNull())
        painter.setClipRect(ground.clip);
    draw(painter);
    painter.setClipping(false);
    painter.fillRect(0, 0, 3, 3, theme::danger); // the painter is left as it was
    return image;
}

QList<QFont> fonts() {
    QFont bold = QApplication::font(), title = QApplication::font(), italic = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    title.setPointSize(13);
    italic.setItalic(true);
    return {QApplication::font(), bold, title, italic};
}

TEST_F(ScreenTest, KeptGlyphsGiveThePixelsOfDrawing) {
    const QString texts[] = {"Akın Kırtasiye Satış Faturası", "ğüşıöç İĞÜŞÖÇ", "Toplam", "x"};
    const QString figures[] = {"1.234.567,89", "31.12.2026", "-5,00"};
    const QPointF starts[] = {{12, 22}, {40.5, 19.25}, {17.015625, 24}};
    const struct {
        qreal scale;
        QTransform move;
        bool kept;
    } placements[] = {{1, {}, true},
                      {2, {}, true},
                      {1, QTransform::fromTranslate(7, 3), true},
                      {2, QTransform::fromTranslate(3, 1), true},
                      {1.5, {}, false},
                      {1, QTransform::fromTranslate(0.5, 0), false},
                      {1, QTransform::fromScale(1.25, 1.25), false}};
    const Ground grounds[] = {{theme::surface, {}}, {theme::selection, {}}, {theme::accent, {30, 10, 48, 9}}};
    const QColor pens[] = {theme::text, QColor(200, 30, 30, 120)};
    int copied = 0;
    for (const QFont& font : fonts())
        for (const auto& [scale, move, kept] : placements)
            for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
                for (const Ground& ground : grounds)
                    for (const QPointF& start : starts)
                        for (const QColor& pen : pens)
                            for (const bool figure : {false, true})
                                for (const QString& text : figure ? QList(std::begin(figures), std::end(figures))
                                                                  : QList(std::begin(texts), std::end(texts))) {
                                    const auto paint = [&](bool direct, bool* copiedNow) {
                                        return painted(scale, format, font, move, ground, [&](QPainter& painter) {
                                            painter.setPen(pen);
                                            if (figure && direct)
                                                return painter.drawText(start, text); // the same glyphs here
                                            if (figure)
                                                return drawFigure(painter, start, text);
                                            const TextLine& line = laidOutLine(painter, text);
                                            const QPointF top = start - QPointF(0, line.ascent);
                                            if (!direct && (*copiedNow = paintKeptGlyphs(painter, top, line)))
                                                return;
                                            for (const QGlyphRun& run : line.runs)
                                                painter.drawGlyphRun(top, run);
                                        });
                                    };
                                    const auto where = [&] {
                                        return QString("%1 in %2pt %3 at %4,%5, scale %6, moved %7,%8, format %9")
                                            .arg(text, QString::number(font.pointSizeF()), font.styleName())
                                            .arg(start.x())
                                            .arg(start.y())
                                            .arg(scale)
                                            .arg(move.dx())
                                            .arg(move.dy())
                                            .arg(int(format))
                                            .toStdString();
                                    };
                                    const QImage drawn = paint(true, nullptr);
                                    if (figure) {
                                        // Figures give each digit the same room; their own drawing is the measure.
                                        const QImage first = paint(false, nullptr);
                                        for (int again = 0; again < 2; ++again)
                                            ASSERT_EQ(differing(paint(false, nullptr), first), 0) << where();
                                        continue;
                                    }
                                    bool now = false;
                                    // The first drawing notes it, unless the same was drawn moved by whole pixels.
                                    ASSERT_EQ(differing(paint(false, &now), drawn), 0) << where();
                                    for (int again = 0; again < 2; ++again) {
                                        ASSERT_EQ(differing(paint(false, &now), drawn), 0) << where();
                                        ASSERT_EQ(now, kept) << where();
                                        copied += now;
                                    }
                                }
    EXPECT_GT(copied, 1000);
}

TEST_F(ScreenTest, KeptGlyphsAreDrawnWhereWhatLiesBelowIsNotPlain) {
    const QFont font = QApplication::font();
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        image.fill(theme::surface);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(theme::text);
        painter.fillRect(30, 12, 1, 1, theme::line); // under the text
        const TextLine& line = laidOutLine(painter, "Kaydet ve Kapat");
        EXPECT_FALSE(paintKeptGlyphs(painter, {20, 6}, line));
        painter.fillRect(30, 12, 1, 1, theme::surface);
        // The first drawing only notes it.
        EXPECT_EQ(paintKeptGlyphs(painter, {20, 6}, line), pass > 0) << pass;
    }
    // Within a painter's device only: a text at its edge is drawn.
    QImage narrow(60, 30, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(theme::surface);
    QPainter painter(&narrow);
    painter.setFont(font);
    const TextLine& line = laidOutLine(painter, "Kaydet ve Kapat");
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_FALSE(paintKeptGlyphs(painter, {20, 6}, line));
}

TEST_F(ScreenTest, KeptGlyphsOnAWidgetLookAsDrawn) {
    struct Label final : QWidget {
        bool direct = false, copied = false;
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.fillRect(rect(), theme::surface);
            painter.setPen(theme::accent);
            const TextLine& line = laidOutLine(painter, "Cari Hesap Ekstresi");
            if (!direct && (copied = paintKeptGlyphs(painter, {8.5, 4}, line)))
                return;
            for (const QGlyphRun& run : line.runs)
                painter.drawGlyphRun({8.5, 4}, run);
        }
    } label;
    label.resize(200, 26);
    label.direct = true;
    const QImage drawn = label.grab().toImage();
    label.direct = false;
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_EQ(differing(label.grab().toImage(), drawn), 0) << pass;
    EXPECT_EQ(label.copied, imagesShowTextAsWidgets(label.font(), 1, drawn.format()));
}

} // namespace
} // namespace kavrel
