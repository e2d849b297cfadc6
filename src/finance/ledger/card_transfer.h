#pragma once

#include <QDate>
#include <QString>

/// Moving every record that names one card over to another card of the same kind.
namespace kavrel {

struct CardTransfer {
    QString kind; ///< the card table: ACC, ACT, BANK, CASH, DEPOT, EXPREV, STOCK, WORKER
    int sourceId = 0, targetId = 0;
    QDate from, to; ///< ledger accounts only: the vouchers of these days
};

/// Why the transfer may not be made, or empty: the source is the target, or it would rewrite vouchers that went into
/// the e-ledger or were printed in the approved journal.
QString transferRefusal(const CardTransfer& transfer);

/// Rewrites the card of every row of every table that names it, in one transaction: only this company's rows, where a
/// table has a company. A line number that the target already has becomes the next free one.
void transferCard(const CardTransfer& transfer);

} // namespace kavrel
