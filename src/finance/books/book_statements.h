#pragma once

#include "platform/data/query.h"

#include <map>

/// The statements of the books. They read the open vouchers (`STATUS` 2) of the current period.
namespace kavrel {

/// A statement with the values of its parameters.
class BookStatement {
public:
    QString text;

    /// Keeps a value, and answers the parameter that stands for it.
    QString parameter(const Value& value);
    void openIn(TupQuery& query) const;
    /// The text with the values written out, to be kept as a saved query.
    QString withValues() const;

private:
    Values values;
};

/// An empty date or number leaves that end open.
struct BookRange {
    QDate from, to;
    QString firstAccount = {}, lastAccount = {};
};

struct TrialBalanceOptions {
    enum Split { None, ByCurrency, ByMonth };

    Split split = None;
    bool hidesIdle = true, hidesSettled = false;
    bool withoutOpening = false, withoutClosing = false;
    int numberLength = 0;                  ///< of the accounts listed; 0 for all
    std::map<QString, QString> codes = {}; ///< that the accounts must have, by column
};

/// Each account with the totals of itself and its sub-accounts.
BookStatement trialBalance(const BookRange& range, const TrialBalanceOptions& options = {});

enum class JournalOrder { ByAccount, BySource, ByEntry, ByVoucherNumber };
/// Each voucher line once for each level of its account, from that journal number on.
BookStatement journal(const BookRange& range, int firstNumber = 0, JournalOrder order = JournalOrder::ByAccount);

/// For a trial balance template's query of one account, whose number it gives as :ACCNO: the debit and credit totals
/// of that account's lines between the dates, of vouchers of any status.
QString accountTotalsOfTemplate(const BookRange& range);

/// The lines by main account, then by date and by account or description.
BookStatement generalLedger(const BookRange& range, bool accountBeforeDescription = false);

/// The lines of the range's accounts, or of the given ones, with what each has carried forward.
BookStatement subsidiaryLedger(const BookRange& range, const QList<int>& accountIds = {});

/// The vouchers of any period between the dates that lack lines, have a line without an amount or do not balance, as a
/// text for the user; empty when there are none.
QString faultyVouchers(const BookRange& range);

/// How many of the period's open vouchers between the dates have no journal number yet: a print of them is not the
/// journal, and says so.
int unnumberedVouchers(const BookRange& range);

/// "FROM ... WHERE ...": the lines I of the period's open vouchers H between the dates.
QString voucherLines(BookStatement& statement, const BookRange& range, const QString& joins = {});

} // namespace kavrel
