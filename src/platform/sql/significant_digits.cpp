#include "platform/sql/significant_digits.h"

#include <charconv>
#include <cmath>

namespace kavrel {
namespace {

constexpr int keptDigits = 15;

/// The digits of a number's text from the first that is not zero, up to its exponent.
int significantDigitsOf(const char* text, const char* end) {
    int digits = 0;
    bool started = false;
    for (; text != end && *text != 'e'; ++text) {
        started |= *text >= '1' && *text <= '9';
        digits += started && *text >= '0' && *text <= '9';
    }
    return digits;
}

} // namespace

bool hasNoBinaryNoise(const char* text, const char* end) {
    // A text no longer than the digits kept has no more digits than that; most numbers are that short.
    return end - text <= keptDigits || significantDigitsOf(text, end) <= keptDigits;
}

double withoutBinaryNoise(double value) {
    if (value == 0)
        return 0; // as the server has no negative zero
    if (!std::isfinite(value))
        return value;
    // Most values are whole or short, and their shortest text, which reads back as the same double, has no more
    // digits: they have no noise to cut.
    constexpr double wholeBelow = 1e15;
    if (std::abs(value) < wholeBelow && value == std::trunc(value))
        return value;
    char text[32];
    if (hasNoBinaryNoise(text, std::to_chars(text, text + sizeof text, value).ptr))
        return value;
    // Both conversions are exact to the last digit, as the server's are, so the two give the same double.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, keptDigits - 1).ptr;
    double digits = value;
    std::from_chars(text, end, digits);
    return digits;
}

} // namespace kavrel
