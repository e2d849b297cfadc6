#pragma once

#include "platform/sql/connection.h"

#include <functional>

namespace kavrel::schema {

/// Brings an older database to where the table upgrade can take over: adds columns and fills them from other data,
/// moves rows, renumbers codes. Each patch sees by the database itself whether it is due, and passes over tables
/// that are missing, so a second run changes nothing. The caller holds the transaction.
void RunDataPatches(sql::Connection& db, const std::function<void(const QString&)>& showPhase);

} // namespace kavrel::schema
