#pragma once

#include <QString>

namespace kavrel {

/// The company's sector as one letter: "E" by default; "T", "D" or "B" when the sector parameter (group 2000, id 28)
/// holds 5911, 5912 or 5913.
QString SektorKodu();

} // namespace kavrel
