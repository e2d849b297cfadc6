#pragma once

#include <QPoint>

#include <functional>

namespace kavrel {

class Control;
class TupAdvGrid;

/// Lets the user drag a record of `source` onto a record of `target`, another grid. While the pointer is over a
/// record of `target`, `accepts(dragged, under)` tells whether that record takes the dragged one, and the pointer shows
/// it; releasing it there calls `dropped(dragged, under)`. A drop anywhere else does nothing.
void allowRowDragging(TupAdvGrid& source, TupAdvGrid& target, std::function<bool(int dragged, int target)> accepts,
                      std::function<void(int dragged, int target)> dropped);

/// Lets the user drag a record of `source` onto another control; releasing it there calls `dropped(dragged, at)`
/// with the point in that control's widget.
void allowRowDraggingOnto(TupAdvGrid& source, Control& target, std::function<void(int dragged, QPoint at)> dropped);

} // namespace kavrel
