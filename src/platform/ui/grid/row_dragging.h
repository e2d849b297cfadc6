#pragma once

#include <functional>

namespace kavrel {

class TupAdvGrid;

/// Lets the user drag a record of `source` onto a record of `target`, another grid. While the pointer is over a
/// record of `target`, `accepts(dragged, under)` tells whether that record takes the dragged one, and the pointer shows
/// it; releasing it there calls `dropped(dragged, under)`. A drop anywhere else does nothing.
void allowRowDragging(TupAdvGrid& source, TupAdvGrid& target, std::function<bool(int dragged, int target)> accepts,
                      std::function<void(int dragged, int target)> dropped);

} // namespace kavrel
