#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <iosfwd>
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

    // A value is copied, moved and destroyed tens of thousands of times in a save, so those stay inline for the
    // kinds that are plain bytes; a text and bytes, which share their data, go to the source.
    Value() noexcept {}
    Value(const Value& other) : held(other.held) {
        if (isShared(held))
            copySharedFrom(other);
        else
            plain = other.plain;
    }
    Value(Value&& other) noexcept : held(other.held) {
        if (isShared(held))
            moveSharedFrom(other);
        else
            plain = other.plain;
    }
    Value& operator=(const Value& other) {
        if (isShared(held) || isShared(other.held))
            return assignShared(other);
        held = other.held;
        plain = other.plain;
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (isShared(held) || isShared(other.held))
            return assignShared(std::move(other));
        held = other.held;
        plain = other.plain;
        return *this;
    }
    ~Value() {
        if (isShared(held))
            destroyShared();
    }

    template <std::same_as<bool> T>
    Value(T flag) : held(Kind::Boolean) {
        plain.flag = flag;
    }
    template <class T>
        requires(std::is_integral_v<T> && !std::same_as<T, bool>) || std::is_enum_v<T>
    Value(T number) : held(Kind::Integer) {
        plain.integer = static_cast<qint64>(number);
    }
    Value(double number) : held(Kind::Float) { plain.floating = number; }
    Value(Decimal number) : held(Kind::Decimal) { plain.decimal = number; }
    Value(QString text);
    Value(const char* text);
    Value(Moment moment) : held(Kind::DateTime) { plain.moment = moment; }
    Value(QDate date);              ///< null when the date is invalid
    Value(QTime time);              ///< on day zero
    Value(const QDateTime& moment); ///< null when the date is invalid
    Value(QByteArray bytes);

    Kind kind() const { return held; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() >= Kind::Boolean && kind() <= Kind::Decimal; }

    bool toBool() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    /// a fraction is rounded
    qint64 toInt64() const { return held == Kind::Integer ? plain.integer : convertedToInt64(); }
    /// of a date: its days since day zero; of a text: with "." or "," as the decimal sign
    double toDouble() const {
        return held == Kind::Float     ? plain.floating
               : held == Kind::Integer ? static_cast<double>(plain.integer)
                                       : convertedToDouble();
    }
    QString toString() const; ///< as SQL reads it: 1234.5, 1 and 0, 2026-12-31 23:59:59.000
    Moment toMoment() const;  ///< of a number: that many days; of a text: dd.mm.yyyy or yyyy-mm-dd, and a time
    QDateTime toDateTime() const;
    QDate toDate() const;
    QByteArray toBytes() const;

    /// The content when it is exactly a `T`, otherwise null.
    template <class T>
    const T* getIf() const {
        if constexpr (std::same_as<T, bool>)
            return held == Kind::Boolean ? &plain.flag : nullptr;
        else if constexpr (std::same_as<T, qint64>)
            return held == Kind::Integer ? &plain.integer : nullptr;
        else if constexpr (std::same_as<T, double>)
            return held == Kind::Float ? &plain.floating : nullptr;
        else if constexpr (std::same_as<T, Decimal>)
            return held == Kind::Decimal ? &plain.decimal : nullptr;
        else if constexpr (std::same_as<T, Moment>)
            return held == Kind::DateTime ? &plain.moment : nullptr;
        else if constexpr (std::same_as<T, QString>)
            return held == Kind::Text ? &text : nullptr;
        else if constexpr (std::same_as<T, QByteArray>)
            return held == Kind::Bytes ? &bytes : nullptr;
        else
            static_assert(std::same_as<T, void>, "a value holds no such type");
    }

    /// Numbers are equal by amount, everything else by kind and exact content; null equals null.
    friend bool operator==(const Value& left, const Value& right);

private:
    /// The kinds whose content is plain bytes, copied as they stand.
    union Plain {
        bool flag;
        qint64 integer;
        double floating;
        Decimal decimal;
        Moment moment;
    };
    static bool isShared(Kind kind) { return kind == Kind::Text || kind == Kind::Bytes; }

    void copySharedFrom(const Value& other);
    void moveSharedFrom(Value& other) noexcept;
    Value& assignShared(const Value& other);
    Value& assignShared(Value&& other) noexcept;
    void destroyShared() noexcept;
    qint64 convertedToInt64() const;
    double convertedToDouble() const;

    Kind held = Kind::Null;
    union {
        Plain plain{};
        QString text;
        QByteArray bytes;
    };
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
