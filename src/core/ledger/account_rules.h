#pragma once

#include <QString>

/// The shape of the chart of accounts: 120.01 lies under 120, and only an account without sub-accounts takes postings.
namespace kavrel {

/// Whether the number has no parent, or one that exists and has no voucher lines. Warns when not.
bool MuhHesapSeviye(const QString& NO);
/// Whether other accounts begin with the number.
bool MuhHesapAltVarmi(const QString& NO);
/// Whether the parent may take a sub-account: false, after a warning, when it has voucher lines.
bool UstHesapCalistimi(const QString& NO);
/// Creates an account and answers its id. Warns and aborts when a rule forbids it.
int MuhHesapEkle(const QString& ACCNO, const QString& ACCNAME, const QString& CURRCODE, int UNITID);

/// Whether the period has vouchers without a date or a type; a warning lists them.
bool CheckNullTransTypeTransDate();

} // namespace kavrel
