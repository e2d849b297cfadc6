#include "platform/sql/routines/routine_body.h"

#include "platform/sql/routines/single_row.h"

#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

const Type number{TypeKind::Int};
const Type message{TypeKind::NVarChar, 4000};

template <class Node, class... Candidates>
constexpr bool isOneOf = (std::same_as<Node, Candidates> || ...);

QString namesOf(const std::vector<TypedSql>& variables) {
    QStringList names;
    for (const TypedSql& variable : variables)
        names << variable.sql;
    return names.join(", ");
}

QString closeIfOpen(const QString& portal) {
    return QString("IF %1 IS NOT NULL THEN CLOSE %1; %1 := NULL; END IF;\n").arg(portal);
}

} // namespace

bool isDeferred(const SqlError& error, OnError onError) {
    if (dynamic_cast<const ServerError*>(&error) || error.kind == SqlError::Kind::ConnectionLost)
        return false;
    const bool isMissingObject = error.number == 208 || error.number == 4121;
    return onError == OnError::Defer || (onError == OnError::DeferMissing && isMissingObject);
}

QString raiseStatement(const SqlError& error) {
    return "RAISE USING MESSAGE = " + quotedText(error.message()) + ", DETAIL = " + QString::number(error.number) +
           ";\n";
}

RoutineBody::RoutineBody(Catalog& catalog, const StoredObject& routine, OnError onError)
    : CatalogEnvironment(catalog), routine(routine), onError(onError),
      countsRows(routine.source.contains("@@ROWCOUNT", Qt::CaseInsensitive)) {
    if (countsRows)
        variables["@@ROWCOUNT"] = {newVariable("int4", "0"), number};
}

QString RoutineBody::function(const ast::CreateFunction& definition) {
    int position = 0;
    for (const ast::VariableDefinition& parameter : definition.parameters) {
        const QString name = quotedName(parameter.name), argument = '$' + QString::number(++position);
        variables[foldName(parameter.name)] = {name, parameter.type};
        // An argument would bring the collation of its caller.
        declarations << (parameter.type.isText() ? name + ' ' + postgresColumnType(parameter.type) + " := " + argument
                                                 : name + " ALIAS FOR " + argument);
    }
    if (definition.resultTable) {
        result = declareTable(*definition.resultTable);
        QStringList order;
        for (const int column : result->key)
            order << QString::number(column + 1);
        const QString body = emitAll(definition.body);
        return assemble(body, "RETURN QUERY SELECT * FROM " + result->sql +
                                  (order.isEmpty() ? "" : " ORDER BY " + order.join(", ")) + ";\n") +
               "RETURN;\nEND";
    }
    returns = definition.returns;
    declarations << "result " + postgresColumnType(*returns);
    return assemble(emitAll(definition.body), {}) + "RETURN result;\nEND";
}

QString RoutineBody::trigger(const ast::Statements& body, const QString& tableKey, Event firingEvent) {
    event = firingEvent;
    triggerTable = catalog.relationOf(*use(tableKey));
    const auto addTransition = [&](const QString& name, bool exists) {
        Relation rows = *triggerTable;
        rows.name = name;
        rows.sql = exists ? name : "(SELECT * FROM " + triggerTable->sql + " WHERE false)";
        rows.isTable = false;
        relations[foldName(name)] = std::make_shared<Relation>(std::move(rows));
    };
    addTransition("inserted", event != Event::Delete);
    addTransition("deleted", event != Event::Insert);
    declarations << "raised text"
                 << "rolled_back bool"
                 << "caught_state text"
                 << "caught_detail text"
                 << "caught_message text";

    const QString statements =
        countRows(event == Event::Delete ? "(SELECT count(*) FROM deleted)" : "(SELECT count(*) FROM inserted)") +
        emitAll(body);
    // A trigger does not fire itself.
    const QString skip = QString("IF current_setting('kavrel.writing_%1', true) = (pg_trigger_depth() - 1)::text THEN "
                                 "RETURN NULL; END IF;\n")
                             .arg(routine.id);
    return assemble((writesOwnTable ? skip : QString()) + statements, {}) +
           "IF raised IS NOT NULL OR rolled_back THEN RAISE USING\n"
           "MESSAGE = coalesce(raised, 'The transaction ended in the trigger. The batch has been aborted.'),\n"
           "DETAIL = CASE WHEN raised IS NULL THEN 3609 ELSE 50000 END,\n"
           "HINT = CASE WHEN rolled_back THEN 'rollback' ELSE '' END;\nEND IF;\nRETURN NULL;\nEND";
}

