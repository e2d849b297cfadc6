#include "platform/sql/compiler/operators.h"

#include "platform/sql/compiler/conversions.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

constexpr int leastReducedScale = 6;
constexpr int divisionGuardDigits = 8;

QString infix(const QString& left, QStringView symbol, const QString& right) {
    return '(' + left + ' ' + symbol.toString() + ' ' + right + ')';
}

QString infix(const QString& left, QChar symbol, const QString& right) {
    return infix(left, QStringView(&symbol, 1), right);
}

/// The precision and scale that T-SQL gives a calculation with decimals.
Type decimalResult(QChar symbol, const Type& a, const Type& b) {
    const int wholeA = a.size - a.scale;
    const int wholeB = b.size - b.scale;
    int whole = std::max(wholeA, wholeB) + 1;
    int scale = std::max(a.scale, b.scale);
    if (symbol == u'*') {
        whole = wholeA + wholeB + 1;
        scale = a.scale + b.scale;
    } else if (symbol == u'/') {
        whole = wholeA + b.scale;
        scale = std::max(leastReducedScale, a.scale + b.size + 1);
    } else if (symbol == u'%') {
        whole = std::min(wholeA, wholeB);
    }
    if (a.size == 0 || b.size == 0)
        return Type::decimal(0, std::min(scale, maxPrecision));
    if (whole + scale <= maxPrecision)
        return Type::decimal(whole + scale, scale);
    if (symbol == u'+' || symbol == u'-')
        return Type::decimal(maxPrecision, std::min(scale, maxPrecision - whole + 1));
    return Type::decimal(maxPrecision, std::max(maxPrecision - whole, std::min(scale, leastReducedScale)));
}

Code exactArithmetic(QChar symbol, const Code& left, const Code& right, const Type& common) {
    const Type a = exactType(left);
    const Type b = exactType(right);
    const Type type = common.kind == TypeKind::Decimal ? decimalResult(symbol, a, b) : common;
    const QString scale = QString::number(type.scale);
    if (type.kind == TypeKind::Decimal && type.size == 0)
        return {infix(left.sql, symbol, right.sql), type};
    if (symbol == u'/') { // PostgreSQL divides to as many decimals as the dividend has; T-SQL cuts the quotient
        const QString guarded = QString::number(std::max(a.scale, type.scale) + divisionGuardDigits);
        return {fill(u"trunc(round({0}::numeric, {2}) / {1}, {3})", {left.sql, right.sql, guarded, scale}), type};
    }
    const int naturalScale = symbol == u'*' ? a.scale + b.scale : std::max(a.scale, b.scale);
    const QString sql = infix(left.sql, symbol, right.sql);
    return {naturalScale > type.scale ? fill(u"round({0}, {1})", {sql, scale}) : sql, type};
}

Code concatenation(const Code& left, const Code& right) {
    const Codes both{asText(left), asText(right)};
    const Type type = textLike(commonType(both[0].type, both[1].type), qint64(both[0].type.size) + both[1].type.size);
    return plainText(infix(plain(both[0]), u"||", plain(both[1])), type, collationOf(both));
}

Code dateArithmetic(QChar symbol, const Code& left, const Code& right, const Type& common) {
    const Type exact{TypeKind::DateTime};
    const Type type = common.kind == TypeKind::Time ? exact : common;
    const QString distance = infix(convert(right, exact).sql, u'-', dayZero.toString());
    return convert({infix(convert(left, exact).sql, symbol, distance), exact}, type);
}

/// The type in which values are compared. Numbers keep their own, since PostgreSQL compares them exactly.
Code comparand(const Code& value, const Type& common) {
    if (value.type.isNull())
        return nullOf(common);
    if (value.literal && value.type.isDecimal() && common.isNumber()) // without its cast, it can use a BIGINT's index
        return {*value.literal, value.type};
    if (value.type.isText() && common.isNumber() && common.kind != TypeKind::Bit && !common.isFloat())
        return convert(value, common.isInteger() ? Type{std::max(common.kind, TypeKind::Int)} : Type::decimal(0, 0));
    const bool comparesAsItIs = (value.type.isText() && common.isText()) ||
                                (value.type.isBinary() && common.isBinary()) ||
                                (value.type.isNumber() && common.isNumber() && common.kind != TypeKind::Real) ||
                                value.type.kind >= TypeKind::Date;
    return comparesAsItIs ? value : convert(value, common);
}

} // namespace

void failOperand(const Code& operand, const QString& operation) {
    failAt(operand.position, mistake::operandType,
           QString("Operand data type %1 is invalid for %2 operator.").arg(typeName(operand.type.kind), operation));
}

Code unary(QChar symbol, const Code& operand) {
    if (symbol == u'+' || operand.type.isNull())
        return operand;
    if (symbol == u'~' ? !operand.type.isInteger() : !operand.type.isNumber())
        failOperand(operand, QString("'%1'").arg(symbol));
    const TypeKind kind = operand.type.kind;
    if (symbol == u'~' && kind <= TypeKind::TinyInt)
        return {fill(u"({0} - {1})::int2", {kind == TypeKind::Bit ? "1" : "255", operand.sql}), operand.type};
    if (symbol == u'-' && operand.literal && operand.type.isInteger())
        return integerCode(-operand.literal->toLongLong());
    return {.sql = '(' + QString(symbol) + ' ' + operand.sql + ')',
            .type = kind <= TypeKind::TinyInt ? Type{TypeKind::SmallInt} : operand.type,
            .nullable = operand.nullable};
}

