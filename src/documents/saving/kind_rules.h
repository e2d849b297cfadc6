#pragma once

#include "documents/saving/document_draft.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

/// What a kind of document does when it is saved, whoever saves it. Each module registers the rules of its kinds, and
/// `saveDocument` calls them at its fixed steps (docs/architecture.md, "The save of a document"): the same document
/// saved from its screen and from a writer's draft writes the same rows. A kind's rules are found by the draft's kind
/// and, where a screen of its own serves it, the draft's form code; never by a screen.
namespace kavrel {

class DataSet;
struct TRootRecord;
struct WrittenDocument;

/// What a check of a draft found before the save.
struct SaveFinding {
    enum class Weight {
        Asks,    ///< the screen asks the user before it calls the save; the save itself goes on
        Refuses, ///< the save refuses with the text
    };
    Weight weight = Weight::Refuses;
    QString text;

    friend bool operator==(const SaveFinding&, const SaveFinding&) = default;
};

/// Why a stored document's rows are withdrawn.
enum class Withdrawal {
    Change, ///< a change saves it again: what the stored document did is taken back before its rows are written anew
    Delete,
    Cancel,
};

/// The stored document that is withdrawn, as it is stored, read with the books held.
struct StoredDocument {
    int kind = 0;
    int id = 0;
    Withdrawal why = Withdrawal::Change;
    const Record& header;
    const DataSet& lines;
    /// Of the tables whose rows name a document by ROOT and ROOTID, those that hold rows of this one, where the caller
    /// has read them already; null when it has not.
    const QStringList* tablesHeld = nullptr;
    /// Of a change, the draft that replaces the stored document, so that the kind may refuse what the change lets go
    /// of; null for a delete or a cancel.
    const DocumentDraft* replacement = nullptr;
    /// The screen (form code) that the document is withdrawn from, or that its replacement was entered in; 0 for code
    /// that names none. `withdrawByKind` gives it.
    int formCode = 0;

    /// Whether rows of the table name the document by ROOT and ROOTID.
    bool holdsRowsOf(const QString& table) const;
};

/// The document in the save, as its queries hold it at the step.
struct DocumentInSave {
    const DocumentDraft& draft;
    DataSet& header;
    DataSet& lines;
    /// Of a change, the lines as they were stored before it, read with the books held, in every step. Null for a new
    /// document. A change is told by the draft's `id`.
    const DataSet* storedLines = nullptr;
    /// What the caller tells the user once the document is stored (`SavedDocument::notices`).
    QStringList& notices;
    /// Of the `complete` step: the draft's rows of other tables (`DocumentDraft::rows`), which it may complete or add
    /// to, such as the reservations that an order's lines make; null in the other steps, where they are written.
    std::vector<TableRows>* otherRows = nullptr;
    /// Of the `complete` step: the draft's link rows (`DocumentDraft::links`), which it may complete or add to, such as
    /// the order links by which a return dispatch gives back what its dispatches delivered; null in the other steps.
    std::vector<TableRows>* links = nullptr;
    /// Of the `complete` step: the draft's lots (`DocumentDraft::lots`), which it may complete or give anew, such as
    /// those that a return dispatch takes back from its dispatches; null in the other steps.
    std::vector<Record>* lots = nullptr;
    /// The stocks of the lines that follow lots, as the draft gives them or as the save reads them with what else it
    /// reads of the lines' stocks, once.
    std::function<const std::set<int>&()> stocksFollowingLots;
};

/// The rules of one or more kinds. A step left empty does nothing.
struct KindRules {
    /// The kinds (ROOT) that the rules are of; none for every kind, whose rules then ask the kind's traits.
    std::vector<int> kinds;
    /// The form code of the screen whose documents alone they serve; 0 for every document of the kinds.
    int formCode = 0;

