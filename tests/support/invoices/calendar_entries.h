#pragma once

#include "documents/items/item_ports.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace kavrel {

/// What documents note in the calendar while this lives: each entry as "root|line|" and what `shown` gives of it, and
/// each line's entries taken off as "- root|line".
class CalendarEntries {
public:
    explicit CalendarEntries(std::function<QString(const DocumentCalendar::Entry&)> shown);

    QStringList entries;

private:
    std::shared_ptr<void> connection;
};

} // namespace kavrel
