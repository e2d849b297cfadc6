#pragma once
// Numbers and dates as the user reads and types them: Turkish, whatever the machine's locale.

#include <QDateTime>
#include <QString>
#include <optional>

namespace kavrel {

/// Rounds half away from zero, by the number's shortest decimal form: 1.005 becomes 1.01.
double roundDecimal(double number, int decimals);

/// By a pattern such as "#,##0.00", "0.###" or "%0.0;(0.0);-" (positive; negative; zero).
/// An empty pattern gives the digits that the number needs.
QString formatNumber(double number, const QString& pattern = {});

/// By a pattern of dd, mm, mmmm, yy, yyyy, hh, nn, ss and zzz, in any case; mm after hh is the minutes.
/// An empty pattern gives 31.12.2026, with the time unless that is midnight.
QString formatDate(const QDateTime& moment, const QString& pattern = {});

/// Reads 1.234,56 and 1234,56; a lone point that cannot group thousands (12.5) is the decimal sign.
std::optional<double> readNumber(const QString& text);

/// Reads 31.12.2026, 31/12/26, 31122026, 31.12 (this year) and 2026-12-31, each with an optional time.
std::optional<QDateTime> readDate(const QString& text);

} // namespace kavrel
