#pragma once

#include "tests/support/cards/card_driver.h"

/// Trades through the real screens, by their keys. Messages and questions on the way must be expected.
///
///     auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2, 22.5}});
///     EXPECT_EQ(invoice["TOTAL"].AsFloat(), 85.5);
namespace kavrel {

struct TradeLine {
    QString stockNumber;
    double quantity = 1;
    std::optional<double> price = {}; ///< in the line's currency; the price list's unless given
    CardDriver::Entries cells = {};   ///< typed last: `{{"DISCOUNT1", "10"}}`
};
using TradeLines = std::vector<TradeLine>;

/// The screen of an invoice, a dispatch, a return or a stock receipt, on its list.
CardDriver openDocuments(int root);
/// Types a line, and posts it.
void enterLine(CardDriver& document, const TradeLine& line);
/// A new document, not saved yet. `header` is typed after the account, which a stock receipt may go without.
CardDriver draft(int root, const QString& accountNumber, const TradeLines& lines,
                 const CardDriver::Entries& header = {});
/// The same, saved; the test fails when the screen refuses.
CardDriver issue(int root, const QString& accountNumber, const TradeLines& lines,
                 const CardDriver::Entries& header = {});

/// A saved sales invoice, and a saved purchase invoice.
CardDriver sell(const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header = {});
CardDriver buy(const QString& accountNumber, const TradeLines& lines, const CardDriver::Entries& header = {});

/// Header entries of a document that is paid at once, into the cash box of that number, or by card.
CardDriver::Entries forCash(const QString& cashNumber);
CardDriver::Entries byCard(const QString& bankNumber, double amount, int instalments = 1);

class ScreenScript;

/// The rows that a retail slip of the account stores for the lines, typed at the counter and paid in cash (its type
/// takes the account, the cash box and prices with their VAT), its number written as "#"; the slip is then withdrawn
/// and nothing of it stays. What a writer of code stores for the same sale is compared with them.
QStringList retailSlipRows(ScreenScript& script, int accountId, const TradeLines& lines, double paid);

} // namespace kavrel
