#pragma once

/// What the slips of cheques and notes share with their kinds' rules (entry_rules.cpp, movement_rules.cpp): the kinds
/// of slip that bring papers in from customers or give the company's own out, the sums of their lines, and how a slip
/// is described for its posting.
namespace kavrel {

class DataSet;
struct TRootRecord;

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
    511, "Müşteri Senet Giriş Bordrosu", 510, 3300, "CASH", "SENET", "Senet", 3200, "CASHID_511", ""};
inline constexpr EntryKind ownNotes{
    515, "Firma Senet Çıkış Bordrosu", 514, 3400, "CASH", "SENET", "Senet", 1600, "", "Senet Çıkış"};

/// Null for a kind that is no entry or issue slip.
const EntryKind* entryKindOf(int root);

/// Whether the paper has moved on from the slip that brought it: its history holds more than its first row.
bool hasMoved(int chequeId);

/// How the amount-weighted days of the lines become the average due date: entry slips count the whole days, movement
/// slips round them, halves to even.
enum class AverageDays { Cut, HalvesToEven };

/// The header's TOTAL, CURRTOTAL (at its rate) and DUEAVG from the lines' TOTAL and DUEDATE. The header is being
/// edited.
void sumChequeLines(DataSet& header, const DataSet& lines, AverageDays days);

/// Describes the stored slip for its posting and its voucher, as its screen describes it: a carry-over (ERA) moves
/// nothing of the current account.
void describeChequeSlip(TRootRecord& slip, int id, DataSet& header, DataSet& lines);

} // namespace kavrel
