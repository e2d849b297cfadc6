#pragma once

#include "platform/sql/significant_digits.h"

#include <QString>

#include <initializer_list>
#include <span>

/// Amounts are doubles. Every routine here first takes its argument's 15 significant decimal digits and then works
/// on those exactly, so binary noise (0.1 + 0.2, 1.005 * 100) never moves a kuruş.
namespace kavrel {

/// The mode of MyRound that rounds to the kuruş instead of cutting.
inline constexpr int RoundToKurus = -1;

/// CUTS toward zero after `YuvarlaSekli` decimals. With RoundToKurus it rounds to two decimals instead: up from a
/// remainder of 0.49999 kuruş, while a negative value is still cut.
double MyRound(double TOTAL, int YuvarlaSekli);
/// The same with the mode as parameters store it: "5", "-1"; empty means "2".
double MyRound(double TOTAL, const QString& YuvarlaSekli);

/// Rounds to `Hane` decimals, up from a remainder of 0.495. A negative value is cut toward zero.
double CutRound(double TOTAL, int Hane);

/// Rounds to `Virgul` decimals, ties to even.
double GetFloatFrac(double Rakam, int Virgul);
/// Rounds to a multiple of 10^`digit` (-2 gives two decimals), ties to even.
double RoundTo(double value, int digit);
/// Rounds to a multiple of 10^`digit`, ties away from zero, as numbers are shown.
double SimpleRoundTo(double value, int digit = -2);

/// The total of cascading percentage discounts, each taken from what the earlier ones left; cut to five decimals.
double IskontoBul(double amount, std::span<const double> percentages);
double IskontoBul(double amount, std::initializer_list<double> percentages);

} // namespace kavrel
