#pragma once
// A small Pascal for report templates and users' formulas. It reaches nothing but its host:
// no files, no processes. Faults of compiling and of running raise `Error`.

#include "platform/sql/value.h"

#include <functional>
#include <memory>
#include <optional>

namespace kavrel {
class Error;
}

namespace kavrel::script {

/// The names that a script may use beside its own. They arrive in capitals, with their dots: "MEMO1.TEXT".
class Host {
public:
    virtual ~Host() = default;
    virtual std::optional<Value> read(const QString&) { return std::nullopt; }
    virtual bool write(const QString&, const Value&) { return false; }
    virtual std::optional<Value> call(const QString&, const Values&) { return std::nullopt; }
};

struct Run;
struct Unit;
using Formula = std::function<Value(Run&)>;

/// Variables, constants, procedures and functions, and a main block that ends in "end.".
///
/// Statements: `:=`, calls, begin/end, if, case, while, repeat, for, break, continue, exit.
class Program {
public:
    explicit Program(const QString& text = {});

    /// Resets the variables and runs the main block.
    void run(Host& host);
    bool hasRoutine(const QString& name) const;
    Value call(Host& host, const QString& name, const Values& arguments = {});
    Value variable(const QString& name) const;

private:
    friend class Expression;
    std::shared_ptr<Unit> unit;
};

/// One expression. A field may be written as Data.NAME, Data."NAME" or <Data."NAME">.
class Expression {
public:
    /// Lets the host take over calls whose arguments it evaluates itself, such as SUM. An empty answer declines.
    using Interceptor = std::function<std::function<Value()>(const QString& name, std::vector<Expression> arguments)>;

    /// The expression sees the variables and routines of `program`.
    explicit Expression(const QString& text, const Program& program = Program(), const Interceptor& interceptor = {});
    Expression(Formula formula, std::shared_ptr<Unit> unit) : formula(std::move(formula)), unit(std::move(unit)) {}

    Value evaluate(Host& host) const;

private:
    Formula formula;
    std::shared_ptr<Unit> unit;
};

/// A value as a script would have to write it.
QString literalOf(const Value& value);

/// Whether a fault is arithmetic that has no result: a division by zero or an overflow.
bool isArithmeticFault(const Error& error);

} // namespace kavrel::script
