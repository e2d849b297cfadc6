#include "platform/ui/look/style.h"

#include "platform/ui/look/kept_boxes.h"
#include "platform/ui/look/panel_painting.h"
#include "platform/ui/look/text_lines.h"
#include "platform/ui/look/theme.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>

namespace kavrel {
namespace {

constexpr int indicatorSize = StyleSizes{}.tick;

QRect centredSquare(const QRect& rect, int size) {
    return {rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2, size, size};
}

bool has(const QStyleOption& option, QStyle::StateFlag flag) { return option.state.testFlag(flag); }

void paintPushButton(QPainter& painter, const QStyleOption& option) {
    const bool enabled = has(option, QStyle::State_Enabled);
    const bool pressed = has(option, QStyle::State_Sunken) || has(option, QStyle::State_On);
    const bool hovered = enabled && has(option, QStyle::State_MouseOver);
    const bool focused = has(option, QStyle::State_HasFocus);
    const QColor face = option.palette.button().color();

    const QColor fill = !enabled ? theme::window : face.darker(pressed ? 112 : hovered ? 104 : 100);
    const bool coloured = enabled && face != theme::surface;
    paintBox(painter, option.rect, fill, coloured ? fill : focused ? theme::accent : theme::border);
    if (focused && coloured)
        paintBox(painter, option.rect.adjusted(2, 2, -2, -2), {}, theme::selection, 3);
}

void paintToolButton(QPainter& painter, const QStyleOption& option) {
    if (has(option, QStyle::State_Sunken) || has(option, QStyle::State_On))
        paintBox(painter, option.rect, theme::selection);
    else if (has(option, QStyle::State_Enabled) && has(option, QStyle::State_MouseOver))
        paintBox(painter, option.rect, theme::hover);
}

void paintEditPanel(QPainter& painter, const QStyleOption& option) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    QColor fill = option.palette.base().color();
    if (frame && frame->lineWidth == 0) {
        painter.fillRect(option.rect, fill);
        return;
    }
    const bool inert = has(option, QStyle::State_ReadOnly) || !has(option, QStyle::State_Enabled);
    if (inert && fill == theme::surface)
        fill = theme::subtle;
    const QColor border = has(option, QStyle::State_HasFocus) ? theme::accent : inert ? theme::line : theme::border;
    paintBox(painter, option.rect, fill, border);
}

void paintRadioButton(QPainter& painter, const QStyleOption& option, int size) {
    const QRect circle = centredSquare(option.rect, size);
    const QColor ink = has(option, QStyle::State_Enabled) ? theme::accent : theme::disabled;
    const bool on = has(option, QStyle::State_On);
    const int dot = size * 4 / indicatorSize;
    paintBox(painter, circle, on ? ink : theme::surface, on ? ink : theme::disabled, size);
    if (on)
        paintBox(painter, circle.adjusted(dot, dot, -dot, -dot), theme::surface, {}, size);
}

void paintTab(QPainter& painter, const QStyleOption& option) {
    const QRect rect = option.rect;
    if (has(option, QStyle::State_Selected))
        painter.fillRect(rect.x() + 4, rect.bottom() - 1, rect.width() - 8, 2, theme::accent);
    else if (has(option, QStyle::State_MouseOver))
        paintBox(painter, rect.adjusted(2, 2, -2, -3), theme::hover);
}

class Style final : public QProxyStyle {
public:
    explicit Style(const StyleSizes& sizes) : QProxyStyle("Fusion"), sizes(sizes) {}

