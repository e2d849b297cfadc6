#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/grammar.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

using namespace ast;

Grammar::Node Grammar::create() {
    if (std::optional<Node> defined = routine(accept("OR", "ALTER") ? DefineMode::CreateOrAlter : DefineMode::Create))
        return std::move(*defined);
    if (accept("TABLE")) {
        CreateTable table{objectName(), tableDefinition()};
        while (storageOptions()) {
        }
        return table;
    }
    if (accept("DATABASE")) {
        CreateDatabase database{name()};
        remainingWords();
        return database;
    }
    if (at(TokenKind::Word) && !atAny({"UNIQUE", "CLUSTERED", "NONCLUSTERED", "INDEX"}))
        unsupported("CREATE " + foldName(peek().text));
    return index();
}

Grammar::Node Grammar::alter() {
    if (std::optional<Node> defined = routine(DefineMode::Alter))
        return std::move(*defined);
    if (accept("TABLE"))
        return alterTable();
    if (accept("INDEX"))
        return alterIndex();
    if (at(TokenKind::Word) && !at("DATABASE"))
        unsupported("ALTER " + foldName(peek().text));
    expect("DATABASE");
    AlterDatabase result{name(), {}};
    if (accept("SET"))
        result.options << "SET";
    result.options << remainingWords();
    return result;
}

/// The options that end a statement of upkeep, up to the next statement.
QStringList Grammar::remainingWords() {
    QStringList words;
    while (!atEnd() && !at(";")) {
        if (at("(") && !atBracketedQuery())
            skipBrackets();
        else if (accept("WITH", "ROLLBACK") || acceptAny({",", "="}))
            continue;
        else if (!at("(") && (atValue() || atAny({"WITH", "ON", "COLLATE", "FOR", "ALL"})))
            words << foldName(take().text);
        else
            break;
    }
    return words;
}

Grammar::Node Grammar::drop() {
    if (accept("INDEX"))
        return dropIndexes();
    using enum ObjectKind;
    for (const auto& [key, kind] : {std::pair{"TABLE", Table},
                                    {"VIEW", View},
                                    {"PROC", Procedure},
                                    {"PROCEDURE", Procedure},
                                    {"FUNCTION", Function},
                                    {"TRIGGER", Trigger},
                                    {"DATABASE", Database}}) {
        if (accept(key)) {
            const bool ifExists = accept("IF", "EXISTS");
            return Drop{kind, list([this] { return objectName(); }), ifExists};
        }
    }
    if (at(TokenKind::Word))
        unsupported("DROP " + foldName(peek().text));
    fail();
}

Grammar::Node Grammar::dropIndexes() {
    const bool ifExists = accept("IF", "EXISTS");
    Statements drops = list([&] {
        const ObjectName given = objectName();
        DropIndex result{given.name, {{}, given.database, given.schema, given.position}, ifExists};
        if (accept("ON"))
            result.table = objectName();
        if (result.table.name.isEmpty())
            fail();
        storageOptions();
        return located(std::move(result), given.position);
    });
    return drops.size() == 1 ? drops.front()->node : Block{std::move(drops)};
}

std::optional<Grammar::Node> Grammar::routine(DefineMode mode) {
    if (accept("VIEW"))
        return view(mode);
    if (acceptAny({"PROC", "PROCEDURE"}))
        return procedure(mode);
    if (accept("FUNCTION"))
        return function(mode);
    if (accept("TRIGGER"))
        return trigger(mode);
    return {};
}

void Grammar::routineOptions() {
    if (!accept("WITH"))
        return;
    do {
        if (accept("EXECUTE", "AS") || accept("EXEC", "AS")) {
            take();
        } else if (accept("RETURNS", "NULL") || accept("CALLED")) {
            expect("ON", "NULL");
            expect("INPUT");
        } else if (!acceptAny({"ENCRYPTION", "SCHEMABINDING", "RECOMPILE", "VIEW_METADATA"})) {
            fail();
        }
    } while (accept(","));
}

