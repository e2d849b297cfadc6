#include "platform/ui/look/kept_tool_button.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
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

} // namespace
} // namespace kavrel
