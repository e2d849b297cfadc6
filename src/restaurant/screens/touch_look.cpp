// The theme's style with the sizes of a touch screen.
#include "restaurant/screens/touch_look.h"

#include "platform/ui/application.h"
#include "platform/ui/look/style.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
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
                                        .tabSpace = TouchTabSpace,
                                        .menuItem = BoxHeight}));
    static FitToScreen* const fit = [] {
        auto* filter = new FitToScreen(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    (void)fit;
}

QString wrapToWidth(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& candidate) { return metrics.horizontalAdvance(candidate) <= width; };
    for (QString word : text.split(' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && fits(line + ' ' + word)) {
            line += ' ' + word;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the line is cut where the line is full.
        while (!fits(word) && word.size() > 1) {
            qsizetype cut = word.size() - 1;
            while (cut > 1 && !fits(word.left(cut)))
                --cut;
            lines << word.left(cut);
            word = word.mid(cut);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join('\n');
}

} // namespace kavrel::restaurant
