#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "forms/base/form_ports.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/descriptions.h"
#include "posting/engine/general_slip.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "tests/support/database/announcements.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {

namespace {

using namespace firm;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const Row threePens{{"STOCKID", Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"VAT", 20}};

class MoneyPosting : public TradingTest {
protected:
    static QString posted(const StoredDocument& document) {
        postDocument(document.root);
        return movementsOf(document.root.Root, document.id()).join("; ");
    }
};

TEST_F(MoneyPosting, EachKindPostsToItsLedgersOnceAndIsUndoneWhole) {
    const auto settled = [](int account) {
        return Row{
            {"ACTID", account}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}, {"BANKID", PosBank}, {"BANKTOTAL", 6}};
    };
    const auto hundred = [](const char* column, int card) { return Row{{column, card}, {"TOTAL", 100}}; };
    const auto taxed = [](int card) { return Row{{"EXPREVID", card}, {"QUANTITY", 1}, {"PRICE", 100}, {"VAT", 20}}; };
    const Row customer{{"ACTID", Customer}}, supplier{{"ACTID", Supplier}}, bank{{"BANKID", Bank}},
        cash{{"CASHID", CashBox}};
    const struct {
        int kind;
        Row header, line;
        QString money;
        QString stock = {}; // entry, exit, type
    } rules[] = {
        // clang-format off
        {101, settled(Customer), threePens, "ACT 120.001 B 36 3522; ACT 120.001 A 36 3551; CASH 100.001 B 30 3519; BANK 108.001 B 6 3551", "0|3|3521"},
        {102, customer, threePens, "", "0|3|3521"},
        {103, customer, threePens, ""},
        {104, settled(Customer), threePens, "ACT 120.001 A 36 3524; ACT 120.001 B 36 3551; CASH 100.001 A 30 3518; BANK 108.001 A 6 104", "3|0|3523"},
        {112, customer, threePens, "ACT 120.001 B 36 3522"},
        {120, customer, threePens, "", "3|0|3523"},
        {201, settled(Supplier), threePens, "ACT 320.001 A 36 3501; ACT 320.001 B 36 3551; CASH 100.001 A 30 3518; BANK 108.001 A 6 3564", "3|0|3500"},
        {202, supplier, threePens, "", "3|0|3500"},
        {204, settled(Supplier), threePens, "ACT 320.001 B 36 3503; ACT 320.001 A 36 3551; CASH 100.001 B 30 3519; BANK 108.001 B 6 204", "0|3|3502"},
        {219, {{"ACTID", Supplier}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}}, threePens, "ACT 320.001 A 36 3563; ACT 320.001 B 36 3518; CASH 100.001 A 36 3518", "3|0|3563"},
        {220, supplier, threePens, "", "0|3|3502"},
        {302, supplier, threePens, "ACT 320.001 A 36 3578", "3|0|3578"},
        {303, customer, threePens, "ACT 120.001 B 36 3579", "0|3|3579"},
        {403, supplier, hundred("CASHID", CashBox), "ACT 320.001 B 100 3518; CASH 100.001 A 100 3518"},
        {404, supplier, hundred("BANKID", Bank), "ACT 320.001 B 100 3512; BANK 102.001 A 100 3512"},
        {406, customer, hundred("CASHID", CashBox), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {407, customer, hundred("BANKID", Bank), "ACT 120.001 A 100 3511; BANK 102.001 B 100 3511"},
        {408, customer, hundred("ACTID", Supplier), "ACT 120.001 B 100 3538; ACT 320.001 A 100 3538"},
        {420, customer, hundred("CASHID", CashBox), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {421, customer, hundred("CASHID", CashBox), "ACT 120.001 B 100 3518; CASH 100.001 A 100 3518"},
        {602, bank, hundred("ACTID", Customer), "ACT 120.001 A 100 3511; BANK 102.001 B 100 3511"},
        {603, {{"BANKID", Bank}, {"EXPREVID", Rent}, {"EXPREVTOTAL", 7.5}}, hundred("ACTID", Supplier), "ACT 320.001 B 100 3512; BANK 102.001 A 100 3512; BANK 102.001 A 7.5 3512; EXPREV 770.001 B 7.5 3542"},
        {604, bank, hundred("BANKID", PosBank), "BANK 102.001 B 100 3537; BANK 108.001 A 100 3537"},
        {605, bank, hundred("ACTID", Customer), "ACT 120.001 A 100 3572; BANK 102.001 B 100 3572"},
        {606, bank, hundred("ACTID", Supplier), "ACT 320.001 B 100 3573; BANK 102.001 A 100 3573"},
        {611, bank, taxed(Rent), "BANK 102.001 A 120 3542; EXPREV 770.001 B 100 3542"},
        {613, bank, taxed(Service), "BANK 102.001 B 120 3543; EXPREV 602.001 A 100 3543"},
        {657, bank, hundred("BANKID", PosBank), "BANK 102.001 B 100 3537; BANK 108.001 A 100 3537"},
        {703, cash, hundred("ACTID", Supplier), "ACT 320.001 B 100 3518; CASH 100.001 A 100 3518"},
        {704, cash, hundred("BANKID", Bank), "CASH 100.001 A 100 3520; BANK 102.001 B 100 3520"},
        {705, cash, taxed(Rent), "CASH 100.001 A 120 3518; EXPREV 770.001 B 100 3542"},
        {707, cash, hundred("ACTID", Customer), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {708, cash, hundred("BANKID", Bank), "CASH 100.001 B 100 3517; BANK 102.001 A 100 3517"},
        {709, cash, taxed(Service), "CASH 100.001 B 120 3519; EXPREV 602.001 A 100 3543"},
        {710, cash, hundred("CASHID", OtherCashBox), "CASH 100.001 B 100 3536; CASH 100.002 A 100 3536"},
        {802, settled(Customer), taxed(Service), "ACT 120.001 B 120 3543; ACT 120.001 A 120 3519; CASH 100.001 B 114 3519; BANK 108.001 B 6 3572; EXPREV 602.001 A 100 3543"},
        {803, settled(Supplier), taxed(Rent), "ACT 320.001 A 120 3542; ACT 320.001 B 120 3518; CASH 100.001 A 114 3518; BANK 108.001 A 6 3573; EXPREV 770.001 B 100 3542"},
        {804, {{"ACTID", Supplier}, {"CASHID", CashBox}}, taxed(Rent), "ACT 320.001 B 120 3577; EXPREV 770.001 A 100 3577"},
        {806, customer, taxed(Service), "ACT 120.001 A 120 3576; EXPREV 602.001 B 100 3576"},
        {882, cash, hundred("WORKERID", Worker), "CASH 100.001 A 100 3581; WORKER 335.001 B 100 3581"},
        {883, {{"EXPREVID", Rent}}, hundred("WORKERID", Worker), "EXPREV 770.001 B 100 3542; WORKER 335.001 A 100 3559"},
        {884, bank, hundred("WORKERID", Worker), "BANK 102.001 A 100 3582; WORKER 335.001 B 100 3582"},
        // clang-format on
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.kind);
        const StoredDocument document(rule.kind, rule.header, {rule.line});
        EXPECT_EQ(posted(document), rule.money);
        EXPECT_EQ(posted(document), rule.money);
        EXPECT_EQ(rows("SELECT QENTRY, QEXIT, TRANSTYPE FROM STOCKTRANS WHERE ROOT <> 301").join("; "), rule.stock);
        postingUndo->EntegreGeriAl(rule.kind, document.id(), moneyAndItemMovements + QStringList{"StockTrans"});
    }
    for (const char* card : {"120.001", "320.001", "100.001", "100.002", "102.001", "108.001", "770.001", "335.001"})
        EXPECT_EQ(balanceOf(card), 0) << card;
    EXPECT_EQ(onHand("KALEM"), 100);
}

TEST_F(MoneyPosting, TheScreensDescriptionAndTheTypeTurnSidesAndLevels) {
    StoredDocument transfer(408, {{"ACTID", Customer}}, {{{"ACTID", Supplier}, {"TOTAL", 5}}});
    transfer.root.REVERSETRANS = true;
    EXPECT_EQ(posted(transfer), "ACT 120.001 A 5 3538; ACT 320.001 B 5 3538");

    StoredDocument loan(657, {{"BANKID", Bank}}, {{{"BANKID", PosBank}, {"TOTAL", 5}}});
    loan.root.LoanPayment = true;
    EXPECT_EQ(posted(loan), "BANK 102.001 A 5 3537; BANK 108.001 B 5 3537");

    const Row included{{"EXPREVID", Service}, {"QUANTITY", 1}, {"PRICE", 120}, {"VAT", 20}, {"VATINOUT", true}};
    StoredDocument income(802, {{"ACTID", Customer}}, {included, included});
    const QString earned = "EXPREV 602.001 A 100 3543; EXPREV 602.001 A 100 3543";
    EXPECT_EQ(posted(income), "ACT 120.001 B 120 3543; ACT 120.001 B 120 3543; " + earned);
    income.root.ItemisedExpense = true;
    EXPECT_EQ(posted(income), "ACT 120.001 B 240 3543; " + earned);

    StoredDocument fromInstalments(101, {{"ACTID", Customer}}, {threePens});
    fromInstalments.root.PostedByInstalmentSale = true;
    EXPECT_EQ(posted(fromInstalments), "");
    EXPECT_EQ(onHand("KALEM"), 97);
}

TEST_F(MoneyPosting, FreeAndExportRegisteredSalesOweLess) {
    const StoredDocument gift(101, {{"ACTID", Customer}, {"ISFREEINVOICE", true}}, {threePens});
    EXPECT_EQ(posted(gift), "ACT 120.001 0 3522");
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACTTRANS"), ElementsAre(gift.root.RootNo + "-Satış Faturası-Bedelsiz"));

    const StoredDocument exported(101, {{"ACTID", Customer}, {"EXPORTENTRY", true}, {"PAYMENTTYPE", 5001}},
                                  {threePens});
    EXPECT_EQ(posted(exported), "ACT 120.001 B 30 3522; ACT 120.001 A 30 3519");
    EXPECT_THAT(rows("SELECT VAT, VATTOTAL FROM STOCKTRANS WHERE ROOT = 101 AND ROOTID = :ID", {exported.id()}),
                ElementsAre("0.00|0"));
    // What the buyer pays at once goes into the cash box without the taxes too, beside what the card took.
    const StoredDocument exportedForCash(101,
                                         {{"ACTID", Customer},
                                          {"EXPORTENTRY", true},
                                          {"PAYMENTTYPE", 5001},
                                          {"CASHID", CashBox},
                                          {"BANKID", PosBank},
                                          {"BANKTOTAL", 10}},
                                         {threePens});
    EXPECT_EQ(posted(exportedForCash),
              "ACT 120.001 B 30 3522; ACT 120.001 A 30 3551; CASH 100.001 B 20 3519; BANK 108.001 B 10 3551");
    // So does the exporter who buys the goods.
    const StoredDocument bought(
        201, {{"ACTID", Supplier}, {"EXPORTENTRY", true}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}}, {threePens});
    EXPECT_EQ(posted(bought), "ACT 320.001 A 30 3501; ACT 320.001 B 30 3518; CASH 100.001 A 30 3518");
}

