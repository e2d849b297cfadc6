#include "core/checks/card_movements.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// Empty when the card has no movements.
QString refusalFor(const QString& table, int id) {
    const QString refusal = "Kart Hareket Grm. Silemezsiniz.";
    const QString key = table + "ID";
    if (!tableHasColumn(table + "TRANS", key))
        return {};
    if (TableHasRecord(table + "TRANS", CompanyCond() + " AND " + key + " = :ID", {id}))
        return refusal;
    if (table != "STOCK" && table != "ACT")
        return {};

    const sql::Result lineTables = db().select(R"(
        SELECT T.name FROM sys.tables T JOIN sys.columns C ON C.object_id = T.object_id
        WHERE C.name = :KEY AND (T.name LIKE '%ITEM' OR T.name IN ('PPROTREEOPENTOP', 'PPROTREEOPEN', 'SALESOFFER', 'ORDERS'))
        ORDER BY T.name)",
                                               key);
    for (const Values& row : lineTables.rows) {
        if (TableHasRecord(row[0].toString(), key + " = :ID", {id}))
            return refusal + "\rDosya Ad : '" + row[0].toString() + "'";
    }
    return {};
}

} // namespace

bool TransVarmiF(const QString& TableName, int Id, bool DisPlayMsg) {
    const QString refusal = refusalFor(TableName, Id);
    if (DisPlayMsg && !refusal.isEmpty())
        MsgUyar(refusal);
    return !refusal.isEmpty();
}

void TransVarmi(const QString& TableName, int Id) {
    if (const QString refusal = refusalFor(TableName, Id); !refusal.isEmpty())
        MessageAbort(refusal);
}

} // namespace kavrel
