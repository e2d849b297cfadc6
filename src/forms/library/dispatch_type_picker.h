#pragma once

namespace kavrel {

/// Lets the user pick a type of sales dispatch that is never invoiced; -1 when nothing was picked.
int FaturalasmayanEvrakSec();

} // namespace kavrel
