#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/grammar.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using namespace ast;

namespace {

constexpr int mostTableLinks = 400;

QueryPtr shared(Query query) { return std::make_shared<const Query>(std::move(query)); }

TableRefPtr shared(TableRef table) { return std::make_shared<const TableRef>(std::move(table)); }

bool hasOwnClauses(const Query& query) { return !query.with.empty() || !query.orderBy.empty() || query.forXml; }

} // namespace

QueryPtr Grammar::query(Into* into, std::vector<CommonTable> with) {
    const Nesting nesting(*this);
    if (with.empty())
        with = commonTables();
    Query result = setOperation(into, false);
    if (hasOwnClauses(result) && (!with.empty() || at("ORDER"))) {
        const Position where = result.position;
        result = Query{.body = SetOperation{{shared(std::move(result))}, {}}, .position = where};
    }
    if (!with.empty())
        result.with = std::move(with);
    queryTail(result);
    return shared(std::move(result));
}

QueryPtr Grammar::bracketedQuery() {
    expect("(");
    QueryPtr inner = query();
    expect(")");
    return inner;
}

std::vector<CommonTable> Grammar::commonTables() {
    if (!accept("WITH"))
        return {};
    return list([this] {
        CommonTable table{.name = name()};
        if (at("("))
            table.columns = nameList();
        expect("AS");
        table.query = bracketedQuery();
        return table;
    });
}

// INTERSECT binds more tightly than UNION and EXCEPT, so it is read as a level of its own.
Query Grammar::setOperation(Into* into, bool intersections) {
    const auto operand = [&](Into* target) { return intersections ? queryTerm(target) : setOperation(target, true); };
    const auto atOperator = [&] { return intersections ? at("INTERSECT") : atAny({"UNION", "EXCEPT"}); };
    const Position where = position();
    Query first = operand(into);
    if (!atOperator())
        return first;
    SetOperation operation{{shared(std::move(first))}, {}};
    while (atOperator()) {
        const Key key = take().key;
        operation.operators.push_back(intersections     ? SetOperator::Intersect
                                      : key == "EXCEPT" ? SetOperator::Except
                                      : accept("ALL")   ? SetOperator::UnionAll
                                                        : SetOperator::Union);
        operation.operands.push_back(shared(operand(nullptr)));
    }
    return {.body = std::move(operation), .position = where};
}

Query Grammar::queryTerm(Into* into) {
    if (at("("))
        return *bracketedQuery();
    Query term{.position = position()};
    if (at("VALUES"))
        term.body = values();
    else
        term.body = select(into);
    return term;
}

void Grammar::queryTail(Query& query) {
    if (at("ORDER")) {
        query.orderBy = orderBy();
        if (accept("OFFSET")) {
            query.offset = value();
            acceptAny({"ROW", "ROWS"});
            if (at("FETCH") && atAny({"FIRST", "NEXT"}, 1) && !at("FROM", 2)) {
                take();
                take();
                query.fetch = value();
                acceptAny({"ROW", "ROWS"});
                expect("ONLY");
            }
        }
    }
    if (accept("FOR", "XML")) {
        if (!accept("PATH"))
            unsupported("FOR XML other than PATH");
        query.forXml = ForXmlPath{"row"};
        if (accept("(")) {
            if (!atString())
                fail();
            query.forXml->element = take().text;
            expect(")");
        }
        accept(",", "TYPE");
        if (at(","))
            unsupported("This option of FOR XML PATH");
    }
    accept("FOR", "BROWSE");
    if (at("FOR") && atAny({"JSON", "XML"}, 1))
        unsupported("FOR " + foldName(peek(1).text));
    if (at("COMPUTE"))
        unsupported("COMPUTE");
    queryHints();
}

// Of the hints only MAXRECURSION means something here.
void Grammar::queryHints() {
    constexpr int mostRecursion = 32767;
    if (!accept("OPTION"))
        return;
    expect("(");
    do {
        if (accept("MAXRECURSION")) {
            const Position where = position();
            const qint64 most = at("-") ? (fail(), 0) : integer();
            if (most > mostRecursion)
                failAt(where, mistake::recursionOption,
                       QString("The value %1 specified for the MAXRECURSION option exceeds the allowed maximum of %2.")
                           .arg(most)
                           .arg(mostRecursion));
            m_maxRecursion = int(most);
            continue;
        }
        if (at(")") || at(","))
            fail();
        while (!atEnd() && !at(",") && !at(")"))
            at("(") ? skipBrackets() : void(take());
    } while (accept(","));
    expect(")");
}

