#include "platform/ui/look/style.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

namespace kavrel {
namespace {

/// What a painter in that font leaves on a white strip.
QImage painted(const QFont& font, const std::function<void(QPainter&)>& paint) {
    QImage image(420, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    paint(painter);
    return image;
}

TEST_F(ScreenTest, ALaidOutLineLooksAndMeasuresAsThePaintersOwn) {
    QFont bold = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    const QString texts[] = {"Akın Kırtasiye-E2-Satış Faturası",
                             "Şirket ğüşıöç İĞÜŞÖÇ",
                             "  boşluklu  ",
                             "Hesaplanan KDV %20 → 1.090,50 ₺",
                             "x",
                             QString(120, u'Ş')};
    const QPointF start(3.5, 19);
    for (const QFont& font : {QApplication::font(), bold}) {
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            const QImage byPainter = painted(font, [&](QPainter& painter) { painter.drawText(start, text); });
            const auto byLine = [&] {
                return painted(font, [&](QPainter& painter) { drawLine(painter, start, laidOutLine(painter, text)); });
            };
            EXPECT_EQ(byLine(), byPainter) << text.toStdString();
            EXPECT_EQ(byLine(), byPainter) << "kept: " << text.toStdString();
            EXPECT_EQ(lineWidth(font, text), metrics.horizontalAdvance(text));
            painted(font, [&](QPainter& painter) {
                EXPECT_EQ(laidOutLine(painter, text).width, metrics.horizontalAdvance(text));
                for (const int width : {40, 90, 5000})
                    EXPECT_EQ(elidedLine(painter, text, width), metrics.elidedText(text, Qt::ElideRight, width));
            });
        }
    }
}

TEST_F(ScreenTest, AFittedLineIsTheTextOrItsShorteningAsThePainterShowsThem) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString description = "Akın Kırtasiye-101-00009-Satış Faturası";
    const QString marked = QString("Cafe\u0301 Kırtasiye ve Ofis Malzemeleri Ticaret");
    const int whole = metrics.horizontalAdvance(description);
    // Far wider, at the edge either way, and fitting; a new text each time, and then again from what was kept.
    const std::pair<QString, int> cases[] = {
        {description, 90},   {description, 40}, {description, whole - 1},      {description, whole},
        {description, 5000}, {marked, 60},      {"Satış " + description, 120}, {"x", 2}};
    const QPointF start(3, 19);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [text, width] : cases) {
            const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
            const QString expected = metrics.horizontalAdvance(text) <= width ? text : shown;
            const QImage byPainter = painted(font, [&](QPainter& painter) { painter.drawText(start, expected); });
            painted(font, [&](QPainter& painter) {
                EXPECT_EQ(fittedLine(painter, text, width).width, metrics.horizontalAdvance(expected))
                    << text.toStdString() << " in " << width;
            });
            const QImage byLine =
                painted(font, [&](QPainter& painter) { drawLine(painter, start, fittedLine(painter, text, width)); });
            EXPECT_EQ(byLine, byPainter) << text.toStdString() << " in " << width << ", round " << round;
        }
    }
}

/// How many pixels of two pictures differ; all of them where the sizes differ.
qsizetype differing(const QImage& one, const QImage& other) {
    if (one.size() != other.size() || one.format() != other.format())
        return qsizetype(std::max(one.width() * one.height(), other.width() * other.height()));
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            count += one.pixel(x, y) != other.pixel(x, y);
    return count;
}

