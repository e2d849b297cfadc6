#pragma once

#include "platform/sql/error.h"

#include <vector>

struct pg_conn;

namespace kavrel::sql {

/// A server's refusals, under SQL Server's numbers.
enum Refusal {
    ServerNotFound = 53,
    DatabaseNotOpened = 4060,
    LoginFailed = 18456,
};

/// Connects with the libpq settings given as two lists that end with a null, within `seconds`. The text of a
/// failure carries the server's SQLSTATE.
pg_conn* openConnection(const std::vector<const char*>& names, const std::vector<const char*>& values, int seconds);

/// The error of a connection that failed to open: whether the server was not reached, refused the login or had no
/// such database. Its text is libpq's.
SqlError refusalOf(const pg_conn* connection);

} // namespace kavrel::sql
