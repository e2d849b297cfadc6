#pragma once

#include "platform/sql/connection.h"

namespace kavrel {

/// Connects this process to the database of a `CompanyTest`, and logs its user on.
void startWorkstation(const sql::Address& address);

} // namespace kavrel
