#include "documents/saving/document_tables.h"

#include "core/data/queries.h"
#include "core/documents/root_record.h"
#include "platform/data/document_writes.h"
#include "platform/os/error.h"
#include "posting/vouchers/document_tables.h"

namespace kavrel {
namespace {

/// A kind that makes no movements (a bank's payment order) is no source of them: its table is its screen's, of
/// ISLEMLER, when that is keyed by RECEIPTID.
DocumentTable screenTableOf(int kind) {
    TupQuery& row = IslemlerQuery(kind);
    if (row.IsEmpty())
        return {};
    QString table = row["BASLIKTABLO"].AsString().trimmed();
    if (table.startsWith("VE_", Qt::CaseInsensitive))
        table = table.mid(3);
    if (table.isEmpty() || !tableHasColumn(table, "RECEIPTID"))
        return {};
    return {table, "RECEIPTID"};
}

} // namespace

DocumentTables DocumentTables::of(int kind) {
    DocumentTable table = documentTableOf(kind);
    if (table.table.isEmpty())
        table = screenTableOf(kind);
    if (table.table.isEmpty() || table.idField.compare("RECEIPTID", Qt::CaseInsensitive) != 0)
        throw Error(QString("%1 türündeki evrak kaydedilemez: ana tablosu yok.").arg(kind));
    return named(table.table);
}

DocumentTables DocumentTables::named(const QString& table) {
    const QString header = table.trimmed().toUpper();
    if (tableHasColumn(header, "RECEIPTID"))
        return {header, documentLinesTableOf(header)};
    return {header, documentLinesTableOf(header), header + "ID", header + "NO"};
}

const QStringList& sourceLinkTables() {
    static const QStringList tables{"ORDERSTRANS",  "DELIVERYTRANS", "SALESTRANS",   "PURCHTRANS",
                                    "REQUESTTRANS", "STOCKREQTRANS", "INVOICETRANS", "STOCKTRANSRECTRANS"};
    return tables;
}

} // namespace kavrel
