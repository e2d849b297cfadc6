#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/grammar.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using namespace ast;

namespace {

constexpr int tallestExpression = 600;
constexpr int defaultCastSize = 30;
constexpr int largestSize = 8000;
constexpr int largestPrecision = 38;

QString normalComparison(const QString& symbol) {
    return symbol == u"!=" ? "<>" : symbol == u"!<" ? ">=" : symbol == u"!>" ? "<=" : symbol;
}

bool hasValidSize(const Type& type) {
    if (type.kind == TypeKind::Decimal)
        return type.size >= 1 && type.size <= largestPrecision && type.scale >= 0 && type.scale <= type.size;
    if (type.kind == TypeKind::Char || type.kind == TypeKind::NChar || type.kind == TypeKind::Binary)
        return type.size > 0;
    return !(type.isText() || type.isBinary()) || type.size != 0;
}

} // namespace

Expr Grammar::start(ExprKind kind, const QString& text) const {
    return {.kind = kind, .position = position(), .text = text};
}

ExprPtr Grammar::finish(Expr node) {
    node.start = node.position.offset;
    node.end = node.position.offset + lengthFrom(node.position);
    for (const ExprPtr& operand : node.operands) {
        node.height = std::max(node.height, operand->height + 1);
        node.start = std::min(node.start, operand->start);
    }
    if (node.height > tallestExpression)
        failTooDeep();
    return std::make_shared<const Expr>(std::move(node));
}

ExprPtr Grammar::requireValue(ExprPtr node) const {
    if (node->isCondition())
        failAt(node->position, mistake::syntax, "Incorrect syntax: a condition stands where a value is expected.");
    return node;
}

ExprPtr Grammar::requireCondition(ExprPtr node) const {
    if (!node->isCondition())
        failAt(node->position, mistake::conditionExpected,
               "An expression of non-boolean type specified in a context where a condition is expected.");
    return node;
}

ExprPtr Grammar::expression() { return logical(ExprKind::Or); }

ExprPtr Grammar::value() { return requireValue(sum()); }

ExprPtr Grammar::condition() { return requireCondition(expression()); }

bool Grammar::atValue() const {
    if (at(TokenKind::Word))
        return (atName() && !at(":", 1) && !at("THROW")) || atAny({"NULL", "DEFAULT", "CASE", "LEFT", "RIGHT"});
    return at(TokenKind::Symbol) ? atAny({"(", "-", "+", "~"}) : !atEnd();
}

ExprPtr Grammar::logical(ExprKind kind) {
    const Key word = kind == ExprKind::Or ? "OR" : "AND";
    const auto operand = [&] { return kind == ExprKind::Or ? logical(ExprKind::And) : negation(); };
    ExprPtr first = operand();
    if (!at(word))
        return first;
    Expr node = start(kind);
    node.operands.push_back(requireCondition(first));
    while (accept(word))
        node.operands.push_back(requireCondition(operand()));
    return finish(std::move(node));
}

ExprPtr Grammar::negation() {
    if (!at("NOT"))
        return predicate();
    const Nesting nesting(*this);
    Expr node = start(ExprKind::Not);
    take();
    node.operands = {requireCondition(negation())};
    return finish(std::move(node));
}

ExprPtr Grammar::predicate() {
    if (at("EXISTS")) {
        Expr node = start(ExprKind::Exists);
        take();
        node.query = bracketedQuery();
        return finish(std::move(node));
    }
    if (accept("UPDATE", "(")) {
        Expr node = start(ExprKind::Updated);
        node.text = anyName();
        expect(")");
        return finish(std::move(node));
    }
    ExprPtr left = sum();
    if (atAny({"=", "<>", "!=", "<", "<=", ">", ">=", "!<", "!>"}))
        return comparison(requireValue(left));
    if (at("IS") || atAny({"IN", "LIKE", "BETWEEN"}, at("NOT") ? 1 : 0))
        return membership(requireValue(left));
    return left;
}

ExprPtr Grammar::comparison(ExprPtr left) {
    Expr node = start(ExprKind::Compare);
    node.text = normalComparison(take().text);
    node.operands = {std::move(left)};
    if (atAny({"ANY", "SOME", "ALL"})) {
        node.kind = ExprKind::Quantified;
        node.qualifier = word() == u"ALL" ? "ALL" : "ANY";
        node.query = bracketedQuery();
    } else {
        node.operands.push_back(value());
    }
    return finish(std::move(node));
}

