#pragma once

#include "platform/sql/connection.h"

namespace kavrel {

/// True, after listing them, when documents since the last closing voucher have been put into the ledger twice.
bool MukerrerMuhasebeVarmi();
/// What `MukerrerMuhasebeVarmi` reads, for `sql::Connection::readAhead`.
sql::Connection::Batch duplicateVouchersReading();

} // namespace kavrel
