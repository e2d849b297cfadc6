#include "platform/sql/compiler/binder.h"
#include "platform/sql/compiler/operators.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using ast::Expr;
using ast::ExprKind;

namespace {

constexpr int deepestNesting = 700;
constexpr qint64 mostTextProduced = 30'000'000;
constexpr int longestBinary = 8000;

Code number(const Expr& literal) {
    bool isInt = false;
    if (const int value = literal.text.toInt(&isInt); isInt && literal.kind == ExprKind::Integer)
        return integerCode(value);
    if (literal.kind == ExprKind::Float)
        return {.sql = literal.text + "::float8", .type = {TypeKind::Float}, .nullable = false};

    QString whole = literal.text.section(u'.', 0, 0);
    const QString fraction = literal.text.section(u'.', 1);
    whole.remove(0, std::find_if(whole.cbegin(), whole.cend(), [](QChar c) { return c != u'0'; }) - whole.cbegin());
    const qsizetype precision = std::max<qsizetype>(1, whole.size() + fraction.size());
    if (precision > maxPrecision)
        failAt(literal.position, mistake::numberRange,
               QString("The number '%1' is out of the range for numeric representation.").arg(literal.text.left(60)));
    Code code{.sql = literal.text, .type = Type::decimal(int(precision), int(fraction.size())), .nullable = false};
    if (fraction.isEmpty()) {
        code.literal = '0' + whole;
        code.sql = *code.literal + "::numeric";
    }
    return code;
}

Code bytes(const Expr& literal) {
    const QString digits = literal.text.size() % 2 ? '0' + literal.text : literal.text;
    const int size = digits.size() / 2 > longestBinary ? Type::unlimited : std::max(1, int(digits.size() / 2));
    return {.sql = "decode('" + digits + "', 'hex')", .type = {TypeKind::VarBinary, size}, .nullable = false};
}

Code bound(const TypedSql& value) {
    if (value.type.isNull())
        return nullOf({});
    const QString type = value.type.isDecimal() ? "numeric" : postgresType(value.type);
    return {'(' + value.sql + ")::" + type, value.type};
}

Code collated(const Code& value, const QString& clause) {
    const QString name = foldName(clause);
    Collation collation = Collation::Latin;
    if (name.contains(u"_BIN") || name.contains(u"_CS"))
        collation = Collation::Exact;
    else if (name.contains(u"TURKISH") || name.contains(u"1254") || name == u"DATABASE_DEFAULT")
        collation = Collation::Turkish;
    else if (name.contains(u"_AI"))
        collation = Collation::Unaccented;
    else if (!name.contains(u"_CI"))
        failAt(value.position, mistake::unknownCollation, QString("Invalid collation '%1'.").arg(clause));
    if (collation == value.collation)
        return value;
    const Code text = asText(value);
    return plainText(plain(text), text.type, collation);
}

/// Whether a value is the same for every row.
bool isInvariant(const Expr& value) {
    return value.kind != ExprKind::Column && !value.query &&
           std::all_of(value.operands.begin(), value.operands.end(),
                       [](const auto& operand) { return isInvariant(*operand); });
}

} // namespace

ast::ExprPtr syntheticExpr(Expr expression) { return std::make_shared<const Expr>(std::move(expression)); }

Binder::Nesting::Nesting(Binder& binder, const ast::Position& position) : m_binder(binder) {
    if (binder.m_depth >= deepestNesting)
        failAt(position, mistake::nestedTooDeeply, "Some part of your SQL statement is nested too deeply.");
    ++binder.m_depth;
}

void Binder::account(const QString& sql, const ast::Position& position, int steps) {
    constexpr int costOfAStep = 30;
    m_produced += sql.size() + steps * costOfAStep;
    if (m_produced > mostTextProduced)
        failAt(position, mistake::nestedTooDeeply, "The SQL statement is too large or too complex.");
}

