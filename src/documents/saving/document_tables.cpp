#include "documents/saving/document_tables.h"

#include "platform/os/error.h"
#include "posting/vouchers/document_tables.h"

namespace kavrel {

DocumentTables DocumentTables::of(int kind) {
    const DocumentTable table = documentTableOf(kind);
    if (table.table.isEmpty() || table.idField.compare("RECEIPTID", Qt::CaseInsensitive) != 0)
        throw Error(QString("%1 türündeki evrak kaydedilemez: ana tablosu yok.").arg(kind));
    return named(table.table);
}

DocumentTables DocumentTables::named(const QString& table) {
    const QString header = table.trimmed().toUpper();
    return {header, header + "ITEM"};
}

const QStringList& sourceLinkTables() {
    static const QStringList tables{"ORDERSTRANS",  "DELIVERYTRANS", "SALESTRANS",   "PURCHTRANS",
                                    "REQUESTTRANS", "STOCKREQTRANS", "INVOICETRANS", "STOCKTRANSRECTRANS"};
    return tables;
}

} // namespace kavrel
