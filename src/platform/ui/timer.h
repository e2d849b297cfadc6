#pragma once

#include "platform/data/component.h"
#include "platform/data/event.h"

#include <memory>

class QTimer;

namespace kavrel {

/// Raises OnTimer at an interval, inside the exception boundary and never inside itself.
class Timer : public Component {
public:
    Timer();
    ~Timer() override;

    Event<Timer&> OnTimer;

    void start(int milliseconds);
    /// Starts again with the last interval (at first one second), or stops.
    void setEnabled(bool enabled);
    void stop() { setEnabled(false); }
    bool Enabled() const;
    int Interval() const;
    void setInterval(int milliseconds);

private:
    std::shared_ptr<QTimer> timer_;
    bool running_ = false;
};

} // namespace kavrel