Select Grammar::select(Into* into) {
    Select result;
    expect("SELECT");
    result.distinct = accept("DISTINCT");
    accept("ALL");
    result.top = top();
    result.items = list([this] { return selectItem(); });
    if (into && accept("INTO"))
        *into = objectName();
    result.from = fromClause();
    result.where = whereClause();
    groupBy(result);
    if (accept("HAVING"))
        result.having = condition();
    return result;
}

// The VALUES of an INSERT hold 1000 rows at most, a table of values any number.
Values Grammar::values() {
    constexpr size_t mostInsertedRows = 1000;
    const bool ofInsert = std::exchange(m_valuesOfInsert, false);
    const Position where = position();
    expect("VALUES");
    Values result;
    do {
        if (at(")", 1))
            fail();
        if (ofInsert && result.rows.size() == mostInsertedRows)
            failAt(where, mistake::tooManyRows,
                   "The number of row value expressions in the INSERT statement exceeds the maximum allowed number of "
                   "1000 row values.");
        result.rows.push_back(arguments());
    } while (accept(","));
    return result;
}

Top Grammar::top() {
    Top result;
    if (!accept("TOP"))
        return result;
    result.count = requireValue(at("(") ? bracketed() : literal());
    result.percent = accept("PERCENT");
    result.withTies = accept("WITH", "TIES");
    return result;
}

SelectItem Grammar::selectItem() {
    SelectItem item;
    if (at("*")) {
        item.value = finish(start(ExprKind::Star));
        take();
    } else if (at(TokenKind::Variable) && atAssignment(1)) {
        item.variable = assignedVariable();
        item.value = assignedValue(ExprKind::Variable, item.variable);
    } else if ((atName() || atString()) && at("=", 1)) {
        item.alias = take().text;
        take();
        item.value = value();
    } else {
        item.value = value();
        if (item.value->kind != ExprKind::Star)
            item.alias = (at("AS") && atString(1) && accept("AS")) || atString() ? take().text : alias();
    }
    return item;
}

QString Grammar::alias() {
    if (accept("AS"))
        return name();
    // These start the next clause or statement, though they are not reserved.
    const bool startsMore = at(":", 1) || (atAny({"ENABLE", "DISABLE"}) && at("TRIGGER", 1)) ||
                            (at("THROW") && at(TokenKind::Integer, 1)) || (at("OUTPUT") && at(".", 2));
    return atName() && !startsMore ? name() : QString();
}

void Grammar::groupBy(Select& select) {
    if (!accept("GROUP", "BY"))
        return;
    if (at("GROUPING") && at("SETS", 1))
        unsupported("GROUPING SETS");
    const auto grouping = [this] { return word() == u"CUBE" ? Grouping::Cube : Grouping::Rollup; };
    if (atAny({"ROLLUP", "CUBE"}) && at("(", 1)) {
        select.grouping = grouping();
        select.groupBy = arguments();
        return;
    }
    select.groupBy = list([this] { return value(); });
    if (atAny({"ROLLUP", "CUBE"}, 1) && accept("WITH"))
        select.grouping = grouping();
}

std::vector<OrderItem> Grammar::orderBy() {
    if (!accept("ORDER"))
        return {};
    expect("BY");
    return list([this] {
        OrderItem item{value()};
        item.descending = !accept("ASC") && accept("DESC");
        return item;
    });
}

TableRefPtr Grammar::fromClause() {
    if (!accept("FROM"))
        return {};
    TableRefPtr tables = joinedTable();
    while (accept(","))
        tables = joined(JoinKind::Comma, tables, joinedTable(), {});
    return tables;
}

TableRefPtr Grammar::joinedTable() {
    const Nesting nesting(*this);
    TableRefPtr left = tablePrimary();
    while (true) {
        if (atAny({"PIVOT", "UNPIVOT"})) {
            left = pivoted(left);
            continue;
        }
        bool hashed = false;
        const std::optional<JoinKind> kind = joinKind(&hashed);
        if (!kind)
            return left;
        if (*kind >= JoinKind::Cross) {
            left = joined(*kind, left, tablePrimary(), {});
            continue;
        }
        // "A JOIN B JOIN C ON ... ON ..." joins B and C first.
        TableRefPtr right = joinedTable();
        expect("ON");
        left = joined(*kind, left, right, condition(), hashed);
    }
}

