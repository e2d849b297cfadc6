#pragma once

#include "platform/os/error.h"

#include <QString>

namespace kavrel {

/// The headers and lines of documents are written by the document save and its withdraw alone, which open a
/// `DocumentWriting` on their thread while they write. Once `guardDocumentWrites` has turned the guard on, any other
/// write of those tables on a connection of the program raises `WriteOutsideDocumentSave` before it reaches the
/// server: a statement that updates, inserts or deletes their rows (through a view of them as well), an insert of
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

/// Turns the guard on for every connection of the program, or off.
void guardDocumentWrites(bool on);

} // namespace kavrel
