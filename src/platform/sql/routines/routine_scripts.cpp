#include "platform/sql/routines/routine_scripts.h"

#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

/// PostgreSQL needs a trigger for each event, since each has its own transition tables.
struct TriggerEvent {
    RoutineBody::Event event;
    bool ast::CreateTrigger::*chosen;
    const char* name;
    const char* transitions;
};

const TriggerEvent triggerEvents[] = {
    {RoutineBody::Event::Insert, &ast::CreateTrigger::onInsert, "INSERT", "NEW TABLE inserted"},
    {RoutineBody::Event::Update, &ast::CreateTrigger::onUpdate, "UPDATE", "NEW TABLE inserted OLD TABLE deleted"},
    {RoutineBody::Event::Delete, &ast::CreateTrigger::onDelete, "DELETE", "OLD TABLE deleted"},
};

/// The name of a further function that belongs to a routine. Triggers fire in the order of these names.
QString helperName(const StoredObject& routine, const QString& role) {
    return quotedIdentifier(QString("#%1 %2").arg(routine.id, 9, 10, QChar('0')).arg(role));
}

QString createFunction(const QString& name, const QString& signature, const QString& traits, const QString& body) {
    return "CREATE OR REPLACE FUNCTION " + name + signature + " LANGUAGE " + traits + " AS " + quotedText(body) + ";\n";
}

QString signatureOf(const ast::CreateFunction& definition, const std::vector<StoredColumn>& columns) {
    QStringList parameters, results;
    for (const ast::VariableDefinition& parameter : definition.parameters)
        parameters << postgresType(parameter.type);
    for (const StoredColumn& column : columns)
        results << quotedName(column.name) + ' ' + postgresType(column.type);
    return '(' + parameters.join(", ") + ") RETURNS " +
           (columns.empty() ? postgresType(definition.returns) : "TABLE (" + results.join(", ") + ')');
}

class InlineFunctionEnvironment : public CatalogEnvironment {
public:
    InlineFunctionEnvironment(Catalog& catalog, const std::vector<ast::VariableDefinition>& parameters)
        : CatalogEnvironment(catalog), parameters(parameters) {}

    std::optional<TypedSql> variable(const QString& name) override {
        for (size_t index = 0; index < parameters.size(); ++index) {
            const Type& type = parameters[index].type;
            if (foldName(parameters[index].name) == foldName(name))
                return TypedSql{QString("($%1::%2)").arg(index + 1).arg(postgresColumnType(type)), type};
        }
        return CatalogEnvironment::variable(name);
    }

private:
    const std::vector<ast::VariableDefinition>& parameters;
};

/// In plain SQL, which the planner merges into the calling query.
RoutineScript inlineFunctionScript(Catalog& catalog, const StoredObject& function,
                                   const ast::CreateFunction& definition, OnError onError) {
    InlineFunctionEnvironment environment(catalog, definition.parameters);
    RoutineScript script{.signature = function.signature, .columns = function.columns};
    try {
        const Relation query = compileView(function.name, definition.query, {}, environment);
        script.columns = storedColumns(query.columns);
        script.signature = signatureOf(definition, script.columns);
        script.sql =
            createFunction(function.sql(), script.signature, "sql STABLE", "SELECT * FROM " + query.sql + " q");
    } catch (const SqlError& error) {
        if (!isDeferred(error, onError))
            throw;
        script.sql = createFunction(function.sql(), script.signature, "plpgsql STABLE",
                                    "BEGIN " + raiseStatement(error) + "END");
    }
    script.uses = environment.usedKeys();
    return script;
}

/// The server's trigger of one event, for a trigger that is enabled. A disabled one has none there: the server keeps
/// the transition tables of every trigger that a table has, switched off or not, so that a large write would copy
/// each row it changes twice for nothing.
QString switchClause(const StoredObject& trigger, const StoredObject& table, const TriggerEvent& event) {
    const QString name = helperName(trigger, event.name);
    // One that an earlier build switched off is there still, switched off.
    const QString removal = "DROP TRIGGER IF EXISTS " + name + " ON " + table.sql() + ";\n";
    if (trigger.disabled)
        return removal;
    return removal + "CREATE TRIGGER " + name + " AFTER " + event.name + " ON " + table.sql() + " REFERENCING " +
           event.transitions + " EXECUTE FUNCTION dbo." + name + "();\n";
}

} // namespace

RoutineScript functionScript(Catalog& catalog, const StoredObject& function, const ast::CreateFunction& definition,
                             OnError onError) {
    if (definition.query)
        return inlineFunctionScript(catalog, function, definition, onError);

    RoutineBody body(catalog, function, onError);
    const QString code = body.function(definition);
    RoutineScript script{.uses = body.usedKeys()};
    if (body.resultTable())
        script.columns = storedColumns(body.resultTable()->columns);
    script.signature = signatureOf(definition, script.columns);
    if (!body.hasTableVariables()) {
        script.sql = createFunction(function.sql(), script.signature, "plpgsql STABLE", code);
        return script;
    }

    // Behind a STABLE face, so that a view's column that calls it still costs nothing unless it is selected.
    const QString worker = "dbo." + helperName(function, "WORK");
    QStringList arguments;
    for (size_t position = 1; position <= definition.parameters.size(); ++position)
        arguments << '$' + QString::number(position);
    script.sql = createFunction(worker, script.signature, "plpgsql VOLATILE", code) +
                 createFunction(function.sql(), script.signature, "sql STABLE",
                                "SELECT * FROM " + worker + '(' + arguments.join(", ") + ')');
    return script;
}

RoutineScript triggerScript(Catalog& catalog, const StoredObject& trigger, const ast::CreateTrigger& definition,
                            OnError onError) {
    const StoredObject table = catalog.current(trigger.parent);
    RoutineScript script;
    for (const TriggerEvent& event : triggerEvents) {
        if (!(definition.*event.chosen))
            continue;
        RoutineBody body(catalog, trigger, onError);
        const QString name = helperName(trigger, event.name);
        script.sql += createFunction("dbo." + name, "() RETURNS trigger", "plpgsql",
                                     body.trigger(definition.body, table.key, event.event));
        if (!trigger.disabled)
            script.sql += switchClause(trigger, table, event);
        script.uses = body.usedKeys();
    }
    return script;
}

QString switchScript(const StoredObject& trigger, const StoredObject& table) {
    const ast::Batch batch = parseBatch(trigger.source);
    QString script;
    for (const TriggerEvent& event : triggerEvents)
        if (batch.statements.front()->as<ast::CreateTrigger>()->*event.chosen)
            script += switchClause(trigger, table, event);
    return script;
}

QString dropScript(const StoredObject& routine) {
    if (routine.isFunction())
        return "DROP FUNCTION IF EXISTS " + routine.sql() + ", dbo." + helperName(routine, "WORK") + ";\n";
    QString script;
    for (const TriggerEvent& event : triggerEvents)
        script += "DROP FUNCTION IF EXISTS dbo." + helperName(routine, event.name) + " CASCADE;\n";
    return script;
}

} // namespace kavrel::sql
