#pragma once

namespace kavrel {

class TupAdvGrid;

/// Lets a double click on a cell that cannot be edited spread the grid over its whole form, until "Kapat".
/// A grid whose screen has a use for double clicks is left alone.
void offerFullWindowList(TupAdvGrid& grid);

} // namespace kavrel
