#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/ddl/definitions.h"
#include "platform/sql/routines/inline_call.h"
#include "platform/sql/routines/routine_scripts.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

struct Heading {
    ast::DefineMode mode;
    ast::ObjectName name;
    ObjectType type;
};

Heading headingOf(const ast::Statement& statement) {
    if (const auto* view = statement.as<ast::CreateView>())
        return {view->mode, view->name, ObjectType::View};
    if (const auto* procedure = statement.as<ast::CreateProcedure>())
        return {procedure->mode, procedure->name, ObjectType::Procedure};
    if (const auto* trigger = statement.as<ast::CreateTrigger>())
        return {trigger->mode, trigger->name, ObjectType::Trigger};
    const auto& function = *statement.as<ast::CreateFunction>();
    return {function.mode, function.name,
            function.query         ? ObjectType::InlineFunction
            : function.resultTable ? ObjectType::TableFunction
                                   : ObjectType::ScalarFunction};
}

/// The existing object, or a new one.
StoredObject objectFor(Catalog& catalog, const Heading& heading) {
    auto existing =
        heading.mode == ast::DefineMode::Create ? std::nullopt : catalog.current(catalog.keyOf(heading.name));
    if (!existing && heading.mode == ast::DefineMode::Alter)
        failAt(heading.name.position, 208, "Invalid object name '" + heading.name.name + "'.");
    if (existing && existing->type != heading.type)
        failAt(heading.name.position, 2010,
               "Cannot perform alter on '" + heading.name.name + "' because it is an incompatible object type.");
    if (existing)
        return std::move(*existing);

    StoredObject object{.key = unusedKey(catalog, heading.name), .name = heading.name.name, .type = heading.type};
    if (object.inTempdb())
        throw unsupportedError("A temporary view or routine");
    return object;
}

QString describe(const std::vector<StoredColumn>& columns) {
    QString text;
    for (const StoredColumn& column : columns)
        text += column.name + ' ' + declaration(column.type) + (column.nullable ? "," : "!,");
    return text;
}

void bindView(Catalog& catalog, StoredObject& view, const ast::CreateView& definition, OnError onError) {
    CatalogEnvironment environment(catalog);
    try {
        const Relation relation = compileView(view.name, definition.query, definition.columns, environment);
        view.columns = storedColumns(relation.columns);
        view.outline = digest(relation.sql + describe(view.columns));
    } catch (const SqlError& error) {
        if (!isDeferred(error, onError))
            throw;
        view.outline.clear();
    }
    view.uses = environment.usedKeys();
}

void install(Catalog& catalog, StoredObject& routine, const RoutineScript& script, bool replacesSignature) {
    routine.uses = script.uses;
    const QString compiled = digest(script.sql);
    if (std::exchange(routine.compiled, compiled) != compiled)
        catalog.define((replacesSignature ? dropScript(routine) : QString()) + script.sql);
}

void bindFunction(Catalog& catalog, StoredObject& function, const ast::CreateFunction& definition, OnError onError) {
    const RoutineScript script = functionScript(catalog, function, definition, onError);
    function.columns = script.columns;

    QString outline = declaration(definition.returns) + describe(function.columns);
    for (const ast::VariableDefinition& parameter : definition.parameters)
        outline += ';' + declaration(parameter.type) + (parameter.value ? '=' + function.source : QString());
    // Callers hold the text of such a call, so they are compiled again when it changes.
    if (const auto inlined = inlineCall(catalog, function, definition))
        outline += ';' + inlined->sql;
    const bool existed = !function.compiled.isEmpty();
    const bool signatureChanged = std::exchange(function.signature, script.signature) != script.signature;
    function.outline = digest(outline);
    install(catalog, function, script, existed && signatureChanged);
}

/// Compiles the source against the present schema, and does the same for its users if that shows to them.
void bind(Catalog& catalog, StoredObject& module, const ast::Statement& statement, OnError onError) {
    const StoredObject before = module;
    if (const auto* view = statement.as<ast::CreateView>())
        bindView(catalog, module, *view, onError);
    else if (const auto* function = statement.as<ast::CreateFunction>())
        bindFunction(catalog, module, *function, onError);
    else if (const auto* trigger = statement.as<ast::CreateTrigger>())
        install(catalog, module, triggerScript(catalog, module, *trigger, onError), !module.compiled.isEmpty());

    const bool isSame =
        module.outline == before.outline && module.compiled == before.compiled && module.uses == before.uses;
    if (onError != OnError::Defer || !isSame)
        catalog.store(module);
    if (module.outline != before.outline)
        refreshDependants(catalog, module.key);
}

void attachTrigger(Catalog& catalog, StoredObject& trigger, const ast::CreateTrigger& definition) {
    if (definition.insteadOf)
        throw unsupportedError("INSTEAD OF");
    const StoredObject table = requireTable(catalog, definition.table, 8197);
    if (trigger.parent != 0 && trigger.parent != table.id)
        throw numberedError(2110, "Trigger '" + trigger.name + "' does not belong to table '" + table.name + "'.");
    if (table.inTempdb())
        throw numberedError(167, "Cannot create trigger on a temporary object.");
    trigger.parent = table.id;
    trigger.disabled = false;
    trigger.compiled = trigger.id == 0 ? "" : "outdated";
}

} // namespace

void defineModule(Catalog& catalog, const ast::Statement& statement, const QString& source) {
    StoredObject module = objectFor(catalog, headingOf(statement));
    module.source = source;
    if (const auto* trigger = statement.as<ast::CreateTrigger>())
        attachTrigger(catalog, module, *trigger);
    // Its code in PostgreSQL is named by its id.
    if (module.id == 0 && module.type != ObjectType::View && module.type != ObjectType::Procedure)
        catalog.store(module);

    const bool bindsAtOnce = module.type == ObjectType::View || module.type == ObjectType::InlineFunction;
    bind(catalog, module, statement, bindsAtOnce ? OnError::Raise : OnError::DeferMissing);
    // Finds a view that has come to read itself.
    if (module.type == ObjectType::View && !catalog.dependantsOf(module.key).isEmpty())
        catalog.relationOf(*catalog.find(module.key));
}

void refreshDependants(Catalog& catalog, const QString& key) {
    for (const QString& dependant : catalog.dependantsOf(key))
        if (auto module = catalog.current(dependant))
            bind(catalog, *module, *parseBatch(module->source).statements.front(), OnError::Defer);
}

void applyDefinition(Catalog& catalog, const ast::SwitchTriggers& statement) {
    const StoredObject table = requireTable(catalog, statement.table);
    auto triggers = catalog.membersOf(table);
    std::erase_if(triggers, [](auto& member) { return member.type != ObjectType::Trigger; });
    for (const QString& name : statement.names)
        if (!memberNamed(triggers, name))
            throw numberedError(4920, "Trigger '" + name + "' on table '" + table.name + "' does not exist.");

    for (StoredObject& trigger : triggers) {
        const bool isMeant = statement.names.isEmpty() || statement.names.contains(trigger.name, Qt::CaseInsensitive);
        if (!isMeant || trigger.disabled != statement.enable)
            continue;
        trigger.disabled = !statement.enable;
        catalog.store(trigger);
        catalog.define(switchScript(trigger, table));
    }
}

} // namespace kavrel::sql
