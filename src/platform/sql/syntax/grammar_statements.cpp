#include "platform/sql/syntax/grammar.h"

#include <unordered_map>

namespace kavrel::sql {

using namespace ast;

Batch Grammar::batch() {
    Batch result;
    result.parameters = eachStatement([&](StatementPtr next, int) { result.statements.push_back(std::move(next)); });
    return result;
}

QStringList Grammar::eachStatement(const std::function<void(ast::StatementPtr, int)>& read) {
    if (atFirstCall()) {
        const Position where = position();
        read(located(procedureCall(), where), 0);
    }
    while (!atEnd() && !at("END")) {
        const int markersBefore = int(m_parameters.size());
        if (!accept(";"))
            read(statement(), markersBefore);
    }
    if (!atEnd())
        fail();
    return m_parameters;
}

StatementPtr Grammar::statementOfBatch(bool isFirst, int markersBefore) {
    m_markersBefore = markersBefore;
    if (isFirst && atFirstCall()) {
        const Position where = position();
        return located(procedureCall(), where);
    }
    return statement();
}

// The first statement of a batch may call a procedure without EXEC.
bool Grammar::atFirstCall() const { return atName() && !at(":", 1) && !atAny({"THROW", "ENABLE", "DISABLE"}); }

Statements Grammar::statements() {
    Statements body;
    while (!atEnd() && !at("END"))
        if (!accept(";"))
            body.push_back(statement());
    return body;
}

StatementPtr Grammar::statement() {
    forgetTaken();
    const Nesting nesting(*this);
    while (accept(";")) {
    }
    m_tableLinks = 0;
    const Position where = position();
    StatementPtr result = located(statementNode(), where);
    accept(";");
    return result;
}

StatementPtr Grammar::located(Node node, const Position& start) {
    return std::make_shared<const Statement>(
        Statement{std::move(node), start, lengthFrom(start), std::exchange(m_maxRecursion, std::nullopt)});
}

Grammar::Node Grammar::statementNode() {
    using Rule = Node (*)(Grammar&);
    using Cursor = CursorControl::Action;
    // Each rule reads what follows its first word.
    static const std::unordered_map<Key, Rule> rules{
        {"ALTER", [](Grammar& g) { return g.alter(); }},
        {"BACKUP", [](Grammar& g) { return g.backup(false); }},
        {"BEGIN", [](Grammar& g) { return g.begin(); }},
        {"BREAK", [](Grammar&) -> Node { return Break{}; }},
        {"CHECKPOINT",
         [](Grammar&) -> Node {
             return Dbcc{"CHECKPOINT", {}};
         }},
        {"CLOSE",
         [](Grammar& g) -> Node {
             return CursorControl{Cursor::Close, g.cursorName()};
         }},
        {"COMMIT", [](Grammar& g) { return g.commit(); }},
        {"CONTINUE", [](Grammar&) -> Node { return Continue{}; }},
        {"CREATE", [](Grammar& g) { return g.create(); }},
        {"DBCC", [](Grammar& g) { return g.dbcc(); }},
        {"DEALLOCATE",
         [](Grammar& g) -> Node {
             return CursorControl{Cursor::Deallocate, g.cursorName()};
         }},
        {"DECLARE", [](Grammar& g) { return g.declare(); }},
        {"DISABLE", [](Grammar& g) { return g.switchTriggers(false); }},
        {"DROP", [](Grammar& g) { return g.drop(); }},
        {"ENABLE", [](Grammar& g) { return g.switchTriggers(true); }},
        {"EXEC", [](Grammar& g) { return g.execute(); }},
        {"EXECUTE", [](Grammar& g) { return g.execute(); }},
        {"FETCH", [](Grammar& g) { return g.fetch(); }},
        {"GOTO", [](Grammar& g) -> Node { return Goto{g.name()}; }},
        {"IF", [](Grammar& g) { return g.ifStatement(); }},
        {"KILL", [](Grammar& g) -> Node { return Kill{g.value()}; }},
        {"OPEN",
         [](Grammar& g) -> Node {
             return CursorControl{Cursor::Open, g.cursorName()};
         }},
        {"PRINT", [](Grammar& g) -> Node { return Print{g.value()}; }},
        {"RAISERROR", [](Grammar& g) { return g.raiseError(); }},
        {"RESTORE", [](Grammar& g) { return g.backup(true); }},
        {"RETURN", [](Grammar& g) -> Node { return Return{g.atValue() ? g.value() : nullptr}; }},
        {"ROLLBACK", [](Grammar& g) { return g.rollback(); }},
        {"SAVE", [](Grammar& g) { return g.save(); }},
        {"SET", [](Grammar& g) { return g.set(); }},
        {"THROW", [](Grammar& g) { return g.throwStatement(); }},
        {"TRUNCATE", [](Grammar& g) { return g.truncate(); }},
        {"USE", [](Grammar& g) -> Node { return Use{g.name()}; }},
        {"WAITFOR", [](Grammar& g) -> Node { return g.expect("DELAY"), WaitFor{g.value()}; }},
        {"WHILE", [](Grammar& g) { return g.whileStatement(); }},
    };
    if (atName() && at(":", 1)) {
        Label label{name()};
        take();
        return label;
    }
    if (accept("UPDATE", "STATISTICS")) {
        UpdateStatistics statistics{objectName()};
        remainingWords();
        return statistics;
    }
    const auto rule = rules.find(peek().key);
    if (rule == rules.end())
        return dataStatement();
    take();
    return rule->second(*this);
}

Grammar::Node Grammar::dataStatement() {
    Modification shared{.with = commonTables()};
    if (accept("INSERT"))
        return insert({std::move(shared)});
    if (accept("UPDATE"))
        return update({std::move(shared)});
    if (accept("DELETE"))
        return deleteRows({std::move(shared)});
    if (atAny({"MERGE", "GRANT", "DENY", "REVOKE", "RECONFIGURE"}))
        unsupported(foldName(peek().text));
    if (!atAny({"SELECT", "("}))
        fail();
    SelectStatement result;
    result.query = query(&result.into, std::move(shared.with));
    return result;
}

void Grammar::modificationTarget(Modification& statement, Key filler) {
    statement.top = top();
    if (!filler.empty())
        accept(filler);
    statement.target.name = objectName();
    tableHints(statement.target);
}

void Grammar::outputClause(Modification& statement) {
    if (!accept("OUTPUT"))
        return;
    statement.output = list([this] { return selectItem(); });
    if (accept("INTO")) {
        statement.outputInto = objectName();
        if (at("(") && !atBracketedQuery())
            statement.outputColumns = nameList();
    }
}

ExprPtr Grammar::whereClause() {
    if (!accept("WHERE"))
        return {};
    if (at("CURRENT") && at("OF", 1))
        unsupported("WHERE CURRENT OF");
    return condition();
}

Grammar::Node Grammar::insert(Insert statement) {
    modificationTarget(statement, "INTO");
    if (at("(") && !atBracketedQuery())
        statement.columns = nameList();
    outputClause(statement);
    const Position where = position();
    if (acceptAny({"EXEC", "EXECUTE"}))
        statement.execute = located(execute(), where);
    else if (!accept("DEFAULT", "VALUES"))
        statement.source = (m_valuesOfInsert = at("VALUES"), query());
    return statement;
}

Grammar::Node Grammar::update(Update statement) {
    modificationTarget(statement, {});
    expect("SET");
    statement.set = list([this] { return setClause(); });
    outputClause(statement);
    statement.from = fromClause();
    statement.where = whereClause();
    queryHints();
    return statement;
}

SetClause Grammar::setClause() {
    SetClause clause{.position = position()};
    if (at(TokenKind::Variable)) {
        clause.variable = assignedVariable();
        if (!(at("=") && atName(1) && atAssignment(2))) {
            clause.value = assignedValue(ExprKind::Variable, clause.variable);
            return clause;
        }
        take();
    }
    const ObjectName column = objectName();
    clause.column = column.name;
    clause.value = assignedValue(ExprKind::Column, column.name, column.schema);
    return clause;
}

Grammar::Node Grammar::deleteRows(Delete statement) {
    modificationTarget(statement, "FROM");
    outputClause(statement);
    statement.from = fromClause();
    statement.where = whereClause();
    queryHints();
    return statement;
}

Grammar::Node Grammar::truncate() {
    expect("TABLE");
    return Truncate{objectName()};
}

Grammar::Node Grammar::execute() {
    if (!accept("("))
        return procedureCall();
    ExecuteText result{value()};
    expect(")");
    return result;
}

Grammar::Node Grammar::procedureCall() {
    Execute result;
    if (at(TokenKind::Variable) && at("=", 1)) {
        result.resultVariable = variable();
        take();
    }
    result.procedure = objectName();
    if (at(";") && at(TokenKind::Integer, 1)) { // "name;1", the number within a procedure group
        take();
        take();
    }
    if (atValue() && !at("(")) {
        result.arguments = list([this] {
            Argument argument;
            if (at(TokenKind::Variable) && at("=", 1)) {
                argument.name = variable();
                take();
            }
            argument.value = wordOrValue();
            argument.output = acceptAny({"OUTPUT", "OUT"});
            return argument;
        });
    }
    accept("WITH", "RECOMPILE");
    return result;
}

ExprPtr Grammar::wordOrValue() {
    if (!atName() || (at("(", 1) && !at("SELECT", 2)))
        return value();
    Expr text = start(ExprKind::String);
    text.text = name();
    text.type = {TypeKind::NVarChar, int(text.text.size())};
    return finish(std::move(text));
}

Grammar::Node Grammar::begin() {
    if (atAny({"TRAN", "TRANSACTION"}))
        return transaction(TransactionControl::Action::Begin);
    if (!accept("TRY")) {
        Block block{statements()};
        expect("END");
        return block;
    }
    TryCatch result{.body = statements()};
    expect("END", "TRY");
    expect("BEGIN", "CATCH");
    result.handler = statements();
    expect("END", "CATCH");
    return result;
}

Grammar::Node Grammar::commit() { return transaction(TransactionControl::Action::Commit); }

Grammar::Node Grammar::rollback() { return transaction(TransactionControl::Action::Rollback); }

Grammar::Node Grammar::save() { return transaction(TransactionControl::Action::Save); }

Grammar::Node Grammar::transaction(TransactionControl::Action action) {
    TransactionControl result{action, {}};
    if (!acceptAny({"TRAN", "TRANSACTION"}))
        accept("WORK");
    else if (at(TokenKind::Variable) || (atName() && !at(":", 1) && !at("THROW")))
        result.name = take().text;
    // A common table expression may begin the next statement: WITH name AS (...).
    if (action == TransactionControl::Action::Commit && at("WITH") && at("(", 1)) {
        expect("WITH");
        expect("(");
        expect("DELAYED_DURABILITY");
        expect("=");
        result.delayedDurability = accept("ON");
        if (!result.delayedDurability)
            expect("OFF");
        expect(")");
    }
    return result;
}

Grammar::Node Grammar::declare() {
    if (!at(TokenKind::Variable))
        return cursorDefinition(name());
    if (at("CURSOR", 1) && atAny({"FOR", "LOCAL", "FAST_FORWARD"}, 2))
        return cursorDefinition(variable());
    Declare result;
    do {
        if (at("CURSOR", 1)) { // a cursor variable is only a name until SET gives it a cursor
            result.cursorVariables << variable();
            take();
        } else {
            result.variables.push_back(variableDefinition());
        }
    } while (accept(","));
    return result;
}

Grammar::Node Grammar::cursorDefinition(const QString& cursor) {
    while (acceptAny({"INSENSITIVE", "SCROLL"})) {
    }
    expect("CURSOR");
    while (acceptAny({"LOCAL", "GLOBAL", "FORWARD_ONLY", "SCROLL", "STATIC", "KEYSET", "DYNAMIC", "FAST_FORWARD",
                      "READ_ONLY", "SCROLL_LOCKS", "OPTIMISTIC", "TYPE_WARNING"})) {
    }
    expect("FOR");
    DeclareCursor result{cursor, query()};
    if (accept("FOR", "READ"))
        expect("ONLY");
    else if (accept("FOR", "UPDATE") && accept("OF"))
        list([this] { return objectName(); });
    return result;
}

QString Grammar::cursorName() {
    if (at("GLOBAL") && atName(1))
        take();
    return at(TokenKind::Variable) ? variable() : name();
}

Grammar::Node Grammar::fetch() {
    using enum Fetch::Direction;
    Fetch result;
    for (const auto& [key, direction] : {std::pair{"NEXT", Next},
                                         {"PRIOR", Prior},
                                         {"FIRST", First},
                                         {"LAST", Last},
                                         {"ABSOLUTE", Absolute},
                                         {"RELATIVE", Relative}}) {
        if (accept(key)) {
            result.direction = direction;
            break;
        }
    }
    if (result.direction >= Absolute)
        result.distance = value();
    accept("FROM");
    result.cursor = cursorName();
    if (accept("INTO")) {
        do
            result.into << variable();
        while (accept(","));
    }
    return result;
}

Grammar::Node Grammar::set() {
    if (!at(TokenKind::Variable))
        return setOption();
    if (at("=", 1) && at("CURSOR", 2)) {
        const QString cursor = variable();
        take();
        return cursorDefinition(cursor);
    }
    const Position where = position();
    const QString target = variable();
    ExprPtr value = assignedValue(ExprKind::Variable, target);
    // No scalar is set to a bare name, which is a cursor's.
    if (value->kind == ExprKind::Column && value->qualifier.isEmpty())
        return SetCursor{target, value->text};
    usesVariable(target, where);
    return SetVariable{target, std::move(value)};
}

Grammar::Node Grammar::setOption() {
    SetOption result;
    do
        result.options << word();
    while (accept(","));
    const QString& option = result.options.first();
    if (option == u"TRANSACTION") {
        expect("ISOLATION", "LEVEL");
        result.value = atAny({"READ", "REPEATABLE"}) ? word() + ' ' : QString();
        result.value += word();
        return result;
    }
    if (option == u"IDENTITY_INSERT")
        result.table = objectName();
    else if (option == u"STATISTICS")
        list([this] { return word(); });
    if (at("-"))
        result.value = QString::number(integer());
    else if (at(TokenKind::Symbol))
        fail();
    else
        result.value = foldName(take().text);
    return result;
}

Grammar::Node Grammar::ifStatement() {
    If result{condition(), statement(), {}};
    if (accept("ELSE"))
        result.otherwise = statement();
    return result;
}

Grammar::Node Grammar::whileStatement() { return While{condition(), statement()}; }

Grammar::Node Grammar::raiseError() {
    const std::vector<ExprPtr> given = arguments();
    if (given.size() < 3)
        fail();
    RaiseError result{given[0], given[1], given[2], {given.begin() + 3, given.end()}};
    if (atAny({"LOG", "NOWAIT", "SETERROR"}, 1) && accept("WITH"))
        for (const QString& option : list([this] { return word(); }))
            result.setsError = result.setsError || option.compare("SETERROR", Qt::CaseInsensitive) == 0;
    return result;
}

Grammar::Node Grammar::throwStatement() {
    if (!atValue())
        return Throw{};
    const std::vector<ExprPtr> given = list([this] { return value(); });
    if (given.size() != 3)
        fail();
    return Throw{given[0], given[1], given[2]};
}

Grammar::Node Grammar::backup(bool restore) {
    Backup result{.restore = restore, .log = accept("LOG")};
    if (!result.log)
        expect("DATABASE");
    result.database = wordOrValue();
    if (accept(restore ? "FROM" : "TO")) {
        expect("DISK", "=");
        result.file = value();
    }
    if (accept("WITH")) {
        do {
            result.options << word();
            if (result.options.last() == u"MOVE") {
                value();
                expect("TO");
                value();
            } else if (accept("=")) {
                value();
            }
        } while (accept(","));
    }
    return result;
}

Grammar::Node Grammar::dbcc() {
    Dbcc result{.command = word()};
    if (accept("(")) {
        if (!at(")"))
            result.arguments = list([this] { return wordOrValue(); });
        expect(")");
    }
    if (!atAny({"AS", "("}, 2) && accept("WITH"))
        list([this] { return word(); });
    return result;
}

} // namespace kavrel::sql
