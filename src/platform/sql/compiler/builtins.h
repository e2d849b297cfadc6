#pragma once

#include "platform/sql/compiler/code.h"

#include <functional>

namespace kavrel::sql {

/// A call of one of T-SQL's own functions.
struct BuiltinCall {
    QString name; ///< in capitals
    Codes arguments;
    ast::Position position;

    /// Raises unless there are that many arguments.
    void require(int least, int most) const;
};

/// The scalar functions that need nothing but their arguments; nothing for any other name.
std::optional<Code> scalarFunction(const BuiltinCall& call);

/// DATEADD, DATEDIFF, DATEPART and DATENAME, whose first argument is a word and not a value.
bool takesDatePart(const QString& name);

/// `call` holds the arguments after the date part; `firstWeekday` answers the value of @@DATEFIRST.
Code datePartFunction(const BuiltinCall& call, const QString& part, const std::function<QString()>& firstWeekday);

bool isAggregate(const QString& name);
bool isWindowFunction(const QString& name);
bool isScalarFunction(const QString& name);

/// Whether the compiler knows the function of that name, in capitals, as one of T-SQL's own: those that
/// `scalarFunction`, `datePartFunction` and `aggregateFunction` compile, and those that it refuses as lacking. The
/// functions of the catalogue and of the session are not among them.
bool isBuiltinFunction(const QString& name);

/// The parts of an aggregate or window function that are not its arguments, compiled.
struct Aggregation {
    bool distinct = false;
    QString over;  ///< " OVER (...)" or empty
    QString order; ///< " ORDER BY ..." of WITHIN GROUP, or empty
};

/// An aggregate or a window function; nothing for any other name. COUNT(*) has no arguments.
std::optional<Code> aggregateFunction(const BuiltinCall& call, const Aggregation& aggregation);

} // namespace kavrel::sql
