#include "platform/ui/look/text_lines.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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

} // namespace
} // namespace kavrel