ExprPtr Grammar::membership(ExprPtr left) {
    Expr node = start(ExprKind::IsNull);
    node.operands = {std::move(left)};
    const bool isNull = accept("IS");
    node.negated = accept("NOT");
    if (isNull) {
        expect("NULL");
    } else if (accept("BETWEEN")) {
        node.kind = ExprKind::Between;
        node.operands.push_back(value());
        expect("AND");
        node.operands.push_back(value());
    } else if (accept("LIKE")) {
        node.kind = ExprKind::Like;
        node.operands.push_back(value());
        if (accept("ESCAPE"))
            node.operands.push_back(value());
    } else {
        expect("IN");
        node.kind = ExprKind::In;
        if (atBracketedQuery()) {
            node.query = bracketedQuery();
        } else {
            expect("(");
            for (ExprPtr& item : list([this] { return value(); }))
                node.operands.push_back(std::move(item));
            expect(")");
        }
    }
    return finish(std::move(node));
}

ExprPtr Grammar::sum() {
    ExprPtr left = product();
    while (atAny({"+", "-", "&", "|", "^"})) {
        Expr node = start(ExprKind::Arithmetic);
        node.text = take().text;
        node.operands = {requireValue(left), requireValue(product())};
        left = finish(std::move(node));
    }
    return left;
}

ExprPtr Grammar::product() {
    ExprPtr left = factor();
    while (atAny({"*", "/", "%"})) {
        Expr node = start(ExprKind::Arithmetic);
        node.text = take().text;
        node.operands = {requireValue(left), requireValue(factor())};
        left = finish(std::move(node));
    }
    return left;
}

ExprPtr Grammar::factor() {
    const Nesting nesting(*this);
    if (atAny({"-", "+", "~"})) {
        Expr node = start(ExprKind::Unary);
        node.text = take().text;
        node.operands = {requireValue(factor())};
        return finish(std::move(node));
    }
    ExprPtr operand = primary();
    if (at("AT") && at("TIME", 1))
        unsupported("AT TIME ZONE");
    if (!accept("COLLATE"))
        return operand;
    Expr node = start(ExprKind::Collate);
    node.text = anyName();
    node.operands = {requireValue(operand)};
    return finish(std::move(node));
}

ExprPtr Grammar::primary() {
    if (at("("))
        return bracketed();
    if (at("CASE"))
        return caseExpression();
    if (atAny({"CAST", "TRY_CAST", "CONVERT", "TRY_CONVERT"}) && at("(", 1))
        return conversion();
    if (atAny({"PARSE", "TRY_PARSE"}) && at("(", 1))
        return parse();
    if (atName() || (atAny({"LEFT", "RIGHT"}) && at("(", 1)))
        return columnOrCall();
    return literal();
}

ExprPtr Grammar::literal() {
    Expr node = start(ExprKind::Null, peek().text);
    switch (peek().kind) {
    case TokenKind::Integer:
        node.kind = ExprKind::Integer;
        break;
    case TokenKind::Decimal:
        node.kind = ExprKind::Decimal;
        break;
    case TokenKind::Float:
        node.kind = ExprKind::Float;
        break;
    case TokenKind::Binary:
        node.kind = ExprKind::Binary;
        break;
    case TokenKind::Variable:
        node.kind = ExprKind::Variable;
        usesVariable(node.text, node.position);
        break;
    case TokenKind::String:
    case TokenKind::UnicodeString:
        node.kind = ExprKind::String;
        node.type = {at(TokenKind::String) ? TypeKind::VarChar : TypeKind::NVarChar,
                     node.text.size() > largestSize ? Type::unlimited : std::max(1, int(node.text.size()))};
        break;
    case TokenKind::Parameter:
        node.kind = ExprKind::Parameter;
        node.number = m_markersBefore + int(m_parameters.size());
        m_parameters << node.text;
        break;
    default:
        if (!atAny({"NULL", "DEFAULT"}))
            fail();
        node.kind = at("NULL") ? ExprKind::Null : ExprKind::Default;
    }
    take();
    return finish(std::move(node));
}