/// RETURN leaves the block `body`, so that what follows it can tidy up. The rows that a table variable holds on
/// entry are those of a recursive caller, who gets them back.
QString RoutineBody::assemble(const QString& body, const QString& ending) {
    QString opening, closing;
    for (const TableVariable& table : tables) {
        const QString callersRows = newVariable("text", table.rowsCall());
        opening += "PERFORM " + table.resetCall() + ";\n";
        closing += "PERFORM " + table.resetCall(callersRows) + ";\n";
    }
    for (const Cursor& cursor : std::as_const(cursors))
        closing.prepend(closeIfOpen(cursor.portal));
    return "#variable_conflict use_column\nDECLARE\n" + (declarations + QStringList{""}).join(";\n") + "BEGIN\n" +
           opening + "<<body>> BEGIN\n" + body + "END;\n" + ending + closing;
}

QString RoutineBody::emitAll(const ast::Statements& statements) {
    QString code;
    for (const ast::StatementPtr& statement : statements)
        code += emitOne(*statement);
    return code;
}

template <class Node>
QString RoutineBody::emitNode(const Node&) {
    if constexpr (isOneOf<Node, ast::SelectStatement, ast::Insert, ast::Update, ast::Delete>)
        return emitData();
    else if constexpr (std::same_as<Node, ast::Break>)
        return "EXIT;\n";
    else if constexpr (std::same_as<Node, ast::Continue>)
        return "CONTINUE;\n";
    else if constexpr (isOneOf<Node, ast::SetOption, ast::Print>)
        return {};
    else
        failAt(current->position, 443, "This statement cannot be used within a function or trigger.");
}

QString RoutineBody::emitOne(const ast::Statement& statement) {
    const QScopedValueRollback inside(current, &statement);
    try {
        return std::visit([this](const auto& node) { return emitNode(node); }, statement.node);
    } catch (const SqlError& error) {
        if (!isDeferred(error, onError))
            throw;
        return raiseStatement(error);
    }
}

QString RoutineBody::emitNode(const ast::Block& block) { return emitAll(block.body); }

QString RoutineBody::emitNode(const ast::Declare& declaration) {
    for (const ast::VariableDefinition& definition : declaration.variables) {
        if (definition.table)
            declareTable(definition);
        else
            variables[foldName(definition.name)] = {newVariable(postgresColumnType(definition.type)), definition.type};
    }
    QString code;
    for (const ast::VariableDefinition& definition : declaration.variables)
        if (definition.value)
            code += emitNode(ast::SetVariable{definition.name, definition.value});
    return code;
}

QString RoutineBody::emitNode(const ast::SetVariable& assignment) {
    if (const ast::Expr& value = *assignment.value; value.kind == ast::ExprKind::Variable &&
                                                    !variables.contains(foldName(assignment.variable)) &&
                                                    cursors.contains(foldName(value.text)))
        return emitNode(ast::SetCursor{assignment.variable, value.text});
    const TypedSql target = requireVariable(assignment.variable);
    return target.sql + " := (" + valueAs(assignment.value, target.type) + ");\n" + countRows("1");
}

