#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// What the slips of cheques and notes share with their kinds' rules (entry_rules.cpp, movement_rules.cpp): the kinds
/// of slip that bring papers in from customers or give the company's own out, the sums of their lines, and how a slip
/// is described for its posting.
namespace kavrel {

class DataSet;
struct DocumentDraft;
struct DocumentInSave;
struct SaveFinding;
struct TRootRecord;

/// The risk (REVRISK) of a paper that a new line brings in.
inline constexpr int LowestRisk = 1900;

/// A kind of entry or issue slip.
struct EntryKind {
    int root;
    const char* caption;
    int cardKind;      ///< CSTYPE of its papers
    int position;      ///< that a new paper takes
    const char* party; ///< the card that holds the papers: "CASH" or "BANK"
    const char* word;  ///< "ÇEK" or "SENET"
    const char* noun;  ///< in captions
    int selfEndorse;   ///< of a new line
    const char* defaultCash;
    const char* source; ///< what the slip does, in descriptions and captions
};

inline constexpr EntryKind customerCheques{
    503, "Müşteri Çek Giriş Bordrosu", 502, 1500, "CASH", "ÇEK", "Çek", 1600, "CASHID_503", "Çek Girişi"};
inline constexpr EntryKind ownCheques{507,        "Firma Çek Çıkış Bordrosu", 506, 3100, "BANK", "ÇEK", "Çek", 1600, "",
                                      "Çek Çıkış"};
inline constexpr EntryKind customerNotes{
    511, "Müşteri Senet Giriş Bordrosu", 510, 3300, "CASH", "SENET", "Senet", 3200, "CASHID_511", "Senet Girişi"};
inline constexpr EntryKind ownNotes{
    515, "Firma Senet Çıkış Bordrosu", 514, 3400, "CASH", "SENET", "Senet", 1600, "", "Senet Çıkış"};

/// Null for a kind that is no entry or issue slip.
const EntryKind* entryKindOf(int root);

/// Whether the paper has moved on from the slip that brought it: its history holds more than its first row.
bool hasMoved(int chequeId);

/// Why the draft of an entry slip may not drop or change the papers that have moved on since it stored them, unless
/// the user may change those: "... Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!"; empty when it may. `carried` holds the
/// CSID, CSNO, TOTAL, CURRTOTAL and DUEDATE of each line that the slip is to hold.
struct CarriedPaper {
    int cheque = 0;
    QString number;
    double total = 0, currencyTotal = 0;
    QDateTime due;
};
QString whyEntryMayNotLeaveMovedPapers(const EntryKind& kind, int id, const std::vector<CarriedPaper>& carried);

/// The bank account that a movement of the kind takes the papers to or from when the header names `bank`: a paper sent
/// for collection goes to the bank's account of papers in collection, and its collection brings the money from there
/// into the deposit account that the account of papers belongs to. Another kind, or a bank without such an account,
/// keeps `bank`.
int bankThatHoldsThePapers(int movementKind, int bank);
/// Why the bank that the movement of the kind takes for `bank` cannot take its papers ("ÇEK" or "SENET" in `word`);
/// empty when it can, or when the kind goes to no bank.
QString whyBankCannotHoldThePapers(int movementKind, int bank, const QString& word);

/// Of the drawers of a customer's cheques, those on the company's black list, by the rule of the parameter
/// STOKMIKTARKONTROL_BLACKLIST: "921" refuses the slip, "920" asks, none lets it be.
std::vector<SaveFinding> blacklistedDrawers(const QStringList& drawers);

/// What the current-account risk check finds in a slip's draft (`creditRiskFindings`): what it adds to the account of
/// its header, less what the stored slip `headerTable` held when a change keeps the account.
struct DocumentDraft;
std::vector<SaveFinding> slipCreditRisk(const DocumentDraft& draft, const QString& headerTable);

/// How a line takes the next leaf of its cheque book: all of it, as when the book is chosen on the screen, or only
/// what the line leaves empty, as a line written by code.
enum class LeafTaking { Whole, WhereEmpty };
/// The next leaf of the cheque book `book` on the line: the printed serial after the book's, which the book keeps at
/// once, the book's bank, and the number after the book's last; false for a book that is not there.
bool takeChequeBookLeaf(int book, DataSet& line, LeafTaking taking);

/// How the amount-weighted days of the lines become the average due date: entry slips count the whole days, movement
/// slips round them, halves to even.
enum class AverageDays { Cut, HalvesToEven };

/// The header's TOTAL, CURRTOTAL (at its rate) and DUEAVG from the lines' TOTAL and DUEDATE. The header is being
/// edited.
void sumChequeLines(DataSet& header, const DataSet& lines, AverageDays days);

/// A slip that brings no document number is known by its own number, whoever writes it.
void takeNumberAsDocumentNo(const DocumentInSave& slip);

/// A slip that carries papers over from an earlier period ("Devir", ERA) gets no voucher as it is saved.
std::optional<bool> noVoucherOfCarryOver(const DocumentDraft& draft);

/// Describes the stored slip for its posting and its voucher, as its screen describes it: a carry-over (ERA) moves
/// nothing of the current account.
void describeChequeSlip(TRootRecord& slip, int id, DataSet& header, DataSet& lines);

} // namespace kavrel
