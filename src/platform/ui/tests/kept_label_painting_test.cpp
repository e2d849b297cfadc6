#include "platform/ui/look/kept_label.h"
#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>

namespace kavrel {
namespace {

/// A window that paints a plain colour inside a border.
class Framed final : public QWidget, public PlainBackground {
public:
    QColor inside{0xf4, 0xf6, 0xfa};

    QColor plainColourUnder(const QRect& rect) const override {
        return this->rect().adjusted(8, 8, -8, -8).contains(rect) ? inside : QColor();
    }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme::border);
        painter.fillRect(rect().adjusted(8, 8, -8, -8), inside);
    }
};

/// The same label twice, each in a window of its own, with a widget below part of it: ours, which keeps its looks,
/// and Qt's, which paints each look afresh.
struct Twins {
    Framed keptWindow, plainWindow;
    QLabel* kept = new KeptLabel(&keptWindow);
    QLabel* plain = new QLabel(&plainWindow);

    Twins() {
        for (Framed* window : {&keptWindow, &plainWindow}) {
            auto* below = new QWidget(window);
            below->setGeometry(220, 110, 90, 40);
            below->setAutoFillBackground(true);
            below->lower();
            window->resize(320, 160);
            window->show();
        }
        for (QLabel* label : {kept, plain}) {
            label->setGeometry(20, 70, 160, 22);
            label->setText("Müşteri Adı");
        }
    }

    static QImage held(Framed& window) {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->copy(window.rect())
            .convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ScreenTest, ALabelPaintedAgainInALookThatItHadShowsThePixelsOfItsPainting) {
    // From the third painting of a look on, its pixels are copied; every change of what decides the look paints it
    // anew, and so do the looks that depend on more, over anything but a plain colour.
    Twins twins;
    QPalette red = twins.plain->palette();
    red.setColor(QPalette::WindowText, theme::danger);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    const std::pair<std::string, std::function<void(QLabel&, Framed&)>> looks[] = {
        {"text", [](QLabel& label, Framed&) { label.setText("Toplam 1.234,56 ₺"); }},
        {"disabled", [](QLabel& label, Framed&) { label.setEnabled(false); }},
        {"enabled", [](QLabel& label, Framed&) { label.setEnabled(true); }},
        {"font", [&](QLabel& label, Framed&) { label.setFont(bold); }},
        {"palette", [&](QLabel& label, Framed&) { label.setPalette(red); }},
        {"aligned", [](QLabel& label, Framed&) { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"framed", [](QLabel& label, Framed&) { label.setFrameShape(QFrame::Box); }},
        {"margin", [](QLabel& label, Framed&) { label.setMargin(3); }},
        {"two lines", [](QLabel& label, Framed&) { label.setText("İki\nsatır"); }},
        {"rich", [](QLabel& label, Framed&) { label.setText("<b>Kalın</b> metin"); }},
        {"colour below",
         [](QLabel& label, Framed& window) {
             window.inside = QColor(0xff, 0xff, 0xff);
             window.update();
             label.update();
         }},
        {"resized", [](QLabel& label, Framed&) { label.resize(140, 30); }},
        {"over a widget", [](QLabel& label, Framed&) { label.move(180, 120); }},
        {"across the border", [](QLabel& label, Framed&) { label.move(2, 70); }},
        {"as at first",
         [](QLabel& label, Framed& window) {
             window.inside = QColor(0xf4, 0xf6, 0xfa);
             window.update();
             label.setGeometry(20, 70, 160, 22);
             label.setText("Müşteri Adı");
             label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
             label.setFrameShape(QFrame::NoFrame);
             label.setMargin(0);
             label.setFont(QApplication::font());
             label.setPalette({});
         }},
    };
    for (int round = 0; round < 4; ++round) {
        for (const auto& [what, look] : looks) {
            look(*twins.kept, twins.keptWindow);
            look(*twins.plain, twins.plainWindow);
            settleEvents();
            ASSERT_EQ(Twins::held(twins.keptWindow), Twins::held(twins.plainWindow))
                << "round " << round << ", " << what;
        }
    }
}

TEST_F(ScreenTest, ALabelUnderAStyleSheetPaintsAsQtPaintsIt) {
    Twins twins;
    for (const QString sheet : {"", "color: #c0392b; background: #fde2e1; border: 1px solid #c0392b;", ""})
        for (int painting = 0; painting < 3; ++painting) {
            for (QLabel* label : {twins.kept, twins.plain}) {
                label->setStyleSheet(sheet);
                label->update();
            }
            settleEvents();
            ASSERT_EQ(Twins::held(twins.keptWindow), Twins::held(twins.plainWindow))
                << sheet.toStdString() << " " << painting;
        }
}

} // namespace
} // namespace kavrel