/// What a painter leaves on a strip at the scale, drawn twice: the second time from what the first one kept.
QImage paintedAt(double scale, const QFont& font, const std::function<void(QPainter&)>& paint) {
    QImage image(QSize(240, 34) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(theme::surface);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(theme::text);
    paint(painter);
    return image;
}

QList<QFont> fontsOfLabels() {
    QFont bold = QApplication::font(), title = QApplication::font(), italic = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    title.setWeight(QFont::DemiBold);
    title.setPointSize(13);
    italic.setItalic(true);
    return {QApplication::font(), bold, title, italic};
}

TEST_F(ScreenTest, KeptTextsInARectangleLookAndMeasureAsThePaintersOwn) {
    const QString texts[] = {"Kaydet",
                             " Kaydet ▾",
                             "Şirket ğüşıöç İĞÜŞÖÇ",
                             "Toplam 1.234.567,89 ₺",
                             "  boşluklu  ",
                             "&Kaydet && Çık&",
                             "Akın Kırtasiye Tic. Ltd. Şti. 2026/12 Satış Faturası…",
                             QString(200, u'Ş'),
                             "x",
                             "&"};
    const int flagsOf[] = {Qt::AlignLeft | Qt::AlignVCenter,
                           Qt::AlignRight | Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextShowMnemonic,
                           Qt::AlignCenter | Qt::TextHideMnemonic,
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextForceLeftToRight | Qt::TextExpandTabs |
                               Qt::TextHideMnemonic,
                           Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                           Qt::AlignRight | Qt::AlignBottom | Qt::TextDontClip,
                           Qt::AlignLeading | Qt::AlignVCenter | Qt::TextIncludeTrailingSpaces};
    // Roomy, too narrow, too low, and nothing at all.
    const QRect rooms[] = {{6, 3, 225, 27}, {17, 5, 41, 23}, {4, 9, 180, 11}, {8, 8, 0, 0}};
    const struct {
        double scale;
        QTransform transform;
    } placements[] = {{1, {}},
                      {1.5, {}},
                      {2, {}},
                      {1, QTransform::fromTranslate(0.5, 0.25)},
                      {2, QTransform::fromTranslate(3, -1)},
                      {1, QTransform::fromScale(1.25, 1.25)}};
    for (const QFont& font : fontsOfLabels())
        for (const auto& [scale, transform] : placements)
            for (const QString& text : texts)
                for (const int flags : flagsOf)
                    for (const QRect& room : rooms) {
                        if (text.contains(u'&') && !(flags & Qt::TextHideMnemonic))
                            continue;
                        // The corner shows that the painter's clip is as before.
                        const auto paint = [&](const std::function<void(QPainter&)>& drawText) {
                            return paintedAt(scale, font, [&](QPainter& painter) {
                                painter.setTransform(transform);
                                drawText(painter);
                                painter.fillRect(0, 0, 3, 3, theme::danger);
                            });
                        };
                        const QImage byPainter = paint([&](QPainter& painter) { painter.drawText(room, flags, text); });
                        const QImage kept =
                            paint([&](QPainter& painter) { EXPECT_TRUE(drawKeptText(painter, room, flags, text)); });
                        const QImage again =
                            paint([&](QPainter& painter) { drawKeptText(painter, room, flags, text); });
                        const auto where = [&] {
                            return QString("%1 in %2pt %3, flags %4, %5x%6 at scale %7, moved %8")
                                .arg(text.left(20), QString::number(font.pointSizeF()), font.styleName())
                                .arg(flags, 0, 16)
                                .arg(room.width())
                                .arg(room.height())
                                .arg(scale)
                                .arg(transform.dx())
                                .toStdString();
                        };
                        ASSERT_EQ(differing(kept, byPainter), 0) << where();
                        ASSERT_EQ(differing(again, byPainter), 0) << where();
                        if (scale == 1 && transform.isIdentity()) {
                            const std::optional<QRect> bounds = keptBoundingRect(font, room, flags, text);
                            ASSERT_EQ(bounds.has_value(), text != "&") << where();
                            if (bounds)
                                EXPECT_EQ(*bounds, QFontMetrics(font).boundingRect(room, flags, text)) << where();
                        }
                    }
}

TEST_F(ScreenTest, TextsThatAKeptLineCannotShowAreLeftToThePainter) {
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    struct Case {
        QString text;
        int flags;
        QFont font = QApplication::font();
        Qt::LayoutDirection direction = Qt::LeftToRight;
    } const cases[] = {
        {"İki\nsatır", Qt::AlignLeft},
        {"Sekme\tile", Qt::AlignLeft | Qt::TextExpandTabs},
        {"Satır\rbaşı", Qt::AlignLeft},
        {"Uzun bir açıklama", Qt::AlignLeft | Qt::TextWordWrap},
        {"İki yana", Qt::AlignJustify},
        {"&Kaydet", Qt::AlignLeft | Qt::TextShowMnemonic},
        {"Altı çizili", Qt::AlignLeft, underlined},
        {"Sağdan", Qt::AlignLeft, QApplication::font(), Qt::RightToLeft},
        {QString(251, u'a'), Qt::AlignLeft},
    };
    for (const Case& each : cases) {
        const QImage blank = paintedAt(1, each.font, [](QPainter&) {});
        const QImage image = paintedAt(1, each.font, [&](QPainter& painter) {
            painter.setLayoutDirection(each.direction);
            EXPECT_FALSE(drawKeptText(painter, {4, 4, 200, 26}, each.flags, each.text)) << each.text.toStdString();
        });
        EXPECT_EQ(differing(image, blank), 0) << each.text.toStdString();
    }
}

TEST_F(ScreenTest, TheStyleDrawsTheTextsOfItemsAsFusionDoes) {
    const std::unique_ptr<QStyle> ours(createStyle()), fusion(QStyleFactory::create("Fusion"));
    QPalette palette;
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme::disabled);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme::muted);
    palette.setColor(QPalette::ButtonText, theme::surface);
    palette.setColor(QPalette::WindowText, theme::accent);
    for (const QString& text : {QString("Kaydet"), QString("Ödeme Planı"), QString("İki\nsatır"), QString()})
        for (const bool enabled : {true, false})
            for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::NoRole}) {
                const auto by = [&](const QStyle& style) {
                    return paintedAt(2, QApplication::font(), [&](QPainter& painter) {
                        painter.setPen(QPen(theme::danger, 3));
                        style.drawItemText(&painter, {5, 2, 150, 28}, Qt::AlignCenter | Qt::TextHideMnemonic, palette,
                                           enabled, text, role);
                        painter.drawLine(0, 33, 240, 33); // with the pen that it had before
                    });
                };
                EXPECT_EQ(differing(by(*ours), by(*fusion)), 0) << text.toStdString() << enabled << role;
            }
}

} // namespace
} // namespace kavrel
