#pragma once

#include <QString>

#include <array>

namespace kavrel {

/// What the names of a quantity's fields end in, by unit: QUANTITY, QUANTITY2, QUANTITY3.
inline const std::array<QString, 3> UnitSuffixes{"", "2", "3"};

inline constexpr auto QuantityFormat = "###,##0.00##";

/// Whether a quantity is larger than another by more than what sums and unit conversions leave behind.
inline bool exceeds(double quantity, double limit) { return quantity - limit > 5e-7; }

} // namespace kavrel
