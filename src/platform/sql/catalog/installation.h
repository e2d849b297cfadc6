#pragma once

#include <QString>

namespace kavrel::sql {

class Link;

/// Identifies the catalogue tables and support functions that this program needs in a database.
QString installationVersion();

/// Puts them into the database, unless it has this version already.
void installSupport(Link& link);

} // namespace kavrel::sql
