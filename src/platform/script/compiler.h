#pragma once

#include "platform/data/event.h"
#include "platform/script/runtime.h"
#include "platform/script/tokens.h"

namespace kavrel::script {

/// Reads a script by recursive descent and answers closures that do what it says.
class Compiler {
public:
    Compiler(const QString& source, std::shared_ptr<Unit> unit, Expression::Interceptor interceptor = {})
        : tokens(source), unit(std::move(unit)), interceptor(std::move(interceptor)) {}

    Formula wholeExpression();
    void wholeProgram();

private:
    using Assigner = std::function<void(Run&, const Value&)>;
    using Range = std::pair<Formula, Formula>;

    // compile_expressions.cpp
    Formula expression();
    Formula binary(int level);
    Formula factor();
    Formula membership(Formula tested);
    std::vector<Range> ranges();
    static bool inRanges(Run& run, const Value& value, const std::vector<Range>& ranges);
    Formula nameOrCall(const QString& name);
    Formula routineCall(const Routine& routine);
    Formula functionCall(const QString& name, std::vector<Formula> arguments);
    Formula reader(const QString& name) const;
    Assigner assigner(const QString& name) const;
    Override<int> nested();

    // compile_statements.cpp
    void declarations(std::vector<Variable>& scope);
    void variableGroup(std::vector<Variable>& scope, bool byReference);
    Value typeDefault();
    void routine();
    Statement statement();
    Statement sequence(const char* closing);
    Statement conditional();
    Statement selection();
    Statement loop(Formula goOn, Statement body, bool testFirst);
    Statement countingLoop();
    Statement assignmentOrCall();

    Tokens tokens;
    std::shared_ptr<Unit> unit;
    Expression::Interceptor interceptor;
    Routine* openRoutine = nullptr;
    int nesting = 0;
};

} // namespace kavrel::script