TEST_F(MoneyPosting, ForeignAmountsAreRoundedByTheRuleOfTheirRow) {
    // 100.20 / 40 = 2.505: ties go to even on an invoice, and up where a slip's row is corrected to the header's rate.
    const Row dollars{{"ACTID", Customer}, {"CURRCODE", "USD"}, {"CURREXC", 40}};
    posted({101, dollars, {{{"STOCKID", Pen}, {"QUANTITY", 1}, {"PRICE", 100.2}}}});
    posted({406, dollars, {{{"CASHID", CashBox}, {"TOTAL", 100.2}, {"CURRCODE", "TL"}, {"CURREXC", 1}}}});
    posted({101, {{"ACTID", Customer}, {"CURRCODE", "EUR"}, {"CURREXC", 0}}, {threePens}});
    EXPECT_THAT(rows("SELECT ITEMNO, CURRCODE, CURRDEBIT, CURRCREDIT FROM ACTTRANS"),
                ElementsAre("1|USD|2.50|0.00", "2|USD|0.00|2.51", "3|EUR|0.00|0.00"));
    EXPECT_THAT(rows("SELECT CURRCODE, CURRDEBIT FROM CASHTRANS"), ElementsAre("TL|100.20"));
}

TEST_F(MoneyPosting, CardPaymentsFollowTheBanksPlanAndBelongToInvoicesOnly) {
    insert("BANKPOS", {{"BANKPOSID", 1}, {"BANKID", PosBank}, {"MONTH", 3}});
    for (int number : {1, 2, 3})
        insert("BANKPOSITEM",
               {{"BANKPOSID", 1}, {"ITEMNO", number}, {"PAYMENTDAY", 30 * number}, {"PERCENTAGE", 3}, {"ONETOTAL", 1}});
    const Row byCard{{"ACTID", Customer}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox},
                     {"BANKID", PosBank}, {"BANKTOTAL", 100},    {"PARTCOUNT", 3}};
    StoredDocument invoice(101, byCard, {{{"STOCKID", Pen}, {"QUANTITY", 20}, {"PRICE", 10}}});
    const PostedDocument paid = postDocument(invoice.root);
    EXPECT_THAT(rows("SELECT DEBIT, CUTTOTAL, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS"),
                ElementsAre("33.33|1.00|30", "33.33|1.00|60", "33.34|1.00|90"));
    ASSERT_TRUE(paid.averageDueDate);
    EXPECT_EQ(invoice.root.TransDate.daysTo(*paid.averageDueDate), 60);
    EXPECT_THAT(rows("SELECT DUEAVG FROM INVOICE"), ElementsAre("")) << "the screen stores what it shows";

    insert("INVOICEPAYMENTBANK", {{"RECEIPTID", invoice.id()}, {"ITEMNO", 1}, {"BANKID", Bank}, {"TOTAL", 40}});
    posted(invoice);
    EXPECT_EQ(GetKrediOdemeTutar(invoice.header), 140);
    EXPECT_EQ(balanceOf("100.001"), 60);

    const StoredDocument collection(605, {{"BANKID", Bank}}, {{{"ACTID", Customer}, {"TOTAL", 7}}});
    ASSERT_EQ(collection.id(), invoice.id());
    EXPECT_EQ(posted(collection), "ACT 120.001 A 7 3572; BANK 102.001 B 7 3572");
}

