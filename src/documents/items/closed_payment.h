#pragma once

#include <QString>

/// What a document paid at once (PAYMENTTYPE 5001), of a kind that may be, must name: the cash box that takes what
/// its cards do not pay, and the bank of the cards that pay a part of it.
namespace kavrel {

struct ClosedPaymentRefusal {
    QString column; ///< the header's column to fill: CASHNO or BANKNO, as the screen shows them
    QString text;
};

/// Whether a document of the kind and SALESTYPE is an invoice of the invoice screen, whose further card payments
/// (INVOICEPAYMENTBANK rows) come on top of the card payment of its header: not a retail slip's, an instalment sale's
/// or a restaurant's, whose cards stand alone.
bool cardsFollowTheHeader(int kind, int salesType);

/// The refusal of such a document with these keys of its cash box and bank (0 for none), what its cards pay and its
/// total; an empty text when there is none.
ClosedPaymentRefusal closedPaymentRefusal(int cashId, int bankId, double bankPart, double total);

} // namespace kavrel
