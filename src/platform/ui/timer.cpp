#include "platform/ui/timer.h"

#include "platform/ui/application.h"

#include <QTimer>

namespace kavrel {

// A handler may destroy its timer, so Qt's object must outlive the signal.
Timer::Timer() : timer_(new QTimer, [](QTimer* timer) { timer->deleteLater(); }) {
    timer_->setInterval(1000);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (std::exchange(running_, true))
            return;
        const Watched<Timer> self(this);
        guarded([this] { OnTimer(*this); });
        if (self)
            running_ = false;
    });
}

Timer::~Timer() { timer_->stop(); }

void Timer::start(int milliseconds) { timer_->start(milliseconds); }

void Timer::setEnabled(bool enabled) { enabled ? timer_->start() : timer_->stop(); }

bool Timer::Enabled() const { return timer_->isActive(); }

int Timer::Interval() const { return timer_->interval(); }

void Timer::setInterval(int milliseconds) { timer_->setInterval(milliseconds); }

} // namespace kavrel
