#pragma once

namespace kavrel {

/// True, after listing them, when documents since the last closing voucher have been put into the ledger twice.
bool MukerrerMuhasebeVarmi();

} // namespace kavrel
