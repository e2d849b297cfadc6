#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class Field;
class TfrmupFisForm;
struct TRootRecord;

/// Lines that each debit or credit one card of a ledger, with no other side: DEBIT or CREDIT, in the line's currency
/// CURRDEBIT or CURRCREDIT at CURREXC, each to the kuruş; the header sums them in DEBITSUM and CREDITSUM. A slip keeps
/// one for the card of its ledger ("ACT", "BANK", "CASH" or "WORKER") and calls it from its hooks.
class DebitCreditLines {
public:
    DebitCreditLines(TfrmupFisForm& slip, QString card) : slip_(slip), card_(std::move(card)) {}

    /// Ties the amounts, the rate and the card's currency to the fields of the lines, once `define()` has them.
    void wire();
    /// A new line falls due on the document's date, and has the rate of its currency.
    void lineInserted();
    /// Whether the line in `tmpDetail` has neither a card nor an amount of a kuruş.
    bool lineIsBlank() const;
    /// A blank line is not posted: it is dropped, and the post ends.
    void refuseBlankLine();
    /// A blank line that is being edited does not hold a save up: it is dropped.
    void dropBlankLine();
    /// The header's DEBITSUM and CREDITSUM, from the lines as they stand.
    void sum();
    /// The same of a header and lines that the save of a draft holds, which a writer of code may bring without the
    /// sums or with others.
    static void sum(DataSet& header, DataSet& lines);
    /// What the screen gives a new line and its card, given to each line of a draft being saved that brings it
    /// without: what the slip base gives a new line (`giveLinesTheHeadersCodeAndProject`); it falls due on the
    /// document's date (DUEDATE); it is in its card's currency, else the company's at the rate of 1, a foreign one at
    /// the day's rate; and its amounts in its currency follow (`valueInCurrency`).
    static void completeDrafted(const DataSet& header, DataSet& lines, const QString& card);
    /// Of each line of a draft being saved that brings no amount in its currency (CURRDEBIT, CURRCREDIT), that amount:
    /// its amount (DEBIT, CREDIT) at its rate, to the kuruş, as the amount typed on a screen gives it; and of one that
    /// brings its amount in its currency alone, its amount at its rate, to the kuruş, as the screen works it out when
    /// the amount in the currency is typed.
    static void valueInCurrency(DataSet& lines);
    /// Describes the stored slip in `document`, for its movements and its voucher.
    void describe(TRootRecord& document) const;
    /// Writes a movement of the ledger for each stored line with a card. The card base has taken the earlier ones
    /// back before the header is written.
    void post(const TRootRecord& document, int movementType);
    /// The same for the lines as the save of the document wrote them, on the card of the ledger `card`.
    static void post(const TRootRecord& document, DataSet& lines, const QString& card, int movementType);

private:
    bool linesAreTyped() const;
    void takeCurrencyOfCard();
    void followAmount(Field& changed);
    void followRate();

    TfrmupFisForm& slip_;
    const QString card_;
    bool following_ = false;
};

} // namespace kavrel
