#pragma once

namespace kavrel {

/// Whether the program may run: its database was last upgraded by a schema manager at least as new as itself.
/// Otherwise the user is told to upgrade. The switch /BYPASSKAYDM skips the check, as do the programs without books.
bool CheckSchemaVersion();

} // namespace kavrel