ExprPtr Grammar::bracketed() {
    if (atBracketedQuery()) {
        Expr node = start(ExprKind::Subquery);
        node.query = bracketedQuery();
        return node.query->forXml && accept(".", "VALUE") ? xmlValue(std::move(node)) : finish(std::move(node));
    }
    const Position open = position();
    expect("(");
    ExprPtr inner = expression();
    expect(")");
    // Its source takes in the brackets, so that the source of what holds it is whole.
    Expr bracketed = *inner;
    bracketed.start = open.offset;
    bracketed.end = open.offset + lengthFrom(open);
    return std::make_shared<const Expr>(std::move(bracketed));
}

ExprPtr Grammar::xmlValue(Expr subquery) {
    Expr node = start(ExprKind::Cast);
    const std::vector<ExprPtr> given = arguments();
    const QStringList wholeText{".", ".[1]", "text()[1]", "(./text())[1]"};
    if (given.size() != 2 || !wholeText.contains(given[0]->text) || given[1]->kind != ExprKind::String)
        unsupported("An XML path other than '.'");
    node.type = parseType(given[1]->text);
    Query rows = *subquery.query;
    rows.forXml->textOnly = true;
    subquery.query = std::make_shared<const Query>(std::move(rows));
    node.operands = {finish(std::move(subquery))};
    return finish(std::move(node));
}

ExprPtr Grammar::caseExpression() {
    Expr node = start(ExprKind::Case);
    take();
    if (!at("WHEN")) {
        node.kind = ExprKind::SimpleCase;
        node.operands.push_back(value());
    }
    do {
        expect("WHEN");
        node.operands.push_back(node.kind == ExprKind::Case ? condition() : value());
        expect("THEN");
        node.operands.push_back(value());
    } while (at("WHEN"));
    if (accept("ELSE"))
        node.operands.push_back(value());
    expect("END");
    return finish(std::move(node));
}

ExprPtr Grammar::conversion() {
    Expr node = start(ExprKind::Cast);
    const QString function = word();
    node.lenient = function.startsWith(u"TRY");
    expect("(");
    if (function.endsWith(u"CAST")) {
        node.operands.push_back(value());
        expect("AS");
        node.type = type(defaultCastSize);
    } else {
        node.type = type(defaultCastSize);
        expect(",");
        node.operands.push_back(value());
        if (accept(","))
            node.operands.push_back(value());
    }
    expect(")");
    return finish(std::move(node));
}

ExprPtr Grammar::parse() {
    Expr node = start(ExprKind::Parse);
    node.lenient = word() == u"TRY_PARSE";
    expect("(");
    node.operands.push_back(value());
    expect("AS");
    node.type = type(defaultCastSize);
    if (accept("USING"))
        node.operands.push_back(value());
    expect(")");
    return finish(std::move(node));
}

ExprPtr Grammar::columnOrCall() {
    Expr node = start(ExprKind::Column);
    if (atAny({"CURRENT_TIMESTAMP", "CURRENT_USER", "SYSTEM_USER", "SESSION_USER"})) {
        node.kind = ExprKind::Call;
        node.text = word();
        return finish(std::move(node));
    }
    node.text = anyName();
    while (accept(".")) {
        node.qualifier = node.text;
        accept(".");
        if (accept("*")) {
            node.kind = ExprKind::Star;
            return finish(std::move(node));
        }
        node.text = anyName();
    }
    // "IF @a = B (SELECT ...)" is too rare to weigh against a call, whose query would have brackets of its own.
    return at("(") && !at("SELECT", 1) ? call(std::move(node)) : finish(std::move(node));
}

ExprPtr Grammar::call(Expr function) {
    function.kind = ExprKind::Call;
    if (namesInUse && function.qualifier.isEmpty())
        namesInUse->calls.push_back({function.text, function.position});
    expect("(");
    function.distinct = accept("DISTINCT");
    accept("ALL");
    if (at("*")) {
        function.operands = {finish(start(ExprKind::Star))};
        take();
    } else if (foldName(function.text) == u"IDENTITY") {
        function.type = type();
        while (accept(","))
            function.operands.push_back(value());
    } else if (!at(")")) {
        function.operands = list([this] { return expression(); });
    }
    expect(")");
    if (accept("WITHIN", "GROUP") || accept("OVER"))
        function.window = window();
    return finish(std::move(function));
}

