#include "core/edocuments/values.h"

#include "core/numbers/numbers.h"
#include "core/session/clock.h"
#include "platform/data/formats.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

bool IsDateLikeText(const QString& text) {
    static const QRegularExpression shape(R"(^(?=.{8,10}$)(\d*/\d*/\d*|\d*[-.]\d*[-.]\d*)$)");
    return shape.match(text).hasMatch();
}

} // namespace

Value VarOrDefault(const Value& value, const Value& fallback) { return VarIsBlank(value) ? fallback : value; }

Value VarForFieldType(const Value& value, FieldType type) {
    const QString text = value.toString();
    if ((type >= ftString && type <= ftWideString) || type == ftMemo)
        return text;
    if (type == ftBoolean)
        return text == "1" || text.toUpper() == "TRUE";
    if (type >= ftDate && type <= ftDateTime)
        return value.kind() == Value::Kind::DateTime ? value : Value(readDate(text).value_or(QDateTime()));
    return type >= ftSmallint && type <= ftBCD && (value.isNumber() || IsNumeric(text)) ? value : Null;
}

Value NormaliseDateVariant(const Value& value) {
    if (!value.isText())
        return value;
    if (!IsDateLikeText(value.toString()))
        return ServerDate();
    const std::optional<QDateTime> date = readDate(value.toString());
    if (!date)
        throw Error(QString("'%1' geçerli bir tarih değil.").arg(value.toString()));
    return *date;
}

} // namespace kavrel
