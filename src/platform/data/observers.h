#pragma once

#include "platform/data/dataset.h"

#include <QVarLengthArray>

namespace kavrel {

/// Calls `tell` for each observer, which may add and remove observers meanwhile. The list as it was is mostly kept on
/// the stack: a data source is told of each change of its dataset, and seldom has more than a few dozen observers.
template <class Tell>
void tellEach(const std::vector<DataObserver*>& observers, Tell tell) {
    if (observers.empty())
        return;
    const QVarLengthArray<DataObserver*, 32> atStart(observers.begin(), observers.end());
    for (qsizetype place = 0; place < atStart.size(); ++place) {
        const bool unmoved = place < std::ssize(observers) && observers[size_t(place)] == atStart[place];
        if (unmoved || std::ranges::find(observers, atStart[place]) != observers.end())
            tell(*atStart[place]);
    }
}

} // namespace kavrel