std::vector<ExprPtr> Grammar::arguments() {
    std::vector<ExprPtr> values;
    expect("(");
    if (!at(")"))
        values = list([this] { return value(); });
    expect(")");
    return values;
}

std::shared_ptr<Window> Grammar::window() {
    auto result = std::make_shared<Window>();
    expect("(");
    if (accept("PARTITION", "BY"))
        result->partitionBy = list([this] { return value(); });
    result->orderBy = orderBy();
    if (atAny({"ROWS", "RANGE"})) {
        result->frame = word();
        if (accept("BETWEEN")) {
            result->frame += " BETWEEN " + frameBound();
            expect("AND");
            result->frame += " AND";
        }
        result->frame += ' ' + frameBound();
    }
    expect(")");
    return result;
}

QString Grammar::frameBound() {
    if (accept("CURRENT", "ROW"))
        return "CURRENT ROW";
    const QString distance = at("UNBOUNDED") ? word() : QString::number(integer());
    if (!atAny({"PRECEDING", "FOLLOWING"}))
        fail();
    return distance + ' ' + word();
}

QString Grammar::assignedVariable() {
    const Position where = position();
    QString name = variable();
    usesVariable(name, where);
    return name;
}

void Grammar::usesVariable(const QString& name, const ast::Position& where) {
    if (namesInUse && !name.startsWith(u"@@"))
        namesInUse->variables.push_back({name, where});
}

bool Grammar::atAssignment(int ahead) const {
    return atAny({"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="}, ahead);
}

ExprPtr Grammar::assignedValue(ExprKind targetKind, const QString& target, const QString& qualifier) {
    if (!atAssignment())
        fail();
    if (accept("="))
        return value();
    Expr current = start(targetKind, target);
    current.qualifier = qualifier;
    Expr node = start(ExprKind::Arithmetic);
    node.text = take().text.left(1);
    node.operands = {finish(std::move(current)), value()};
    return finish(std::move(node));
}

Type Grammar::type(int defaultSize) {
    const Position where = position();
    QString named = accept("DOUBLE", "PRECISION") ? "float" : anyName();
    // The types lie in sys; there are no types of a user's, so a name in any other schema is unknown.
    QString qualified = named;
    while (accept("."))
        qualified += '.' + anyName();
    if (qualified != named && qualified.count('.') == 1 && foldName(named) == u"SYS")
        named = qualified.section('.', 1);
    else if (qualified != named)
        failAt(where, mistake::unknownType, QString("Cannot find data type %1.").arg(qualified));
    if (accept("VARYING"))
        named = foldName(named) == u"BINARY" ? "varbinary" : "varchar";
    const auto number = [&] {
        const qint64 given = integer();
        if (given < 0 || given > largestSize)
            failAt(where, mistake::badSize,
                   QString("The size %1 given to the type '%2' is invalid.").arg(given).arg(named));
        return int(given);
    };
    std::optional<int> size, scale;
    if (accept("(")) {
        size = accept("MAX") ? Type::unlimited : number();
        if (accept(","))
            scale = number();
        expect(")");
    }
    const std::optional<Type> found = typeNamed(named, size, scale, defaultSize);
    static const QStringList lacking{"DATETIMEOFFSET", "SQL_VARIANT", "HIERARCHYID",
                                     "GEOMETRY",       "GEOGRAPHY",   "ROWVERSION"};
    if (!found && lacking.contains(foldName(named)))
        failAt(where, mistake::unsupported, QString("The type %1 is not supported.").arg(named));
    if (found && found->hasFraction() && found->scale > Type::mostFractionDigits)
        failAt(where, mistake::badScale,
               QString("Specified scale %1 is invalid for '%2' data type.").arg(found->scale).arg(named));
    if (!found)
        failAt(where, mistake::unknownType, QString("Cannot find data type %1.").arg(named));
    if (!hasValidSize(*found))
        failAt(where, mistake::badSize, QString("The length, precision or scale of '%1' is invalid.").arg(named));
    return *found;
}

} // namespace kavrel::sql
