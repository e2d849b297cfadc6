// The theme's style with the sizes of a touch screen.
#include "restaurant/screens/touch_look.h"

#include "platform/ui/application.h"
#include "platform/ui/look/style.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kavrel::restaurant {
namespace {

/// The smallest screen that the program serves, less a window's title.
constexpr QSize SmallestScreen{1024, 768 - 32};

/// A dialog, a shared one included, opens no larger than the smallest screen; the user may still enlarge it.
class FitToScreen final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->isModal() && !window->isMaximized() && !window->isFullScreen() &&
                (window->width() > SmallestScreen.width() || window->height() > SmallestScreen.height()))
                window->resize(window->size().boundedTo(SmallestScreen));
        }
        return false;
    }
};

} // namespace

void installTouchLook() {
    setUpApplication();
    QApplication::setStyle(createStyle({.tick = TouchTick,
                                        .scrollBar = 34,
                                        .slider = 72,
                                        .row = TouchHeight,
                                        .control = TouchControl,
                                        .tickLine = TouchHeight,
                                        .tabSpace = TouchTabSpace}));
    static FitToScreen* const fit = [] {
        auto* filter = new FitToScreen(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    (void)fit;
}

} // namespace kavrel::restaurant
