#pragma once

#include "platform/data/memory_data.h"
#include "posting/cheques/booked_value.h"
#include "posting/cheques/cheque_rules.h"

namespace kavrel {

/// Movement kinds that tell whether a line returns a paper to someone, or pays a note in part.
namespace movement_kind {
inline constexpr int CustomerChequeEndorsed = 2300, ChequeBounced = 2306, ChequeBackToPortfolio = 2310,
                     ChequeBackToCustomer = 2311, ChequeByCard = 2312, OwnChequePaidInCash = 2400,
                     ChequeSentForCollection = 2301, ChequeCollectedByBank = 2304, NoteSentForCollection = 2501,
                     NoteCollectedByBank = 2504, OwnChequePaidByBank = 2401, NoteEndorsed = 2500,
                     NoteCollectedInCash = 2503, NoteBackToPortfolio = 2505, NoteProtested = 2506,
                     NoteBackToCustomer = 2510, NoteByCard = 2511;
} // namespace movement_kind

/// The positions of a paper that pay its plan in full.
bool countsAsPaid(int position);

/// What a movement slip writes for its stored lines, inside its save: each paper's history row and position, and its
/// current-account, cash and bank movements through the posting engine, which replace those of the slip's last save.
class MovementPostings {
public:
    /// `lines` are the stored lines, with the columns of their papers (CSCURRCODE ...).
    MovementPostings(DataSet& header, DataSet& lines, int root, const QString& cardWord);

    void write();

    /// The return test: whether the current line gives the paper back to an account other than its own.
    bool Iademi(int kind);
    /// Whether the current line collects part of a note.
    bool ParcaliSenetOdeme() const;
    /// A paper's partial payments, but for those of `excludedRoot`/`excludedId` when given.
    static double partialPayments(int chequeId, int excludedRoot = 0, int excludedId = 0);

private:
    int lastPlace(int chequeId, const QString& column);
    int lastPlace(int chequeId, const QString& column, int& actItemNo, int& bankItemNo);
    QString lineText() const;
    void appendMovement(const char* ledger, const char* side, int cardId, double amount, double currAmount,
                        const QString& currency, double rate, const Value& rateDate, int type);
    /// The side of a movement on which the paper leaves the cash box or bank that held it: credit for received
    /// papers, debit for own ones.
    QString portfolioSide() const;
    /// When exchange differences are posted and the current line moves the paper at another rate: the value it was
    /// booked at, at which the portfolio's side leaves, as in the voucher, so that the cash box or bank and its
    /// ledger account agree in lira. The difference stays with the other side and the voucher's difference line.
    std::optional<BookedValue> portfolioValue() const;
    void currentAccountRows();
    void cashRows();
    void bankRows();
    void writeHistory(const std::map<int, int>& itemNumbers);

    DataSet &header, &lines;
    const int root, receiptId, kind;
    const QString cardWord;
    TCSTRANSTYPE rule;
    TupMemoryData settled; ///< the movements, for the posting engine
};

} // namespace kavrel
