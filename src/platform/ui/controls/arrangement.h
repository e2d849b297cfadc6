#pragma once

class QWidget;

namespace kavrel {

class Container;

/// Lays the visible children of a container out in `area`, making their widgets, and hides the others.
void arrangeChildren(Container& container, QWidget& area);

} // namespace kavrel
