#include "core/numbers/rounding.h"

#include "platform/data/powers_of_ten.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kavrel {
namespace {

constexpr int SignificantDigits = 15;
/// Remainders are held in units of 10^-RemainderDigits of the last decimal that is kept.
constexpr int RemainderDigits = 18;

constexpr std::int64_t powerOfTen(int exponent) {
    std::int64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

constexpr std::int64_t Half = 5 * powerOfTen(RemainderDigits - 1);
constexpr std::int64_t KurusThreshold = 49999 * powerOfTen(RemainderDigits - 5);
constexpr std::int64_t CutRoundThreshold = 495 * powerOfTen(RemainderDigits - 3);

/// `digits` × 10^`exponent`.
struct Magnitude {
    std::int64_t digits = 0;
    int exponent = 0;
};

Magnitude significantDigits(double magnitude) {
    // Most amounts of a document are zero: its digits as the text below gives them.
    if (magnitude == 0)
        return {.digits = 0, .exponent = -(SignificantDigits - 1)};
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, SignificantDigits - 1).ptr;
    Magnitude decimal;
    const char* next = text;
    for (; *next != 'e'; ++next)
        if (*next != '.')
            decimal.digits = decimal.digits * 10 + (*next - '0');
    std::from_chars(next + (next[1] == '+' ? 2 : 1), end, decimal.exponent);
    decimal.exponent -= SignificantDigits - 1;
    return decimal;
}

/// The nearest double: both operands are exact for every exponent that amounts have.
double toDouble(Magnitude decimal, bool negative) {
    if (decimal.digits == 0)
        return 0;
    const auto digits = static_cast<double>(decimal.digits);
    const double scale = powerOfTen(std::abs(decimal.exponent));
    const double magnitude = decimal.exponent < 0 ? digits / scale : digits * scale;
    return negative ? -magnitude : magnitude;
}

/// Keeps `decimals` decimals; `awayFromZero(kept, remainder)` says whether the last of them goes up.
template <class Rule>
double keepDecimals(double value, int decimals, Rule awayFromZero) {
    if (!std::isfinite(value))
        return value;
    // A value that is at the decimals kept already, as most amounts, prices and quantities are, keeps them: where the
    // value times 10^decimals is a whole number n of at most 15 digits, it lies within a rounding of n / 10^decimals,
    // nearer than half a unit of its 15th digit, so that its 15 digits are those of n and nothing is dropped. The
    // double of n / 10^decimals is the one that the digits give.
    if (decimals >= 0 && decimals <= SignificantDigits) {
        const double scale = static_cast<double>(powerOfTen(decimals));
        if (const double scaled = value * scale; std::abs(scaled) < 1e15 && scaled == std::trunc(scaled))
            return scaled == 0 ? 0 : scaled / scale;
    }
    Magnitude decimal = significantDigits(std::abs(value));
    const int dropped = -decimals - decimal.exponent;
    if (dropped > RemainderDigits)
        return 0;
    if (dropped > 0) {
        const std::int64_t unit = powerOfTen(dropped);
        const std::int64_t kept = decimal.digits / unit;
        const std::int64_t remainder = decimal.digits % unit * powerOfTen(RemainderDigits - dropped);
        decimal = {awayFromZero(kept, remainder) ? kept + 1 : kept, -decimals};
    }
    return toDouble(decimal, value < 0);
}

double cut(double value, int decimals) {
    return keepDecimals(value, decimals, [](auto, auto) { return false; });
}

double roundPositiveUpFrom(double value, int decimals, std::int64_t threshold) {
    return keepDecimals(value, decimals, [&](auto, auto remainder) { return value > 0 && remainder >= threshold; });
}

} // namespace

double MyRound(double TOTAL, int YuvarlaSekli) {
    if (YuvarlaSekli == RoundToKurus)
        return roundPositiveUpFrom(TOTAL, 2, KurusThreshold);
    return cut(TOTAL, std::max(YuvarlaSekli, 0));
}

double MyRound(double TOTAL, const QString& YuvarlaSekli) {
    bool isNumber = false;
    const int mode = YuvarlaSekli.toInt(&isNumber);
    return MyRound(TOTAL, isNumber ? mode : 2);
}

double CutRound(double TOTAL, int Hane) { return roundPositiveUpFrom(TOTAL, Hane, CutRoundThreshold); }

double GetFloatFrac(double Rakam, int Virgul) { return RoundTo(Rakam, -Virgul); }

double RoundTo(double value, int digit) {
    return keepDecimals(value, -digit, [](auto kept, auto remainder) {
        return remainder > Half || (remainder == Half && kept % 2 == 1);
    });
}

double SimpleRoundTo(double value, int digit) {
    return keepDecimals(value, -digit, [](auto, auto remainder) { return remainder >= Half; });
}

double IskontoBul(double amount, std::span<const double> percentages) {
    // The wider type keeps the noise of a long cascade below the 15 digits that MyRound cuts.
    long double discount = 0;
    for (const double percentage : percentages)
        if (!std::isnan(percentage))
            discount += percentage * (amount - discount) / 100;
    return MyRound(static_cast<double>(discount), 5);
}

double IskontoBul(double amount, std::initializer_list<double> percentages) {
    return IskontoBul(amount, std::span(percentages.begin(), percentages.size()));
}

} // namespace kavrel
