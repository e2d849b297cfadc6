#include "platform/ui/edits/line_editor.h"
#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QtTest/QTest>

namespace kavrel {
namespace {

struct EditCase {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString placeholder = {};
};

QList<QFont> editFonts() {
    QFont bold = QApplication::font(), large = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    large.setPointSize(13);
    return {QApplication::font(), bold, large};
}

TEST_F(ScreenTest, AnEditShowsItsTextAsQLineEditDoes) {
    const EditCase cases[] = {
        {"Akın Kırtasiye"},
        {"1.234.567,89", Qt::AlignRight | Qt::AlignVCenter},
        {"31.12.2026", Qt::AlignHCenter | Qt::AlignVCenter},
        {"ğüşıöç İĞÜŞÖÇ", Qt::AlignLeft | Qt::AlignTop},
        {"120.01", Qt::AlignRight | Qt::AlignBottom},
        {"x", Qt::AlignRight | Qt::AlignTop},
        {""},
        {"", Qt::AlignLeft | Qt::AlignVCenter, "Aranacak metin"},
        {"  boşluklu  "},
        {"Sonunda\u00a0"},
        {"Sekme\tile"},
        {"Uzun bir açıklama, kutusuna sığmayacak kadar uzun bir metin"},
    };
    const QMargins margins[] = {{}, {4, 0, 4, 0}, {4, 0, 44, 0}};
    for (const QFont& font : editFonts())
        for (const EditCase& each : cases)
            for (const QMargins& margin : margins)
                for (const bool readOnly : {false, true})
                    for (const bool enabled : {true, false}) {
                        LineEditor kept;
                        QLineEdit plain;
                        for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
                            edit->setFont(font);
                            edit->resize(190, font.pointSize() > 10 ? 30 : 26);
                            edit->setText(each.text);
                            edit->setAlignment(each.alignment);
                            edit->setPlaceholderText(each.placeholder);
                            edit->setTextMargins(margin);
                            edit->setReadOnly(readOnly);
                            edit->setEnabled(enabled);
                        }
                        ASSERT_EQ(kept.grab().toImage(), plain.grab().toImage())
                            << each.text.toStdString() << " aligned " << int(each.alignment) << ", margins "
                            << margin.right() << (readOnly ? ", read only" : "") << (enabled ? "" : ", disabled")
                            << " in " << font.pointSize() << "pt";
                    }
}

TEST_F(ScreenTest, AnEditPaintsItsPlaceholderAsQLineEditDoesWithoutQtLayingItOut) {
    const EditCase cases[] = {
        {"", Qt::AlignLeft | Qt::AlignVCenter, "Kayıtta verilir"},
        {"", Qt::AlignRight | Qt::AlignVCenter, "Kayıtta verilir"},
        {"", Qt::AlignHCenter | Qt::AlignVCenter, "Kayıtta verilir"}, // hidden while it has the focus
        {"", Qt::AlignLeft | Qt::AlignTop, "İĞÜŞÖÇ ğüşıöç"},
        {"", Qt::AlignRight | Qt::AlignBottom, "Aranacak metin"},
        {"", Qt::AlignLeft | Qt::AlignVCenter, "Uzun bir yer tutucu, kutusuna sığmayacak kadar uzun bir metin"},
        {"Yazılmış", Qt::AlignLeft | Qt::AlignVCenter, "Kayıtta verilir"},
    };
    QWidget window;
    window.resize(200, 80);
    LineEditor kept(&window);
    QLineEdit plain(&window);
    plain.move(0, 40);
    window.show();
    window.activateWindow();
    settleEvents();
    const auto shown = [&](QLineEdit& edit, bool focused) {
        if (focused)
            edit.setFocus();
        else
            window.setFocus();
        // Painted at once, while the text cursor that the focus showed has not blinked yet.
        EXPECT_EQ(edit.hasFocus(), focused);
        return edit.grab().toImage();
    };
    for (const QFont& font : editFonts())
        for (const EditCase& each : cases)
            for (const QMargins& margin : {QMargins(), QMargins(4, 0, 44, 0)})
                for (const bool readOnly : {false, true})
                    for (const bool enabled : {true, false})
                        for (const bool focused : {false, true}) {
                            if (focused && !enabled)
                                continue;
                            for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
                                edit->setFont(font);
                                edit->resize(190, font.pointSize() > 10 ? 30 : 26);
                                edit->setText(each.text);
                                edit->setAlignment(each.alignment);
                                edit->setTextMargins(margin);
                                edit->setReadOnly(readOnly);
                                edit->setEnabled(enabled);
                            }
                            kept.setPlaceholder(each.placeholder);
                            plain.setPlaceholderText(each.placeholder);
                            // In the large font the glyphs are higher than the font, and QLineEdit would place the line
                            // otherwise.
                            if (font.pointSize() < 10)
                                EXPECT_TRUE(kept.placeholderText().isEmpty()) << "left to Qt";
                            for (const auto text : {QAccessible::Name, QAccessible::Description})
                                EXPECT_EQ(QAccessible::queryAccessibleInterface(&kept)->text(text),
                                          QAccessible::queryAccessibleInterface(&plain)->text(text))
                                    << "a screen reader hears it as of Qt's";
                            ASSERT_EQ(shown(kept, focused), shown(plain, focused))
                                << each.placeholder.toStdString() << (each.text.isEmpty() ? "" : " under a text")
                                << " aligned " << int(each.alignment) << ", margins " << margin.right()
                                << (readOnly ? ", read only" : "") << (enabled ? "" : ", disabled")
                                << (focused ? ", focused" : "") << " in " << font.pointSize() << "pt";
                        }
}

