#include "platform/data/formats.h"
#include "platform/script/runtime.h"
#include "platform/sql/error.h"

#include <cmath>

namespace kavrel::script {
namespace {

Value finite(double number) {
    if (!std::isfinite(number))
        throw Error("İşlemin sonucu tanımsız.");
    return number;
}

Value encodeDate(const Values& a) {
    const QDate date(a[0].toInt(), a[1].toInt(), a[2].toInt());
    if (!date.isValid())
        throw Error("Geçersiz tarih.");
    return date;
}

} // namespace

const StandardFunction* standardFunction(const QString& name) {
    using A = const Values&;
    static const QHash<QString, StandardFunction> functions = {
        // Numbers
        {"ABS", {1, [](A a) { return a[0].toDouble() < 0 ? operatorNamed("-")(0, a[0]) : a[0]; }}},
        {"ROUND", {1, [](A a) -> Value { return a[0].toInt64(); }}},
        {"ROUNDTO", {2, [](A a) { return finite(roundDecimal(a[0].toDouble(), -a[1].toInt())); }}},
        {"TRUNC", {1, [](A a) -> Value { return Value(std::trunc(a[0].toDouble())).toInt64(); }}},
        {"INT", {1, [](A a) -> Value { return std::trunc(a[0].toDouble()); }}},
        {"FRAC", {1, [](A a) -> Value { return std::fmod(a[0].toDouble(), 1.0); }}},
        {"SQRT", {1, [](A a) { return finite(std::sqrt(a[0].toDouble())); }}},
        {"POWER", {2, [](A a) { return finite(std::pow(a[0].toDouble(), a[1].toDouble())); }}},
        {"EXP", {1, [](A a) { return finite(std::exp(a[0].toDouble())); }}},
        {"LN", {1, [](A a) { return finite(std::log(a[0].toDouble())); }}},
        {"SIN", {1, [](A a) { return finite(std::sin(a[0].toDouble())); }}},
        {"COS", {1, [](A a) { return finite(std::cos(a[0].toDouble())); }}},
        {"TAN", {1, [](A a) { return finite(std::tan(a[0].toDouble())); }}},
        {"ARCTAN", {1, [](A a) { return finite(std::atan(a[0].toDouble())); }}},
        {"PI", {0, [](A) -> Value { return M_PI; }}},
        {"MIN", {2, [](A a) { return a[operatorNamed(">")(a[0], a[1]).toBool()]; }}},
        {"MAX", {2, [](A a) { return a[operatorNamed("<")(a[0], a[1]).toBool()]; }}},

        // Texts; positions count from 1
        {"LENGTH", {1, [](A a) -> Value { return a[0].toString().size(); }}},
        {"COPY",
         {3,
          [](A a) -> Value { return a[0].toString().mid(std::max(a[1].toInt(), 1) - 1, std::max(a[2].toInt(), 0)); }}},
        {"POS", {2, [](A a) -> Value { return a[1].toString().indexOf(a[0].toString()) + 1; }}},
        {"TRIM", {1, [](A a) -> Value { return a[0].toString().trimmed(); }}},
        {"UPPERCASE", {1, [](A a) -> Value { return upperTurkish(a[0].toString()); }}},
        {"LOWERCASE", {1, [](A a) -> Value { return lowerTurkish(a[0].toString()); }}},
        {"CHR", {1, [](A a) -> Value { return QString(QChar(static_cast<char16_t>(a[0].toInt()))); }}},

        // Dates
        {"DATE", {0, [](A) -> Value { return QDate::currentDate(); }}},
        {"TIME", {0, [](A) -> Value { return QTime::currentTime(); }}},
        {"NOW", {0, [](A) -> Value { return QDateTime::currentDateTime(); }}},
        {"ENCODEDATE", {3, encodeDate}},
        {"YEAROF", {1, [](A a) -> Value { return a[0].toDate().year(); }}},
        {"MONTHOF", {1, [](A a) -> Value { return a[0].toDate().month(); }}},
        {"DAYOF", {1, [](A a) -> Value { return a[0].toDate().day(); }}},

        // Conversions
        {"ISNULL", {1, [](A a) -> Value { return a[0].isNull(); }}},
        {"INTTOSTR", {1, [](A a) -> Value { return QString::number(a[0].toInt64()); }}},
        {"FLOATTOSTR", {1, [](A a) -> Value { return formatNumber(a[0].toDouble()); }}},
        {"VARTOSTR", {1, [](A a) -> Value { return a[0].toString(); }}},
        {"DATETOSTR", {1, [](A a) -> Value { return formatDate(a[0].toDateTime(), "dd.mm.yyyy"); }}},
        {"TIMETOSTR", {1, [](A a) -> Value { return formatDate(a[0].toDateTime(), "hh:nn:ss"); }}},
        {"STRTOINT", {1, [](A a) -> Value { return a[0].toInt64(); }}},
        {"STRTOFLOAT", {1, [](A a) -> Value { return a[0].toDouble(); }}},
        {"STRTODATE", {1, [](A a) -> Value { return a[0].toMoment(); }}},
        {"FORMATFLOAT", {2, [](A a) -> Value { return formatNumber(a[1].toDouble(), a[0].toString()); }}},
        {"FORMATDATETIME", {2, [](A a) -> Value { return formatDate(a[1].toDateTime(), a[0].toString()); }}},
    };
    const auto found = functions.constFind(name);
    return found == functions.cend() ? nullptr : &*found;
}

} // namespace kavrel::script
