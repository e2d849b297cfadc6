#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "forms/base/form_ports.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/descriptions.h"
#include "posting/engine/general_slip.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "posting/tests/posting_cases.h"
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

/// "0|3|30|3521": entry, exit, value and type of the stock movements of documents other than stock counts.
QString storedStock() {
    QStringList found;
    for (DataSet& row : TupQuery("SELECT QENTRY, QEXIT, TOTAL, TRANSTYPE FROM STOCKTRANS WHERE ROOT <> 301")) {
        QStringList values;
        for (const char* column : {"QENTRY", "QEXIT", "TOTAL", "TRANSTYPE"})
            values << QString::number(row[column].AsFloat());
        found << values.join(u'|');
    }
    return found.join("; ");
}

TEST_F(MoneyPosting, EachKindPostsToItsLedgersOnceAndIsUndoneWhole) {
    for (const posting_cases::Case& rule : posting_cases::cases()) {
        SCOPED_TRACE(rule.kind);
        const StoredDocument document(rule.kind, rule.header, {rule.line});
        EXPECT_EQ(posted(document), rule.money);
        EXPECT_EQ(posted(document), rule.money);
        EXPECT_EQ(storedStock(), rule.stock);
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

    // Papers carried over from an earlier period came off the accounts there.
    StoredDocument carriedOver(503, {{"ACTID", Customer}, {"CASHID", CashBox}}, {{{"TOTAL", 5}}});
    carriedOver.root.CarriedOver = true;
    EXPECT_EQ(posted(carriedOver), "CASH 100.001 B 5 3514");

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

// A line or a slip without a text of its own leaves its dash out as well.
TEST_F(MoneyPosting, ADescriptionStartsWithTheFirstTextThatThereIs) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Ocak", "M7", "Ocak-M7-Nakit Tahsilat"}, {"", "M7", "M7-Nakit Tahsilat"}, {" ", "M8", "M8-Nakit Tahsilat"}};
    for (const auto& [own, number, description] : cases) {
        const StoredDocument slip(406, {{"ACTID", Customer}, {"DOCUMENTNO", number}},
                                  {{{"CASHID", CashBox}, {"TOTAL", 5}, {"DESCRIPTION", own}}});
        posted(slip);
        EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACTTRANS WHERE ROOTID = :ID", {slip.id()}), ElementsAre(description))
            << own << '|' << number;
    }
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
