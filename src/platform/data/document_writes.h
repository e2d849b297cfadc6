#pragma once

#include "platform/os/error.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kavrel::sql {
class Connection;
}

namespace kavrel {

/// The headers and lines of documents are written by the document save, its withdraw, the documents' marks and the
/// store of a document's voucher alone, which open a `DocumentWriting` on their thread while they write, and by a
/// maintenance of stored documents in place (`maintainDocuments`). Once `guardDocumentWrites` has turned the guard on,
/// any other write of those tables on a connection of the program raises `WriteOutsideDocumentSave` before it reaches
/// the server: a statement that updates, inserts or deletes their rows (through a view of them as well), an insert of
/// rows, and the Edit and Post or Delete of a query read from them. What the server's triggers and procedures write
/// is not seen.
class DocumentWriting {
public:
    DocumentWriting();
    ~DocumentWriting();
    DocumentWriting(const DocumentWriting&) = delete;
    DocumentWriting& operator=(const DocumentWriting&) = delete;

    /// Whether one is open on the calling thread.
    static bool isOpen();
};

/// A write of a document's header or lines that neither the save nor the withdraw made: a fault of the program.
class WriteOutsideDocumentSave : public Error {
public:
    using Error::Error;
};

/// Whether the table, named as a statement names it (`dbo.INVOICE`, `[INVOICEITEM]`), holds the headers or the lines
/// of the documents that the save writes: invoices and returns, dispatches, orders, offers, requests, stock slips,
/// producers' receipts and party sales, the slips that post (money, cheque, expense, payroll, production, fixed-asset,
/// import and export slips and bank instructions), the accounting vouchers, and production's deliveries, packages and
/// receipts.
bool isDocumentTable(const QString& table);

/// The table of a document's lines, by its header's table: the header's name with ITEM after it, but for the
/// documents whose lines have a name of their own (PRECEIPTOT's are PRECEIPTOM).
QString documentLinesTableOf(const QString& header);

/// Every table that `isDocumentTable` names: the documents' headers and their lines.
QStringList documentTables();

/// What a maintenance of stored documents changes in place, beside their save: no document is saved again, and each
/// keeps all else it holds (the old lira's code given way to the lira's, a card's records moved to another card, a
/// company's or period's rows deleted, the upgrade's mends of a stored database, the copies of one period's open
/// documents and balances that open the next).
struct DocumentMaintenance {
    /// The documents' tables that it writes, as statements name them: a write of another document's table is still
    /// refused. `documentTables()` for a maintenance of every table.
    QStringList tables;
    /// The company whose data it changes, whose books stay locked until the caller's transaction ends; 0 for the
    /// upgrade of the whole database, which runs while no program works on it.
    int company = 0;
};

/// Runs `write` as such a maintenance inside the transaction that the caller holds on `connection` (it raises where
/// none is open, so that a failure leaves nothing half changed), with the company's books locked first, as the save
/// locks them. The one way beside the save, the withdraw and the marks to write a document's header or lines.
void maintainDocuments(const DocumentMaintenance& maintenance, sql::Connection& connection,
                       const std::function<void()>& write);

/// The same on the program's connection of the thread.
void maintainDocuments(const DocumentMaintenance& maintenance, const std::function<void()>& write);

/// Turns the guard on for every connection of the program, or off.
void guardDocumentWrites(bool on);

} // namespace kavrel
