#include "platform/sql/compiler/code.h"

#include <limits>

namespace kavrel::sql {

Code nullOf(const Type& type) { return {"NULL::" + postgresType(type), type}; }

Code integerCode(qint64 value) {
    const bool isInt = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    const QString digits = QString::number(value);
    return {.sql = value < 0 ? '(' + digits + ')' : digits,
            .type = {isInt ? TypeKind::Int : TypeKind::BigInt},
            .nullable = false,
            .literal = digits};
}

Code textLiteral(const QString& text, const Type& type) {
    return {.sql = quotedText(text) + "::bpchar", .type = type, .nullable = false, .literal = text};
}

Code plainText(const QString& sql, const Type& type, Collation collation) {
    return {sql, type, TextForm::Plain, collation};
}

QString plain(const Code& text) {
    if (text.form == TextForm::Plain)
        return text.sql;
    return text.literal ? quotedText(*text.literal) + "::text" : "textin(bpcharout(" + text.sql + "))";
}

QString stored(const Code& value) { return value.form == TextForm::Plain ? value.sql + "::bpchar" : value.sql; }

QString comparable(const Code& value) {
    if (value.form == TextForm::Collated || !value.type.isText())
        return value.sql;
    return '(' + stored(value) + " COLLATE tsql." + collationName(value.collation) + ')';
}

QString folded(const Code& text, Collation collation) {
    return "tsql.fold_" + collationName(collation) + '(' + plain(text) + ')';
}

Collation collationOf(std::span<const Code> values) {
    for (const Code& value : values)
        if (value.collation != Collation::Turkish)
            return value.collation;
    return Collation::Turkish;
}

QString collationName(Collation collation) {
    constexpr const char* names[] = {"turkish", "exact", "latin", "unaccented"};
    return names[int(collation)];
}

QString fill(QStringView pattern, const QStringList& arguments) {
    QString result;
    for (qsizetype mark = pattern.indexOf(u'{'); mark >= 0; mark = pattern.indexOf(u'{')) {
        result += pattern.left(mark);
        result += arguments[pattern[mark + 1].digitValue()];
        pattern = pattern.mid(mark + 3);
    }
    return result += pattern;
}

bool sameName(const QString& left, const QString& right) {
    return left.size() == right.size() && (left == right || foldName(left) == foldName(right));
}

} // namespace kavrel::sql
