#include "platform/sql/significant_digits.h"

#include <charconv>
#include <cmath>

namespace kavrel {

double withoutBinaryNoise(double value) {
    if (value == 0)
        return 0; // as the server has no negative zero
    if (!std::isfinite(value))
        return value;
    // Both conversions are exact to the last digit, as the server's are, so the two give the same double.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    double digits = value;
    std::from_chars(text, end, digits);
    return digits;
}

} // namespace kavrel
