#include "platform/sql/routines/inline_call.h"

#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/routines/routine_body.h"
#include "platform/sql/routines/single_row.h"

namespace kavrel::sql {
namespace {

/// Names what the function's own code names, but for its parameters, which are the markers of the arguments.
class InlineEnvironment : public CatalogEnvironment {
public:
    InlineEnvironment(Catalog& catalog, const StoredObject& function, const ast::CreateFunction& definition)
        : CatalogEnvironment(catalog), prefix(QString("_f%1_").arg(function.id)) {
        int position = 0;
        for (const ast::VariableDefinition& parameter : definition.parameters)
            declare(parameter.name, {argumentMarker(++position), parameter.type});
    }

    void declare(const QString& name, const TypedSql& value) { variables[foldName(name)] = value; }

    // The function's code is shared by all connections, so it cannot be bound to the #table of one.
    RelationPtr relation(const ast::ObjectName& name) override {
        return name.name.startsWith('#') ? nullptr : CatalogEnvironment::relation(name);
    }

    std::optional<TypedSql> variable(const QString& name) override {
        const auto found = variables.constFind(foldName(name));
        return found != variables.cend() ? *found : CatalogEnvironment::variable(name);
    }

    QString aliasPrefix() const override { return prefix; }

private:
    QString prefix;
    QHash<QString, TypedSql> variables;
};

const ast::Statements& statementsOf(const ast::Statements& body) {
    if (body.size() == 1)
        if (const auto* block = body.front()->as<ast::Block>())
            return statementsOf(block->body);
    return body;
}

std::optional<QString> returnedValue(const ast::Statement& statement, const ast::CreateFunction& definition,
                                     InlineEnvironment& environment) {
    const auto* exit = statement.as<ast::Return>();
    if (!exit || !exit->value)
        return {};
    return compileValueAs(*exit->value, definition.returns, Destination::Variable, environment);
}

/// DECLARE @V type; SELECT @V = value FROM table WHERE <its key>; RETURN @V
std::optional<QString> lookedUpValue(const ast::Statements& body, const ast::CreateFunction& definition,
                                     InlineEnvironment& environment) {
    const auto* declaration = body[0]->as<ast::Declare>();
    const auto* select = body[1]->as<ast::SelectStatement>();
    const auto* exit = body[2]->as<ast::Return>();
    if (!declaration || declaration->variables.size() != 1 || !select || select->into || !exit || !exit->value)
        return {};
    const ast::VariableDefinition& variable = declaration->variables.front();
    if (variable.value || variable.table || exit->value->kind != ast::ExprKind::Variable ||
        foldName(exit->value->text) != foldName(variable.name))
        return {};

    // The variable's own value may not be read by the assignment.
    const QString unread = argumentMarker(0);
    environment.declare(variable.name, {unread, variable.type});
    if (!givesOneRowAtMost(*select->query, environment))
        return {};
    const CompiledStatement assignment = compileStatement(*body[1], environment);
    if (assignment.assignedVariables.size() != 1 || !assignment.rowSteps.empty() || !assignment.tableLocks.isEmpty() ||
        assignment.sql.contains(unread) || assignment.sql.contains(" FOR "))
        return {};
    environment.declare(variable.name, {'(' + assignment.sql + ')', variable.type});
    return returnedValue(*body[2], definition, environment);
}

/// A volatile function would keep PostgreSQL from merging a view that shows the value into its reader, which then
/// computes every column of the view.
bool isStable(const QString& sql) { return !sql.contains("random()") && !sql.contains("gen_random_uuid()"); }

bool takesEachArgumentOnce(const QString& sql, size_t arguments) {
    if (sql.count(QChar(2)) != 2 * qsizetype(arguments))
        return false;
    for (size_t position = 1; position <= arguments; ++position)
        if (sql.count(argumentMarker(int(position))) != 1)
            return false;
    return true;
}

} // namespace

std::optional<InlineCall> inlineCall(Catalog& catalog, const StoredObject& function,
                                     const ast::CreateFunction& definition) {
    const auto isText = [](const ast::VariableDefinition& parameter) { return parameter.type.isText(); };
    if (definition.query || definition.resultTable || definition.returns.isNull() ||
        std::ranges::any_of(definition.parameters, isText) || function.source.contains(QChar(2)) ||
        function.source.contains("@@ROWCOUNT", Qt::CaseInsensitive))
        return {};

    const ast::Statements& body = statementsOf(definition.body);
    InlineEnvironment environment(catalog, function, definition);
    try {
        std::optional<QString> sql;
        if (body.size() == 1)
            sql = returnedValue(*body.front(), definition, environment);
        else if (body.size() == 3)
            sql = lookedUpValue(body, definition, environment);
        if (!sql || !isStable(*sql) || !takesEachArgumentOnce(*sql, definition.parameters.size()))
            return {};
        return InlineCall{*sql, environment.usedKeys()};
    } catch (const SqlError& error) {
        // The function's own code raises it when it runs; a lost connection is the caller's.
        if (!isDeferred(error, OnError::Defer))
            throw;
        return {};
    }
}

} // namespace kavrel::sql