Code Binder::value(const Expr& expression, Scope& scope) {
    const Nesting nesting(*this, expression.position);
    Code code = bareValue(expression, scope);
    code.position = expression.position;
    account(code.sql, expression.position);
    return scope.groupKeys.isEmpty() ? code : grouped(std::move(code), scope);
}

// PostgreSQL knows a grouped expression again only in the very form in which it was grouped.
Code Binder::grouped(Code code, const Scope& scope) const {
    if (const auto key = scope.groupKeys.find(code.sql); key != scope.groupKeys.end()) {
        code.sql = *key;
        code.form = TextForm::Collated;
    }
    return code;
}

Codes Binder::values(std::span<const ast::ExprPtr> expressions, Scope& scope) {
    Codes codes;
    codes.reserve(expressions.size());
    for (const ast::ExprPtr& expression : expressions)
        codes.push_back(value(*expression, scope));
    return codes;
}

Code Binder::bareValue(const Expr& expression, Scope& scope) {
    const auto operand = [&](int index) { return value(*expression.operands[index], scope); };
    switch (expression.kind) {
    case ExprKind::Null:
        return nullOf({});
    case ExprKind::Integer:
    case ExprKind::Decimal:
    case ExprKind::Float:
        return number(expression);
    case ExprKind::String:
        return text(expression);
    case ExprKind::Binary:
        return bytes(expression);
    case ExprKind::Column: {
        if (expression.text == rowAddress && !scope.sources.empty() && scope.sources.front().relation->isTable)
            return {scope.sources.front().alias + ".ctid", {TypeKind::BigInt}};
        const BoundColumn column = scope.resolve(expression);
        return column.source->read(column.index);
    }
    case ExprKind::Variable:
        return variable(expression.text, expression.position);
    case ExprKind::Parameter:
        return parameter(expression);
    case ExprKind::Unary:
        return unary(expression.text.front(), operand(0));
    case ExprKind::Arithmetic: {
        const Codes both = values(expression.operands, scope);
        return arithmetic(expression.text.front(), both[0], both[1]);
    }
    case ExprKind::Call:
        return call(expression, scope);
    case ExprKind::Cast:
        return cast(expression, scope);
    case ExprKind::Parse:
        return parse(expression, scope);
    case ExprKind::Case:
    case ExprKind::SimpleCase:
        return caseValue(expression, scope);
    case ExprKind::Collate:
        return collated(operand(0), expression.text);
    case ExprKind::Subquery: {
        const BoundQuery inner = singleColumn(expression, scope);
        return {'(' + inner.sql + ')', inner.columns[0].type, TextForm::Padded, inner.collation};
    }
    default:
        failAt(expression.position, mistake::syntax, "Incorrect syntax: a value is expected.");
    }
}

/// A long text goes beside the statement where it can, rather than being copied into its text again and again.
Code Binder::text(const Expr& literal) {
    constexpr qsizetype longestWrittenText = 8000;
    if (literal.text.size() > longestWrittenText)
        if (const std::optional<TypedSql> sent = m_environment.sentLiteral(literal.text, literal.type)) {
            Code code = bound(*sent);
            code.nullable = false;
            return code;
        }
    return textLiteral(literal.text, literal.type);
}

Code Binder::variable(const QString& name, const ast::Position& position) {
    const std::optional<TypedSql> found = m_environment.variable(name);
    if (!found)
        failAt(position, mistake::undeclaredVariable, QString("Must declare the scalar variable \"%1\".").arg(name));
    return bound(*found);
}

Code Binder::parameter(const Expr& marker) {
    const std::optional<TypedSql> found = m_environment.parameter(marker.text, marker.number);
    if (!found)
        failAt(marker.position, mistake::undeclaredVariable,
               QString("The parameter \":%1\" has no value.").arg(marker.text));
    return bound(*found);
}

