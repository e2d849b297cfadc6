#pragma once

#include "documents/saving/document_draft.h"
#include "platform/os/error.h"
#include "stock/checks/negative_stock.h"

#include <QString>
#include <QStringList>
#include <memory>

/// The one save of a document with lines of an item or request kind (invoices, returns, dispatches, orders, offers,
/// requests, stock slips), which writers of such documents call instead of writing its tables. Its sequence, with the
/// steps at which the kind's rules (`KindRules`) run, is described once, in docs/architecture.md under "The save of a
/// document", and read top to bottom in `DocumentSave` (document_save.cpp).
///
/// A refusal raises `SaveRefused` with its text (a shortage that blocks, stock that orders have blocked), and any
/// fault raises its `Error`; nothing is written: the save's transaction is rolled back, and the
/// draft stays as it was. Inside a transaction that the caller holds, the save takes part in it and commits nothing:
/// a refusal then raises and the caller's transaction can no longer commit, and what follows the commit is the
/// caller's (`afterDocumentCommit`). The save asks the user nothing: questions (credit risk, shelf movements that go,
/// stock below minimum, a repeated number that may stay, the findings of `checkDraft` that ask) are the caller's,
/// before the call, and the stock that it found below zero where that only warns (`stockWarnings`) the caller's to show
/// once the transaction is over; so is what must follow a commit on the screen, such as sending an e-document.
namespace kavrel {

class DataSet;

/// A save that the rules refuse, with the text that tells the user why. Nothing of the document was written.
class SaveRefused : public Error {
public:
    using Error::Error;
};

/// Shortages that block: the text tells them, and the caller may show them in their window once nothing is held.
class StockShortagesRefused : public SaveRefused {
public:
    StockShortagesRefused(const QString& text, StockFindings findings)
        : SaveRefused(text), findings(std::move(findings)) {}
    const StockFindings findings;
};

/// The posting engine failed on the document (a movement that the database refused): nothing of the document was
/// written, and the text is the posting's.
class PostingFailed : public Error {
public:
    using Error::Error;
};

/// When the save takes the books (the lock that stock checks, numbers and postings are taken under), chosen once from
/// the draft before the save begins.
enum class LockOrder {
    /// Books first, then everything: a change (it first takes its postings and its sources' quantities back), lines
    /// with lots, serial numbers or stocks that follow lots (whose movements carry the number), and kinds whose rows
    /// take locks that a holder of the books waits for (an order's reservations, a transfer's packages).
    BooksFirst,
    /// A new document writes its lines, note and plan first, and holds the books only for its stock check, its
    /// number, its header, its links and its postings: other workstations wait for less.
    RowsFirst,
};

LockOrder lockOrderOf(const DocumentDraft& draft);
/// The same, where `linesFollowLots` tells, when it is asked, whether a stock of the draft's lines follows lots.
LockOrder lockOrderOf(const DocumentDraft& draft, const std::function<bool()>& linesFollowLots);
/// The same for a document that is not a draft yet: `isNew` when nothing is stored of it, and whether its lines have
/// lots, serial numbers or stocks that follow lots. The draft's form reads the last from the lines' stocks.
LockOrder lockOrderOf(int kind, bool isNew, bool hasLotsOrSerials);

/// What a caller shows once the document is stored.
struct SavedDocument {
    int kind = 0;
    int id = 0;           ///< RECEIPTID
    QString number;       ///< RECEIPTNO as stored
    bool created = false; ///< a new document, not a change
    double total = 0;     ///< the header's TOTAL as the totals gave it
    Record header;        ///< the header as stored (TOTAL, CURRTOTAL, DOCUMENTNO, ...)
    /// Told to the user after the save: a taken number that was replaced, a step after the commit that failed (the
    /// document stays stored).
    QStringList notices;
    bool makesVoucher = false; ///< the accounting voucher follows the commit
    /// Balances that the document took below zero where that only warns, found with the books held: the caller shows
    /// them once the transaction is over.
    StockFindings stockWarnings;
    /// The plan's rows as the save wrote them, with the keys that it gave them, under the name of the screen's query
    /// of them: for a screen that keeps them as stored rather than reading them back.
    std::vector<TableRows> written;
    /// The lines as the save wrote them, in the dataset that it wrote them from (the columns of the view that the
    /// change log reads them from): for a screen that keeps them as stored, record by record, rather than column by
    /// column from the draft's lines.
    std::shared_ptr<const DataSet> lines;
    /// The row of the document type that the number was drawn from, read with it and locked until the commit: what is
    /// stored of the type, but for the counter that the number moved. Empty when the number read none.
    Record documentType;
    /// The company and period that the document is stored in (`DocumentDraft::company`, `period`).
    int company = 0, period = 0;
};

/// Saves the draft, new or changed, by the sequence named above. A change stamps EDITDATE and EDITUSERID itself; other
/// columns that the draft gives win over the save's own stamp. On success the draft holds what was stored: its `id`,
/// its header's keys, number and totals, and its lines as stored (with their ITEMNO and amounts, and the columns of
/// the view that the change log reads them from), so that a second call saves a change of it.
SavedDocument saveDocument(DocumentDraft& draft);
/// The same, for a caller that drops the draft once it is saved (a screen, which keeps what was stored from the
/// outcome): the draft is not given back the stored header and lines.
SavedDocument saveDocument(DocumentDraft&& draft);

/// The movements of the stored document that the draft names (`kind`, `id`) made again, as its save makes them: with
/// the save's checks of the date, in one transaction with the books locked, what the document moved is taken back and
/// posted anew by the draft's posting (`posting`, the kind's `posting`, `posts` and `postsToAccount`, an itemised
/// receipt's header, the rows of ROOTTRANS that tell lines of an instalment sale), and its closings follow it. The
/// header and the lines are read as stored once the books are held, from the views that the draft names; nothing of the
/// document is written but what its posting writes, the draft's steps do not run, and no voucher follows. Refuses as
/// `saveDocument` does.
void postAgain(DocumentDraft& draft);

/// What follows the commit, for a save that ran inside the caller's transaction: to be called after that transaction
/// committed.
void afterDocumentCommit(SavedDocument& saved);

/// The procedure that the company wrote to follow the save of a document of the table (`VE_<TABLE>PROC`), the last
/// step of the save, for a screen that commits its save itself: what the procedure writes is the save's. Raises its
/// failure; the document stays stored.
void runProcedureOfSave(const QString& table, const DataSet& header);

} // namespace kavrel