// The branches come before the condition, so that their declarations hold even if it cannot be compiled yet.
QString RoutineBody::emitNode(const ast::If& branch) {
    const QString then = emitOne(*branch.then);
    const QString otherwise = branch.otherwise ? "ELSE\n" + emitOne(*branch.otherwise) : QString();
    return "IF (" + compileCondition(*branch.condition, *this) + ") THEN\n" + then + otherwise + "END IF;\n";
}

QString RoutineBody::emitNode(const ast::While& loop) {
    const QString body = emitOne(*loop.body);
    return "WHILE (" + compileCondition(*loop.condition, *this) + ") LOOP\n" + body + "END LOOP;\n";
}

QString RoutineBody::emitNode(const ast::Return& exit) {
    if (exit.value && !returns)
        failAt(current->position, 178, "A RETURN statement with a return value cannot be used in this context.");
    return (exit.value ? "result := (" + valueAs(exit.value, *returns) + ");\n" : QString()) + "EXIT body;\n";
}

QString RoutineBody::emitNode(const ast::TryCatch& attempt) {
    requireTrigger();
    ++tryDepth;
    const QString body = emitAll(attempt.body);
    --tryDepth;
    return "BEGIN\n" + body +
           "EXCEPTION WHEN OTHERS THEN\n"
           "GET STACKED DIAGNOSTICS caught_message = MESSAGE_TEXT, caught_state = RETURNED_SQLSTATE, "
           "caught_detail = PG_EXCEPTION_DETAIL;\n" +
           emitAll(attempt.handler) + "END;\n";
}

/// The trigger goes on, as it does in SQL Server, and fails at its end.
QString RoutineBody::emitNode(const ast::RaiseError& error) {
    requireTrigger();
    const QString text = raisedMessage(error, *this);
    return "IF (" + valueAs(error.severity, number) + ") > 10 THEN\n" +
           (tryDepth > 0 ? "RAISE USING DETAIL = 50000, MESSAGE = " + text
                         : "raised := coalesce(raised, " + text + ')') +
           ";\nEND IF;\n";
}

QString RoutineBody::emitNode(const ast::Throw& error) {
    requireTrigger();
    if (!error.number)
        return "RAISE;\n";
    return "RAISE USING DETAIL = (" + valueAs(error.number, number) + "), MESSAGE = coalesce(" +
           valueAs(error.message, message) + ", '');\n";
}

QString RoutineBody::emitNode(const ast::TransactionControl& control) {
    requireTrigger();
    return control.action == ast::TransactionControl::Action::Rollback ? "rolled_back := true;\n" : "";
}

QString RoutineBody::emitNode(const ast::DeclareCursor& cursor) {
    Cursor& declared = cursors[foldName(cursor.name)];
    if (declared.portal.isEmpty())
        declared.portal = newVariable("refcursor");
    declared.query = cursor.query;
    return {};
}

/// The variable is another name of the cursor.
QString RoutineBody::emitNode(const ast::SetCursor& assignment) {
    const Cursor cursor = requireCursor(assignment.cursor);
    cursors[foldName(assignment.variable)] = cursor;
    return {};
}

QString RoutineBody::emitNode(const ast::CursorControl& control) {
    const Cursor& cursor = requireCursor(control.name);
    if (control.action != ast::CursorControl::Action::Open)
        return closeIfOpen(cursor.portal);
    const bool scrolls = routine.source.contains("SCROLL", Qt::CaseInsensitive);
    return closeIfOpen(cursor.portal) + "OPEN " + cursor.portal + (scrolls ? " SCROLL FOR " : " FOR ") +
           compileQuery(*cursor.query, *this).sql + ";\n";
}

