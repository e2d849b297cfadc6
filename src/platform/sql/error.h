#pragma once

#include <QString>
#include <stdexcept>

namespace kavrel {

/// Any failure whose text is fit to show to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

namespace sql {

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

} // namespace sql
} // namespace kavrel
