#pragma once

#include "platform/sql/value.h"

/// Numbers as the user writes them (1.234,56), and small calculations.
namespace kavrel {

/// 0 when either is 0.
double SafeDivide(double dividend, double divisor);
/// Equal to seven significant digits.
bool SameFloat(double a, double b);
int BoolToSign(bool positive);

/// The equal instalment of a loan, to the kuruş; the rate of a period and the two taxes on it are percentages.
double LoanInstallment(int periods, double amount, double rate, double tax1, double tax2);

/// With a point and no grouping, for files and statements: "1234.50". Zero is "0".
QString FloatToDotStr(double number, int decimals);

/// Whether the text is a number without grouping.
bool IsNumeric(const QString& text);
/// Reads "1.234,56"; an empty text is 0. Raises for what is no number.
double StrToFloatLocale(const QString& text);
/// Reads "12,5-" as well as "-12,5". Raises for what is no number.
double StrToSignedFloat(const QString& text);
/// Only the digits and the decimal comma.
QString KeepDigitsAndDecimal(QString text);

/// Null or an empty text.
bool VarIsBlank(const Value& value);
/// 0 for what is not a whole number.
int VarToIntSafe(const Value& value);
bool VarToBoolSafe(const Value& value);
Value VarNullToEmpty(const Value& value);

/// "005.50": at least three digits, a point and two decimals, for the data files of cash registers.
QString FormatAmountDot(double value);

} // namespace kavrel
