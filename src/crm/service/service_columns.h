#pragma once

#include "platform/ui/layout.h"

#include <vector>

namespace kavrel {

/// The columns of a service record that its lists show only when asked: the further texts, the other employees and
/// the program modules worked on, each with its minutes.
std::vector<Column> furtherServiceColumns();

} // namespace kavrel