Code arithmetic(QChar symbol, const Code& left, const Code& right) {
    Type common = commonType(left.type, right.type);
    const bool isBitwise = QStringView(u"&|^").contains(symbol);
    if (symbol == u'+' && common.isText())
        return concatenation(left, right);
    if (symbol == u'+' && common.isBinary())
        return {infix(comparand(left, common).sql, u"||", comparand(right, common).sql),
                {TypeKind::VarBinary, Type::unlimited}};
    if (common.isTemporal() && (symbol == u'+' || symbol == u'-'))
        return dateArithmetic(symbol, left, right, common);
    if (common.isNull())
        return nullOf(common);
    if (isBitwise ? !common.isInteger() : !common.isNumber())
        failOperand(left.type.kind == common.kind ? left : right, QString("'%1'").arg(symbol));

    if (common.kind <= TypeKind::TinyInt && !isBitwise)
        common = {TypeKind::Int};
    if (common.isDecimal()) {
        const auto number = [&](const Code& value) { return value.type.isNumber() ? value : convert(value, common); };
        return exactArithmetic(symbol, number(left), number(right), common);
    }
    const QString a = convert(left, common).sql;
    const QString b = convert(right, common).sql;
    if (symbol == u'%' && common.isFloat())
        return {fill(u"({0}::numeric % {1}::numeric)::{2}", {a, b, postgresType(common)}), common};
    return {infix(a, symbol == u'^' ? QChar(u'#') : symbol, b), common};
}

QStringList comparands(const Codes& values) {
    Type common;
    for (const Code& value : values)
        common = commonType(common, value.type);
    const Collation collation = collationOf(values);
    // One collated operand sets the collation for all; an explicit one must not meet another.
    const bool hasCollation =
        collation == Collation::Turkish && std::any_of(values.begin(), values.end(), [](const Code& value) {
            return value.form == TextForm::Collated && value.type.isText();
        });
    QStringList operands;
    for (const Code& value : values) {
        const Code operand = comparand(value, common);
        if (!common.isText() || hasCollation)
            operands << stored(operand);
        else if (collation == Collation::Turkish)
            operands << comparable(operand);
        else
            operands << comparable(plainText(plain(operand), common, collation));
    }
    return operands;
}

QString comparison(const Code& left, const QString& symbol, const Code& right) {
    // SCOPE_IDENTITY() is a DECIMAL, and would keep the key that it is compared with from its index.
    const bool seeksWhole = symbol == u"=" && left.isColumn && left.type.isInteger() && !right.isColumn &&
                            !right.literal && right.type == Type::decimal(maxPrecision, 0);
    const QStringList operands = comparands({left, seeksWhole ? convert(right, {TypeKind::BigInt}) : right});
    return infix(operands[0], symbol, operands[1]);
}

QString like(const Codes& operands, bool seek) {
    const Code value = asText(operands[0]);
    const Code pattern = asText(operands[1]);
    const bool hasEscape = operands.size() > 2;
    const Collation collation = collationOf(operands);
    const QStringList parts{folded(value, collation), folded(pattern, collation),
                            hasEscape ? folded(asText(operands[2]), collation) : "''"};

    QString test;
    if (!pattern.literal)
        test = fill(u"tsql.matches({0}, {1}, {2})", parts);
    else if (!hasEscape && pattern.literal->endsWith(u'%') && !pattern.literal->contains(u'['))
        test = fill(u"({0} LIKE {1} ESCAPE '')", parts);
    else
        test = fill(u"({0} ~ ('^' || tsql.like_regex({1}, {2}) || ' *$'))", parts);

    const bool startsOpen =
        pattern.literal && (pattern.literal->isEmpty() || QStringView(u"%_[").contains(pattern.literal->front()));
    if (!seek || !operands[0].isColumn || !operands[0].type.isText() || startsOpen || collation != Collation::Turkish)
        return test;
    QString start = plain(pattern);
    if (hasEscape)
        start = fill(u"split_part({0}, {1}, 1)", {start, plain(asText(operands[2]))});
    // U+FFFF sorts behind every letter.
    return fill(
        u"({0} >= tsql.like_prefix({1})::bpchar AND {0} <= (tsql.like_prefix({1}) || chr(65535))::bpchar AND {2})",
        {value.sql, start, test});
}

Alternatives alternatives(const Codes& values) {
    const bool hasDecimal = std::any_of(values.begin(), values.end(),
                                        [](const Code& value) { return value.type.kind == TypeKind::Decimal; });
    Alternatives result;
    Type& type = result.result.type;
    for (const Code& value : values)
        type = commonType(type, hasDecimal && value.type.isInteger() ? exactType(value) : value.type);
    result.result.collation = collationOf(values);
    for (const Code& value : values) {
        if (value.type.isText() && type.isText())
            result.sql << (result.result.collation == Collation::Turkish ? stored(value) : plain(value) + "::bpchar");
        else
            result.sql << stored(convert(value, type));
    }
    return result;
}

} // namespace kavrel::sql
