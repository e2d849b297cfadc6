#pragma once

#include <QString>
#include <optional>

namespace kavrel {

class Field;
class TupQuery;
class Value;

/// Who is logged on, for the change log.
struct TupUtils {
    int VUserId = 0;
    int VCompanyId = 0;
    QString VTransactionInfo; ///< the connection's process id, "-" and a counter
    bool VInDelete = false;
};

/// Empty until the log-on; no change is logged before it.
std::optional<TupUtils>& upUtils();

/// At most 15 characters.
QString GetComputerName();

/// Whether a field's values must stay out of every log.
bool holdsSecret(const Field& field);

/// The log's line for a field that held `former`; empty when it is unchanged, or is not logged.
QString changeEntry(const Field& field, const Value& former);

/// Writes the pending post, or the delete, of the query's current record into `LOGS`.
void WriteChangeLog(TupQuery& query, bool isDelete);

} // namespace kavrel
