#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// What a collection of instalment notes writes: the money that came in, what it paid of the customer's open notes,
/// and a new note when overdue notes are charged a due difference.
namespace kavrel {

/// The kind of the collection's own movements.
inline constexpr int InstalmentCollection = 113;

struct CollectionPayment {
    enum Kind { Cash, Transfer, Card };
    Kind kind = Cash;
    int cardId = 0; ///< the cash box, the bank or the POS account
    int instalments = 1;
    double amount = 0;
    QString currency;
    double rate = 1;
};

struct NoteCollection {
    int id = 0; ///< RECEIPTID of INVOICEPAYSNT
    int actId = 0;
    QString actName;
    QDateTime date;
    double monthlyRate = 0; ///< of the due difference, percent a month
    bool dueDifference = false;
    double newNoteTotal = 0; ///< what the notes paid keep open, with their due difference: a new note for it
    int noteCashId = 0;      ///< the portfolio of that note
    std::vector<CollectionPayment> payments; ///< cash first, then the cards, then the transfer
};

/// Inside the caller's transaction. Card payments are spread over the bank's instalments as reviewed beforehand.
void bookNoteCollection(const NoteCollection& collection);

/// Takes a collection back: its movements, what it paid of each note, and the note it issued; the notes that it paid
/// are open again as they were before it. Inside the caller's transaction.
void deleteNoteCollection(int id);

} // namespace kavrel
