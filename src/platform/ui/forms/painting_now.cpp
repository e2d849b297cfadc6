#include "platform/ui/forms/painting_now.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>

namespace kavrel {
namespace {

/// For as long as it lives, the paint events of the opaque widgets in `later` wait, and are asked for again as it
/// goes.
class PaintingLater final : public QObject {
public:
    explicit PaintingLater(const std::vector<QWidget*>& later) : later_(later) {
        if (!later_.empty())
            qApp->installEventFilter(this);
    }
    ~PaintingLater() override {
        qApp->removeEventFilter(this);
        for (const auto& [widget, region] : waiting_) {
            if (widget)
                widget->update(region);
        }
    }
    PaintingLater(const PaintingLater&) = delete;
    PaintingLater& operator=(const PaintingLater&) = delete;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Only a widget that paints all it covers keeps its last picture when it does not paint.
        if (!widget->testAttribute(Qt::WA_OpaquePaintEvent) || !waits(*widget))
            return false;
        waiting_.emplace_back(widget, static_cast<QPaintEvent*>(event)->region());
        return true;
    }

    bool waits(const QWidget& widget) const {
        for (const QWidget* inside = &widget; inside; inside = inside->isWindow() ? nullptr : inside->parentWidget()) {
            if (std::ranges::find(later_, inside) != later_.end())
                return true;
        }
        return false;
    }

    const std::vector<QWidget*>& later_;
    std::vector<std::pair<QPointer<QWidget>, QRegion>> waiting_;
};

} // namespace

void paintChangesNow(QWidget& window, const std::vector<QWidget*>& later) {
    if (!window.isVisible())
        return;
    const PaintingLater waiting(later);
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &update);
}

} // namespace kavrel
