#pragma once

#include "platform/sql/error.h"

struct pg_result;

namespace kavrel::sql {

/// An error that PostgreSQL reported, under SQL Server's number.
class ServerError : public SqlError {
public:
    explicit ServerError(const pg_result* result);

    QByteArray sqlState;
    bool endsTransaction = false; ///< a deadlock, or ROLLBACK in a trigger

    /// Whether a statement compiled for an older schema could have caused it: a name that is gone, or a value
    /// checked or converted for a column as it was, such as a text for the width that it had.
    bool suggestsSchemaChange() const { return sqlState.startsWith("42") || sqlState.startsWith("22"); }
};

/// The error of that SQL Server number, with the kind that the number implies.
SqlError numberedError(int number, const QString& message);

/// A PostgreSQL expression for the number of an error that PL/pgSQL has caught, given its SQLSTATE and detail.
QString errorNumberSql(const QString& sqlState, const QString& detail);

SqlError unsupportedError(const QString& what);
/// The server's programs were installed anew under it, and it cannot load their libraries; the private server is
/// started again by the next program that starts.
SqlError serverUpgradedError();
SqlError connectionLostError(const QString& reason);

} // namespace kavrel::sql
