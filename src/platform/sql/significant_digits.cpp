#include "platform/sql/significant_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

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

char* writeMillionths(char* out, double number, char point) {
    constexpr double perUnit = 1e6;
    constexpr int places = 6;
    const double scaled = number * perUnit;
    if (number == 0 || !(std::abs(scaled) < 1e15) || scaled != std::trunc(scaled) || scaled / perUnit != number)
        return nullptr;
    auto whole = static_cast<std::int64_t>(scaled);
    if (whole < 0) {
        *out++ = '-';
        whole = -whole;
    }
    char digits[24];
    char* end = std::to_chars(std::begin(digits), std::end(digits), whole).ptr;
    const auto count = static_cast<int>(end - digits);
    if (count > places)
        out = std::copy(digits, end - places, out);
    else
        *out++ = '0';
    // The decimals, with the zeros before them that the digits of n leave out and none after them.
    char decimals[places];
    std::fill(std::begin(decimals), std::end(decimals), '0');
    std::copy(end - std::min(count, places), end, std::end(decimals) - std::min(count, places));
    int kept = places;
    while (kept > 0 && decimals[kept - 1] == '0')
        --kept;
    if (kept > 0) {
        *out++ = point;
        out = std::copy(decimals, decimals + kept, out);
    }
    return out;
}

} // namespace kavrel