std::optional<JoinKind> Grammar::joinKind(bool* hashed) {
    if (accept("CROSS", "JOIN"))
        return JoinKind::Cross;
    if (accept("CROSS", "APPLY"))
        return JoinKind::CrossApply;
    if (accept("OUTER", "APPLY"))
        return JoinKind::OuterApply;
    if (!atAny({"JOIN", "INNER", "LEFT", "RIGHT", "FULL"}))
        return {};
    const JoinKind kind = accept("LEFT")    ? JoinKind::Left
                          : accept("RIGHT") ? JoinKind::Right
                          : accept("FULL")  ? JoinKind::Full
                                            : JoinKind::Inner;
    accept(kind == JoinKind::Inner ? "INNER" : "OUTER");
    if (accept("HASH") && hashed)
        *hashed = true;
    acceptAny({"LOOP", "MERGE"});
    expect("JOIN");
    return kind;
}

TableRefPtr Grammar::joined(JoinKind kind, TableRefPtr left, TableRefPtr right, ExprPtr on, bool hashed) {
    if (++m_tableLinks > mostTableLinks)
        failTooDeep();
    const Position where = right->position;
    return shared(
        TableRef{.node = Join{kind, std::move(left), std::move(right), std::move(on), hashed}, .position = where});
}

TableRefPtr Grammar::tablePrimary() {
    TableRef table{.position = position()};
    if (atBracketedQuery()) {
        table.node = DerivedTable{bracketedQuery()};
    } else if (accept("(")) {
        TableRefPtr inner = joinedTable();
        expect(")");
        return inner;
    } else if (ObjectName object = objectName(); at("(") && !atHints() && !at("SELECT", 1)) {
        table.node = FunctionTable{std::move(object), arguments()};
    } else {
        NamedTable named{std::move(object)};
        tableHints(named);
        table.alias = alias();
        tableHints(named);
        table.node = std::move(named);
        return shared(std::move(table));
    }
    table.alias = alias();
    if (table.alias.isEmpty() && std::holds_alternative<DerivedTable>(table.node))
        fail();
    if (!table.alias.isEmpty() && at("(") && !at("SELECT", 1))
        table.columnAliases = nameList();
    return shared(std::move(table));
}

TableRefPtr Grammar::pivoted(TableRefPtr source) {
    if (++m_tableLinks > mostTableLinks)
        failTooDeep();
    TableRef table{.position = position()};
    const bool isPivot = word() == u"PIVOT";
    expect("(");
    const ExprPtr first = columnOrCall();
    expect("FOR");
    const ExprPtr column = columnOrCall();
    expect("IN");
    const QStringList names = nameList();
    if (first->kind != (isPivot ? ExprKind::Call : ExprKind::Column) || column->kind != ExprKind::Column)
        fail();
    expect(")");
    if (isPivot)
        table.node = Pivot{std::move(source), first, column, names};
    else
        table.node = Unpivot{std::move(source), first->text, column->text, names};
    accept("AS");
    table.alias = name();
    return shared(std::move(table));
}

bool Grammar::atHints() const {
    const int bracket = at("WITH") ? 1 : 0;
    return at("(", bracket) &&
           atAny({"NOLOCK",       "INDEX",           "ROWLOCK",       "PAGLOCK",           "TABLOCK",
                  "TABLOCKX",     "UPDLOCK",         "XLOCK",         "HOLDLOCK",          "NOWAIT",
                  "READPAST",     "READUNCOMMITTED", "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD",
                  "SERIALIZABLE", "NOEXPAND",        "FORCESEEK",     "FORCESCAN",         "FASTFIRSTROW",
                  "KEEPIDENTITY", "KEEPDEFAULTS"},
                 bracket + 1);
}

void Grammar::tableHints(NamedTable& table) {
    accept("HOLDLOCK");
    if (!atHints())
        return;
    accept("WITH");
    expect("(");
    QStringList hints;
    while (!accept(")")) {
        hints << word();
        if (accept("=") && !at("("))
            take();
        if (at("("))
            skipBrackets();
        accept(",");
    }
    const bool exclusive = hints.contains(u"XLOCK") || hints.contains(u"UPDLOCK");
    if (hints.contains(u"TABLOCKX") || (hints.contains(u"TABLOCK") && (exclusive || hints.contains(u"HOLDLOCK"))))
        table.lock = LockHint::Table;
    else if (exclusive)
        table.lock = LockHint::Rows;
}

} // namespace kavrel::sql
