#include "platform/ui/forms/painting_behind.h"

#include "platform/data/event.h"

#include <QApplication>
#include <QPaintEvent>

namespace kavrel {
namespace {

/// Those that live, the innermost last.
std::vector<PaintingBehind*>& living() {
    static std::vector<PaintingBehind*> all;
    return all;
}

} // namespace

PaintingBehind::PaintingBehind(QWidget& modal, QWidget& behind) : modal_(&modal), behind_(&behind) {
    qApp->installEventFilter(this);
    living().push_back(this);
}

PaintingBehind::~PaintingBehind() {
    std::erase(living(), this);
    qApp->removeEventFilter(this);
    paintWaiting();
    paintHeld();
}

void PaintingBehind::paintNow() {
    if (!behind_)
        return;
    // Also what changed there since it last painted, hidden or not.
    const Override released(released_, true);
    paintWaiting();
    paintHeld();
    QCoreApplication::sendPostedEvents(behind_, QEvent::UpdateRequest);
}

void paintBehindNow(const QWidget& modal) {
    for (PaintingBehind* painting : living())
        if (painting->modal() == &modal)
            painting->paintNow();
}

bool PaintingBehind::eventFilter(QObject* watched, QEvent* event) {
    if (released_)
        return false;
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (watched != behind_ || painting_)
            return false;
        if (!modalStarted_ && modal_ && modal_->isVisible() && !modal_->isActiveWindow()) {
            // The window behind asks for no other painting until this one is answered, which `paintHeld` does.
            held_ = true;
            return true;
        }
        {
            // The window paints what has changed in it. Its widgets receive their paint events inside.
            const Override painting(painting_, true);
            static_cast<QObject*>(behind_.data())->event(event);
        }
        return true;
    case QEvent::WindowActivate:
        if (watched == modal_ && !std::exchange(modalStarted_, true))
            paintHeld();
        return false;
    case QEvent::Paint:
        if (watched == modal_ && !std::exchange(modalStarted_, true))
            paintHeld();
        if (auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            painting_ && widget && hides(*widget)) {
            const auto waiting =
                std::ranges::find_if(waiting_, [widget](const Waiting& each) { return each.widget == widget; });
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            if (waiting == waiting_.end())
                waiting_.push_back({widget, region});
            else
                waiting->region += region;
            return true;
        }
        return false;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowStateChange: {
        // What moves may uncover a widget that waits, or carry its old pixels into sight.
        const auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
        if (!waiting_.empty() && widget && (widget == modal_ || widget->window() == behind_))
            paintWaiting();
        if (widget == modal_ && event->type() == QEvent::Hide)
            paintHeld();
        return false;
    }
    default:
        return false;
    }
}

bool PaintingBehind::hides(const QWidget& widget) const {
    const QWidget* modal = modal_;
    if (!modal || !modal->isVisible() || modal->isMinimized() || widget.window() != behind_)
        return false;
    const bool opaque =
        !modal->testAttribute(Qt::WA_TranslucentBackground) && modal->windowOpacity() >= 1 && modal->mask().isEmpty();
    return opaque && modal->geometry().contains(QRect(widget.mapToGlobal(QPoint()), widget.size()));
}

void PaintingBehind::paintHeld() {
    // After what the focus's move asks for, such as a new layout.
    if (std::exchange(held_, false) && behind_)
        QCoreApplication::postEvent(behind_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void PaintingBehind::paintWaiting() {
    for (const auto& [widget, region] : std::exchange(waiting_, {})) {
        if (widget)
            widget->update(region);
    }
}

} // namespace kavrel
