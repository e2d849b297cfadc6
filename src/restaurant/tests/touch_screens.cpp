#include "restaurant/tests/touch_screens.h"

#include "platform/ui/controls/control.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/edits/line_editor.h"
#include "platform/ui/forms/form.h"
#include "restaurant/screens/touch_look.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kavrel::restaurant {
namespace {

/// Room that a window's frame and title take on the screen.
constexpr int TitleBar = 32;
/// The least height that a finger hits reliably.
constexpr int Touchable = TouchControl;

QString nameOf(const QWidget& widget) {
    for (const QWidget* each = &widget; each; each = each->parentWidget())
        if (const Control* control = Control::of(each))
            return control->Name + " (" + widget.metaObject()->className() + ")";
    return widget.metaObject()->className();
}

/// Whether the widget lies in the part of a list, a grid or a scroll box that scrolls, where being cut off at the
/// edge is what scrolling is for.
bool scrolls(const QWidget& widget) {
    for (const QWidget* each = widget.parentWidget(); each; each = each->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(each->parentWidget());
            area && area->viewport() == each)
            return true;
    return false;
}

/// Whether the widget is a part of an edit, such as its button, rather than a target of its own.
bool insideAnEdit(const QWidget& widget) {
    for (const QWidget* each = widget.parentWidget(); each; each = each->parentWidget())
        if (qobject_cast<const QLineEdit*>(each) || qobject_cast<const QComboBox*>(each))
            return true;
    return false;
}

void expectWhole(const QWidget& window, const QString& screen) {
    const QRect room = window.rect();
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow() || scrolls(*widget) || insideAnEdit(*widget))
            continue;
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(room.contains(place.adjusted(1, 1, -1, -1)))
            << qPrintable(screen) << ": " << qPrintable(nameOf(*widget)) << " reaches out of the window";

        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : label->sizeHint().width() <= label->width() + 1;
            EXPECT_TRUE(fits) << qPrintable(screen) << ": the text of " << qPrintable(nameOf(*widget)) << " \""
                              << qPrintable(label->text()) << "\" is cut off";
        }
        const bool target = qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
                            qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTabBar*>(widget);
        if (target && widget->isEnabled())
            EXPECT_GE(widget->height(), Touchable)
                << qPrintable(screen) << ": " << qPrintable(nameOf(*widget)) << " is too small to touch";
        if (const auto* edit = dynamic_cast<const LineEditor*>(widget); edit && !edit->pickerRect().isNull())
            EXPECT_GE(edit->pickerRect().width(), Touchable)
                << qPrintable(screen) << ": the button of " << qPrintable(nameOf(*widget)) << " is too small to touch";
        if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (const QToolButton* arrow : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                EXPECT_FALSE(arrow->isVisibleTo(tabs))
                    << qPrintable(screen) << ": the tabs of " << qPrintable(nameOf(*widget)) << " do not all fit";
        if (dynamic_cast<const LineEditor*>(widget))
            if (auto* edit = dynamic_cast<CustomEdit*>(Control::of(widget)))
                if (const QWidget* label = edit->labelWidget(); label && label->isVisibleTo(&window)) {
                    const int box = widget->mapTo(&window, widget->rect().center()).y();
                    const int text = label->mapTo(&window, label->rect().center()).y();
                    EXPECT_LE(std::abs(box - text), 3) << qPrintable(screen) << ": the label of "
                                                       << qPrintable(nameOf(*widget)) << " is not level with it";
                }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            for (const QString& line : button->text().split('\n'))
                EXPECT_LE(button->fontMetrics().horizontalAdvance(line), button->width())
                    << qPrintable(screen) << ": the caption of " << qPrintable(nameOf(*widget)) << " \""
                    << qPrintable(line) << "\" is cut off";
        }
    }
}

} // namespace

void expectFitsTouchScreens(Screen& screen, const QString& name) {
    QWidget& window = *screen.form().widget()->window();
    // The main window has no size of its own: it takes the screen, as a maximized window does.
    const Form& form = screen.form();
    const bool fillsTheScreen = form.WindowState() == wsMaximized || (!form.isModal() && form.WindowSize.isEmpty());
    const QSize before = window.size();
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        const QString shown = name + "_" + QString::number(size.width());
        if (fillsTheScreen)
            window.resize(size);
        screen.screenshot(shown);
        EXPECT_LE(window.width(), size.width()) << qPrintable(shown) << " is wider than the screen";
        EXPECT_LE(window.height(), size.height() - (fillsTheScreen ? 0 : TitleBar))
            << qPrintable(shown) << " is taller than the screen";
        expectWhole(window, shown);
    }
    // The test goes on as the window was.
    if (fillsTheScreen)
        window.resize(before);
}

} // namespace kavrel::restaurant