/// Through variables of its own, because PL/pgSQL clears its targets when there is no row.
QString RoutineBody::emitNode(const ast::Fetch& fetch) {
    static const QStringList directions = {"NEXT", "PRIOR", "FIRST", "LAST", "ABSOLUTE", "RELATIVE"};
    const Cursor cursor = requireCursor(fetch.cursor);
    const auto row = rowVariables(compileQuery(*cursor.query, *this).columns);
    if (std::ssize(row) != fetch.into.size())
        failAt(current->position, 16924,
               "The number of variables in the INTO list must match that of selected columns.");

    QString code = "FETCH " + directions[static_cast<int>(fetch.direction)] +
                   (fetch.distance ? " (" + valueAs(fetch.distance, number) + ')' : QString()) + " FROM " +
                   cursor.portal + " INTO " + namesOf(row) + ";\n";
    code += variable("@@FETCH_STATUS")->sql + " := FOUND::int - 1;\nIF FOUND THEN\n";
    for (int column = 0; column < fetch.into.size(); ++column) {
        const TypedSql target = requireVariable(fetch.into[column]);
        code += target.sql + " := (" + convertSql(row[column], target.type, Destination::Variable) + ");\n";
    }
    return code + "END IF;\n";
}

/// A trigger calls no procedure but sp_announce_change, which tells the connections that listen on the channel `rows`,
/// once the transaction commits, that the rows of its table have changed. The server sends one announcement for a
/// transaction however often it is made. The columns that it names, as texts, are those whose change alone tells
/// nobody: an update that left every other column of every row as it was is not announced. A row is compared with
/// itself before the update by its key, byte for byte, so that a change of case counts; a table without a key
/// announces every update.
QString RoutineBody::emitNode(const ast::Execute& call) {
    if (!triggerTable || foldName(call.procedure.name) != u"SP_ANNOUNCE_CHANGE" || !call.resultVariable.isEmpty())
        failAt(current->position, 443, "This statement cannot be used within a function or trigger.");
    QStringList quiet;
    for (const ast::Argument& argument : call.arguments) {
        if (!argument.name.isEmpty() || argument.output || !argument.value ||
            argument.value->kind != ast::ExprKind::String)
            failAt(current->position, 443,
                   "sp_announce_change takes only the names of columns of its table, as texts.");
        const auto column = std::ranges::find_if(triggerTable->columns, [&](const RelationColumn& known) {
            return foldName(known.name) == foldName(argument.value->text);
        });
        if (column == triggerTable->columns.end())
            failAt(argument.value->position, 207, QString("Invalid column name '%1'.").arg(argument.value->text));
        quiet << quotedName(column->name);
    }
    const QString announce = "PERFORM pg_notify('rows', " + quotedText(foldName(triggerTable->name)) + ");\n";
    if (quiet.isEmpty() || event != Event::Update || triggerTable->key.empty())
        return announce;

    const QString after = newVariable(triggerTable->sql), before = newVariable(triggerTable->sql);
    QStringList sameKey;
    for (const int key : triggerTable->key) {
        const QString name = quotedName(triggerTable->columns[key].name);
        sameKey << name + " = " + after + '.' + name;
    }
    QString unchanged;
    for (const QString& column : quiet)
        unchanged += after + '.' + column + " := " + before + '.' + column + ";\n";
    return "FOR " + after + " IN SELECT * FROM inserted LOOP\n" + "SELECT * INTO " + before + " FROM deleted WHERE " +
           sameKey.join(" AND ") + ";\n" + "IF NOT FOUND THEN\n" + announce + "EXIT;\nEND IF;\n" + unchanged + "IF " +
           after + " *<> " + before + " THEN\n" + announce + "EXIT;\nEND IF;\nEND LOOP;\n";
}

