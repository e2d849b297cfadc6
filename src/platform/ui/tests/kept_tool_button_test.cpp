#include "platform/ui/look/kept_tool_button.h"
#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolButton>

namespace kavrel {
namespace {

struct Button final : KeptToolButton {
    QStyleOptionToolButton option() const {
        QStyleOptionToolButton made;
        initStyleOption(&made);
        return made;
    }
};

struct ButtonCase {
    QString text;
    Qt::ToolButtonStyle look;
    bool icon = true;
    QFont font = QApplication::font();
};

QList<ButtonCase> buttonCases() {
    QFont bold = QApplication::font(), small = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    small.setPointSize(7);
    return {{" Kaydet", Qt::ToolButtonTextBesideIcon},
            {" Yazdır ▾", Qt::ToolButtonTextBesideIcon, true, bold},
            {"Şirket ğüşıöç İĞÜŞÖÇ", Qt::ToolButtonTextOnly},
            {"Kapat", Qt::ToolButtonTextBesideIcon, false, small},
            {"Kapat", Qt::ToolButtonIconOnly, false},
            {"Ekle", Qt::ToolButtonTextUnderIcon},
            {"&Kaydet", Qt::ToolButtonTextBesideIcon},
            {"İki\nsatır", Qt::ToolButtonTextOnly},
            {"", Qt::ToolButtonTextBesideIcon}};
}

void setUp(QToolButton& button, const ButtonCase& each) {
    button.setFont(each.font);
    button.setText(each.text);
    button.setIcon(each.icon ? themeIcon("save", theme::muted) : QIcon());
    button.setIconSize({theme::iconSize, theme::iconSize});
    button.setToolButtonStyle(each.look);
}

TEST_F(ScreenTest, AKeptToolButtonAsksForTheSizesOfAPlainOne) {
    for (const ButtonCase& each : buttonCases())
        for (const auto popup : {QToolButton::DelayedPopup, QToolButton::MenuButtonPopup}) {
            KeptToolButton kept;
            QToolButton plain;
            for (QToolButton* button : {static_cast<QToolButton*>(&kept), &plain}) {
                setUp(*button, each);
                button->setPopupMode(popup);
            }
            EXPECT_EQ(kept.sizeHint(), plain.sizeHint()) << each.text.toStdString();
            EXPECT_EQ(kept.minimumSizeHint(), plain.minimumSizeHint()) << each.text.toStdString();
        }
}

TEST_F(ScreenTest, TheStyleDrawsTheLabelsOfToolButtonsAsFusionDoes) {
    const std::unique_ptr<QStyle> ours(createStyle()), fusion(QStyleFactory::create("Fusion"));
    const QStyle::State states[] = {QStyle::State_Enabled, QStyle::State_None,
                                    QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_AutoRaise,
                                    QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On};
    // Roomy, too narrow for the text, and beside the icon only just.
    const QSize sizes[] = {{180, 28}, {40, 28}, {64, 20}};
    for (const ButtonCase& each : buttonCases())
        for (const QStyle::State state : states)
            // Mnemonics are the style's own: it hides them where Fusion underlines them.
            if (!each.text.contains(u'&'))
                for (const QSize size : sizes)
                    for (const qreal scale : {1.0, 2.0}) {
                        Button button;
                        setUp(button, each);
                        QStyleOptionToolButton option = button.option();
                        option.state = state;
                        option.rect = QRect(QPoint(3, 2), size);
                        option.palette.setColor(QPalette::ButtonText, theme::accent);
                        option.palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme::disabled);
                        const auto by = [&](const QStyle& style) {
                            QImage image(QSize(190, 34) * scale, QImage::Format_ARGB32_Premultiplied);
                            image.setDevicePixelRatio(scale);
                            image.fill(theme::surface);
                            QPainter painter(&image);
                            style.drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, &button);
                            return image;
                        };
                        EXPECT_EQ(by(*ours), by(*fusion))
                            << each.text.toStdString() << " " << int(state) << " " << size.width() << " at " << scale;
                    }
}

