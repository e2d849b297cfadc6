#pragma once

#include "core/documents/root_record.h"

#include <memory>

/// Turns a saved document into its movements, by the rules of its kind in ISLEMLER. The engine reads the document as
/// its screen describes it in a `TRootRecord`, and asks nothing of the form behind it: what only the screen knows
/// (a loan payment, an itemised expense receipt, lines taken from an instalment sale) is a field of the description.
/// It makes all movements in memory first, so the books are locked only while they are written.
namespace kavrel {

struct PostingRules;
class Posting;

/// The movements of one document, made and not yet written: what the engine writes into the books for it.
class DocumentMovements {
public:
    DocumentMovements(DocumentMovements&&) noexcept;
    DocumentMovements& operator=(DocumentMovements&&) noexcept;
    ~DocumentMovements();

    /// The movements of a ledger ("ACT", "CASH", "BANK", "EXPREV", "WORKER" or "STOCK"), with the columns of its
    /// table and not yet numbered; null when there are none.
    const DataSet* of(const QString& card) const;
    /// The average due date of what was paid by card, for the header's `DUEAVG`; nothing without a card payment.
    std::optional<QDateTime> averageDueDate() const;

    /// Replaces the document's money movements by these, gives the dispatch lines of an invoice their invoiced
    /// amounts, and makes the stock movements the document's (one that was there before, with the same stock, lot,
    /// warehouse, line, side and date, keeps its number). All or nothing; once.
    void write();

private:
    friend std::optional<DocumentMovements> movementsFor(const TRootRecord&, const PostingRules&);
    explicit DocumentMovements(std::unique_ptr<Posting> posting);

    std::unique_ptr<Posting> posting;
};

/// Nothing for `RootId` 0 or a kind without rules. `TableMaster` stands on the stored header and `TableDetail` holds
/// the stored lines; the form may hand its own datasets or any others. Writes nothing.
std::optional<DocumentMovements> movementsFor(const TRootRecord& document);
/// By the given rules instead of those of the document's kind.
std::optional<DocumentMovements> movementsFor(const TRootRecord& document, const PostingRules& rules);

/// What posting answers the screen: what it is to show in its header.
struct PostedDocument {
    std::optional<QDateTime> averageDueDate; ///< for `DUEAVG`
};

/// Makes the document's movements and writes them, all or nothing. A document without rules keeps its movements.
PostedDocument postDocument(const TRootRecord& document);

/// Writes the movements of the mixed boxes among the document's lines, for a document whose other stock movements
/// were written without the engine: each box's components leave the stock and the box enters at their cost. Keeps
/// the movements stored; nothing for a kind without rules.
void KarmaKoliEntegre(const TRootRecord& document);

/// Makes the rows of `prepared` (the columns of STOCKTRANS) the document's stock movements: for a document that
/// prepares them itself.
void StockEntegreUygula(const TRootRecord& ROOT, const DataSet& prepared);

} // namespace kavrel