Grammar::Node Grammar::view(DefineMode mode) {
    CreateView result{.mode = mode, .name = objectName()};
    if (at("("))
        result.columns = nameList();
    routineOptions();
    expect("AS");
    result.query = query();
    return result;
}

std::vector<VariableDefinition> Grammar::routineParameters() {
    const bool bracketed = accept("(");
    std::vector<VariableDefinition> parameters;
    if (at(TokenKind::Variable))
        parameters = list([this] { return variableDefinition(); });
    if (bracketed)
        expect(")");
    return parameters;
}

VariableDefinition Grammar::variableDefinition() {
    VariableDefinition result{.name = variable()};
    accept("AS");
    if (accept("TABLE")) {
        result.table = tableDefinition();
        return result;
    }
    result.type = type();
    if (accept("="))
        result.value = value();
    result.output = acceptAny({"OUTPUT", "OUT"});
    return result;
}

Grammar::Node Grammar::procedure(DefineMode mode) {
    CreateProcedure result{.mode = mode, .name = objectName(), .parameters = routineParameters()};
    routineOptions();
    expect("AS");
    result.body = statements();
    return result;
}

Grammar::Node Grammar::function(DefineMode mode) {
    CreateFunction result{.mode = mode, .name = objectName(), .parameters = routineParameters()};
    expect("RETURNS");
    const bool isInline = accept("TABLE");
    // Its parameters, its returned table and the variables of its body share one set of names.
    QSet<QString> names;
    for (const VariableDefinition& parameter : result.parameters)
        names.insert(foldName(parameter.name));
    const auto declare = [&](const QString& name, const Position& where) {
        const qsizetype count = names.size();
        names.insert(foldName(name));
        if (names.size() == count)
            failAt(where, mistake::duplicateVariable, "The variable name '" + name + "' has already been declared.");
    };
    if (!isInline && at(TokenKind::Variable)) {
        const Position where = position();
        result.resultTable = variableDefinition();
        if (!result.resultTable->table)
            fail();
        declare(result.resultTable->name, where);
    } else if (!isInline) {
        result.returns = type();
    }
    routineOptions();
    accept("AS");
    if (isInline) {
        expect("RETURN");
        result.query = query();
    } else {
        expect("BEGIN");
        result.body = statements();
        expect("END");
        forEachStatement(result.body, [&](const ast::Statement& statement) {
            if (const auto* declaration = statement.as<Declare>())
                for (const VariableDefinition& variable : declaration->variables)
                    declare(variable.name, statement.position);
        });
    }
    return result;
}

Grammar::Node Grammar::trigger(DefineMode mode) {
    CreateTrigger result{.mode = mode, .name = objectName()};
    expect("ON");
    result.table = objectName();
    routineOptions();
    result.insteadOf = accept("INSTEAD", "OF");
    if (!result.insteadOf && !acceptAny({"FOR", "AFTER"}))
        fail();
    do {
        if (!atAny({"INSERT", "UPDATE", "DELETE"}))
            fail();
        (at("INSERT") ? result.onInsert : at("UPDATE") ? result.onUpdate : result.onDelete) = true;
        take();
    } while (accept(","));
    if (accept("NOT", "FOR"))
        expect("REPLICATION");
    expect("AS");
    result.body = statements();
    return result;
}

TableDefinition Grammar::tableDefinition() {
    TableDefinition table;
    expect("(");
    // The comma is optional before a constraint, and allowed before the closing bracket.
    do
        tableElement(table);
    while ((accept(",") && !at(")")) || atConstraint());
    expect(")");
    return table;
}

void Grammar::tableElement(TableDefinition& table) {
    if (atConstraint()) {
        table.constraints.push_back(constraint({}));
        return;
    }
    ColumnDefinition column = columnDefinition(table);
    table.columns.push_back(std::move(column));
}

