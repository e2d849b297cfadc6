#pragma once

#include "finance/books/book_statements.h"

/// The statements of the year's result and position, with the previous period beside the current one. They read the
/// open vouchers, and leave the closing voucher out, which would bring every account back to nothing.
namespace kavrel {

/// The period of the company that ended last before the current one began; 0 when there is none.
int previousPeriodId();

/// One row a main account of the asset (TARAF 'A') and resource (TARAF 'P') classes up to the day: its class,
/// group and number with their names and letters, and its balance on its own side (CARI, and ONCEKI at the end of
/// the previous period). What the classes of the income statement have not yet carried to the result is one row
/// of group 59.
BookStatement balanceSheet(const QDate& day);

/// One row an account of class 6 with at most three characters (6, 60 and 600 alike) with the debit and credit of
/// its lines between the dates, and of the same days a year before. Vouchers that carry the result to account 690
/// are left out, so that the statement shows what was earned and spent.
BookStatement incomeStatement(const BookRange& range);

/// The debit and credit balance of the open lines between the dates on accounts whose number begins so.
double ledgerBalance(const QString& accountNumber, const QDate& from, const QDate& to);

} // namespace kavrel
