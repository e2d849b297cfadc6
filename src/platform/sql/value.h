#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <iosfwd>
#include <variant>
#include <vector>

namespace kavrel {

/// An exact number: `units` divided by ten to the power `scale` (0 to 18).
struct Decimal {
    qint64 units = 0;
    int scale = 0;
};

/// A date and time without a zone, in milliseconds since 30.12.1899, the day that counts as zero.
struct Moment {
    qint64 milliseconds = 0;
};

/// What a column, a parameter or a field holds. Null reads as 0, "" or an invalid date.
/// The conversions raise `Error` for a text that is no number or date.
class Value {
public:
    enum class Kind { Null, Boolean, Integer, Float, Decimal, Text, DateTime, Bytes };

    // The constructors and the copy, move and destruction are in the source, so that the variant's machinery is
    // compiled there once rather than in every file that makes or copies a value.
    Value();
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    template <std::same_as<bool> T>
    Value(T flag) : Value(std::in_place_type<bool>, flag) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::same_as<T, bool>) || std::is_enum_v<T>
    Value(T number) : Value(std::in_place_type<qint64>, static_cast<qint64>(number)) {}
    Value(double number);
    Value(Decimal number);
    Value(QString text);
    Value(const char* text);
    Value(Moment moment);
    Value(QDate date);              ///< null when the date is invalid
    Value(QTime time);              ///< on day zero
    Value(const QDateTime& moment); ///< null when the date is invalid
    Value(QByteArray bytes);

    Kind kind() const { return static_cast<Kind>(content.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() >= Kind::Boolean && kind() <= Kind::Decimal; }

    bool toBool() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    qint64 toInt64() const;   ///< a fraction is rounded
    double toDouble() const;  ///< of a date: its days since day zero; of a text: with "." or "," as the decimal sign
    QString toString() const; ///< as SQL reads it: 1234.5, 1 and 0, 2026-12-31 23:59:59.000
    Moment toMoment() const;  ///< of a number: that many days; of a text: dd.mm.yyyy or yyyy-mm-dd, and a time
    QDateTime toDateTime() const;
    QDate toDate() const;
    QByteArray toBytes() const;

    /// The content when it is exactly a `T`, otherwise null.
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&content);
    }

    /// Numbers are equal by amount, everything else by kind and exact content; null equals null.
    friend bool operator==(const Value& left, const Value& right);

private:
    Value(std::in_place_type_t<bool>, bool flag);
    Value(std::in_place_type_t<qint64>, qint64 number);
    std::variant<std::monostate, bool, qint64, double, Decimal, QString, Moment, QByteArray> content;
};

using Values = std::vector<Value>;

inline const Value Null;

/// Orders as the database does: null lowest, text as Turkish without regard to case and trailing blanks.
/// A text beside a number or a date is read as one. Negative, zero or positive.
int compareValues(const Value& left, const Value& right);
int compareText(QStringView left, QStringView right);

/// Turkish casing: i and İ, ı and I.
QString upperTurkish(QStringView text);
QString lowerTurkish(QStringView text);

void PrintTo(const Value& value, std::ostream* out);

} // namespace kavrel
