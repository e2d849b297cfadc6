#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

/// Calls `tell` for each observer, which may add and remove observers meanwhile.
template <class Tell>
void tellEach(const std::vector<DataObserver*>& observers, Tell tell) {
    if (observers.empty())
        return;
    const auto atStart = observers;
    for (size_t place = 0; place < atStart.size(); ++place) {
        const bool unmoved = place < observers.size() && observers[place] == atStart[place];
        if (unmoved || std::ranges::find(observers, atStart[place]) != observers.end())
            tell(*atStart[place]);
    }
}

} // namespace kavrel
