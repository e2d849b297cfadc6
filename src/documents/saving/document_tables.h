#pragma once

#include <QString>
#include <QStringList>

namespace kavrel {

/// Where a kind of document keeps its header and its lines.
struct DocumentTables {
    QString header; ///< ISLEMLER's master table of the kind: INVOICE, DELIVERY, ORDERS, ...
    QString lines;  ///< the header's table and ITEM, or the lines' own table (`documentLinesTableOf`)
    /// The columns of the header's key and number, which the lines share by the key: RECEIPTID and RECEIPTNO, or of a
    /// table of no kind that lacks them, its name and ID and its name and NO (PPACKAGEID and PPACKAGENO).
    QString key = "RECEIPTID", number = "RECEIPTNO";

    /// Raises `Error` for a kind that has no master table keyed by RECEIPTID.
    static DocumentTables of(int kind);
    /// The master table given, and its ITEM, with their key and number.
    static DocumentTables named(const QString& table);
};

/// The procedure that a company may write to follow the save of a document of the table: that of its view.
inline QString tableProcedureOf(const QString& table) { return "VE_" + table + "PROC"; }

/// The tables in which a document's rows (by ROOT and ROOTID) tie its lines to the lines of its sources.
const QStringList& sourceLinkTables();

} // namespace kavrel