TEST_F(MoneyPosting, DescriptionsFollowTheCompanysFormula) {
    const StoredDocument slip(406, {{"ACTID", Customer}, {"DOCUMENTNO", "M7"}},
                              {{{"CASHID", CashBox}, {"TOTAL", 5}, {"DESCRIPTION", "Ocak"}}});
    insert("DESCFORMULA", {{"DESCFORMULAID", 1}, {"FORMID", 406}, {"TRANSTABLE", "CASHTRANS"}});
    int number = 0;
    for (const auto& [column, length] : {std::pair("ACTNAME-B", 4), {"MISSING-D", 0}, {"DESCRIPTION-D", 0}})
        insert("DESCFORMULAITEM",
               {{"DESCFORMULAID", 1}, {"ITEMNO", ++number}, {"FIELDNAME", column}, {"LENGTH", length}});
    posted(slip);
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CASHTRANS"), ElementsAre("Akın-Ocak"));
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACTTRANS"), ElementsAre("Ocak-M7-Nakit Tahsilat"));

    db().execute("UPDATE TRANSROOT SET DETAILDES = 'DESCRIPTION,2; SPECCODE1; DOCUMENTNO; ACCNAME' WHERE ROOT = 406");
    EXPECT_EQ(GetLineDesc(slip.root, true), "Oc-M7-Nakit Tahsilat");
}