TEST_F(ScreenTest, AClickPlacesTheCursorAsInQLineEditAfterTheTextChanged) {
    QWidget window;
    LineEditor kept(&window);
    QLineEdit plain(&window);
    plain.move(0, 40);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
        edit->resize(190, 26);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setText("1,00");
    }
    window.show();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain})
        edit->grab();
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain}) {
        edit->setText("1.234.567,89");
        edit->grab();
    }
    for (const int x : {110, 150, 184}) {
        QTest::mouseClick(&kept, Qt::LeftButton, {}, {x, 13});
        QTest::mouseClick(&plain, Qt::LeftButton, {}, {x, 13});
        EXPECT_EQ(kept.cursorPosition(), plain.cursorPosition()) << x;
        window.setFocus();
        kept.setText(kept.text() == "1,00" ? "1.234.567,89" : "1,00");
        plain.setText(kept.text());
        for (QLineEdit* edit : {static_cast<QLineEdit*>(&kept), &plain})
            edit->grab();
    }
}

/// Paints a frame of another colour around a plain inside.
class Framed final : public QWidget, public PlainBackground {
public:
    QColor plainColourUnder(const QRect& rect) const override {
        return this->rect().adjusted(8, 8, -8, -8).contains(rect) ? QColor(0xf4, 0xf6, 0xfa) : QColor();
    }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkCyan);
        painter.fillRect(rect().adjusted(8, 8, -8, -8), QColor(0xf4, 0xf6, 0xfa));
    }
};

