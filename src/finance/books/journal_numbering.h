#pragma once

#include <QDate>
#include <QString>

/// Numbering the accounting vouchers of a range: their voucher numbers, or the journal numbers of the books.
namespace kavrel {

enum class NumberingTarget { VoucherNumbers, JournalNumbers };

/// When voucher numbers start again from 1. Without a choice they never do.
enum class NumberRestart { None = -1, Daily = 0, DailyByType = 1, Monthly = 2, Yearly = 3 };

struct NumberingRequest {
    QDate from, to;
    NumberingTarget target = NumberingTarget::VoucherNumbers;
    NumberRestart restart = NumberRestart::None;
    int first = 1;
};

/// The last e-ledger that the integrator listed for the company.
struct ELedgerEntry {
    bool found = false;
    QDate periodEnd;
    int lastNumber = 0;
};
ELedgerEntry lastELedgerEntry();

/// Why an e-ledger company may not number so, or empty.
QString eLedgerRefusal(const NumberingRequest& request, const ELedgerEntry& entry);

/// The vouchers that must be mended before any numbering: those of the range without a type, and those of the
/// period without a date. Empty when there are none.
QString numberingObstacles(const QDate& from, const QDate& to);

/// Numbers the vouchers of the company and period between the dates, in the order of their date, type and entry, in
/// one statement. Journal numbers go to the open vouchers only, as the books print only those; a cancelled voucher
/// of the range loses its journal number, so that the journal has no gap.
void numberVouchers(const NumberingRequest& request);

/// "000012" for 12: a voucher number of fewer than six digits is padded with zeros.
QString paddedVoucherNumber(int counter);

} // namespace kavrel
