#pragma once

#include <QDate>
#include <QString>
#include <vector>

/// The final trial balance of the main accounts, as the declaration file of the revenue administration.
namespace kavrel {

enum AccountNature { DebitNatured = 1000, CreditNatured = 1001, ToBeClosed = 1002 };

struct UniformAccount {
    QString number, name;
    AccountNature nature;
};

/// The main accounts of the uniform chart, with the side that their balance may have.
const std::vector<UniformAccount>& uniformChart();

/// Gives each main account of the chart its nature and marks it as checked; a main account that the period's chart
/// lacks is added.
void stampUniformChart();

struct FinalTrialBalanceRow {
    QString number;
    double debit = 0, credit = 0, debitBalance = 0, creditBalance = 0;
    QString problem; ///< a balance on a side that the account's nature forbids, as a line for the user
};

/// The checked main accounts with the totals of the period's open vouchers between the dates, each line rounded to the
/// kuruş before it is summed. The closing voucher is left out: the file shows the balance sheet at the year's end,
/// with the income statement closed into the result.
std::vector<FinalTrialBalanceRow> finalTrialBalance(const QDate& from, const QDate& to);

/// "KESINMIZANK_1" for a company of tax-payer type 25001, else "KESINMIZAN_1".
QString finalTrialBalanceCode();

/// The lines of the file.
QStringList finalTrialBalanceFile(const std::vector<FinalTrialBalanceRow>& rows, const QString& code, int year);

/// "1234.5" for 1234.5; "null" for nothing.
QString declarationAmount(double amount);

} // namespace kavrel
