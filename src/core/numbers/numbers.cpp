#include "core/numbers/numbers.h"

#include "core/numbers/rounding.h"
#include "platform/os/error.h"

#include "platform/data/formats.h"
#include <cmath>
#include <optional>

namespace kavrel {
namespace {

std::optional<double> parseUngrouped(QString text) {
    if (text.contains(u'.'))
        return std::nullopt;
    bool isNumber = false;
    const double number = text.replace(u',', u'.').toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

double numberOrRaise(const QString& cleaned, const QString& original) {
    if (const auto number = parseUngrouped(cleaned))
        return *number;
    throw Error("'" + original + "' geçerli bir sayı değil.");
}

} // namespace

double SafeDivide(double dividend, double divisor) { return dividend == 0 || divisor == 0 ? 0 : dividend / divisor; }

bool SameFloat(double a, double b) { return a == b || (b != 0 && std::abs(1 - a / b) <= 1e-7); }

int BoolToSign(bool positive) { return positive ? 1 : -1; }

double LoanInstallment(int periods, double amount, double rate, double tax1, double tax2) {
    if (rate == 0)
        return 0;
    const double taxedRate = ((tax1 + tax2) / 100 + 1) * rate / 100;
    const double growth = std::pow(1 + taxedRate, periods);
    return RoundTo(SafeDivide(amount * taxedRate * growth, growth - 1), -2);
}

QString FloatToDotStr(double number, int decimals) {
    return number == 0 ? "0" : QString::number(SimpleRoundTo(number, -decimals), 'f', decimals);
}

bool IsNumeric(const QString& text) { return parseUngrouped(text).has_value(); }

double StrToFloatLocale(const QString& text) {
    return text.trimmed().isEmpty() ? 0 : withoutBinaryNoise(numberOrRaise(QString(text).remove(u'.'), text));
}

double StrToSignedFloat(const QString& text) {
    return numberOrRaise(QString(text).remove(u'-'), text) * BoolToSign(!text.contains(u'-'));
}

QString KeepDigitsAndDecimal(QString text) {
    return text.removeIf([](QChar character) { return character != u',' && (character < u'0' || character > u'9'); });
}

bool VarIsBlank(const Value& value) { return value.isNull() || (value.isText() && value.toString().isEmpty()); }

int VarToIntSafe(const Value& value) {
    if (!value.isNumber())
        return value.toString().toInt();
    return value.toDouble() == value.toInt() ? value.toInt() : 0;
}

bool VarToBoolSafe(const Value& value) { return !VarIsBlank(value) && value.toBool(); }

Value VarNullToEmpty(const Value& value) { return value.isNull() ? Value("") : value; }

QString FormatAmountDot(double value) { return formatNumber(value, "000.00").replace(',', '.'); }

} // namespace kavrel
