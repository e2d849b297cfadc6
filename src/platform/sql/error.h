#pragma once

#include "platform/os/error.h"

namespace kavrel::sql {

/// A statement that did not compile or that the server refused.
class SqlError : public Error {
public:
    enum class Kind {
        Syntax,
        Unsupported,
        UnknownObject,
        DuplicateKey,
        Constraint,
        Truncation,
        Conversion,
        Arithmetic,
        Deadlock,
        Timeout,
        ConnectionLost,
        Raised, ///< by RAISERROR
        Other,
    };

    SqlError(Kind kind, int number, const QString& message) : Error(message), kind(kind), number(number) {}

    Kind kind;
    int number; ///< SQL Server's error number
};

} // namespace kavrel::sql