TEST_F(MoneyPosting, TheFormulaAndTheKindAreKeptUntilTheyChangeHereOrOnAnotherWorkstation) {
    const StoredDocument slip(406, {{"ACTID", Customer}, {"DOCUMENTNO", "M7"}},
                              {{{"CASHID", CashBox}, {"TOTAL", 5}, {"DESCRIPTION", "Ocak"}}});
    insert("DESCFORMULA", {{"DESCFORMULAID", 1}, {"FORMID", 406}, {"TRANSTABLE", "CASHTRANS"}});
    insert("DESCFORMULAITEM", {{"DESCFORMULAID", 1}, {"ITEMNO", 1}, {"FIELDNAME", "ACTNAME-B"}, {"LENGTH", 4}});
    const auto descriptions = [&] {
        posted(slip);
        return rows("SELECT DESCRIPTION FROM CASHTRANS UNION ALL SELECT DESCRIPTION FROM ACTTRANS");
    };
    EXPECT_THAT(descriptions(), ElementsAre("Akın", "Ocak-M7-Nakit Tahsilat"));

    int reads = 0;
    db().observeEmittedSql(
        [&](const QString& sql) { reads += sql.contains(R"("ISLEMLER")") || sql.contains("DESCFORMULA"); });
    EXPECT_THAT(descriptions(), ElementsAre("Akın", "Ocak-M7-Nakit Tahsilat"));
    EXPECT_EQ(reads, 0) << "neither the formula nor the kind is asked for again";

    sql::Connection other(db().address());
    const quint64 formula = db().rowsChangeMark({"DESCFORMULAITEM"}), kind = db().rowsChangeMark({"ISLEMLER"});
    other.execute("UPDATE DESCFORMULAITEM SET [LENGTH] = 2");
    other.execute("UPDATE ISLEMLER SET ACCNAME = 'Kasa Tahsilatı' WHERE KAYNAK = 406");
    changedMark(db(), {"DESCFORMULAITEM"}, formula);
    changedMark(db(), {"ISLEMLER"}, kind);
    EXPECT_THAT(descriptions(), ElementsAre("Ak", "Ocak-M7-Kasa Tahsilatı"));

    // Its own changes count at once, and one that is rolled back leaves nothing behind.
    db().execute("UPDATE DESCFORMULAITEM SET [LENGTH] = 3");
    EXPECT_THAT(descriptions(), ElementsAre("Akı", "Ocak-M7-Kasa Tahsilatı"));
    {
        sql::Transaction undone(db());
        db().execute("UPDATE ISLEMLER SET ACCNAME = 'Geri' WHERE KAYNAK = 406");
        db().execute("UPDATE DESCFORMULAITEM SET [LENGTH] = 1");
        EXPECT_THAT(descriptions(), ElementsAre("A", "Ocak-M7-Geri"));
    }
    EXPECT_THAT(descriptions(), ElementsAre("Akı", "Ocak-M7-Kasa Tahsilatı"));
    db().observeEmittedSql({});
}