    /// Tables whose rows name the document by ROOT and ROOTID and which the kind's steps write themselves, such as the
    /// plan that a cheque slip makes of its papers: the save writes none of the draft's rows of them, and a change
    /// leaves the stored ones to those steps.
    QStringList writesRowsOf;
    /// The save checks no stock of the kind's lines: they move what its own steps say (a production's packages and
    /// deliveries), or nothing of stock (a cheque slip).
    bool checksNoStock = false;
    /// Whether a header whose DOCUMENTNO is empty takes the document's number, of a draft that the kind's screen gives
    /// or that code saves as that screen would (not a register's, a restaurant's, a weighbridge's, a text file's...):
    /// true of every such draft, the document number being the document's own (a cheque slip, a warehouse transfer),
    /// false of none, the number being typed by hand or given by the kind's own steps (a voucher, a carry-over slip).
    /// Unset leaves it to the screen (`DocumentRules::documentNoFromNumber`): its own drafts, and those of stock lines
    /// that code saves as it would, take it. The first of the kind's rules that says decides.
    std::optional<bool> documentNoFromNumber;
    /// The number of a new document of the kind whose number is left blank, with the books held, in place of the
    /// series and counters of its type and kind, held as a typed number is: a material request takes the one after the
    /// highest of its table, else "00001". The first of the kind's rules that has the step gives it; empty leaves the
    /// series and counters to number it, else its key.
    std::function<QString(const DocumentInSave&)> blankNumber;
    /// Whether the save numbers the document not at all, from what its draft holds: a header without RECEIPTNO keeps
    /// none (a document known by its key), and one that has a number keeps it as given (a vehicle slip, which its
    /// `beforeHeader` numbers; a production package, whose writer numbers it; a stock count's receipt, known by its
    /// key). Any of the kind's rules that says so decides, as a draft that is not `numbered` does.
    std::function<bool(const DocumentDraft&)> keepsGivenNumber;

