#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/os/error.h"

/// The vouchers that end a year of the books and begin the next.
namespace kavrel {

/// Gives each account without a kind of rate one, in every company and period: effective buying for cash, cheques and
/// banks, else buying.
void giveDefaultRateKinds();

/// The accounts with sub-accounts whose kind of rate is not chosen, as the lines of a warning; empty when there are
/// none. The closing voucher values each account at the rate of its kind.
QString accountsWithoutRateKind();

struct ClosingRequest {
    QDate day;
    QString description;
    bool ignoresCurrencyBalances = false; ///< closes whatever has a local balance
    bool carriesNoCurrency = false;       ///< its lines have no foreign amounts
};

struct StoredVoucher {
    int id = 0;
    QString number;
    /// What the voucher builder only warned of while the voucher was written, to be told now that it is stored.
    QStringList warnings;
};

/// A voucher of the year that the voucher builder refused, with its reasons; nothing was written. The screen tells the
/// reasons once the transaction has rolled back.
class YearVoucherRefused : public Error {
public:
    using Error::Error;
};

/// Whether the period has an open voucher of this kind in the accounting year of the day, which runs between the
/// period's own first and last day.
bool hasVoucherOfYear(int type, const QDate& day);

/// Why the year cannot be closed on the day as the books stand: an account that the closing needs and the chart
/// lacks, vouchers whose sides differ, or costs that their reflection accounts have not taken back; empty when it can.
QString whyYearCannotClose(const QDate& day);

struct YearClosing {
    StoredVoucher incomeStatement; ///< id 0 when no account of the income statement has a balance
    StoredVoucher balanceSheet;
};

/// Ends the year on the day in one transaction, with two vouchers over the open vouchers from the first day of its
/// accounting year. An offset voucher empties the income statement's accounts (classes 6 and 7) into 690, the
/// expenses on its debit and the revenues on its credit, carries 690 and the year's tax in 691 into 692, and 692 on
/// into 590 or 591. The closing voucher, of kind 4204, then reverses every balance in the system's currency of every
/// other account, 590 and 591 included, each on a line of its own: it is the one that the opening voucher of the next
/// year copies. Raises with the reason of `whyYearCannotClose`, when a voucher's sides differ, or with
/// `YearVoucherRefused` when the voucher builder refuses one, having written nothing.
YearClosing makeClosingVoucher(const ClosingRequest& request);

struct OpeningRequest {
    int companyId = 0, periodId = 0; ///< of the closed period
    QDate day;
    QString description;
};

/// The latest open closing voucher of the period; id 0 when there is none.
StoredVoucher latestClosingVoucher(int companyId, int periodId);

/// The account numbers of the closing voucher that the current period's chart lacks, joined by ", ".
QString accountsMissingForOpening(const OpeningRequest& request, int closingId);

/// Copies the closing voucher into the current period with its sides swapped, as a voucher of kind 4200. It keeps the
/// closing voucher's number, and is a new voucher of the books: a key of its own, no journal number yet, and not
/// locked for the e-ledger. Raises, having written nothing, when its sides differ, and `YearVoucherRefused` when the
/// voucher builder refuses it.
StoredVoucher makeOpeningVoucher(const OpeningRequest& request, int closingId);

} // namespace kavrel
