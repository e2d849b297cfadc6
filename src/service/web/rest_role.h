#pragma once

#include "platform/sql/connection.h"

namespace kavrel::service {

/// Makes, or brings up to date, the database role of the REST sessions: it may log on, read and write the rows of
/// the tables and call the routines, and nothing else: no table, role or database of its own, no superuser. Of the
/// users' table it reads only who a user is, never what proves the password.
/// `owner` is the service's own address; the answer is that of the role, with a new random password.
sql::Address ensureRestRole(const sql::Address& owner);

} // namespace kavrel::service
