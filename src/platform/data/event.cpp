#include "platform/data/event.h"

#include <atomic>

namespace kavrel {

EventBase::Id EventBase::attach(std::shared_ptr<void> function) {
    static std::atomic<Id> lastId = 0;
    auto extended = handlers ? *handlers : std::vector<Handler>();
    extended.push_back({++lastId, std::move(function)});
    handlers = std::make_shared<const std::vector<Handler>>(std::move(extended));
    return handlers->back().id;
}

void EventBase::operator-=(Id handler) {
    if (!handlers)
        return;
    auto remaining = *handlers;
    std::erase_if(remaining, [&](const Handler& attached) { return attached.id == handler; });
    handlers = remaining.empty() ? nullptr : std::make_shared<const std::vector<Handler>>(std::move(remaining));
}

} // namespace kavrel
