#pragma once

#include <functional>

namespace kavrel {

class TupTreeList;

/// Lets the user drag the current node onto another, or with -1 onto the free room below them all. Drops into the
/// node's own branch are ignored; `dropped` gets the target's record and stores the move.
void allowNodeDragging(TupTreeList& tree, std::function<void(int target)> dropped);

} // namespace kavrel
