// The theme's style with the sizes of a touch screen.
#include "restaurant/screens/touch_look.h"

#include "platform/ui/application.h"
#include "platform/ui/look/style.h"

#include <QApplication>

namespace kavrel::restaurant {

void installTouchLook() {
    setUpApplication();
    QApplication::setStyle(
        createStyle({.tick = TouchTick, .scrollBar = 34, .slider = 72, .row = TouchHeight, .control = TouchHeight}));
}

} // namespace kavrel::restaurant