Code Binder::cast(const Expr& expression, Scope& scope) {
    const Codes operands = values(expression.operands, scope);
    Conversion conversion{expression.lenient ? Conversion::Mode::TryCast : Conversion::Mode::Cast};
    if (operands.size() > 1)
        conversion.style = convert(operands[1], {TypeKind::Int}).sql;
    Code result = convert(operands[0], expression.type, conversion);
    result.nullable = true;
    if (result.type.isNumber())
        result.literal.reset();
    return result;
}

/// PARSE reads numbers and date-times, in the cultures en-US and tr-TR (compiler/support/4_parse.sql).
Code Binder::parse(const Expr& expression, Scope& scope) {
    const Codes operands = values(expression.operands, scope);
    const Type& type = expression.type;
    const QString function = expression.lenient ? "TRY_PARSE" : "PARSE";
    if ((!type.isNumber() && !type.isTemporal()) || type.kind == TypeKind::Bit)
        failAt(expression.position, mistake::invalidType,
               QString("Invalid data type %1 in function %2.").arg(typeName(type.kind), function));
    for (const Code& operand : operands)
        if (!operand.type.isText() && !operand.type.isNull())
            failAt(operand.position, mistake::argumentType,
                   QString("Argument data type %1 is invalid for argument %2 of %3 function.")
                       .arg(typeName(operand.type.kind))
                       .arg(&operand == &operands[0] ? 1 : 3)
                       .arg(function.toLower()));
    const auto* culture = operands.size() > 1 ? &operands[1] : nullptr;
    if (culture && culture->literal && culture->literal->compare(u"en-US", Qt::CaseInsensitive) != 0 &&
        culture->literal->compare(u"tr-TR", Qt::CaseInsensitive) != 0)
        failAt(culture->position, mistake::unsupported,
               QString("PARSE in the culture '%1' is not supported.").arg(*culture->literal));
    const QString sql = fill(u"tsql.{0}({1}, {2}, {3}, {4})",
                             {type.isTemporal() ? "parse_date" : "parse_number", plain(asText(operands[0])),
                              quotedText(typeName(type.kind)), culture ? plain(asText(*culture)) : "NULL::text",
                              expression.lenient ? "true" : "false"});
    const Code parsed =
        type.isTemporal() ? Code{sql, Type::fractional(TypeKind::DateTime2)} : plainText(sql, Type::varChar());
    Code result = convert(parsed, type, {expression.lenient ? Conversion::Mode::TryCast : Conversion::Mode::Cast});
    result.nullable = true;
    return result;
}

Code Binder::caseValue(const Expr& expression, Scope& scope) {
    const bool isSimple = expression.kind == ExprKind::SimpleCase;
    const std::vector<ast::ExprPtr>& operands = expression.operands;
    QStringList tests;
    Codes compared, results;
    if (isSimple)
        compared.push_back(value(*operands[0], scope));
    size_t next = compared.size();
    for (; next + 1 < operands.size(); next += 2) {
        if (isSimple)
            compared.push_back(value(*operands[next], scope));
        else
            tests << condition(*operands[next], scope);
        results.push_back(value(*operands[next + 1], scope));
    }
    if (next < operands.size())
        results.push_back(value(*operands[next], scope));

    QString sql = "(CASE";
    if (isSimple) {
        tests = comparands(compared);
        sql += ' ' + tests.takeFirst();
    }
    Alternatives branches = alternatives(results);
    for (qsizetype i = 0; i < branches.sql.size(); ++i)
        sql += (i < tests.size() ? " WHEN " + tests[i] + " THEN " : QString(" ELSE ")) + branches.sql[i];
    branches.result.sql = sql + " END)";
    return branches.result;
}

BoundQuery Binder::singleColumn(const Expr& owner, Scope& scope) {
    BoundQuery inner = query(*owner.query, &scope, RowOrder::Irrelevant);
    if (inner.columns.size() != 1)
        failAt(
            owner.position, mistake::subqueryColumns,
            "Only one expression can be specified in the select list when the subquery is not introduced with EXISTS.");
    return inner;
}