    using QProxyStyle::polish;
    void polish(QPalette&) override {}

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->inherits("QListView")) {
            QPalette light;
            light.setColor(QPalette::Highlight, theme::selection);
            light.setColor(QPalette::HighlightedText, theme::text);
            widget->setPalette(light);
        }
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ArrowLeft || icon == SP_ArrowRight)
            return themeIcon(icon == SP_ArrowLeft ? "prior" : "next");
        return QProxyStyle::standardIcon(icon, option, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_RowHeight)
            return sizes.row;
        if (metric == PM_ControlHeight)
            return sizes.control;
        switch (metric) {
        case PM_ScrollBarExtent:
            return sizes.scrollBar;
        case PM_ScrollBarSliderMin:
            return sizes.slider;
        case PM_SplitterWidth:
            return theme::spacing;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return sizes.tick;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return std::max(QProxyStyle::pixelMetric(metric, option, widget), sizes.tick / 3);
        case PM_TabBarTabHSpace:
            return sizes.tabSpace;
        case PM_TabBarTabVSpace:
            return 14;
        case PM_TabBarTabShiftVertical:
        case PM_TabBarTabOverlap:
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 0;
        case PM_MenuBarItemSpacing:
            return 0;
        case PM_MenuVMargin:
        case PM_MenuHMargin:
            return 4;
        case PM_ToolBarIconSize:
            return theme::iconSize;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_EtchDisabledText:
            return false;
        // A menu shows the letters that reach its entries; Alt alone puts the focus on the menu bar.
        case SH_UnderlineShortcut:
            return qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget);
        case SH_MenuBar_AltKeyNavigation:
            return true;
        default:
            return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

    /// As Fusion draws it, through the kept lines where they can. The disabled look comes with the palette's group.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool /*enabled*/,
                      const QString& text, QPalette::ColorRole role) const override {
        if (text.isEmpty())
            return;
        const QPen pen = painter->pen();
        if (role != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(role), pen.widthF()));
        if (!drawKeptText(*painter, rect, flags, text))
            painter->drawText(rect, flags, text);
        painter->setPen(pen);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const int height = std::max(theme::controlHeight, contents.height() + 6);
        switch (type) {
        case CT_LineEdit:
            return {size.width(), std::max(height, sizes.control)};
        case CT_CheckBox:
        case CT_RadioButton:
            return {size.width(), std::max({size.height(), sizes.control, sizes.tickLine})};
        case CT_TabBarTab:
        case CT_ComboBox:
        case CT_SpinBox:
            return {size.width(), std::max(size.height(), sizes.control)};
        case CT_PushButton: {
            const bool captioned = !static_cast<const QStyleOptionButton*>(option)->text.isEmpty();
            const int tall = std::max(height + 2, sizes.control);
            return {captioned ? std::max(84, contents.width() + 26) : tall, tall};
        }
        case CT_ToolButton: {
            const int tall = std::max(height + 2, sizes.control);
            return {std::max(tall, contents.width() + 8), tall};
        }
        case CT_MenuItem: {
            const auto& item = *static_cast<const QStyleOptionMenuItem*>(option);
            if (item.menuItemType == QStyleOptionMenuItem::Separator)
                return {size.width(), 9};
            const int tall = std::max(theme::controlHeight, sizes.menuItem);
            // Fusion draws the column of the tick as wide as four fifths of the item's height, but measures it
            // for the height it gave; a taller item widens by the difference, or its text is shortened.
            const int drawnColumn = int(tall * 0.79), measuredColumn = std::max(item.maxIconWidth, 21);
            return {size.width() + std::max(0, drawnColumn - measuredColumn), tall};
        }
        case CT_MenuBarItem:
            return {contents.width() + 16, theme::controlHeight};
        case CT_ItemViewItem:
            return {size.width(), std::max(size.height(), sizes.row)};
        default:
            return size;
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_PanelButtonCommand:
            return paintPushButton(*painter, *option);
        case PE_PanelButtonTool:
            return paintToolButton(*painter, *option);
        case PE_PanelLineEdit:
            paintEditPanel(*painter, *option);
            if (const auto* over = dynamic_cast<const PaintsOnItsPanel*>(widget))
                over->paintOnPanel(*painter);
            return;
        case PE_IndicatorRadioButton:
            return paintRadioButton(*painter, *option,
                                    proxy()->pixelMetric(PM_ExclusiveIndicatorWidth, option, widget));
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
            return paintCheckBox(*painter, option->rect,
                                 has(*option, State_On)         ? Qt::Checked
                                 : has(*option, State_NoChange) ? Qt::PartiallyChecked
                                                                : Qt::Unchecked,
                                 has(*option, State_Enabled), proxy()->pixelMetric(PM_IndicatorWidth, option, widget));
        case PE_Frame: {
            // A grid shows the focus in its cell; a bright frame around most of the window would be noise.
            const bool small = widget && (widget->inherits("QPlainTextEdit") || widget->inherits("QListView"));
            return paintBox(*painter, option->rect, {},
                            small && has(*option, State_HasFocus) ? theme::accent : theme::border, 2);
        }
        case PE_PanelMenu:
            return paintBox(*painter, option->rect, theme::surface, theme::border, 0);
        case PE_FrameFocusRect:
            if (widget && (widget->inherits("QCheckBox") || widget->inherits("QRadioButton")))
                paintBox(*painter, option->rect.adjusted(-1, 0, 0, 0), {}, theme::accent, 3);
            return;
        case PE_FrameTabBarBase:
            return painter->fillRect(option->rect.x(), option->rect.bottom(), option->rect.width(), 1, theme::line);
        case PE_IndicatorTabClose:
            return paintIcon(*painter, option->rect, "close", has(*option, State_Raised) ? theme::danger : theme::muted,
                             12);
        case PE_FrameMenu:
            return;
        default:
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        switch (element) {
        case CE_TabBarTabShape:
            return paintTab(*painter, *option);
        case CE_TabBarTabLabel: {
            auto tab = *static_cast<const QStyleOptionTab*>(option);
            if (has(tab, State_Enabled))
                tab.palette.setColor(QPalette::WindowText, has(tab, State_Selected) ? theme::accent : theme::muted);
            return QProxyStyle::drawControl(element, &tab, painter, widget);
        }
        case CE_MenuItem: {
            auto item = *static_cast<const QStyleOptionMenuItem*>(option);
            item.palette.setColor(QPalette::Highlight, theme::selection);
            item.palette.setColor(QPalette::HighlightedText, theme::text);
            return QProxyStyle::drawControl(element, &item, painter, widget);
        }
        case CE_MenuBarEmptyArea:
            return;
        case CE_MenuBarItem:
            if (has(*option, State_Selected))
                paintBox(*painter, option->rect, has(*option, State_Sunken) ? theme::selection : theme::hover);
            return drawItemText(painter, option->rect, Qt::AlignCenter | Qt::TextHideMnemonic, option->palette,
                                has(*option, State_Enabled), static_cast<const QStyleOptionMenuItem*>(option)->text,
                                QPalette::WindowText);
        case CE_Splitter:
            if (has(*option, State_MouseOver))
                paintBox(*painter, option->rect.adjusted(2, 2, -2, -2), theme::border, {}, 2);
            return;
        case CE_ToolButtonLabel:
            if (drawToolButtonLabel(*static_cast<const QStyleOptionToolButton*>(option), *painter, widget))
                return;
            break;
        case CE_ProgressBarGroove:
            return paintBox(*painter, option->rect, theme::line);
        case CE_ProgressBarContents: {
            const auto& bar = *static_cast<const QStyleOptionProgressBar*>(option);
            if (bar.maximum <= bar.minimum)
                break;
            QRect done = bar.rect;
            done.setWidth(
                int(qint64(done.width()) * std::max(0, bar.progress - bar.minimum) / (bar.maximum - bar.minimum)));
            return paintBox(*painter, done, theme::accent);
        }
        default:
            break;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    /// Draws the label of a tool button as Fusion does, measuring its text from the kept lines, where it is one line
    /// that fits, beside its icon or alone; the others are left to Fusion, which shortens them.
    bool drawToolButtonLabel(const QStyleOptionToolButton& button, QPainter& painter, const QWidget* widget) const {
        const bool alone =
            (button.icon.isNull() && !button.text.isEmpty()) || button.toolButtonStyle == Qt::ToolButtonTextOnly;
        if (button.text.isEmpty() || (button.features & QStyleOptionToolButton::Arrow) ||
            (!alone && button.toolButtonStyle != Qt::ToolButtonTextBesideIcon) ||
            std::ranges::any_of(button.text, [](QChar c) { return c.category() == QChar::Other_Control; }))
            return false;
        QRect rect = button.rect, room = rect;
        if (!alone) {
            // The icon as Fusion places it, from its own pixmap's size.
            const QIcon::Mode mode = !has(button, State_Enabled)                                    ? QIcon::Disabled
                                     : has(button, State_MouseOver) && has(button, State_AutoRaise) ? QIcon::Active
                                                                                                    : QIcon::Normal;
            const QSize icon = button.icon.actualSize(rect.size().boundedTo(button.iconSize), mode,
                                                      has(button, State_On) ? QIcon::On : QIcon::Off);
            room.adjust(icon.width() + 4, 0, 0, 0);
        }
        if (lineWidth(button.font, button.text) > room.width())
            return false;
        const int shiftX = has(button, State_Sunken) || has(button, State_On)
                               ? proxy()->pixelMetric(PM_ButtonShiftHorizontal, &button, widget)
                               : 0;
        const int shiftY = has(button, State_Sunken) || has(button, State_On)
                               ? proxy()->pixelMetric(PM_ButtonShiftVertical, &button, widget)
                               : 0;
        // Fusion draws the icon; without the text it measures nothing.
        QStyleOptionToolButton bare = button;
        bare.text.clear();
        QProxyStyle::drawControl(CE_ToolButtonLabel, &bare, &painter, widget);
        painter.setFont(button.font);
        int flags = Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, &button, widget))
            flags |= Qt::TextHideMnemonic;
        if (alone) {
            rect.translate(shiftX, shiftY);
            proxy()->drawItemText(&painter, rect, flags | Qt::AlignCenter, button.palette, has(button, State_Enabled),
                                  button.text, QPalette::ButtonText);
        } else {
            room.translate(shiftX, shiftY);
            proxy()->drawItemText(&painter, visualRect(button.direction, rect, room),
                                  flags | Qt::AlignLeft | Qt::AlignVCenter, button.palette, has(button, State_Enabled),
                                  button.text, QPalette::ButtonText);
        }
        return true;
    }

    /// Scroll bars have no arrows: the whole length is the track.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ScrollBar)
            return QProxyStyle::subControlRect(control, option, part, widget);

        const auto& bar = *static_cast<const QStyleOptionSlider*>(option);
        const bool horizontal = bar.orientation == Qt::Horizontal;
        const int track = horizontal ? bar.rect.width() : bar.rect.height();
        const qint64 whole = std::max<qint64>(1, qint64(bar.maximum) - bar.minimum + bar.pageStep);
        const int length = std::min(track, std::max(int(qint64(track) * bar.pageStep / whole),
                                                    proxy()->pixelMetric(PM_ScrollBarSliderMin, option, widget)));
        const int start =
            sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, track - length, bar.upsideDown);
        const auto stretch = [&](int from, int size) {
            return horizontal ? QRect(from, 0, size, bar.rect.height()) : QRect(0, from, bar.rect.width(), size);
        };
        switch (part) {
        case SC_ScrollBarGroove:
            return stretch(0, track);
        case SC_ScrollBarSlider:
            return stretch(start, length);
        case SC_ScrollBarSubPage:
            return stretch(0, start);
        case SC_ScrollBarAddPage:
            return stretch(start + length, track - start - length);
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ScrollBar)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->fillRect(option->rect, theme::subtle);
        const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
        paintBox(*painter, slider, has(*option, State_MouseOver) ? theme::disabled : theme::border, {}, 3);
    }

private:
    StyleSizes sizes;
};

} // namespace

QStyle* createStyle(const StyleSizes& sizes) { return new Style(sizes); }

void paintBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& border, int radius) {
    const Box box{rect, fill, border, radius};
    if (!paintKeptBox(painter, box))
        drawBox(painter, box);
}

void paintCheckBox(QPainter& painter, const QRect& rect, Qt::CheckState state, bool enabled, int size) {
    if (size <= 0)
        size = indicatorSize;
    const QRect box = centredSquare(rect, size);
    const int radius = std::max(3, size / 5);
    if (state == Qt::Unchecked)
        return paintBox(painter, box, enabled ? theme::surface : theme::subtle,
                        enabled ? theme::disabled : theme::border, radius);
    paintBox(painter, box, enabled ? theme::accent : theme::disabled, {}, radius);
    paintIcon(painter, box, state == Qt::Checked ? "check" : "remove", theme::surface, size * 13 / indicatorSize);
}

void paintIcon(QPainter& painter, const QRect& rect, const QString& name, const QColor& color, int size) {
    paintThemeIcon(painter, centredSquare(rect, size), name, color);
}

} // namespace kavrel