ColumnDefinition Grammar::columnDefinition(TableDefinition& table) {
    ColumnDefinition column{.position = position()};
    column.name = anyName();
    if (accept("AS")) {
        const Position where = position();
        column.computed = value();
        column.computedText = sourceFrom(where);
    } else {
        column.type = type();
    }
    while (columnOption(column, table)) {
    }
    return column;
}

bool Grammar::columnOption(ColumnDefinition& column, TableDefinition& table) {
    if (accept("NULL")) {
        column.nullable = true;
    } else if (accept("NOT", "NULL")) {
        column.nullable = false;
    } else if (accept("NOT", "FOR")) {
        expect("REPLICATION");
    } else if (accept("COLLATE")) {
        anyName();
    } else if (accept("WITH", "VALUES")) {
        column.defaultFillsRows = true;
    } else if (accept("IDENTITY")) {
        column.identity = Identity{};
        if (accept("(")) {
            column.identity->seed = integer();
            expect(",");
            column.identity->increment = integer();
            expect(")");
        }
    } else if (atConstraint()) {
        Constraint rule = constraint(column.name);
        if (rule.kind == Constraint::Kind::Default) {
            column.defaultName = rule.name;
            column.defaultValue = rule.expression;
            column.defaultText = rule.expressionText;
        } else {
            table.constraints.push_back(std::move(rule));
        }
    } else {
        return acceptAny({"PERSISTED", "ROWGUIDCOL", "SPARSE"});
    }
    return true;
}

bool Grammar::atConstraint() const {
    return atAny({"CONSTRAINT", "UNIQUE", "CHECK", "DEFAULT", "REFERENCES"}) ||
           (atAny({"PRIMARY", "FOREIGN"}) && at("KEY", 1));
}

Constraint Grammar::constraint(const QString& column) {
    Constraint result;
    if (accept("CONSTRAINT"))
        result.name = anyName();
    if (!column.isEmpty())
        result.columns = {{column}};

    if (atAny({"CHECK", "DEFAULT"})) {
        const bool isCheck = word() == u"CHECK";
        const Position where = position();
        result.kind = isCheck ? Constraint::Kind::Check : Constraint::Kind::Default;
        result.expression = isCheck ? requireCondition(bracketed()) : value();
        result.expressionText = sourceFrom(where);
        if (!isCheck && column.isEmpty()) {
            expect("FOR");
            result.columns = {{anyName()}};
        }
        return result;
    }
    if (accept("FOREIGN", "KEY") || at("REFERENCES"))
        result.kind = Constraint::Kind::ForeignKey;
    else if (accept("UNIQUE"))
        result.kind = Constraint::Kind::Unique;
    else
        expect("PRIMARY", "KEY");
    if (atAny({"CLUSTERED", "NONCLUSTERED"}))
        result.clustered = word() == u"CLUSTERED";
    if (at("(") || column.isEmpty())
        result.columns = keyColumns();
    if (result.kind == Constraint::Kind::ForeignKey)
        references(result);
    while (storageOptions(&result.fillFactor)) {
    }
    return result;
}

void Grammar::references(Constraint& constraint) {
    expect("REFERENCES");
    constraint.references = objectName();
    if (at("("))
        constraint.referencedColumns = nameList();
    while (atAny({"DELETE", "UPDATE"}, 1) && accept("ON")) {
        Constraint::Action& action = word() == u"DELETE" ? constraint.onDelete : constraint.onUpdate;
        if (accept("CASCADE"))
            action = Constraint::Action::Cascade;
        else if (accept("SET", "NULL"))
            action = Constraint::Action::SetNull;
        else if (accept("SET", "DEFAULT"))
            action = Constraint::Action::SetDefault;
        else
            expect("NO", "ACTION");
    }
}

std::vector<KeyColumn> Grammar::keyColumns() {
    expect("(");
    std::vector<KeyColumn> columns = list([this] { return KeyColumn{anyName(), !accept("ASC") && accept("DESC")}; });
    expect(")");
    return columns;
}