QString Binder::condition(const Expr& expression, Scope& scope) {
    const Nesting nesting(*this, expression.position);
    const QString sql = bareCondition(expression, scope);
    account(sql, expression.position);
    return expression.negated ? "(NOT " + sql + ')' : sql;
}

std::optional<QString> Binder::nullOrEqual(const Expr& expression, Scope& scope) {
    const Expr& left = *expression.operands[0];
    const Expr& right = *expression.operands[1];
    if (expression.text != u"=" || left.kind != ExprKind::Call || !left.qualifier.isEmpty() ||
        left.text.compare(u"ISNULL", Qt::CaseInsensitive) != 0 || left.operands.size() != 2 ||
        left.operands[0]->kind != ExprKind::Column || left.operands[1]->kind != ExprKind::Integer ||
        right.kind != ExprKind::Integer || left.operands[1]->text != right.text)
        return {};
    const Codes both = values(std::vector{left.operands[0], expression.operands[1]}, scope);
    if (!both[0].type.isInteger())
        return {};
    return "(" + both[0].sql + " IS NULL OR " + comparison(both[0], "=", both[1]) + ')';
}

QString Binder::bareCondition(const Expr& expression, Scope& scope) {
    const std::vector<ast::ExprPtr>& operands = expression.operands;
    switch (expression.kind) {
    case ExprKind::Compare: {
        if (std::optional<QString> plain = nullOrEqual(expression, scope))
            return *plain;
        const Codes both = values(operands, scope);
        return comparison(both[0], expression.text, both[1]);
    }
    case ExprKind::Quantified:
        return against(expression, expression.text + ' ' + expression.qualifier, scope);
    case ExprKind::And:
    case ExprKind::Or: {
        QStringList parts;
        for (const ast::ExprPtr& operand : operands)
            parts << condition(*operand, scope);
        return '(' + parts.join(expression.kind == ExprKind::And ? " AND " : " OR ") + ')';
    }
    case ExprKind::Not:
        return "(NOT " + condition(*operands[0], scope) + ')';
    case ExprKind::IsNull:
        return '(' + value(*operands[0], scope).sql + " IS NULL)";
    case ExprKind::Between: {
        const Codes all = values(operands, scope);
        return '(' + comparison(all[0], ">=", all[1]) + " AND " + comparison(all[0], "<=", all[2]) + ')';
    }
    case ExprKind::In: {
        if (expression.query)
            return against(expression, "IN", scope);
        QStringList all = comparands(values(operands, scope));
        const QString sought = all.takeFirst();
        return '(' + sought + " IN (" + all.join(", ") + "))";
    }
    case ExprKind::Like:
        return like(values(operands, scope), !expression.negated && isInvariant(*operands[1]));
    case ExprKind::Exists:
        return "EXISTS (" + query(*expression.query, &scope, RowOrder::Irrelevant).sql + ')';
    case ExprKind::Updated:
        if (const std::optional<QString> test = m_environment.columnUpdated(expression.text))
            return '(' + *test + ')';
        failAt(expression.position, mistake::unknownColumn,
               QString("Invalid column name '%1' in UPDATE().").arg(expression.text));
    default:
        failAt(expression.position, mistake::conditionExpected,
               "An expression of non-boolean type specified in a context where a condition is expected.");
    }
}

/// A value tested against the rows of a subquery.
QString Binder::against(const Expr& expression, const QString& test, Scope& scope) {
    const Code sought = value(*expression.operands[0], scope);
    QString left;
    const BoundQuery inner = singleColumn(expression, scope);
    const BoundQuery rows = mapped(inner, [&](Code column, int) {
        column.collation = inner.collation;
        column.position = sought.position;
        const QStringList both = comparands({sought, column});
        left = both[0];
        return Code{both[1], commonType(sought.type, column.type), TextForm::Collated};
    });
    return '(' + left + ' ' + test + " (" + rows.sql + "))";
}

} // namespace kavrel::sql
