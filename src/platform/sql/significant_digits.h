#pragma once

namespace kavrel {

/// The value of its 15 significant decimal digits alone, which are all that a double holds: 9.000000000000002 is 9,
/// 6.249999999999999 is 6.25. A value without noise, an infinity and NaN come back as they are; -0 is 0.
double withoutBinaryNoise(double value);

/// Whether a double whose shortest text (as `std::to_chars` writes it) runs from `text` to `end` has no more digits
/// than those 15, so that `withoutBinaryNoise` gives it back as it is.
bool hasNoBinaryNoise(const char* text, const char* end);

} // namespace kavrel