QString RoutineBody::emitData() {
    const auto* select = current->as<ast::SelectStatement>();
    const auto* insert = current->as<ast::Insert>();
    if ((select && select->into) || (insert && insert->execute))
        failAt(current->position, 443, "SELECT INTO and INSERT EXEC cannot be used within a function or trigger.");

    const CompiledStatement compiled = compileStatement(*current, *this);
    if (compiled.target && !compiled.target->name.startsWith('@'))
        requireTrigger();
    if (!compiled.columns.empty() && compiled.assignedVariables.isEmpty())
        failAt(current->position, 444, "Statements within a function or trigger cannot return data to a client.");

    QString code;
    if (!compiled.assignedVariables.isEmpty())
        code = emitAssignments(compiled);
    else
        code = compiled.sql + ";\n" +
               (countsRows ? "GET DIAGNOSTICS " + variables["@@ROWCOUNT"].sql + " = ROW_COUNT;\n" : QString());

    const auto drawsIdentity = [&] {
        return current->as<ast::Insert>() && !compiled.writesIdentity &&
               std::ranges::any_of(compiled.target->columns, &RelationColumn::identity);
    };
    if (triggerTable && compiled.target && drawsIdentity()) // for the session's @@IDENTITY
        code += "IF FOUND THEN\n    PERFORM set_config('tsql.identity', lastval()::text, false);\nEND IF;\n";
    if (triggerTable && compiled.target && compiled.target->sql == triggerTable->sql) {
        writesOwnTable = true;
        const QString mark = QString("PERFORM set_config('kavrel.writing_%1', ").arg(routine.id);
        code = mark + "pg_trigger_depth()::text, true);\n" + code + mark + "'', true);\n";
    }
    for (const QString& table : triggerTable ? compiled.tableLocks : QStringList())
        code.prepend("LOCK " + table + " IN EXCLUSIVE MODE;\n");
    return code;
}

QString RoutineBody::emitAssignments(const CompiledStatement& compiled) {
    const auto row = rowVariables(compiled.columns);
    QString steps;
    for (int column = 0; column < compiled.assignedVariables.size(); ++column) {
        const QString& name = compiled.assignedVariables[column];
        if (compiled.rowSteps.empty())
            steps += requireVariable(name).sql + " := " + row[column].sql + ";\n";
        else
            variables[foldName(name)] = row[column];
    }
    for (const ast::SetVariable& step : compiled.rowSteps)
        steps += emitNode(step);

    const auto* select = current->as<ast::SelectStatement>();
    if (select && givesOneRowAtMost(*select->query, *this)) {
        // PL/pgSQL clears its targets when there is no row, so the variables take the row only when there is one.
        const QString fetch = compiled.sql + "\nINTO " + namesOf(row) + ";\n";
        if (!countsRows)
            return fetch + "IF FOUND THEN\n" + steps + "END IF;\n";
        const QString count = newVariable("int4");
        return fetch + "GET DIAGNOSTICS " + count + " = ROW_COUNT;\nIF FOUND THEN\n" + steps + "END IF;\n" +
               countRows(count);
    }

    const QString loop = "FOR " + namesOf(row) + " IN " + compiled.sql + " LOOP\n" + steps;
    if (!countsRows)
        return loop + "END LOOP;\n";
    const QString count = newVariable("int4");
    return count + " := 0;\n" + loop + count + " := " + count + " + 1;\nEND LOOP;\n" + countRows(count);
}

QString RoutineBody::newVariable(const QString& type, const QString& initialValue) {
    const QString name = "v" + QString::number(declarations.size());
    declarations << name + ' ' + type + (initialValue.isEmpty() ? "" : " := " + initialValue);
    return name;
}

std::vector<TypedSql> RoutineBody::rowVariables(const std::vector<RelationColumn>& columns) {
    std::vector<TypedSql> row;
    for (const RelationColumn& column : columns)
        row.push_back({newVariable(postgresColumnType(column.type)), column.type});
    return row;
}

RelationPtr RoutineBody::declareTable(const ast::VariableDefinition& definition) {
    tables.emplace_back("routine " + QString::number(routine.id), definition, *this);
    return relations[foldName(definition.name)] = tables.back().relation;
}

TypedSql RoutineBody::requireVariable(const QString& name) {
    const auto found = variables.constFind(foldName(name));
    if (found == variables.cend())
        failAt(current->position, 137, "Must declare the scalar variable \"" + name + "\".");
    return *found;
}

