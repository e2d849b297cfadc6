#include "platform/data/field.h"

#include "platform/data/dataset.h"
#include "platform/data/formats.h"
#include "platform/data/powers_of_ten.h"
#include "platform/data/typed_text.h"

namespace kavrel {
namespace {

/// Amounts keep at least four decimals while they are worked on; the column's own scale applies at the post.
constexpr int CurrencyDecimals = 4;
/// What the amount columns hold, with their decimals.
constexpr int AmountDigits = 18;

Value wholeNumber(const Field& field, const Value& given) {
    const qint64 number = given.toInt64();
    const qint64 limit = field.DataType == ftLargeint   ? std::numeric_limits<qint64>::max()
                         : field.DataType == ftSmallint ? std::numeric_limits<qint16>::max()
                                                        : std::numeric_limits<qint32>::max();
    if (number > limit || number < -limit - 1)
        throw Error(QString("%1 bu alan için çok büyük.").arg(number));
    return number;
}

double finiteNumber(const Value& given) {
    const double number = given.toDouble();
    if (!std::isfinite(number)) [[unlikely]]
        throw Error("Sıfıra bölme ya da taşma.");
    return number;
}

Value amount(const Field& field, const Value& given) {
    const double number = finiteNumber(given);
    if (std::abs(number) >= powerOfTen(AmountDigits - std::min(field.Size, 8)))
        throw Error(formatNumber(number, "#,##0") + " bu alan için çok büyük.");
    return roundDecimal(number, std::max(field.Size, CurrencyDecimals));
}

Value plainText(const Value& given) {
    if (given.isText())
        return given;
    return given.kind() == Value::Kind::DateTime ? formatDate(given.toDateTime()) : given.toString();
}

} // namespace

Field::Field(DataSet& parent, const QString& fieldName, int slot)
    : parent(parent), currentRecord(&parent.current), fieldName(fieldName), slot(slot) {
    Name = parent.Name + fieldName;
    DisplayLabel = fieldName;
}

int Field::Index() const {
    const auto place = std::ranges::find(parent.fields, this);
    return place == parent.fields.end() ? -1 : static_cast<int>(place - parent.fields.begin());
}

const Value& Field::lookedUpValue() const { return parent.valueAt(parent.currentRow(), *this); }

const Value& Field::OldValue() const { return parent.editing() ? parent.beforeEdit.at(slot) : value(); }

QString Field::stringOf(const Value& content) const {
    switch (content.kind()) {
    case Value::Kind::Boolean:
        return content.toBool() ? "True" : "False";
    case Value::Kind::Decimal:
        return Value(content.toDouble()).toString();
    case Value::Kind::DateTime:
        return DataType == ftTime ? formatDate(content.toDateTime(), "hh:nn:ss") : formatDate(content.toDateTime());
    default:
        return content.toString();
    }
}

Field& Field::operator=(const Value& newValue) {
    assign(newValue, false);
    return *this;
}

void Field::enter(const Value& newValue) { assign(newValue, true); }

void Field::assign(const Value& newValue, bool byUser) { parent.assignField(*this, converted(newValue), byUser); }

Value Field::converted(const Value& given) const {
    if (given.isNull() || DataType == ftUnknown)
        return given;
    if (isText() || DataType == ftMemo)
        return plainText(given);
    if (DataType == ftBlob)
        return given.toBytes();
    if (given.isText() && given.toString().trimmed().isEmpty())
        return Null;

    try {
        if (isInteger())
            return wholeNumber(*this, given);
        switch (DataType) {
        case ftBoolean:
            return given.toBool();
        case ftFloat:
            return finiteNumber(given);
        case ftCurrency:
        case ftBCD:
            return amount(*this, given);
        case ftDate:
            return given.toDate();
        default:
            return given.toMoment();
        }
    } catch (const Error& error) {
        throw Error(DisplayLabel + ": " + error.message());
    }
}

QString Field::textOf(const Value& shown) const {
    switch (shown.kind()) {
    case Value::Kind::Boolean:
        return shown.toBool() ? "Evet" : "Hayır";
    case Value::Kind::Integer:
        return DisplayFormat.isEmpty() ? shown.toString() : formatNumber(shown.toDouble(), DisplayFormat);
    case Value::Kind::Float:
    case Value::Kind::Decimal: {
        static const QString amounts = "#,##0.00###", others = "#,##0.######";
        const bool isAmount = DataType == ftBCD || DataType == ftCurrency;
        return formatNumber(shown.toDouble(), !DisplayFormat.isEmpty() ? DisplayFormat : isAmount ? amounts : others);
    }
    case Value::Kind::DateTime:
        return formatDate(shown.toDateTime(), DisplayFormat.isEmpty() && DataType == ftTime ? "hh:nn" : DisplayFormat);
    case Value::Kind::Bytes:
        return {};
    default:
        return shown.toString();
    }
}

QString Field::editTextOf(const Value& shown) const {
    if (shown.kind() == Value::Kind::Integer)
        return shown.toString();
    if (shown.kind() == Value::Kind::Float || shown.kind() == Value::Kind::Decimal)
        return formatNumber(shown.toDouble(), EditFormat);
    if (shown.kind() == Value::Kind::DateTime && DataType != ftTime)
        return formatDate(shown.toDateTime(), EditFormat);
    return textOf(shown);
}

void Field::refuseUnfitText(const QString& typed, int longest) const {
    if (longest > 0 && characterCount(typed) > longest)
        throw Error(QString("%1 en çok %2 karakter olabilir.").arg(DisplayLabel).arg(longest));
    if (hasLoneSurrogate(typed))
        throw Error(QString("%1 alanına yazılan metinde geçersiz bir karakter var.").arg(DisplayLabel));
    if (Code && hasCodeRefusedCharacter(typed))
        throw Error(QString("%1 bir koddur: tırnak, %, _, [, ], sekme ve satır sonu alamaz.").arg(DisplayLabel));
}

Value Field::parse(const QString& typed) const {
    const auto refusal = [&](const QString& kind) {
        return Error(QString("%1: '%2' geçerli bir %3 değil.").arg(DisplayLabel, quotedInMessage(typed), kind));
    };
    if (!isNumber() && !isDate() && DataType != ftBoolean) {
        refuseUnfitText(typed, isText() ? Size : 0);
        return typed;
    }
    if (typed.trimmed().isEmpty())
        return Null;
    if (DataType == ftBoolean)
        return QString("EeTt1").contains(typed.trimmed().front());
    if (DataType == ftTime)
        return converted(typed);
    if (isDate()) {
        const auto moment = readDate(typed);
        if (!moment || moment->date().year() < 1900)
            throw refusal("tarih");
        return converted(*moment);
    }
    const auto number = readNumber(typed);
    if (!number || std::abs(*number) >= 1e15 || (isInteger() && *number != std::trunc(*number)))
        throw refusal(isInteger() ? "tamsayı" : "sayı");
    return converted(*number);
}

} // namespace kavrel
