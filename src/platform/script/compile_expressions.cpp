#include "platform/script/compiler.h"
#include "platform/sql/error.h"

namespace kavrel::script {
namespace {

constexpr int DeepestNesting = 200;

/// From the loosest to the tightest. Unlike in Pascal, `a = 1 and b = 2` needs no brackets.
const std::vector<QStringList> Precedence = {
    {"OR", "XOR"}, {"AND"}, {"=", "<>", "<", "<=", ">", ">=", "IN"}, {"+", "-"}, {"*", "/", "DIV", "MOD"}};

Formula constant(Value value) {
    return [value](Run&) { return value; };
}

Formula combined(const QString& sign, Formula left, Formula right) {
    if (sign == "AND" || sign == "OR") {
        return [settled = sign == "OR", left = std::move(left), right = std::move(right)](Run& run) -> Value {
            return left(run).toBool() == settled ? settled : right(run).toBool();
        };
    }
    return [apply = operatorNamed(sign), left = std::move(left), right = std::move(right)](Run& run) {
        const Value first = left(run);
        return apply(first, right(run));
    };
}

Values evaluated(const std::vector<Formula>& formulas, Run& run) {
    Values values;
    for (const Formula& formula : formulas)
        values.push_back(formula(run));
    return values;
}

int placeOf(const std::vector<Variable>& scope, const QString& name) {
    const auto found = std::ranges::find(scope, name, &Variable::name);
    return found == scope.end() ? -1 : static_cast<int>(found - scope.begin());
}

Error unknown(const QString& name) { return Error(QString("'%1' tanımlı değil.").arg(name)); }

} // namespace

Override<int> Compiler::nested() {
    if (nesting >= DeepestNesting)
        tokens.fail("İfade çok karmaşık");
    return {nesting, nesting + 1};
}

Formula Compiler::wholeExpression() {
    Formula formula = expression();
    if (tokens.peek().kind != Token::End)
        tokens.fail(QString("'%1' beklenmiyor").arg(tokens.peek().text));
    return formula;
}

Formula Compiler::expression() { return binary(0); }

Formula Compiler::binary(int level) {
    if (level == std::ssize(Precedence))
        return factor();
    Formula left = binary(level + 1);
    const Override chain(nesting, nesting);
    while (tokens.peek().kind != Token::Literal && Precedence[level].contains(tokens.peek().text)) {
        const QString sign = tokens.next().text;
        ++nesting; // each further operand is one more level of closures
        left = sign == "IN" ? membership(std::move(left)) : combined(sign, std::move(left), binary(level + 1));
    }
    return left;
}

Formula Compiler::factor() {
    const auto deeper = nested();
    if (tokens.peek().kind == Token::Literal)
        return constant(tokens.next().value);
    if (tokens.take("NOT"))
        return [operand = factor()](Run& run) -> Value { return !operand(run).toBool(); };
    if (tokens.take("-"))
        return combined("-", constant(0), factor());
    if (tokens.take("+"))
        return factor();
    if (tokens.take("(")) {
        Formula inner = expression();
        tokens.expect(")");
        return inner;
    }
    if (!tokens.atName())
        tokens.fail("Bir ifade bekleniyor");
    return nameOrCall(tokens.name());
}

Formula Compiler::membership(Formula tested) {
    tokens.expect("[");
    const auto members = ranges();
    tokens.expect("]");
    return [tested = std::move(tested), members](Run& run) -> Value { return inRanges(run, tested(run), members); };
}

std::vector<Compiler::Range> Compiler::ranges() {
    std::vector<Range> list;
    do {
        const Formula low = expression();
        list.emplace_back(low, tokens.take("..") ? expression() : low);
    } while (tokens.take(","));
    return list;
}

bool Compiler::inRanges(Run& run, const Value& value, const std::vector<Range>& ranges) {
    const Operator atMost = operatorNamed("<=");
    return std::ranges::any_of(ranges, [&](const Range& range) {
        return atMost(range.first(run), value).toBool() && atMost(value, range.second(run)).toBool();
    });
}

Formula Compiler::nameOrCall(const QString& name) {
    if (!tokens.at("(")) {
        if (Formula variable = reader(name))
            return variable;
    }
    if (const Routine* routine = unit->routineNamed(name))
        return routineCall(*routine);

    if (!tokens.take("(")) {
        return [name, standard = standardFunction(name)](Run& run) {
            if (auto value = run.host.read(name))
                return *value;
            if (standard && standard->argumentCount == 0)
                return standard->call({});
            if (auto value = run.host.call(name, {}))
                return *value;
            throw unknown(name);
        };
    }
    std::vector<Formula> arguments;
    while (!tokens.take(")")) {
        if (!arguments.empty())
            tokens.expect(",");
        arguments.push_back(expression());
    }
    return functionCall(name, std::move(arguments));
}

Formula Compiler::routineCall(const Routine& routine) {
    std::vector<Formula> arguments;
    std::vector<std::pair<size_t, Assigner>> references;
    for (const bool bracketed = tokens.take("("); bracketed && !tokens.take(")");) {
        if (!arguments.empty())
            tokens.expect(",");
        if (arguments.size() < routine.parameterCount && routine.locals[arguments.size() + 1].byReference &&
            tokens.atName())
            references.emplace_back(arguments.size(), assigner(tokens.peek().text));
        arguments.push_back(expression());
    }
    if (arguments.size() != routine.parameterCount)
        tokens.fail(QString("%1 için %2 değer gerekli").arg(routine.name).arg(routine.parameterCount));

    return [&routine, arguments, references](Run& run) {
        Values values = evaluated(arguments, run);
        const Value result = run.invoke(routine, values);
        for (const auto& [place, assign] : references)
            assign(run, values[place]);
        return result;
    };
}

Formula Compiler::functionCall(const QString& name, std::vector<Formula> arguments) {
    if (interceptor) {
        std::vector<Expression> expressions;
        for (const Formula& argument : arguments)
            expressions.emplace_back(argument, unit);
        if (auto taken = interceptor(name, std::move(expressions)))
            return [taken](Run&) { return taken(); };
    }
    if (name == "IIF" && arguments.size() == 3)
        return [arguments](Run& run) { return arguments[arguments[0](run).toBool() ? 1 : 2](run); };
    if (const StandardFunction* standard = standardFunction(name)) {
        if (arguments.size() != standard->argumentCount)
            tokens.fail(QString("%1 için %2 değer gerekli").arg(name).arg(standard->argumentCount));
        return [standard, arguments](Run& run) { return standard->call(evaluated(arguments, run)); };
    }
    return [name, arguments](Run& run) {
        if (auto value = run.host.call(name, evaluated(arguments, run)))
            return *value;
        throw unknown(name);
    };
}

/// Empty unless the name is one of the script's own variables or a fixed value.
Formula Compiler::reader(const QString& name) const {
    if (const int place = openRoutine ? placeOf(openRoutine->locals, name) : -1; place >= 0)
        return [place](Run& run) { return (*run.locals)[place]; };
    if (const int place = placeOf(unit->variables, name); place >= 0)
        return [place](Run& run) { return run.unit.values[place]; };
    if (name == "TRUE" || name == "FALSE")
        return constant(name == "TRUE");
    return name == "NULL" ? constant(Null) : Formula();
}

Compiler::Assigner Compiler::assigner(const QString& name) const {
    if (const int place = !openRoutine                ? -1
                          : name == openRoutine->name ? 0
                                                      : placeOf(openRoutine->locals, name);
        place >= 0) {
        return [place, model = openRoutine->locals[place].initial](Run& run, const Value& value) {
            (*run.locals)[place] = convertedLike(model, value);
        };
    }
    if (const int place = placeOf(unit->variables, name); place >= 0) {
        return [place](Run& run, const Value& value) {
            run.unit.values[place] = convertedLike(run.unit.variables[place].initial, value);
        };
    }
    return [name](Run& run, const Value& value) {
        if (!run.host.write(name, value))
            throw unknown(name);
    };
}

} // namespace kavrel::script
