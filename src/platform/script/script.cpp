#include "platform/script/script.h"

#include "platform/script/compiler.h"
#include "platform/sql/error.h"

namespace kavrel::script {
namespace {

void resetVariables(Unit& unit) {
    unit.values.clear();
    for (const Variable& variable : unit.variables)
        unit.values.push_back(variable.initial);
}

} // namespace

Program::Program(const QString& text) : unit(std::make_shared<Unit>()) {
    Compiler(text, unit).wholeProgram();
    resetVariables(*unit);
}

void Program::run(Host& host) {
    resetVariables(*unit);
    Run run{host, *unit};
    unit->main(run);
}

bool Program::hasRoutine(const QString& name) const { return unit->routineNamed(name.toUpper()) != nullptr; }

Value Program::call(Host& host, const QString& name, const Values& arguments) {
    if (!hasRoutine(name))
        throw Error(QString("'%1' tanımlı değil.").arg(name));
    Values values = arguments;
    return Run{host, *unit}.invoke(*unit->routineNamed(name.toUpper()), values);
}

Value Program::variable(const QString& name) const {
    Host nobody;
    return Expression(name, *this).evaluate(nobody);
}

Expression::Expression(const QString& text, const Program& program, const Interceptor& interceptor)
    : formula(Compiler(text, program.unit, interceptor).wholeExpression()), unit(program.unit) {}

Value Expression::evaluate(Host& host) const {
    Run run{host, *unit};
    return formula(run);
}

QString literalOf(const Value& value) {
    if (value.isNull())
        return "Null";
    if (value.isNumber())
        return value.toString();
    const QString quoted = '\'' + value.toString().replace('\'', "''") + '\'';
    return value.kind() == Value::Kind::DateTime ? "StrToDate(" + quoted + ')' : quoted;
}

} // namespace kavrel::script
