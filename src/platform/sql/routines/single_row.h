#pragma once

#include "platform/sql/compiler/compiler.h"

namespace kavrel::sql {

/// Whether a query can give no more than one row because the WHERE of its one table sets every column of that
/// table's primary key equal to a value of the same kind, which no row of it can change: then the last row and the
/// first are the same, and a routine may fetch it at once instead of looping over the rows.
bool givesOneRowAtMost(const ast::Query& query, Environment& environment);

} // namespace kavrel::sql
