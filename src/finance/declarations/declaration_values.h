#pragma once

#include <QDate>
#include <QString>

/// What the tax declarations take from the books, and the forms in which they write it.
namespace kavrel {

/// Debits less credits of the vouchers of the log-on's company and period between the two days, without the sign, of
/// the account and all accounts whose number begins with its number. 0 for no account.
double declarationAccountValue(int accountId, const QDate& first, const QDate& last);

/// Debits less credits, with the sign, of exactly the accounts that the list table (EBEYANKDV1ILAVEKDV or
/// EBEYANKDV2ILAVEKDV) names for the company in any period.
double listedAccountsTotal(const QString& listTable, const QDate& first, const QDate& last);

/// The value of a code of the declaration's code lists: that of the account of its first row of that kind.
double declarationCodeValue(int kind, const QString& code, const QDate& first, const QDate& last);

/// An amount as the declaration files write it: up to 15 significant digits, "." for the decimals, no grouping and
/// no trailing zeros.
QString declarationNumber(double amount);

/// The folder of a declaration of the period that begins on `start`: the declarations' root folder, the company's
/// tax number, the year and the month. Made when missing; empty, after a line in the log, when it cannot be.
QString declarationFolder(const QString& root, const QString& taxNumber, const QDate& start);

} // namespace kavrel
