#pragma once

#include "platform/data/dataset.h"

#include <deque>

namespace kavrel {

/// Silences the events of a dataset, named as "AfterScroll;BeforePost", until the end of the scope.
class [[nodiscard]] TDataSetEvents {
public:
    TDataSetEvents(DataSet& data, const QString& eventNames) {
        for (const QString& name : splitNames(eventNames)) {
            if (EventBase* event = data.eventNamed(name))
                silenced.emplace_back(event->suspended, true);
        }
    }

private:
    std::deque<Override<bool>> silenced;
};

} // namespace kavrel
