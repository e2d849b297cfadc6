#include "platform/script/runtime.h"

#include "platform/data/event.h"
#include "platform/sql/error.h"

#include <cmath>

namespace kavrel::script {
namespace {

constexpr int MostSteps = 1'000'000;
constexpr int DeepestCall = 100;
constexpr qsizetype LongestText = 1'000'000;

using Kind = Value::Kind;

bool isWhole(const Value& value) { return value.kind() == Kind::Integer || value.isNull(); }
bool isDate(const Value& value) { return value.kind() == Kind::DateTime; }

const QString arithmeticFault = "Sıfıra bölme ya da taşma.";

Value number(double result, bool whole) {
    if (!std::isfinite(result))
        throw Error(arithmeticFault);
    return whole && std::abs(result) < 9e15 ? Value(static_cast<qint64>(result)) : Value(result);
}

Value sum(const Value& left, const Value& right, int sign) {
    const Value result = number(left.toDouble() + sign * right.toDouble(), isWhole(left) && isWhole(right));
    return isDate(left) != isDate(right) ? Value(result.toMoment()) : result;
}

Value add(const Value& left, const Value& right) {
    if (!left.isText() && !right.isText())
        return sum(left, right, 1);
    const QString joined = left.toString() + right.toString();
    if (joined.size() > LongestText)
        throw Error("Betik çok uzun bir metin üretti.");
    return joined;
}

/// Null counts as 0 or as the empty text, as it does in a field.
int order(const Value& left, const Value& right) {
    const auto orEmpty = [](const Value& value, const Value& other) {
        return !value.isNull() ? value : other.isText() ? Value("") : Value(0);
    };
    return compareValues(orEmpty(left, right), orEmpty(right, left));
}

} // namespace

const Routine* Unit::routineNamed(const QString& name) const {
    const auto found = std::ranges::find(routines, name, &Routine::name);
    return found == routines.end() ? nullptr : &*found;
}

void Run::countStep() {
    if (++steps > MostSteps)
        throw Error("Betik bitmediği için durduruldu.");
}

Value Run::invoke(const Routine& routine, Values& arguments) {
    countStep();
    if (depth >= DeepestCall)
        throw Error("Betik kendini durmadan çağırdığı için durduruldu.");
    Values own;
    for (const Variable& local : routine.locals)
        own.push_back(local.initial);
    const size_t given = std::min(arguments.size(), routine.parameterCount);
    for (size_t place = 0; place < given; ++place)
        own[place + 1] = convertedLike(own[place + 1], arguments[place]);

    const Override frame(locals, &own);
    const Override deeper(depth, depth + 1);
    routine.body(*this);
    std::copy_n(own.begin() + 1, given, arguments.begin());
    return own.front();
}

Value convertedLike(const Value& model, const Value& value) {
    switch (model.kind()) {
    case Kind::Boolean:
        return value.toBool();
    case Kind::Integer:
        return value.toInt64();
    case Kind::Float:
        return value.toDouble();
    case Kind::Text:
        return value.toString();
    case Kind::DateTime:
        return value.toMoment();
    default:
        return value;
    }
}

Operator operatorNamed(const QString& sign) {
    using V = const Value&;
    static const QHash<QString, Operator> operators = {
        {"+", add},
        {"-", [](V a, V b) { return sum(a, b, -1); }},
        {"*", [](V a, V b) { return number(a.toDouble() * b.toDouble(), isWhole(a) && isWhole(b)); }},
        {"/", [](V a, V b) { return number(a.toDouble() / b.toDouble(), false); }},
        {"DIV", [](V a, V b) { return number(std::trunc(a.toDouble() / b.toDouble()), true); }},
        {"MOD", [](V a, V b) { return number(std::fmod(a.toDouble(), b.toDouble()), isWhole(a) && isWhole(b)); }},
        {"XOR", [](V a, V b) -> Value { return a.toBool() != b.toBool(); }},
        {"=", [](V a, V b) -> Value { return order(a, b) == 0; }},
        {"<>", [](V a, V b) -> Value { return order(a, b) != 0; }},
        {"<", [](V a, V b) -> Value { return order(a, b) < 0; }},
        {"<=", [](V a, V b) -> Value { return order(a, b) <= 0; }},
        {">", [](V a, V b) -> Value { return order(a, b) > 0; }},
        {">=", [](V a, V b) -> Value { return order(a, b) >= 0; }},
    };
    return operators.value(sign);
}

bool isArithmeticFault(const Error& error) { return error.message() == arithmeticFault; }

} // namespace kavrel::script
