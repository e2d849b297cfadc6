#include "platform/sql/interpreter/interpreter.h"

#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

constexpr int deepestNesting = 32;

/// For each parameter its argument, or null.
std::vector<const ast::Argument*> matchArguments(const QString& callee,
                                                 const std::vector<ast::VariableDefinition>& parameters,
                                                 std::span<const ast::Argument> arguments) {
    std::vector<const ast::Argument*> matched(parameters.size());
    for (size_t position = 0; position < arguments.size(); ++position) {
        const ast::Argument& argument = arguments[position];
        const auto isNamed = [&](auto& parameter) { return foldName(parameter.name) == foldName(argument.name); };
        const size_t index =
            argument.name.isEmpty() ? position : std::ranges::find_if(parameters, isNamed) - parameters.begin();
        if (index >= parameters.size() && argument.name.isEmpty())
            throw numberedError(8144, "Procedure or function " + callee + " has too many arguments specified.");
        if (index >= parameters.size())
            throw numberedError(8145, argument.name + " is not a parameter for procedure " + callee + '.');
        if (matched[index])
            throw numberedError(8143, "Parameter '" + argument.name + "' was supplied multiple times.");
        if (argument.output && !parameters[index].output)
            throw numberedError(8162, "The formal parameter \"" + parameters[index].name +
                                          "\" was not declared as an OUTPUT parameter.");
        matched[index] = &argument;
    }
    return matched;
}

} // namespace

Interpreter::Flow Interpreter::flow(const ast::Execute& execute) {
    ast::ObjectName name = execute.procedure;
    if (name.name.startsWith('@'))
        name = parseObjectName(variable(name.name).text()).value_or(name);

    std::optional<int> result;
    const auto isProcedure = [](auto& entry) { return entry->object && entry->object->type == ObjectType::Procedure; };
    CatalogEntryPtr entry = objects->find(objects->keyOf(name));
    if (!isProcedure(entry))
        result = callSystemProcedure(foldName(name.name), execute.arguments);
    if (!result && !isProcedure(entry) && objects->revalidate())
        entry = objects->find(entry->key);
    if (!result && !isProcedure(entry))
        throw numberedError(2812, "Could not find stored procedure '" + name.name + "'.");
    if (!result)
        result = callProcedure(entry->object->source, execute.arguments);

    if (!execute.resultVariable.isEmpty()) {
        Datum& target = variable(execute.resultVariable);
        target = convert(Datum::of(*result), target.type);
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::flow(const ast::ExecuteText& execute) {
    Frame called{.program = programs.programOf(textOf(execute.text))};
    requireFunctions(*called.program);
    runNested(called);
    return Flow::Next;
}

int Interpreter::callProcedure(const QString& source, std::span<const ast::Argument> arguments) {
    Frame called{.program = programs.programOf(source)};
    const auto& procedure = *called.program->batch.statements.front()->as<ast::CreateProcedure>();
    called.procedure = procedure.name.name;
    const int before = transactionCount();
    const int result = call(called, procedure.parameters, arguments, [&] { runNested(called, &procedure.body); });
    // A procedure that rolled its caller's transaction back, or left one of its own open, fails as it returns.
    if (const int after = transactionCount(); after != before)
        throw numberedError(266, QString("Transaction count after EXECUTE indicates a mismatching number of BEGIN and "
                                         "COMMIT statements. Previous count = %1, current count = %2.")
                                     .arg(before)
                                     .arg(after));
    return result;
}

/// Gives `called` its parameters, runs `body`, and hands the OUTPUT values back.
int Interpreter::call(Frame& called, const std::vector<ast::VariableDefinition>& parameters,
                      std::span<const ast::Argument> arguments, const std::function<void()>& body) {
    const auto matched = matchArguments(called.procedure, parameters, arguments);
    for (size_t index = 0; index < parameters.size(); ++index) {
        const ast::VariableDefinition& parameter = parameters[index];
        const bool isGiven = matched[index] && matched[index]->value->kind != ast::ExprKind::Default;
        if (!isGiven && !parameter.value)
            throw numberedError(201, "Procedure or function '" + called.procedure + "' expects parameter '" +
                                         parameter.name + "', which was not supplied.");
        called.variables.insert(foldName(parameter.name),
                                evaluate(isGiven ? matched[index]->value : parameter.value, parameter.type));
    }
    body();
    for (size_t index = 0; index < parameters.size(); ++index) {
        if (!matched[index] || !matched[index]->output || matched[index]->value->kind != ast::ExprKind::Variable)
            continue;
        Datum& target = variable(matched[index]->value->text);
        target = convert(called.variables[foldName(parameters[index].name)], target.type);
    }
    return called.returnValue;
}

void Interpreter::runNested(Frame& called, const ast::Statements* body) {
    called.caller = frame;
    called.depth = frame->depth + 1;
    if (called.depth > deepestNesting)
        throw numberedError(217,
                            "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");

    const QScopedValueRollback ownOptions(options);
    const QScopedValueRollback ownIdentity(scopeIdentity, Cell());
    const auto leave = [&, settings = server->settings()] {
        dropTemporaryTables(called);
        server->revertTo(settings);
    };
    try {
        runFrame(called, body);
    } catch (...) {
        if (server->isOpen())
            leave();
        throw;
    }
    leave();
}

} // namespace kavrel::sql
