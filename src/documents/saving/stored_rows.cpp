#include "documents/saving/stored_rows.h"

#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_tables.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// Beside the links to the sources: the lots, serial numbers and plan, the crates that the goods travel in and the
/// production deliveries that they ship.
const QStringList rowsByRoot{"STOCKLOTSTRANS", "STOCKSERIESTRANS", "DCPLAN", "PSTRONGBOXTRANS", "PDELIVERYTRANS"};

} // namespace

QStringList storedTablesByRoot(int kind, int id) {
    QStringList reads;
    for (const QString& table : sourceLinkTables() + rowsByRoot)
        reads << "SELECT '" + table + "' WHERE EXISTS (SELECT 1 FROM " + table + " WHERE COMPANYID = :CI" +
                     " AND ROOT = :ROOT AND ROOTID = :ID)";
    QStringList held;
    for (const Values& row : db().select(reads.join(" UNION ALL "), session().CompanyId, kind, id).rows)
        held << row.front().toString();
    return held;
}

void takeBackRowsByRoot(const QString& table, int kind, int storedKind, int id) {
    if (documentRules->deliversSources(kind, table))
        documentRules->takeBackRows(table, storedKind, id);
    else
        db().execute("DELETE FROM " + table + " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                     session().CompanyId, storedKind, id);
}

} // namespace kavrel
