#pragma once

namespace kavrel {

/// The value of its 15 significant decimal digits alone, which are all that a double holds: 9.000000000000002 is 9,
/// 6.249999999999999 is 6.25. A value without noise, an infinity and NaN come back as they are; -0 is 0.
double withoutBinaryNoise(double value);

/// Whether a double whose shortest text (as `std::to_chars` writes it) runs from `text` to `end` has no more digits
/// than those 15, so that `withoutBinaryNoise` gives it back as it is.
bool hasNoBinaryNoise(const char* text, const char* end);

/// A number that is the double nearest a whole number n of millionths, below 10^15 of them, as the shortest digits
/// that read back as it, written plainly with `point` before its decimals, as `std::to_chars` writes it in fixed form:
/// no other number of at most 15 digits is as near to it as n / 10^6, so these are the digits of n / 10^6, written from
/// n without the conversion of a double. The end of what was written, at most 22 characters; null, and nothing
/// written, for another number, 0 among them.
char* writeMillionths(char* out, double number, char point);

} // namespace kavrel