RoutineBody::Cursor& RoutineBody::requireCursor(const QString& name) {
    const auto found = cursors.find(foldName(name));
    if (found == cursors.end())
        failAt(current->position, 16916, "A cursor with the name '" + name + "' does not exist.");
    return *found;
}

QString RoutineBody::valueAs(const ast::ExprPtr& value, const Type& type) {
    return compileValueAs(*value, type, Destination::Variable, *this);
}

QString RoutineBody::countRows(const QString& count) const {
    return countsRows ? variables["@@ROWCOUNT"].sql + " := " + count + ";\n" : QString();
}

void RoutineBody::requireTrigger() const {
    if (!triggerTable)
        failAt(current->position, 443, "Invalid use of a side-effecting operator within a function.");
}

RelationPtr RoutineBody::relation(const ast::ObjectName& name) {
    const RelationPtr local = name.schema.isEmpty() ? relations.value(foldName(name.name)) : nullptr;
    // The code is shared by all connections, so it cannot be bound to the #table of one.
    if (local || name.name.startsWith('#'))
        return local;
    return CatalogEnvironment::relation(name);
}

std::optional<TypedSql> RoutineBody::variable(const QString& name) {
    const QString key = foldName(name);
    if (key == u"@@FETCH_STATUS" && !variables.contains(key))
        variables[key] = {newVariable("int4", "-1"), number};
    if (variables.contains(key))
        return variables[key];
    if (key == u"@@IDENTITY")
        return TypedSql{"(lastval())", Type::decimal(38, 0)};
    if (key == u"@@ERROR")
        return TypedSql{"(0)", number};
    if (key == u"@@TRANCOUNT" || key == u"@@NESTLEVEL")
        return TypedSql{"(pg_trigger_depth())", number};
    return CatalogEnvironment::variable(name);
}

std::optional<TypedSql> RoutineBody::systemFunction(const QString& name, const std::vector<TypedSql>& arguments) {
    static const QHash<QString, TypedSql> ofTriggers = {
        {"TRIGGER_NESTLEVEL", {"pg_trigger_depth()", number}},
        {"ERROR_MESSAGE", {"caught_message", message}},
        {"ERROR_NUMBER", {errorNumberSql("caught_state", "caught_detail"), number}},
        {"ERROR_SEVERITY", {"16", number}},
        {"ERROR_STATE", {"1", number}},
    };
    if (name == u"SCOPE_IDENTITY")
        return TypedSql{"(lastval()::numeric)", Type::decimal(38, 0)};
    if (triggerTable && arguments.empty() && ofTriggers.contains(name))
        return ofTriggers[name];
    return CatalogEnvironment::systemFunction(name, arguments);
}

/// PostgreSQL does not tell which columns a statement set, so this asks whether one has changed.
std::optional<QString> RoutineBody::columnUpdated(const QString& column) {
    const auto isNamed = [&](const RelationColumn& known) { return foldName(known.name) == foldName(column); };
    if (!triggerTable || std::ranges::none_of(triggerTable->columns, isNamed))
        return {};
    if (event != Event::Update)
        return event == Event::Insert ? "true" : "false";

    QStringList compared = {quotedName(column) + "::text COLLATE \"C\""};
    for (const int key : triggerTable->key)
        compared << quotedName(triggerTable->columns[key].name);
    return QString("EXISTS (SELECT %1 FROM inserted EXCEPT ALL SELECT %1 FROM deleted)").arg(compared.join(", "));
}

QString raisedMessage(const ast::RaiseError& error, Environment& environment) {
    const auto asText = [&](const ast::ExprPtr& value) {
        // A cast to text would drop trailing blanks.
        return "textin(bpcharout((" + compileValueAs(*value, message, Destination::Variable, environment) +
               ")::bpchar))";
    };
    QStringList arguments;
    for (const ast::ExprPtr& argument : error.arguments)
        arguments << asText(argument);
    return "kavrel.format_message(" + asText(error.message) + ", ARRAY[" + arguments.join(", ") + "]::text[])";
}

} // namespace kavrel::sql