TEST_F(MoneyPosting, UndoingAsksOnceWhichTablesHoldTheDocumentsMovements) {
    StoredDocument invoice(101, {{"ACTID", Customer}}, {threePens});
    posted(invoice);
    ASSERT_EQ(onHand("KALEM"), 97);
    std::vector<std::string> questions, deletes;
    db().observeEmittedSql([&](const QString& sql) {
        if (sql.contains(R"("ROOTID")"))
            (sql.startsWith("DELETE") ? deletes : questions).push_back(sql.toStdString());
    });
    EntegreGeriAl(101, invoice.id(), {"ACTTRANS", "CASHTRANS", "BANKTRANS", "StockTrans", "CSTRANS", "COSTTRANS"});
    db().observeEmittedSql({});
    EXPECT_THAT(questions, ElementsAre(HasSubstr("EXISTS")));
    EXPECT_THAT(deletes, ElementsAre(HasSubstr(R"(dbo."ACTTRANS")"), HasSubstr(R"(dbo."STOCKTRANS")")));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ACTTRANS WHERE ROOT = 101 UNION ALL SELECT COUNT(*) FROM STOCKTRANS "
                   "WHERE ROOT = 101"),
              QStringList({"0", "0"}));
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(balanceOf("120.001"), 0);
}

TEST_F(MoneyPosting, WhatCannotBePostedLeavesTheBooksAsTheyWere) {
    StoredDocument invoice(101, {{"ACTID", Customer}}, {threePens});
    const QString before = posted(invoice);

    expectMessage("INVOICEDosyasının Entegresi Geri Alınmıyor");
    EntegreGeriAl(101, invoice.id(), {"INVOICE", "ACTTRANS"});

    change(invoice.header, {{"TOTAL", 1}});
    db().execute("CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS RAISERROR('Olmaz', 16, 1)");
    EXPECT_THROW(postDocument(invoice.root), Error);

    db().execute("DELETE FROM ISLEMLER WHERE KAYNAK = 101");
    EXPECT_EQ(posted(invoice), before);
    EXPECT_EQ(onHand("KALEM"), 97);
}

TEST_F(MoneyPosting, AGeneralSlipPostsEachLineToItsLedger) {
    StoredDocument slip(852, {},
                        {{{"TRANSCODE", "ACT"}, {"CARDID", Customer}, {"DEBIT", 10}},
                         {{"TRANSCODE", "CASH"}, {"CARDID", CashBox}, {"CREDIT", 6}, {"TRANSTYPE", 3518}},
                         {{"TRANSCODE", "ACC"}, {"CARDID", account("360.001")}, {"CREDIT", 4}}});
    GenelFisEntegrasyonu(slip.header, slip.lines);
    GenelFisEntegrasyonu(slip.header, slip.lines);
    EXPECT_THAT(movementsOf(852, slip.id()), ElementsAre("ACT 120.001 B 10 3562", "CASH 100.001 A 6 3518"));
}

TEST_F(MoneyPosting, RecomputingRepairsACard) {
    posted({101, {{"ACTID", Customer}}, {threePens}});
    db().execute("UPDATE ACT SET DEBIT = 1 WHERE ACTID = :ID", Customer);
    db().execute("UPDATE STOCK SET QREM = 1 WHERE STOCKID = :ID", Pen);
    db().execute("UPDATE ACC SET DEBIT = 1 WHERE ACCNO = '120.001'");
    SqlKartUpdate("ACT", Customer);
    SqlKartUpdate("STOCK", Pen);
    SqlKartUpdate("ACC", account("120.001"));
    EXPECT_EQ(balanceOf("120.001"), 36);
    EXPECT_THROW(SqlKartUpdate("DEPOT", MainDepot), Error);
}

} // namespace
} // namespace kavrel
