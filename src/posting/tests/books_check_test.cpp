#include "tests/support/books/books_check.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using BooksCheck = TradingTest;

TEST_F(BooksCheck, TheCheckFindsEachKindOfDamage) {
    StoredDocument invoice(101, {{"ACTID", firm::Customer}},
                           {{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"VAT", 20}}});
    EXPECT_EQ(invoice.header["TOTAL"].AsFloat(), 36);
    EXPECT_EQ(onHand("KALEM"), 100);

    const QString movement = "INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, ROOT, ROOTID) ";
    const std::pair<QString, QString> damages[] = {
        {"UPDATE ACT SET DEBIT = 1", "ACT balance differs"},
        {"UPDATE STOCK SET QREM = 99", "Stock balance differs"},
        {"UPDATE ACC SET CREDIT = 1 WHERE ACCNO = '600.001'", "Ledger account differs"},
        {"INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, DEBIT) VALUES (11, 12, 1, 5)", "does not balance"},
        {movement + "VALUES (11, 12, 61, GETDATE(), 1, 101, 999)", "lacks its document"},
        {movement + "VALUES (11, 12, 0, GETDATE(), 1, 0, 0)", "card that does not exist"},
        {"INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, RECEIPTNO) "
         "SELECT 11, 12, 999, 101, RECEIPTNO FROM INVOICE",
         "used twice"},
    };
    for (const auto& [damage, finding] : damages) {
        Transaction undone{db()};
        seedDocuments([&] { db().execute(damage); });
        EXPECT_FALSE(disagreementsInBooks().filter(finding).isEmpty()) << damage.toStdString();
    }
}

} // namespace
} // namespace kavrel