/// Passes over one clause on file groups, fill factors and the like; a fill factor goes to `fillFactor` where given.
bool Grammar::storageOptions(int* fillFactor) {
    const auto readFillFactor = [&] {
        expect("=");
        const qint64 given = integer();
        if (fillFactor)
            *fillFactor = static_cast<int>(given);
    };
    if (acceptAny({"ON", "TEXTIMAGE_ON"})) {
        take();
    } else if (at("(", 1) && accept("WITH")) {
        expect("(");
        while (!accept(")")) {
            if (accept("FILLFACTOR"))
                readFillFactor();
            else if (at("("))
                skipBrackets();
            else
                take();
        }
    } else if (accept("WITH", "FILLFACTOR")) {
        readFillFactor();
    } else {
        return false;
    }
    return true;
}

Grammar::Node Grammar::index() {
    CreateIndex result;
    result.unique = accept("UNIQUE");
    result.clustered = !accept("NONCLUSTERED") && accept("CLUSTERED");
    expect("INDEX");
    result.name = anyName();
    expect("ON");
    result.table = objectName();
    result.columns = keyColumns();
    if (accept("INCLUDE"))
        result.included = nameList();
    const Position filter = position();
    if ((result.where = whereClause()))
        result.whereText = sourceFrom(filter).mid(qstrlen("WHERE")).trimmed();
    for (int ahead = 0; at("WITH") && !at(")", ahead) && !at(TokenKind::End, ahead); ++ahead)
        result.dropExisting |= at("DROP_EXISTING", ahead) && !at("OFF", ahead + 2);
    while (storageOptions() || accept("WITH", "DROP_EXISTING")) {
    }
    return result;
}

Grammar::Node Grammar::alterTable() {
    AlterTable result{objectName(), AlterTable::Rebuild{}};
    const bool checkExisting = !accept("WITH", "NOCHECK");
    accept("WITH", "CHECK");
    if (accept("ADD")) {
        AlterTable::Add add{.checkExisting = checkExisting};
        do
            tableElement(add.definition);
        while (accept(","));
        result.action = std::move(add);
    } else if (accept("ALTER", "COLUMN")) {
        TableDefinition constraints;
        result.action = AlterTable::AlterColumn{columnDefinition(constraints)};
        if (!constraints.constraints.empty())
            fail();
    } else if (accept("DROP")) {
        result.action = tableDrops();
    } else if (atAny({"CHECK", "NOCHECK"})) {
        const bool enable = word() == u"CHECK";
        expect("CONSTRAINT");
        result.action = AlterTable::SwitchConstraints{enable, namesOrAll()};
    } else if (atAny({"ENABLE", "DISABLE"})) {
        const bool enable = word() == u"ENABLE";
        expect("TRIGGER");
        return SwitchTriggers{result.table, enable, namesOrAll()};
    } else {
        expect("REBUILD");
        remainingWords();
    }
    return result;
}

AlterTable::Drop Grammar::tableDrops() {
    AlterTable::Drop drops;
    bool columns = false;
    do {
        if (atAny({"COLUMN", "CONSTRAINT"}))
            columns = word() == u"COLUMN";
        drops.ifExists |= accept("IF", "EXISTS");
        (columns ? drops.columns : drops.constraints) << anyName();
    } while (accept(","));
    storageOptions();
    return drops;
}

QStringList Grammar::namesOrAll() {
    QStringList names;
    if (accept("ALL"))
        return names;
    do
        names << objectName().name;
    while (accept(","));
    return names;
}

Grammar::Node Grammar::switchTriggers(bool enable) {
    expect("TRIGGER");
    const QStringList names = namesOrAll();
    expect("ON");
    return SwitchTriggers{objectName(), enable, names};
}

Grammar::Node Grammar::alterIndex() {
    AlterIndex result{.name = accept("ALL") ? QString() : anyName()};
    expect("ON");
    result.table = objectName();
    if (!atAny({"REBUILD", "REORGANIZE", "DISABLE"}))
        fail();
    result.action = word();
    remainingWords();
    return result;
}

} // namespace kavrel::sql
