#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

/// The rows that each company starts with, such as the stop causes that production needs. Adds those that a company
/// lacks, so both a new company and an upgrade call it, and a second call changes nothing.
void addBuiltInCompanyRows(sql::Connection& db);

} // namespace kavrel::schema