TEST_F(ScreenTest, AnEditOverAPlainColourIsOpaqueAndPaintsAsOverItsContainers) {
    Framed window;
    window.resize(300, 200);
    auto* area = new PlainArea(&window);
    area->setGeometry(0, 0, 300, 200);
    auto* below = new QWidget(area);
    below->setGeometry(200, 150, 90, 40);
    auto* edit = new LineEditor(area);
    edit->setText("Akın Kırtasiye");
    window.show();
    const auto held = [&] {
        settleEvents();
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->copy(window.rect())
            .convertToFormat(QImage::Format_RGB32);
    };
    const struct {
        QRect place;
        bool opaque;
    } cases[] = {
        {{20, 20, 190, 26}, true},    // over the plain inside
        {{2, 60, 190, 26}, false},    // across the frame
        {{20, 100, 190, 26}, true},   // back over the plain inside
        {{150, 140, 120, 26}, false}, // over a widget painted before it
        {{20, 20, 190, 26}, true},
    };
    for (const auto& [place, opaque] : cases) {
        edit->setGeometry(place);
        edit->setReadOnly(!edit->isReadOnly());
        const QImage shown = held();
        EXPECT_EQ(edit->testAttribute(Qt::WA_OpaquePaintEvent), opaque) << place.x() << "," << place.y();
        EXPECT_EQ(shown, window.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << place.x() << "," << place.y();
    }
}

TEST_F(ScreenTest, AnEditPaintedAgainInALookThatItHadShowsThePixelsOfItsPainting) {
    // The same looks again and again, as a document's header is typed, saved and shown read-only: from the third
    // painting of a look on, its pixels are copied. A QLineEdit beside it in a window of its own paints each look
    // afresh.
    Framed keptWindow, plainWindow;
    LineEditor* kept = nullptr;
    QLineEdit* plain = nullptr;
    for (Framed* window : {&keptWindow, &plainWindow}) {
        window->resize(300, 120);
        auto* area = new PlainArea(window);
        area->setGeometry(0, 0, 300, 120);
        QLineEdit* edit = window == &keptWindow ? (kept = new LineEditor(area)) : (plain = new QLineEdit(area));
        edit->setGeometry(20, 20, 190, 26);
        edit->setFocusPolicy(Qt::NoFocus);
        window->show();
    }
    const auto held = [](Framed& window) {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->copy(window.rect())
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto placeholder = [](QLineEdit& edit, const QString& text) {
        if (auto* own = dynamic_cast<LineEditor*>(&edit))
            own->setPlaceholder(text);
        else
            edit.setPlaceholderText(text);
    };
    QPalette red = plain->palette();
    red.setColor(QPalette::Text, theme::danger);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    const std::function<void(QLineEdit&)> looks[] = {
        [](QLineEdit& edit) { edit.setText("Akın Kırtasiye"); },
        [](QLineEdit& edit) { edit.setReadOnly(true); },
        [](QLineEdit& edit) { edit.setText("1.234,56"); },
        [](QLineEdit& edit) { edit.setAlignment(Qt::AlignRight | Qt::AlignVCenter); },
        [](QLineEdit& edit) { edit.setReadOnly(false); },
        [](QLineEdit& edit) { edit.setTextMargins(4, 0, 44, 0); },
        [&](QLineEdit& edit) { edit.setPalette(red); },
        [](QLineEdit& edit) { edit.setEnabled(false); },
        [&](QLineEdit& edit) { edit.setFont(bold); },
        [](QLineEdit& edit) { edit.setText(""); },
        [&](QLineEdit& edit) { placeholder(edit, "Aranacak metin"); },
        [&](QLineEdit& edit) { placeholder(edit, "Kayıtta verilir"); },
        [](QLineEdit& edit) { edit.setText("1.234,56"); },
        [](QLineEdit& edit) { edit.move(edit.pos() + QPoint(0, 40)); },
        [&](QLineEdit& edit) {
            edit.setEnabled(true);
            edit.setFont(QApplication::font());
            edit.setPalette({});
            edit.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            edit.setTextMargins({});
            placeholder(edit, "");
            edit.move(20, 20);
        },
    };
    for (int round = 0; round < 4; ++round) {
        for (std::size_t look = 0; look < std::size(looks); ++look) {
            looks[look](*kept);
            looks[look](*plain);
            settleEvents();
            ASSERT_EQ(held(keptWindow), held(plainWindow)) << "round " << round << ", look " << look;
        }
    }
}

} // namespace
} // namespace kavrel
