#pragma once
// What compiled scripts are made of: closures over a `Run`.

#include "platform/script/script.h"

#include <QHash>
#include <deque>

namespace kavrel::script {

/// How a statement ended.
enum class Flow { Next, Break, Continue, Exit };
using Statement = std::function<Flow(Run&)>;

struct Variable {
    QString name;
    Value initial; ///< also tells its type; null for a Variant
    bool byReference = false;
};

struct Routine {
    QString name;
    std::vector<Variable> locals; ///< the result, the parameters, then its own variables
    size_t parameterCount = 0;
    Statement body;
};

struct Unit {
    std::vector<Variable> variables;
    Values values;
    std::deque<Routine> routines;
    Statement main;

    const Routine* routineNamed(const QString& name) const;
};

/// One evaluation, with the limits that end a runaway script.
struct Run {
    Host& host;
    Unit& unit;
    Values* locals = nullptr;
    int depth = 0;
    int steps = 0;

    void countStep();
    /// Runs a routine; `arguments` come back with the values that its parameters had at the end.
    Value invoke(const Routine& routine, Values& arguments);
};

/// `value` in the type that `model` has.
Value convertedLike(const Value& model, const Value& value);

using Operator = Value (*)(const Value&, const Value&);
Operator operatorNamed(const QString& sign);

struct StandardFunction {
    size_t argumentCount;
    Value (*call)(const Values&);
};
const StandardFunction* standardFunction(const QString& name);

} // namespace kavrel::script
