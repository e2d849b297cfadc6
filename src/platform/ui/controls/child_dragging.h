#pragma once

#include <functional>

namespace kavrel {

class Container;

/// While `allowed()` holds, the user rearranges the controls of `container` with the mouse: a control, taken by itself
/// or by its label, that is released over another one is reported as `moved(from, to)`, by their positions among the
/// container's controls. Meanwhile the controls take no clicks of their own.
void allowChildDragging(Container& container, std::function<bool()> allowed,
                        std::function<void(int from, int to)> moved);

} // namespace kavrel