TEST_F(ScreenTest, AToolButtonPaintedAgainInALookThatItHadShowsThePixelsOfItsPainting) {
    // A toolbar's buttons show the same few looks again and again, as a document is typed, saved and shown: over the
    // window's plain colour a kept button is opaque, and from the third painting of a look on its pixels are copied. A
    // QToolButton in a window of its own paints each look afresh over what its containers paint.
    PlainArea keptWindow, plainWindow;
    KeptToolButton* kept = nullptr;
    QToolButton* plain = nullptr;
    for (PlainArea* window : {&keptWindow, &plainWindow}) {
        window->resize(400, 60);
        auto* toolbar = new PlainArea(window);
        toolbar->setGeometry(10, 10, 380, 40);
        QToolButton* button =
            window == &keptWindow ? (kept = new KeptToolButton(toolbar)) : (plain = new QToolButton(toolbar));
        button->setGeometry(4, 6, 110, 28);
        button->setAutoRaise(true);
        button->setIconSize({theme::iconSize, theme::iconSize});
        window->show();
    }
    const auto held = [](QWidget& window) {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->copy(window.rect())
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto icon = [](QToolButton& button, const QString& name, const QColor& color) {
        if (auto* own = dynamic_cast<KeptToolButton*>(&button))
            own->showThemeIcon(name, color);
        else
            button.setIcon(themeIcon(name, color));
    };
    QPalette red = plain->palette();
    red.setColor(QPalette::ButtonText, theme::danger);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::DemiBold);
    const std::function<void(QToolButton&)> looks[] = {
        [&](QToolButton& button) {
            button.setText(" Kaydet");
            icon(button, "save", theme::muted);
            button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        },
        [](QToolButton& button) { button.setEnabled(false); },
        [](QToolButton& button) { button.setEnabled(true); },
        [&](QToolButton& button) { icon(button, "save", theme::accent); },
        [](QToolButton& button) {
            button.setCheckable(true);
            button.setChecked(true);
        },
        [](QToolButton& button) {
            button.setAttribute(Qt::WA_UnderMouse);
            button.update();
        },
        [](QToolButton& button) { button.setToolButtonStyle(Qt::ToolButtonIconOnly); },
        [](QToolButton& button) { button.setToolButtonStyle(Qt::ToolButtonTextOnly); },
        [&](QToolButton& button) { button.setFont(bold); },
        [](QToolButton& button) { button.setText(" Yazdır"); },
        [](QToolButton& button) { button.setFont(QApplication::font()); },
        [](QToolButton& button) { button.resize(80, 28); },
        [](QToolButton& button) { button.move(button.pos() + QPoint(150, 0)); },
        [&](QToolButton& button) { button.setPalette(red); },
        [&](QToolButton& button) {
            button.setAttribute(Qt::WA_UnderMouse, false);
            button.setChecked(false);
            button.setCheckable(false);
            button.setPalette({});
            button.setGeometry(4, 6, 110, 28);
        },
    };
    for (int round = 0; round < 4; ++round) {
        for (std::size_t look = 0; look < std::size(looks); ++look) {
            looks[look](*kept);
            looks[look](*plain);
            settleEvents();
            ASSERT_EQ(held(keptWindow), held(plainWindow)) << "round " << round << ", look " << look;
            ASSERT_TRUE(kept->testAttribute(Qt::WA_OpaquePaintEvent)) << "round " << round << ", look " << look;
        }
    }
    // Over a window that lets what lies below it show, the button is not opaque, and paints as a QToolButton does.
    for (QWidget* window : {static_cast<QWidget*>(&keptWindow), static_cast<QWidget*>(&plainWindow)})
        window->setAttribute(Qt::WA_NoSystemBackground);
    kept->setText(" Kapat");
    plain->setText(" Kapat");
    settleEvents();
    EXPECT_FALSE(kept->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(kept->grab().toImage(), plain->grab().toImage());
}

} // namespace
} // namespace kavrel
