#include "platform/script/compiler.h"

namespace kavrel::script {
namespace {

Statement ending(Flow flow) {
    return [flow](Run&) { return flow; };
}

/// Runs one pass of a loop. Answers how the loop ends, or nothing when it goes on.
std::optional<Flow> runPass(Run& run, const Statement& body) {
    run.countStep();
    const Flow flow = body(run);
    if (flow == Flow::Exit || flow == Flow::Break)
        return flow == Flow::Exit ? Flow::Exit : Flow::Next;
    return std::nullopt;
}

} // namespace

void Compiler::wholeProgram() {
    declarations(unit->variables);
    while (tokens.at("PROCEDURE") || tokens.at("FUNCTION")) {
        routine();
        declarations(unit->variables);
    }

    unit->main = ending(Flow::Next);
    if (tokens.peek().kind == Token::End)
        return;
    tokens.expect("BEGIN");
    unit->main = sequence("END");
    tokens.expect(".");
}

void Compiler::declarations(std::vector<Variable>& scope) {
    while (tokens.at("VAR") || tokens.at("CONST")) {
        const bool constants = tokens.next().text == "CONST";
        do {
            if (constants) {
                const QString name = tokens.name();
                tokens.expect("=");
                const bool negative = tokens.take("-");
                if (tokens.peek().kind != Token::Literal)
                    tokens.fail("Bir sayı ya da metin bekleniyor");
                scope.push_back({name, negative ? operatorNamed("-")(0, tokens.next().value) : tokens.next().value});
            } else {
                variableGroup(scope, false);
            }
            tokens.expect(";");
        } while (tokens.atName());
    }
}

/// A, B: Integer
void Compiler::variableGroup(std::vector<Variable>& scope, bool byReference) {
    QStringList names;
    do
        names << tokens.name();
    while (tokens.take(","));
    const Value initial = typeDefault();
    for (const QString& name : names)
        scope.push_back({name, initial, byReference});
}

Value Compiler::typeDefault() {
    static const QHash<QString, Value> defaults = {
        {"INTEGER", 0}, {"INT64", 0}, {"EXTENDED", 0.0},  {"DOUBLE", 0.0},         {"REAL", 0.0},     {"CURRENCY", 0.0},
        {"STRING", ""}, {"CHAR", ""}, {"BOOLEAN", false}, {"TDATETIME", Moment{}}, {"VARIANT", Null},
    };
    tokens.expect(":");
    if (!defaults.contains(tokens.peek().text))
        tokens.fail(QString("'%1' bir tür değil").arg(tokens.peek().text));
    return defaults[tokens.next().text];
}

void Compiler::routine() {
    const bool isFunction = tokens.next().text == "FUNCTION";
    Routine& routine = unit->routines.emplace_back(Routine{tokens.name(), {{"RESULT", Null}}});
    const Override inside(openRoutine, &routine);
    for (const bool bracketed = tokens.take("("); bracketed && !tokens.take(")"); tokens.take(";")) {
        tokens.take("CONST");
        variableGroup(routine.locals, tokens.take("VAR"));
    }
    routine.parameterCount = routine.locals.size() - 1;
    if (isFunction)
        routine.locals.front().initial = typeDefault();
    tokens.expect(";");
    declarations(routine.locals);
    tokens.expect("BEGIN");
    routine.body = sequence("END");
    tokens.expect(";");
}

Statement Compiler::statement() {
    const auto deeper = nested();
    if (tokens.take("BEGIN"))
        return sequence("END");
    if (tokens.take("IF"))
        return conditional();
    if (tokens.take("CASE"))
        return selection();
    if (tokens.take("FOR"))
        return countingLoop();
    if (tokens.take("WHILE")) {
        const Formula condition = expression();
        tokens.expect("DO");
        return loop(condition, statement(), true);
    }
    if (tokens.take("REPEAT")) {
        const Statement body = sequence("UNTIL");
        return loop([done = expression()](Run& run) -> Value { return !done(run).toBool(); }, body, false);
    }
    if (tokens.take("BREAK"))
        return ending(Flow::Break);
    if (tokens.take("CONTINUE"))
        return ending(Flow::Continue);
    if (tokens.take("EXIT"))
        return ending(Flow::Exit);
    return tokens.atName() ? assignmentOrCall() : ending(Flow::Next);
}

Statement Compiler::sequence(const char* closing) {
    std::vector<Statement> statements;
    do
        statements.push_back(statement());
    while (tokens.take(";"));
    tokens.expect(closing);
    return [statements = std::move(statements)](Run& run) {
        for (const Statement& statement : statements) {
            if (const Flow flow = statement(run); flow != Flow::Next)
                return flow;
        }
        return Flow::Next;
    };
}

Statement Compiler::conditional() {
    const Formula condition = expression();
    tokens.expect("THEN");
    const Statement yes = statement();
    const Statement no = tokens.take("ELSE") ? statement() : ending(Flow::Next);
    return [=](Run& run) { return condition(run).toBool() ? yes(run) : no(run); };
}

Statement Compiler::selection() {
    const Formula tested = expression();
    tokens.expect("OF");
    std::vector<std::pair<std::vector<Range>, Statement>> branches;
    while (!tokens.at("ELSE") && !tokens.at("END")) {
        const auto labels = ranges();
        tokens.expect(":");
        branches.emplace_back(labels, statement());
        tokens.take(";");
    }
    tokens.take("ELSE");
    return [tested, branches, otherwise = sequence("END")](Run& run) {
        const Value value = tested(run);
        for (const auto& [labels, branch] : branches) {
            if (inRanges(run, value, labels))
                return branch(run);
        }
        return otherwise(run);
    };
}

Statement Compiler::loop(Formula goOn, Statement body, bool testFirst) {
    return [=](Run& run) {
        for (bool test = testFirst; !test || goOn(run).toBool(); test = true) {
            if (const auto end = runPass(run, body))
                return *end;
        }
        return Flow::Next;
    };
}

Statement Compiler::countingLoop() {
    const Assigner count = assigner(tokens.name());
    tokens.expect(":=");
    const Formula first = expression();
    const int step = tokens.at("DOWNTO") ? -1 : 1;
    tokens.expect(step < 0 ? "DOWNTO" : "TO");
    const Formula last = expression();
    tokens.expect("DO");
    return [=, body = statement()](Run& run) {
        const qint64 to = last(run).toInt();
        for (qint64 counter = first(run).toInt(); (to - counter) * step >= 0; counter += step) {
            count(run, counter);
            if (const auto end = runPass(run, body))
                return *end;
        }
        return Flow::Next;
    };
}

Statement Compiler::assignmentOrCall() {
    const QString name = tokens.name();
    if (tokens.take(":=")) {
        return [assign = assigner(name), value = expression()](Run& run) {
            assign(run, value(run));
            return Flow::Next;
        };
    }
    return [call = nameOrCall(name)](Run& run) {
        call(run);
        return Flow::Next;
    };
}

} // namespace kavrel::script