    /// How a document of the kind makes its movements, from what it is and where it comes from (a retail sale by the
    /// database's procedure, whoever wrote it; a voucher, whose lines are its movements, moves nothing: `movesNothing`;
    /// nor does a restaurant's order); nothing leaves it to the draft's `posting`. A rule that says the document moves
    /// nothing holds; else the first of the kind's rules that decides, unless its `posts` step makes the movements.
    std::function<std::optional<PostingMode>(const DocumentDraft&)> posting;
    /// Whether the engine's posting moves the header's current account (ACTCHECK), from where the document comes from
    /// (a text file's document does, as the file gives it); nothing leaves it to the document type where the kind
    /// posts to accounts by it, else to the kind (`KindTrait::PostsToAccount`), as the screens decide. The first of
    /// the kind's rules that decides holds.
    std::function<std::optional<bool>(const DocumentDraft&)> postsToAccount;
    /// Whether the accounting voucher follows the commit, from what the document is and where it comes from: not of a
    /// warehouse transfer (`makesNoVoucher`), nor of a document typed on a screen that makes its own voucher once the
    /// save has committed (`voucherOfItsScreen`), nor of a cheque slip that carries papers over. Nothing leaves it to
    /// the draft's origin (none of a register's, a weighbridge's, a text file's or the bonus counter's document) and
    /// `makesVoucher`, else to the document type, else to the company's YESNO_AUTOACC_<kind>, as the screens decide.
    /// The first of the kind's rules that decides holds.
    std::function<std::optional<bool>(const DocumentDraft&)> makesVoucher;
    /// Whether, after the number, the document takes the e-document number of the company's default provider, from
    /// what its draft holds (a register's e-document sale, a producer receipt that has not gone out); a header that
    /// gives DOCUMENTNO empty then takes the number into it. A draft saved as its kind's screen would has it by its
    /// kind (`DocumentRules::givenByScreen`). Any of the kind's rules that asks for it decides.
    std::function<bool(const DocumentDraft&)> eDocumentNumber;
    /// Before anything is locked or written: what the draft holds that the save refuses, or that its screen asks.
    std::function<void(const DocumentDraft&, std::vector<SaveFinding>&)> check;
    /// Of a new document, before its currency and its lines are completed: completes the header in its query with
    /// what the kind's screen gives a new document as its account, type and date are named, where the draft's header
    /// leaves it out.
    std::function<void(const DocumentInSave&)> completeNewHeader;
    /// Before the totals are worked out: completes the lines in their query with what the line entry of the kind's
    /// screen gives a new line beside what is typed in it (its card's unit and name, its further quantities, its
    /// marks), where the draft's line leaves it out.
    std::function<void(const DocumentInSave&)> completeLines;
    /// With the totals worked out, before the stock check and the number: completes the header and the lines in
    /// their queries (what follows from their totals), and the draft's other rows (`DocumentInSave::otherRows`).
    std::function<void(const DocumentInSave&)> complete;
    /// Of a stored document, with the books held, before anything of it is taken back or deleted: refuses by raising
    /// `SaveRefused`, and takes back what the stored document did beside its tables.
    std::function<void(const StoredDocument&)> withdraw;
    /// A kind that numbers its documents by a rule of its own, in place of the series and counters and of the draft's
    /// `takenNumber` (an accounting voucher: its type's series, else the next of its table): called with the books
    /// held, with an empty `taken` for a document that brings no number, and with the number that another document
    /// holds, which the notices then say is replaced, for the one that replaces it. The first of the kind's rules that
    /// has the step numbers.
    std::function<QString(const QString& taken, const DocumentInSave&)> number;
    /// With the number drawn and the books held, just before the header is written: what the header takes that needs
    /// its number or key (the lot that a production's product enters as). Raises to refuse.
    std::function<void(const DocumentInSave&)> beforeHeader;
    /// Once the lines, the other rows, the header and the links are written, before the posting.
    std::function<void(const WrittenDocument&, const DocumentInSave&)> afterLines;
    /// Of a kind whose draft posts by `PostingMode::Own`: the document's movements, from its description (its written
    /// header and lines) and what is stored under its key (its lots); called for a cancelled document too, whose rules
    /// say what that moves. A change has had its money movements taken back; its stock movements are kept, and those
    /// that the step makes merge into them.
    std::function<void(const TRootRecord& document, const DocumentInSave&)> posts;
    /// Of `posts`: it makes the movements only of a draft that asks for them by `PostingMode::Own` (a cash closing's
    /// transfer slip); the kind's other documents post as their drafts say. Otherwise every document of the kind posts
    /// by it, whoever wrote the draft.
    bool postsWhenAsked = false;
    /// Of a stored document of a kind that makes its movements in a step of its own (`afterPosting`), posted again
    /// (`postAgain`) with the books held: makes its movements again as its save does and says so, in place of the
    /// draft's posting; raises `SaveRefused` to refuse. False leaves the document to the draft's posting.
    std::function<bool(const StoredDocument&)> postsAgain;
    /// Once the document is posted, inside the save.
    std::function<void(const WrittenDocument&, const DocumentInSave&)> afterPosting;
    /// Of a delete or a cancel, inside the withdraw, once the document's rows and what its links took have gone (or
    /// its rows are cancelled): what follows from its going elsewhere, such as the states of the purchase requests
    /// that it took lines of, which `withdraw` noted while its links stood.
    std::function<void(const StoredDocument&)> afterWithdraw;
};

/// The `posting` of a kind whose save moves nothing, whoever writes it.
std::optional<PostingMode> movesNothing(const DocumentDraft&);

/// The `makesVoucher` of a kind whose documents get no voucher as they are saved, whoever writes them.
std::optional<bool> makesNoVoucher(const DocumentDraft&);

/// The `makesVoucher` of a kind whose screen makes the voucher of what is typed on it once the save has committed, or
/// makes none: no voucher of the screen's drafts follows the save's commit; those of code follow the document type.
std::optional<bool> voucherOfItsScreen(const DocumentDraft& draft);

/// Adds the rules; a module does so once, as it is loaded. Rules of one kind run in the order registered.
void registerKindRules(KindRules rules);

/// Registers the rules while the program loads: `const KindRulesRegistration invoices{{.kinds = {...}, ...}};`.
struct KindRulesRegistration {
    explicit KindRulesRegistration(KindRules rules) { registerKindRules(std::move(rules)); }
};

/// The rules that serve a document of the kind entered in the screen `formCode` (0 for none), in their order.
std::vector<const KindRules*> kindRulesOf(int kind, int formCode);

/// What the kind's checks find in the draft, nothing locked: the screen asks about those that ask before it saves,
/// and the save refuses the first that refuses.
std::vector<SaveFinding> checkDraft(const DocumentDraft& draft);

/// The kind's withdraw step on the stored document: its refusals raise `SaveRefused`, and what the stored document did
/// beside its tables is taken back. The save calls it for a change; a delete or a cancel calls it before the rows go.
void withdrawByKind(const StoredDocument& stored, int formCode);

/// The kind's `afterWithdraw` step, once a deleted or cancelled document's rows are gone or cancelled.
void afterWithdrawByKind(const StoredDocument& stored, int formCode);

} // namespace kavrel
