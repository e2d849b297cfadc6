#pragma once

#include "tests/support/books/stored_document.h"
#include "tests/support/company/company_test.h"

namespace kavrel {

/// The company of `CompanyTest` with the cards of the small firm (`firm::`). When the test ends, the books must agree.
class TradingTest : public CompanyTest {
public:
    TradingTest();
    ~TradingTest() override;

    /// By the stock's card: `onHand("KALEM")`.
    static double onHand(const QString& stockNumber);
    static double onHand(const QString& stockNumber, int depotId);
    /// Debit less credit of the account, cash box, bank, income or expense card or worker: `balanceOf("120.001")`.
    static double balanceOf(const QString& cardNumber);
    /// The same for a ledger account, with its sub-accounts.
    static double ledgerBalanceOf(const QString& accountNumber);

    /// A document's money movements, by ledger and card: "ACT 120.001 B 36 3522" (side, amount, type).
    static QStringList movementsOf(int root, int id);
    /// Its voucher rows in their order: "120.001 B 36", "600.001 A 30".
    static QStringList voucherOf(int root, int id);

    /// Changes the firm's document type of that kind.
    static void setDocumentType(int root, const Row& values);
    /// Gives the firm a document type of that kind, its default, numbered from "<kind>-00000".
    static void addDefaultDocumentType(int root, const QString& name);
};

} // namespace kavrel
