#pragma once

#include "platform/sql/value.h"

#include <QString>
#include <optional>

namespace kavrel {

namespace sql {
class Connection;
}

class Field;
class TupQuery;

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

/// Writes the pending post, or the delete, of the query's current record into `LOGS`. Inside a transaction the row
/// reaches the server with the transaction's next statement, together with the rows logged just before it.
void WriteChangeLog(TupQuery& query, bool isDelete);

/// Rows of `LOGS`, each with the values of COMPANYID, RECEIPTID, ITEMNO, TAG, TRANSDATE, ID, USERID, PC, TABLENAME,
/// ACTION and TRANS, in one statement. A fault is raised, and the rows before the faulty one are written.
void writeChangeLogRows(sql::Connection& connection, const std::vector<Values>& rows);

} // namespace kavrel
