#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/text/digests.h"
#include "documents/invoices/card_plan_window.h"
#include "documents/invoices/invoice_form.h"
#include "documents/invoices/invoice_pickers.h"
#include "documents/invoices/invoice_rules.h"
#include "documents/invoices/sales_prices.h"
#include "documents/pickers/source_line_picker.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "documents/slips/slip_ports.h"
#include "documents/tests/counted_withdrawals.h"
#include "documents/tests/support/loose_document.h"
#include "forms/definitions/document_type_form.h"
#include "platform/data/document_writes.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"
#include "platform/ui/controls/pages.h"
#include "tests/support/books/books_check.h"
#include "tests/support/database/announcements.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/invoices/rules_with_a_step.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <execinfo.h>
#include <thread>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Invoices : public TradingTest {
protected:
    static int idOf(const CardDriver& document) { return document["RECEIPTID"].AsInteger(); }

    /// Saves with the connection closed once the document is written, as its posting begins, so that the save fails
    /// halfway.
    void saveLosingTheConnection(CardDriver& document) {
        const auto cut = documentRules.connectFor<RulesWithAStep>(*documentRules.operator->(), RulesWithAStep::Posting,
                                                                  [] { db().close(); });
        expectLogged("the connection is closed");
        expectMessage("İşlem Sırasında Hata oluştu");
        expectMessage("Entegrasyonda Oluşan Uyarı");
        document.save();
    }
};

TEST_F(Invoices, AWholeSaleIsTypedWithoutTheMouse) {
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n3\n\n\n").type("DEFTER\n\n2\n22,5\n10\n");
    invoice.screenshot("sales_invoice_typing");
    invoice.save().screenshot("sales_invoice");

    EXPECT_FALSE(invoice.editing());
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE", "VAT", "TOTAL"}),
                ElementsAre("KALEM|3|10,00|20|30,00", "DEFTER|2|22,50|10|45,00"));
    EXPECT_EQ(invoice.text("TOTAL"), "80,55");
    EXPECT_EQ(balanceOf("120.001"), 80.55);
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_THAT(invoice.listed({"RECEIPTNO", "ACTNO", "TOTAL"}), ElementsAre("101-00001|120.001|80,55"));
    // The stored invoice is sealed with its kind and key.
    const Value id = db().scalar("SELECT RECEIPTID FROM INVOICE");
    EXPECT_EQ(db().scalar("SELECT CHECKMD5SUM FROM INVOICE").toString(), Md5HexDigest("101" + id.toString(), true));
    invoice.screenshot("sales_invoice_list");
}

TEST_F(Invoices, ALongAccountNameShowsItsBeginningInTheHeader) {
    const QString name = "Karadeniz Ereğli Demir Çelik Hırdavat Nalburiye İnşaat Malzemeleri Sanayi ve Ticaret "
                         "Limited Şirketi";
    db().execute("UPDATE ACT SET ACTNAME = :NAME WHERE ACTNO = '120.001'", name);
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.screenshot("sales_invoice_long_account_name");
    QWidget* widget = invoice.edit("ACTNAME").widget();
    auto* line = qobject_cast<QLineEdit*>(widget) ? qobject_cast<QLineEdit*>(widget) : widget->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QLineEdit& shown = *line;
    EXPECT_EQ(shown.text(), name);
    EXPECT_EQ(shown.cursorPosition(), 0) << "the name is scrolled to its end";

    invoice.save();
    EXPECT_EQ(shown.cursorPosition(), 0);
}

TEST_F(Invoices, TheLineAboveTheGridTellsTheLastLineInLabelledValues) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1234, 12.5}});
    const QString shown = invoice.text("pnlSonIslemInfo");
    invoice.screenshot("sales_invoice_last_line");
    EXPECT_EQ(shown, "Kart No: KALEM – Kurşun Kalem   ·   Miktar: 1.234   ·   Fiyat: 12,50") << shown.toStdString();
    EXPECT_TRUE(invoice.control("pnlSonIslemInfo").Visible);
}

/// How an invoice of three pens at 10 is paid, and where the 36 of its total go.
struct Payment {
    const char* name;
    int root;
    const char* account;
    CardDriver::Entries header;  ///< typed with the new invoice
    CardDriver::Entries doubled; ///< typed when it is changed to six pens
    const char* payee;           ///< the card that takes the total
    double perPen;               ///< what a pen moves on it, in lira
};

void PrintTo(const Payment& payment, std::ostream* out) { *out << payment.name; }

class EveryPayment : public TradingTest, public testing::WithParamInterface<Payment> {};

TEST_P(EveryPayment, IsEnteredChangedCancelledAndDeletedAndTheBooksAgree) {
    const Payment payment = GetParam();
    const double stockPerPen = payment.root == 101 ? -1 : 1;
    const auto expectBooks = [&](int pens) {
        EXPECT_EQ(onHand("KALEM"), 100 + stockPerPen * pens);
        EXPECT_NEAR(balanceOf(payment.payee), pens * payment.perPen, 0.001);
        if (QString(payment.payee) != payment.account)
            EXPECT_EQ(balanceOf(payment.account), 0) << "Paid at once, the account stays even.";
        EXPECT_THAT(disagreementsInBooks(), IsEmpty());
    };
    setSwitch("YESNO_PRICEUPDATE_201");
    auto invoice = issue(payment.root, payment.account, {{"KALEM", 3, 10}}, payment.header);
    expectBooks(3);

    invoice.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    invoice.enter(payment.doubled).save();
    expectBooks(6);

    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    expectBooks(0);

    auto again = issue(payment.root, payment.account, {{"KALEM", 3, 10}}, payment.header);
    expectBooks(3);
    answer(Yes).to("Silmek");
    again.remove();
    expectBooks(0);
    EXPECT_EQ(count("INVOICE"), 1) << "Only the cancelled one is left.";
}

const CardDriver::Entries inDollars{{"CURRCODE", "USD"}};

INSTANTIATE_TEST_SUITE_P(
    Invoices, EveryPayment,
    testing::Values(
        Payment{"sale_on_account", 101, "120.001", {}, {}, "120.001", 12},
        Payment{"sale_in_dollars", 101, "120.001", inDollars, {}, "120.001", 12 * 40},
        Payment{"sale_for_cash", 101, "120.001", forCash("100.001"), {}, "100.001", 12},
        Payment{"sale_by_card", 101, "120.001", byCard("108.001", 36), byCard("108.001", 72), "108.001", 12},
        Payment{"purchase_on_account", 201, "320.001", {}, {}, "320.001", -12},
        Payment{"purchase_in_dollars", 201, "320.001", inDollars, {}, "320.001", -12 * 40},
        Payment{"purchase_for_cash", 201, "320.001", forCash("100.001"), {}, "100.001", -12},
        Payment{"purchase_by_card", 201, "320.001", byCard("108.001", 36), byCard("108.001", 72), "108.001", -12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Invoices, OnlyASaleOfAPriceDifferenceTypeOffersToSpreadItsCostOverPurchases) {
    sell("120.001", {{"KALEM", 1}});
    setDocumentType(101, {{"PRICEDIFF", true}});
    answer(No).to("Maliyet Dağıtımı Yapılsın mı?");
    sell("120.001", {{"KALEM", 1}});
    EXPECT_EQ(count("INVOICE"), 2);
}

/// The plan that the screen builds as it saves a new invoice names the invoice by the key that the save draws, its
/// VAT's row too; saved again with another description, its rows keep theirs.
TEST_F(Invoices, ANewOnesPlanNamesItByItsKey) {
    CardDriver invoice =
        draft(101, "120.001", {{"KALEM", 3}},
              {{"DESCRIPTION", "Mart"}, {"DUEDATEVAT", ServerDate().addDays(10).toString("dd.MM.yyyy")}});
    invoice.save();
    const QString title = "Fatura : " + QString::number(idOf(invoice));
    const QStringList named{title + "-Mart|30.00", title + "- KDV Tutarı|6.00"};
    EXPECT_EQ(rows("SELECT DESCRIPTION, TOTAL FROM DCPLAN ORDER BY ITEMNO"), named);
    EXPECT_EQ(rowsOf(invoice.card().get<DataSet>("tmpDCPlan"), "DESCRIPTION"),
              (QStringList{title + "-Mart", title + "- KDV Tutarı"}))
        << "as the screen shows them";

    Control* page = &invoice.card().get<Control>("dbgDCPlan");
    while (page && !dynamic_cast<TabSheet*>(page))
        page = page->parent();
    ASSERT_TRUE(page);
    auto& sheet = static_cast<TabSheet&>(*page);
    sheet.pageControl()->setActivePage(sheet);
    invoice.screenshot("sales_invoice_plan");

    invoice.change().enter({{"DESCRIPTION", "Nisan"}});
    invoice.save();
    EXPECT_EQ(rows("SELECT DESCRIPTION, TOTAL FROM DCPLAN ORDER BY ITEMNO"), named);
}

TEST_F(Invoices, AnEditReplacesThePostingsAndADeleteRemovesThem) {
    auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    const int id = idOf(invoice);
    EXPECT_THAT(rows("SELECT TOTAL FROM DCPLAN"), ElementsAre("91.00"));

    invoice.change().enter({{"ACTNO", "120.002"}});
    enterLine(invoice, {"KAGIT", 0.5});
    invoice.save();
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("120.002"), 115);
    EXPECT_EQ(onHand("KAGIT"), 199.5);
    EXPECT_THAT(rows("SELECT ACTID, TOTAL FROM DCPLAN"), ElementsAre("62|115.00"));

    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_THAT(movementsOf(101, id), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("DCPLAN"), 0);
}

TEST_F(Invoices, ACancelledOnesLinesCountInNoBudgetAnyMore) {
    auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    const auto counted = [] { return rows("SELECT DISTINCT MULTIPLIER FROM INVOICEITEM"); };
    ASSERT_THAT(counted(), ElementsAre("1"));

    // What the screen notes on the stored lines is a mark of the document, which the guard of its tables lets by.
    invoice.change(); // out of its budgets while they are worked out again, and back
    answer(Yes).to("Vazgeçmek");
    invoice.cancel();
    EXPECT_THAT(counted(), ElementsAre("1"));

    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "Yanlış müşteri");
    invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    EXPECT_THAT(counted(), ElementsAre("0"));
}

TEST_F(Invoices, CancellingGivesEverythingBackAndEndsTheDocument) {
    auto invoice = sell("120.001", {{"KALEM", 3}});
    const int id = idOf(invoice);
    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "Yanlış müşteri");
    invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");

    EXPECT_THAT(movementsOf(101, id), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(count("DCPLAN"), 0);
    EXPECT_THAT(rows("SELECT STATUS, DESCRIPTION2 FROM INVOICE"), ElementsAre("4|Yanlış müşteri"));
    EXPECT_THAT(invoice.listed({"STATUS"}), ElementsAre("İptal"));
    EXPECT_FALSE(invoice.change().editing());
}

TEST_F(Invoices, TheKindsWithdrawRunsOnceForACancelAndOnceForADelete) {
    auto cancelled = sell("120.001", {{"KALEM", 3}});
    CountedWithdrawals counted;
    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    cancelled.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    EXPECT_EQ(counted.take(), "cancel 1") << "the screen's cancel and the one withdraw both ran it";

    auto deleted = sell("120.001", {{"KALEM", 3}});
    counted.take();
    answer(Yes).to("Silmek");
    deleted.remove();
    EXPECT_EQ(counted.take(), "delete 1");
}

TEST_F(Invoices, ACancellationThatFailsLeavesTheDocumentPosted) {
    auto invoice = sell("120.001", {{"KALEM", 3}});
    db().execute("CREATE TRIGGER REFUSE ON INVOICE AFTER UPDATE AS RAISERROR('Kilitli', 16, 1)");
    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    expectMessage("Kilitli");
    invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    EXPECT_EQ(balanceOf("120.001"), 36);
    EXPECT_EQ(onHand("KALEM"), 97);
}

TEST_F(Invoices, OneWithAVoucherCannotBeCancelled) {
    setDocumentType(101, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto invoice = sell("120.001", {{"KALEM", 3}});
    EXPECT_THAT(voucherOf(101, idOf(invoice)), UnorderedElementsAre("120.001 B 36", "600.001 A 30", "391.020 A 6"));
    expectMessage("Önce muhasebe fişini siliniz");
    invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
}

TEST_F(Invoices, AForeignCurrencyIsPostedAtTheHeadersRate) {
    auto invoice = sell("120.001", {{"KALEM", 10, 2.5}}, {{"CURRCODE", "USD"}});
    invoice.screenshot("sales_invoice_in_dollars");
    EXPECT_EQ(invoice.text("CURRTOTAL"), "30,00");
    EXPECT_EQ(balanceOf("120.001"), 1200);

    invoice.change().enter({{"CURREXC", "41"}}).save();
    EXPECT_EQ(balanceOf("120.001"), 1230);
}

TEST_F(Invoices, TheNoteStatesTheRateOfTheCurrencyThatTheInvoiceEndsIn) {
    insert("GLBCURRTRANS", {{"CURRCODE", "EUR"},
                            {"CURRDATE", QDate::currentDate()},
                            {"CURRBUY", 45},
                            {"CURRSELL", 45},
                            {"CURREFFBUY", 45},
                            {"CURREFFSELL", 45}});
    const QString note = "SELECT NOTES FROM NOTES";
    auto invoice = sell("120.001", {{"KALEM", 10, 2.5}}, {{"CURRCODE", "USD"}});
    EXPECT_THAT(rows(note), ElementsAre("USD DÖVİZ KURU : 40 TL\r\n"));

    invoice.change().enter({{"CURRCODE", "EUR"}}).save();
    EXPECT_THAT(rows(note), ElementsAre("EUR DÖVİZ KURU : 45 TL\r\n"));
}

TEST(InvoiceRules, TheNoteOfAnInvoiceInAForeignCurrencyStatesItsRateOnce) {
    const struct {
        const char* currency;
        double rate;
        const char* note;
        const char* stated;
    } cases[] = {
        {"USD", 40, "", "USD DÖVİZ KURU : 40 TL\r\n"},
        {"EUR", 45.25, "Teslim: depo", "EUR DÖVİZ KURU : 45,25 TL\r\nTeslim: depo"},
        {"EUR", 46, "USD DÖVİZ KURU : 40 TL\r\n", "USD DÖVİZ KURU : 40 TL\r\n"}, // a rate stated stays as it is
        {"TL", 1, "Teslim: depo", "Teslim: depo"},
        {"TRY", 1, "", ""},
        {"", 0, "", ""},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(noteStatingRate(example.note, example.currency, example.rate, "TL"), example.stated)
            << example.currency << example.note;
    }
}

TEST_F(Invoices, ANewOneWhoseSaveLosesTheConnectionStaysAsTypedAndIsStoredOnceWhenConnectedAgain) {
    auto invoice = draft(101, "120.001", {{"KALEM", 5}, {"DEFTER", 2, 22.5}}, {{"DOCUMENTNO", "A-17"}});
    saveLosingTheConnection(invoice);
    invoice.screenshot("sales_invoice_after_a_lost_connection");
    EXPECT_TRUE(invoice.editing());
    EXPECT_EQ(invoice.text("ACTNO"), "120.001");
    EXPECT_EQ(invoice.text("DOCUMENTNO"), "A-17");
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KALEM|5|10,00", "DEFTER|2|22,50"));

    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(count("INVOICE") + count("STOCKTRANS", "ROOT = 101"), 0);
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 101"), 2);
    EXPECT_EQ(onHand("KALEM"), 95);
    EXPECT_EQ(balanceOf("120.001"), 109.5);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
    EXPECT_THAT(invoice.listed({"RECEIPTNO", "DOCUMENTNO", "TOTAL"}), ElementsAre("101-00001|A-17|109,50"));
}

TEST_F(Invoices, OneTypedWhileTheServerWentAwayIsStoredOnceItIsBack) {
    // An invoice, and a dispatch.
    const struct {
        int kind;
        QString table;
    } cases[] = {{101, "INVOICE"}, {102, "DELIVERY"}};
    for (const auto& [kind, table] : cases) {
        SCOPED_TRACE(kind);
        auto document = draft(kind, "120.001", {{"KALEM", 5}, {"DEFTER", 2, 22.5}});
        sql::Link(sql::withDatabase(address(), "postgres"))
            .write("SELECT pg_terminate_backend($1)", {qint64(db().processId())});
        expectLogged("connection");
        expectMessage("Veritabanı sunucu bağlantısı kayboldu; işleminiz kaydedilmedi.");
        document.save();
        ASSERT_TRUE(document.editing());
        timCheckConnectionTimer();
        ASSERT_TRUE(db().isOpen());
        document.save();
        EXPECT_FALSE(document.editing());
        EXPECT_EQ(count(table), 1);
        EXPECT_EQ(count("STOCKTRANS", QString("ROOT = %1").arg(kind)), 2);
        EXPECT_THAT(document.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|5", "DEFTER|2"));
    }
    EXPECT_EQ(onHand("KALEM"), 90);
}

// A new invoice's key is drawn before its transaction, so that no other workstation waits for the counter while the
// books are locked; a save that fails leaves it to the next one.
TEST_F(Invoices, ANewOnesKeyIsDrawnBeforeItsSaveAndServesTheNextWhenTheSaveFails) {
    // An invoice saved by its screen's steps, and a dispatch saved from its draft.
    const struct {
        int kind;
        QString table;
    } cases[] = {{101, "INVOICE"}, {102, "DELIVERY"}};
    for (const auto& [kind, table] : cases) {
        SCOPED_TRACE(kind);
        QStringList keys;
        db().observeEmittedSql([&](const QString& sql) {
            if (sql.startsWith(R"(UPDATE dbo."FIELDMAXVALUE")") && sql.contains(R"(FROM dbo.")" + table + R"(" AS)"))
                keys += isSaveRunning() ? "in the save" : "before the save";
        });
        db().execute("CREATE TRIGGER REFUSE ON " + table + " AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
        auto document = draft(kind, "120.001", {{"KALEM", 5}});
        expectMessage("Kilitli");
        document.save();
        ASSERT_TRUE(document.editing());
        EXPECT_EQ(count(table) + count("STOCKTRANS", QString("ROOT = %1").arg(kind)), 0);

        db().execute("DROP TRIGGER REFUSE");
        document.save();
        db().observeEmittedSql({});
        EXPECT_FALSE(document.editing());
        EXPECT_THAT(keys, ElementsAre("before the save"));
        EXPECT_EQ(idOf(document),
                  db().scalar("SELECT MAXVALUE FROM FIELDMAXVALUE WHERE TABLENAME = :T", table).toInt());
        EXPECT_EQ(count("STOCKTRANS", QString("ROOT = %1").arg(kind)), 1);
    }
    EXPECT_EQ(onHand("KALEM"), 90);
}

// The old payments of the plan's row are deleted in the exchange of the row's own INSERT; a refusal still stops the
// save before the row is written, and it stores nothing.
TEST_F(Invoices, APlansPaymentsThatCannotBeDeletedStopTheSave) {
    auto invoice = draft(101, "120.001", {{"KALEM", 5}});
    db().execute("CREATE TRIGGER REFUSE ON DCPLANITEM AFTER DELETE AS RAISERROR('Kilitli', 16, 1)");
    expectMessage("Kilitli");
    invoice.save();
    ASSERT_TRUE(invoice.editing());
    EXPECT_EQ(count("INVOICE") + count("DCPLAN") + count("STOCKTRANS", "ROOT = 101"), 0);

    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(count("DCPLAN"), 1);
    EXPECT_EQ(balanceOf("120.001"), 60);
}

TEST_F(Invoices, OneGivenUpAfterItsSaveLostTheConnectionLeavesNoLinesToTheNext) {
    auto invoice = draft(101, "120.001", {{"KALEM", 5}});
    saveLosingTheConnection(invoice);
    timCheckConnectionTimer();
    answer(Yes).to("Vazgeçmek");
    invoice.cancel().add();
    EXPECT_THAT(invoice.lines({"CARDNO"}), IsEmpty());
    enterLine(invoice, {"DEFTER", 1});
    invoice.enter({{"ACTNO", "120.001"}}).save();
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 101"), 1);
    EXPECT_EQ(onHand("KALEM"), 100);
}

// A purchase is saved from its draft: its save's transaction is not the screen's own.
TEST_F(Invoices, APurchaseWhoseSaveLostTheConnectionStaysAsTypedAndOnceGivenUpLeavesNoLinesToTheNext) {
    setSwitch("YESNO_PRICEUPDATE_201");
    auto invoice = draft(201, "320.001", {{"KALEM", 5}});
    saveLosingTheConnection(invoice);
    EXPECT_TRUE(invoice.editing());
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|5"));
    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(count("INVOICE") + count("STOCKTRANS", "ROOT = 201"), 0);

    answer(Yes).to("Vazgeçmek");
    invoice.cancel().add();
    EXPECT_THAT(invoice.lines({"CARDNO"}), IsEmpty());
    enterLine(invoice, {"DEFTER", 1});
    invoice.enter({{"ACTNO", "320.001"}}).save();
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 201"), 1);
    EXPECT_EQ(onHand("KALEM"), 100);

    const double bought = onHand("DEFTER");
    invoice.change().clickCell("DBGDetail", 0, "QUANTITY").type("3\t");
    saveLosingTheConnection(invoice);
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|3"));
    timCheckConnectionTimer();
    EXPECT_EQ(onHand("DEFTER"), bought);
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(onHand("DEFTER"), bought + 2);
    EXPECT_EQ(count("INVOICE"), 1);
}

TEST_F(Invoices, AChangeWhoseSaveLosesTheConnectionStaysAsTypedAndReplacesTheStoredOneWhenConnectedAgain) {
    auto invoice = sell("120.001", {{"KALEM", 3}});
    invoice.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    invoice.enter({{"DOCUMENTNO", "B-2"}});
    saveLosingTheConnection(invoice);
    EXPECT_TRUE(invoice.editing());
    EXPECT_EQ(invoice.text("DOCUMENTNO"), "B-2");
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|6"));

    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_EQ(balanceOf("120.001"), 36);
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(onHand("KALEM"), 94);
    EXPECT_EQ(balanceOf("120.001"), 72);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
    EXPECT_THAT(invoice.listed({"RECEIPTNO", "DOCUMENTNO", "TOTAL"}), ElementsAre("101-00001|B-2|72,00"));
}

TEST_F(Invoices, ASaleForCashNeedsItsCashBoxAndARefusedOneWritesNothing) {
    setSwitch("YESNO_BONUS");
    auto invoice = draft(101, "120.001", {{"KALEM", 5}}, {{"PAYMENTTYPE", "Kapalı"}, {"BONUS", "4"}});
    expectMessage("Kasa Seçiniz");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE") + count("BONUSTRANS"), 0);

    // Paid by card whole, it needs no cash box but the card's bank.
    invoice.enter({{"BONUS", "0"}, {"BANKTOTAL", "60"}}).screenshot("sale_by_card_without_its_bank");
    expectMessage("Banka Seçmek Zorundasınız");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE"), 0);

    invoice.enter({{"BANKTOTAL", "0"}, {"CASHNO", "100.001"}}).save();
    EXPECT_EQ(balanceOf("100.001"), 60);
    EXPECT_EQ(balanceOf("120.001"), 0);

    invoice.change().enter({{"PAYMENTTYPE", "Açık"}}).save();
    EXPECT_EQ(invoice.text("CASHNO"), "");
    EXPECT_EQ(balanceOf("100.001"), 0);
    EXPECT_EQ(balanceOf("120.001"), 60);
}

TEST_F(Invoices, CardsPayTheirPartAndTheCashBoxTheRest) {
    auto invoice = draft(101, "120.001", {{"KALEM", 10}}, forCash("100.001"));
    invoice.addRow("dbgInvPayBanka", {{"BANKNO", "108.001"}, {"TOTAL", "30"}});
    invoice.screenshot("sales_invoice_card_without_the_headers_card");
    expectMessage("K.Kart Tutar veya Pos Tutar'a değer girilmeden \rKredi Kartlarına kayıt girilmez. \rLütfen Kredi "
                  "Kart kayıtlarını siliniz.");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE") + count("INVOICEPAYMENTBANK"), 0);
    invoice.enter(byCard("108.001", 70));
    EXPECT_EQ(invoice.text("CASHTOTAL"), "20,00");
    invoice.screenshot("sales_invoice_by_card");

    cardPlanReview.connect<CardPlanWindow>();
    whenShown("TfrmKrediOdemePlani", [this](Screen plan) {
        plan.clickCell("dbgPlan", 0, "TOTAL").type("69\n");
        expectMessage("Toplam Tutar Yanlış. 70,00 TL");
        plan.press("F6").clickCell("dbgPlan", 0, "TOTAL").type("70\n1,5").screenshot("card_plan");
        plan.press("F6");
    });
    whenShown("TfrmKrediOdemePlani", [](Screen plan) {
        EXPECT_FALSE(InTransaction()) << "Other workstations would wait for this window.";
        plan.press("F6");
    });
    invoice.save();
    EXPECT_EQ(balanceOf("108.001"), 100);
    EXPECT_EQ(balanceOf("100.001"), 20);
    EXPECT_EQ(db().scalar("SELECT SUM(CUTTOTAL) FROM BANKTRANS").toDouble(), 1.5);
}

// Nobody reviews the plan of a card payment that code saves: the save holds the books, and asks nothing.
TEST_F(Invoices, ACardPlanSavedFromCodeIsTheBanksWithoutAWindow) {
    insert("BANKPOS", {{"BANKPOSID", 1}, {"BANKID", firm::PosBank}, {"MONTH", 3}});
    for (int number : {1, 2, 3})
        insert("BANKPOSITEM", {{"BANKPOSID", 1}, {"ITEMNO", number}, {"PAYMENTDAY", 30 * number}, {"PERCENTAGE", 1}});
    cardPlanReview.connect<CardPlanWindow>();
    for (const DraftOrigin origin : {DraftOrigin::Import, DraftOrigin::Register, DraftOrigin::Screen}) {
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 10, 10}});
        sale.origin = origin;
        for (const auto& [column, value] : std::initializer_list<std::pair<QString, Value>>{{"PAYMENTTYPE", 5001},
                                                                                            {"CASHID", firm::CashBox},
                                                                                            {"BANKID", firm::PosBank},
                                                                                            {"BANKTOTAL", 100},
                                                                                            {"PARTCOUNT", 3}})
            sale.header[column] = value;
        const int id = saveDocument(sale).id;
        EXPECT_THAT(rows("SELECT DEBIT, CUTTOTAL, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS WHERE ROOTID = :ID "
                         "ORDER BY DUEDATE",
                         {id}),
                    ElementsAre("33.33|1.00|30", "33.33|1.00|60", "33.34|1.00|90"))
            << static_cast<int>(origin);
    }
}

TEST_F(Invoices, ThePlanMustAddUpAndGivesTheAverageDueDate) {
    auto invoice = draft(101, "120.001", {{"KALEM", 10}});
    const auto inDays = [](int days) { return QDate::currentDate().addDays(days).toString("dd.MM.yyyy"); };
    invoice.addRow("dbgDCPlan", {{"TRANSDATE", inDays(30)}, {"TOTAL", "30"}});
    invoice.addRow("dbgDCPlan", {{"TRANSDATE", inDays(61)}, {"TOTAL", "80"}});
    expectMessage("Planı Toplamı ile Fiş Toplamına Eşit Değil");
    invoice.save().clickCell("dbgDCPlan", 1, "TOTAL").type("90\n").click("btnortVadeHesapla");
    EXPECT_EQ(invoice.text("DUEDATE"), inDays(53));
    invoice.screenshot("sales_invoice_plan");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(count("DCPLAN"), 2);
}

TEST_F(Invoices, DueDaysAndDueDateFollowEachOther) {
    db().execute("UPDATE ACT SET PAYMENTDAY = 15");
    auto invoice = draft(101, "120.001", {});
    const QDate today = QDate::currentDate();
    EXPECT_EQ(invoice["DUEDATE"].AsDate(), today.addDays(15));
    expectMessage("Vade Tarihi İşlem Tarihinden Küçük");
    invoice.enter({{"DUEDATE", today.addDays(-2).toString("dd.MM.yyyy")}});
    EXPECT_EQ(invoice.text("DUEDAY"), "-2");
}

TEST_F(Invoices, ALongInvoiceIsCalculatedOnDemandWhenTheUserAsksForIt) {
    setSwitch("YESNO_BASLIKHESAPLA");
    const std::vector<firm::Row> lines(30, {{"ACTIONCODE", "STOCK"},
                                            {"STOCKID", firm::Pen},
                                            {"UNITID", 2},
                                            {"QUANTITY", 1},
                                            {"PRICE", 10},
                                            {"CURRPRICE", 10},
                                            {"VAT", 20}});
    const StoredDocument stored(101, {{"ACTID", firm::Customer}, {"CURRDATE", QDate::currentDate()}}, lines);
    auto invoice = openDocuments(101);
    EXPECT_EQ(invoice.change().text("TOTAL"), "360,00");
    invoice.clickCell("DBGDetail", 0, "QUANTITY").type("2\t");
    EXPECT_EQ(invoice.text("TOTAL"), "360,00");
    EXPECT_EQ(invoice.click("lbEkranId").text("TOTAL"), "372,00");

    invoice.clickCell("DBGDetail", 1, "QUANTITY").type("2\t");
    invoice.save();
    EXPECT_EQ(invoice.text("TOTAL"), "384,00");
    EXPECT_EQ(balanceOf("120.001"), 384);
}

TEST_F(Invoices, PaidAtOnceItTakesTheCashBoxOfItsTypeAndOnAccountItLosesIt) {
    setDocumentType(101, {{"CASHID", firm::CashBox}});
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    EXPECT_EQ(invoice.enter({{"PAYMENTTYPE", "Kapalı"}}).text("CASHNO"), "100.001");
    invoice.enter({{"BANKNO", "108.001"}, {"BANKTOTAL", "5"}, {"PAYMENTTYPE", "Açık"}});
    EXPECT_EQ(invoice.text("CASHNO") + invoice.text("BANKNO") + invoice.text("BANKTOTAL"), "0,00");
    EXPECT_EQ(invoice.enter({{"PAYMENTTYPE", "Kapalı"}}).text("CASHNO"), "100.001");
    invoice.save();
    EXPECT_EQ(balanceOf("100.001"), 12);
}

TEST_F(Invoices, TheNextRecordTakesTheTypesSettingsAsAnotherWorkstationChangedThem) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice.save();
    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"DOCUMENTTYPE"});
    other.execute("UPDATE DOCUMENTTYPE SET CASHID = :CASH WHERE DOCUMENTTYPEID = :TYPE", firm::CashBox,
                  firm::typeOf(101));
    changedMark(db(), {"DOCUMENTTYPE"}, mark);
    invoice.add().enter({{"ACTNO", "120.001"}});
    EXPECT_EQ(invoice.enter({{"PAYMENTTYPE", "Kapalı"}}).text("CASHNO"), "100.001");
}

// Each workstation draws its number from the type's row itself, so that a move of the counter alone is told to none of
// them: the others keep the type that they read, and a screen that shows the counter reads it as it stands.
TEST_F(Invoices, WorkstationsSavingInTurnTakeConsecutiveNumbersAndKeepTheTypeThatTheyRead) {
    setDocumentType(101, {{"RECEIPTNO", "FT-0007"}});
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice.save();
    EXPECT_EQ(invoice.text("RECEIPTNO"), "FT-0008");

    // Another workstation, with a connection of its own.
    QString othersNumber;
    EXPECT_FALSE(heardOf(db(), {"DOCUMENTTYPE"}, "GLBCURR", [&] {
        std::thread([&] {
            db().open(address());
            DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
            othersNumber = saveDocument(sale).number;
            db().execute("DELETE FROM GLBCURR WHERE 1 = 0");
            db().close();
        }).join();
    })) << "a save's number is no change of its type";
    EXPECT_EQ(othersNumber, "FT-0009");

    int typeReads = 0;
    db().observeEmittedSql([&](const QString& text) {
        typeReads += text.startsWith(R"(SELECT _t1."COMPANYID")") && text.contains(R"(FROM dbo."DOCUMENTTYPE")");
    });
    invoice.add().enter({{"ACTNO", "120.001"}});
    invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "1"}});
    db().observeEmittedSql({});
    EXPECT_EQ(typeReads, 0) << "the type that the screen read serves the next sale";
    invoice.save();
    EXPECT_EQ(invoice.text("RECEIPTNO"), "FT-0010");

    Screen types = (ExecuteForm(nullptr, "frmSatisTanimlari", 116), Screen(*dispatcher().lastOpened));
    types.as<TfrmUpEvrakTanim>().SayfaGoster("DocumentType_101");
    EXPECT_THAT(types.rows("grdDocumentType_101", {"RECEIPTNO"}), ElementsAre("FT-0010"));
    types.screenshot("sales_document_types_counter");
}

TEST_F(Invoices, ASaleWithItsVoucherReadsItsTypeOnceWithItsNumber) {
    setDocumentType(101, {{"AUTOACC", true}});
    auto invoice = openDocuments(101);
    int typeReads = 0;
    const auto sellTwoLines = [&] {
        invoice.add().enter({{"ACTNO", "120.001"}});
        invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "1"}}).addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "1"}});
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        typeReads = 0;
        const qint64 before = db().statementCount();
        invoice.save();
        return db().statementCount() - before;
    };
    sellTwoLines(); // the connection's first statements are prepared as they are met again
    sellTwoLines();
    qint64 duplicatesCheck = -1, customersAccount = -2, stocksAccounts = -3;
    db().observeEmittedSql([&](const QString& text) {
        typeReads += text.startsWith("SELECT") && text.contains(R"(FROM dbo."DOCUMENTTYPE")");
        if (text.contains(R"(FROM dbo."ACCRECEIPTDUPLICATE")"))
            duplicatesCheck = db().statementCount();
        if (text.startsWith(R"(SELECT _t1."ACCID" FROM dbo."ACT")"))
            customersAccount = db().statementCount();
        if (text.contains(R"(dbo."STOCKCARDACC")"))
            stocksAccounts = db().statementCount();
    });
    const qint64 exchanges = sellTwoLines();
    db().observeEmittedSql({});
    EXPECT_EQ(typeReads, 1) << "with its number, and neither by the reading after the commit nor by the voucher";
    EXPECT_EQ(customersAccount, duplicatesCheck) << "behind the invoice's COMMIT, with the check of its reading";
    EXPECT_EQ(stocksAccounts, duplicatesCheck);
    // The invoice's key and that of its payment plan's row are drawn as it begins, before it is typed, each in a
    // transaction of its own whose commit goes with the statement that draws it, and the voucher's in one of its own
    // ahead of the voucher's transaction, in the exchange that locks the books; the record log's entries of the invoice
    // and of the voucher go with the statement after them, and the record's claim is given back with the invoice's
    // commit; the posting of a new invoice asks for no lots or dispatch links that its save did not write, reads the
    // highest numbers of its account and stock movements together, and sends its seal with the commit; the voucher
    // keeps the number of its kind, its review window reads the rows' accounts with the customer's number and name, and
    // its save the rows' accounts again with its other questions under the lock of the books. The stocks that follow
    // free serials go with the account's risk and the stocks that follow lots, which choose the order of the save and
    // are not asked again as its lines are written, and the stock checks' readings under the lock of the books
    // together. The reading after the commit sends the header, its lines and payment plan, the question about the empty
    // details, the lines' lots and serial numbers, the check for vouchers written twice and the voucher's first
    // questions, of the customer's and the stocks' accounts, behind the invoice's COMMIT, in its exchange, and the
    // header's row with the voucher's mark and the customer's supplier code and e-invoice columns, which its data files
    // read, behind the voucher's. The payment plan's old payments are deleted with the plan's row, and its new row,
    // which nothing can have paid yet, asks for none; its lines and the plan's rows go with the lock of the books and
    // the stock checks' readings, and the new header with the posting's readings of the highest numbers, in their
    // exchanges. The stock movements go with the invoice's COMMIT. The new header and the batches that write its rows
    // are opened from the catalogue, sending nothing.
    EXPECT_EQ(exchanges, 10) << "a save and its voucher, with neither of them reading anything again, and the readings "
                                "that do not depend on each other sent together";
    EXPECT_EQ(count("ACCRECEIPT"), 3);

    // A change of the type that another workstation made before the save counts for its voucher already.
    sql::Connection other(db().address());
    other.execute("UPDATE DOCUMENTTYPE SET AUTOACC = 0 WHERE DOCUMENTTYPEID = :TYPE", firm::typeOf(101));
    invoice.add().enter({{"ACTNO", "120.001"}});
    invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "1"}});
    invoice.save();
    EXPECT_EQ(count("ACCRECEIPT"), 3);
}

// A sale that code saves, whose voucher follows its commit, sends what the voucher reads first, the row of its type
// and the accounts of its customer and of its stocks, behind its COMMIT, in its exchange: the voucher takes them there
// and reads them not again, and stores the rows that it stores when it reads them itself.
TEST_F(Invoices, ASaleOfCodeSendsWhatItsVoucherReadsFirstBehindItsCommit) {
    setDocumentType(101, {{"AUTOACC", true}});
    const auto sell = [&](const char* picture = nullptr) {
        whenShown("TfrmMuhFisTmp", [picture](Screen voucher) {
            if (picture)
                voucher.screenshot(picture);
            voucher.click("BTNKaydet");
        });
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 2, 25}});
        const qint64 before = db().statementCount();
        const int id = saveDocument(std::move(sale)).id;
        return std::pair(id, db().statementCount() - before);
    };
    sell(); // the connection's first statements are prepared as they are met again
    std::map<QString, std::vector<qint64>> sent;
    db().observeEmittedSql([&](const QString& text) {
        for (const char* reading : {R"(FROM dbo."DOCUMENTTYPE" AS _t1 WHERE ((_t1."COMPANYID" = 11) AND)",
                                    R"(SELECT _t1."ACCID" FROM dbo."ACT")", R"(dbo."STOCKCARDACC")"})
            if (text.contains(reading))
                sent[reading].push_back(db().statementCount());
    });
    const auto [id, exchanges] = sell("sale_of_code_voucher_review");
    db().observeEmittedSql({});
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& [reading, at] : sent)
        EXPECT_THAT(at, ElementsAre(sent.begin()->second.front())) << reading << ": once, with the others";
    EXPECT_EQ(exchanges, 14) << "the sale, with its header in the exchange of its posting's readings and its stock "
                                "movements in its COMMIT's, its voucher's review and its voucher";
    EXPECT_THAT(voucherOf(101, id), UnorderedElementsAre("120.001 B 96", "600.001 A 80", "391.020 A 16"));
}

/// The stock movements go with the invoice's COMMIT: a refusal of them there is told as the posting's, and the sale
/// stays on the screen as it was typed, stores nothing, and is saved with its voucher once the refusal is gone.
TEST_F(Invoices, ASaleWhoseMovementsTheDatabaseRefusesStaysTypedAndIsSavedOnceTheRefusalIsGone) {
    setDocumentType(101, {{"AUTOACC", true}});
    db().execute("CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    auto invoice = openDocuments(101);
    invoice.add().enter({{"ACTNO", "120.001"}});
    invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "3"}}).addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "2"}});
    expectMessage("Uyarı Listesi!\n---------------\nKilitli");
    expectMessage("İşlem Sırasında Hata oluştu. Tekrar deneyiniz.");
    invoice.save();
    EXPECT_TRUE(messages().back().endsWith("Kilitli")) << messages().back().toStdString();
    EXPECT_TRUE(invoice.editing());
    EXPECT_THAT(invoice.rows("DBGDetail", {"QUANTITY"}), ElementsAre("3", "2"));
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("DCPLAN") + count("ACTTRANS", "ROOT = 101") +
                  count("PENDINGVOUCHER"),
              0);

    db().execute("DROP TRIGGER REFUSE");
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 101"), 2);
    EXPECT_EQ(count("ACCRECEIPT"), 1);
}

TEST_F(Invoices, ATypeThatTheTableProcedureChangesIsReadAgainAfterTheSave) {
    db().execute("CREATE PROCEDURE VE_INVOICEPROC @RECEIPTTYPESENDER INT AS "
                 "UPDATE DOCUMENTTYPE SET CASHID = " +
                 QString::number(firm::CashBox) + " WHERE DOCUMENTTYPEID = @RECEIPTTYPESENDER");
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice.save();
    ASSERT_EQ(db().scalar("SELECT CASHID FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = :TYPE", firm::typeOf(101)).toInt(),
              firm::CashBox);
    invoice.add().enter({{"ACTNO", "120.001"}});
    EXPECT_EQ(invoice.enter({{"PAYMENTTYPE", "Kapalı"}}).text("CASHNO"), "100.001");
}

/// A sale reads which of its lines' stocks follow lots, which choose the order of its save, and which follow free
/// serials in one statement, as the save begins: a flag that another workstation set after the line was typed still
/// counts, a stock that follows free serials still has its serials asked for, and a sale whose serials are not given
/// is not saved.
TEST_F(Invoices, ASaleReadsWhichOfItsStocksFollowLotsAndFreeSerialsInOneStatement) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}, {"DEFTER", 1}});
    int flagReadings = 0;
    db().observeEmittedSql([&](const QString& text) {
        flagReadings += text.contains(R"("FOLLOWLOT" = 1)") || text.contains(R"("FOLLOWSERIALFREE" = 1)");
    });
    sql::Connection other(db().address());
    other.execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'DEFTER'");
    invoice.save();
    db().observeEmittedSql({});
    EXPECT_EQ(flagReadings, 1);
    EXPECT_THAT(rows("SELECT S.STOCKNO, I.GLBALERTID FROM INVOICEITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID "
                     "ORDER BY I.ITEMNO"),
                ElementsAre("KALEM|0", "DEFTER|1"))
        << "a line of a stock that follows lots, without them";

    other.execute("UPDATE STOCK SET FOLLOWLOT = 0, FOLLOWSERIALFREE = 1 WHERE STOCKNO = 'DEFTER'");
    auto given = draft(101, "120.001", {{"DEFTER", 1}});
    whenShown("TfrmSerbestStokSeriCik", [](Screen serials) { serials.focus("dbgSeri").type("S7\n").click("btnOk"); });
    given.save();
    EXPECT_THAT(rows("SELECT SERIESNO FROM STOCKSERIES"), ElementsAre("S7"));

    auto refused = draft(101, "120.001", {{"DEFTER", 1}});
    whenShown("TfrmSerbestStokSeriCik", [](Screen serials) { serials.click("btnCancel"); });
    EXPECT_TRUE(refused.save().editing());
    EXPECT_EQ(count("INVOICE"), 2);
}

TEST_F(Invoices, TheCreditLimitHoldsASaleOnAccountButNotOneForCash) {
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
    db().execute("UPDATE ACT SET CREDITLIMIT = 50");
    auto invoice = draft(101, "120.001", {{"KALEM", 5}});
    expectMessage("Limit");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_FALSE(invoice.enter(forCash("100.001")).save().editing());
}

TEST_F(Invoices, WhatOtherScreensMadeIsNotChangedHereAndADeclinedDeleteRemovesNothing) {
    auto invoice = sell("120.001", {{"KALEM", 1}});
    insert("RESTTAHSIL", {{"TRANSTYPE", 101}, {"RECEIPTID", idOf(invoice)}});
    // The part payments of the restaurant's open order of the same number, which the till keeps under the order.
    insert("RESTTAHSIL", {{"TRANSTYPE", 103}, {"RECEIPTID", idOf(invoice)}});
    insert("RESTTAHSILPARA", {{"TRANSTYPE", 103}, {"RECEIPTID", idOf(invoice)}, {"ITEMNO", 1}, {"TOTAL", 20}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET SALESTYPE = 3");
    }
    invoice.toList().card().qryMasterReOpen(-1);
    expectMessage("Restaurant Menüsünden Oluşmuştur. Değiştiremezsiniz");
    EXPECT_FALSE(invoice.change().editing());

    answer(No).to("Silmek");
    invoice.remove();
    EXPECT_EQ(count("RESTTAHSIL") + count("DCPLAN"), 3);
    EXPECT_EQ(balanceOf("120.001"), 12);
    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_EQ(count("RESTTAHSIL", "TRANSTYPE = 101") + count("DCPLAN"), 0);
    EXPECT_EQ(count("RESTTAHSIL", "TRANSTYPE = 103") + count("RESTTAHSILPARA"), 2)
        << "an open order of the same number keeps what was paid on it";
}

/// The company's procedure of an invoice's delete reads the invoice whole before it goes, whether its screen deletes it
/// or code does; a cancel runs none.
TEST_F(Invoices, TheCompanysDeleteProcedureReadsTheInvoiceBeforeItGoes) {
    db().execute("CREATE TABLE GONEINVOICES (RECEIPTID INT, LINES INT)");
    db().execute("CREATE PROCEDURE VE_INVOICEPROCDEL @RECEIPTIDSENDER INT AS INSERT INTO GONEINVOICES "
                 "SELECT @RECEIPTIDSENDER, COUNT(*) FROM INVOICEITEM WHERE RECEIPTID = @RECEIPTIDSENDER");
    auto invoice = sell("120.001", {{"KALEM", 1}, {"KALEM", 2}});
    const int fromScreen = idOf(invoice);
    answer(Yes).to("Silmek");
    invoice.remove();
    const int byCode = idOf(sell("120.001", {{"KALEM", 1}}));
    withdrawDocument({.kind = 101, .id = byCode});
    const int cancelled = idOf(sell("120.001", {{"KALEM", 1}}));
    withdrawDocument({.kind = 101, .id = cancelled, .cancels = true});
    EXPECT_THAT(rows("SELECT RECEIPTID, LINES FROM GONEINVOICES ORDER BY RECEIPTID"),
                ElementsAre(QString("%1|2").arg(fromScreen), QString("%1|1").arg(byCode)));
}

// Typed as a clerk types a line: a quantity, Insert, and the next line's code.
TEST_F(Invoices, InsertPostsTheOpenCellAndStartsALineWhereANumberTakesOnlyNumbers) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice.clickCell("DBGDetail", 0, "QUANTITY").type("1x0");
    const auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "typing opens the cell's editor";
    EXPECT_EQ(editor->text(), "10") << "a quantity takes no letter";
    invoice.press("Ins");
    EXPECT_THAT(invoice.rows("DBGDetail", {"CARDNO", "QUANTITY"}), ElementsAre("KALEM|10", "|"))
        << "the quantity is posted and a new line begun";
    invoice.clickCell("DBGDetail", 1, "CARDNO").type("DEFTER\n");
    invoice.screenshot("line_after_insert");
    EXPECT_THAT(invoice.rows("DBGDetail", {"CARDNO", "QUANTITY"}), testing::Contains("KALEM|10"));
    EXPECT_THAT(invoice.rows("DBGDetail", {"CARDNO"}), ElementsAre("KALEM", "DEFTER"));
}

TEST_F(Invoices, AFixedAssetTakesOneLineAndItsCardFollowsTheInvoice) {
    insert("FIXTURE", {{"FIXTUREID", 7},
                       {"FIXTURENO", "MASA"},
                       {"FIXTURENAME", "Masa"},
                       {"FIXTURETYPE", 117},
                       {"VATSALES", 20},
                       {"STATUS", 2}});
    auto invoice = draft(101, "120.001", {});
    invoice.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"QUANTITY", "3"}, {"PRICE", "500"}});
    expectMessage("yeni satır olarak eklemelisiniz");
    invoice.press("Down");
    expectMessage("'Masa' Eklenmiş.");
    invoice.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}}).press("Down");
    invoice.save();
    EXPECT_EQ(balanceOf("120.001"), 600);
    EXPECT_EQ(count("FIXTURE", "STATUS = 3 AND SALPRICE = 500 AND SALACTID = 61"), 1);

    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_EQ(count("FIXTURE", "STATUS = 2 AND SALPRICE IS NULL"), 1);
}

TEST_F(Invoices, ANumberThatTheAssetsCardCannotHoldIsRefusedWithNothingStored) {
    insert("FIXTURE", {{"FIXTUREID", 7},
                       {"FIXTURENO", "MASA"},
                       {"FIXTURENAME", "Masa"},
                       {"FIXTURETYPE", 117},
                       {"VATPURCHASE", 20},
                       {"STATUS", 2}});
    auto invoice = draft(201, "320.001", {}, {{"DOCUMENTNO", QString(31, '7')}});
    invoice.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"PRICE", "500"}});
    expectMessage("Alış Belge No alanına yazılacak Evrak No en çok 30 karakter olabilir.");
    EXPECT_TRUE(invoice.save().editing());
    invoice.screenshot("asset_number_refused");
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(count("FIXTURE", "PURNO IS NULL AND PURPRICE IS NULL"), 1);
}

TEST_F(Invoices, AChangeThatTakesAFixedAssetOffTheInvoiceTakesTheInvoiceOffItsCard) {
    insert("FIXTURE", {{"FIXTUREID", 7},
                       {"FIXTURENO", "MASA"},
                       {"FIXTURENAME", "Masa"},
                       {"FIXTURETYPE", 117},
                       {"VATSALES", 20},
                       {"VATPURCHASE", 20},
                       {"STATUS", 2}});
    setSwitch("YESNO_PRICEUPDATE_201");
    for (const auto& [kind, account, side] : {std::tuple{101, "120.001", "SAL"}, {201, "320.001", "PUR"}}) {
        SCOPED_TRACE(kind);
        const QString traded = QString("%1PRICE = 500 AND %1ACTID > 0").arg(side);
        auto invoice = draft(kind, account, {{"KALEM", 1, 10}});
        invoice.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"PRICE", "500"}}).save();
        EXPECT_EQ(count("FIXTURE", traded), 1);

        answer(Yes).to("silinsin");
        invoice.change().clickCell("DBGDetail", 1, "PRICE").press("Ctrl+Del");
        EXPECT_FALSE(invoice.save().editing());
        EXPECT_EQ(count("FIXTURE", QString("%1PRICE IS NULL AND %1ACTID IS NULL AND STATUS = 2").arg(side)), 1);
    }
}

TEST_F(Invoices, TheGoodsOfInstalmentSalesAreInvoicedOnOneLine) {
    setSwitch("YESNO_TAKSITSATISNOSTOCKTRANS");
    const Row pens{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"CURRPRICE", 10}, {"STATUS", 2}};
    const StoredDocument sale(112, {{"ACTID", firm::Customer}}, {pens, pens});
    auto invoice = draft(101, "120.001", {});
    whenShown("TfrmRootItemSelect", [](Screen picker) { picker.press("Space Down Space").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miTaksitliSatis");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY", "TOTAL"}), ElementsAre("KALEM|6|60,00"));
    EXPECT_EQ(count("PARTYSALESITEM", "STATUS = 3 AND DQUANTITY = 3"), 2);
    EXPECT_EQ(balanceOf("120.001"), 0) << "The instalment sale has charged the customer.";
    // Posted again from the list, the goods leave again and the customer is still not charged twice.
    const auto goods = [] { return rows("SELECT STOCKID, QEXIT FROM STOCKTRANS WHERE ROOT = 101"); };
    const QStringList left = goods();
    ASSERT_THAT(left, ElementsAre(QString("%1|6").arg(firm::Pen)));
    db().execute("DELETE FROM STOCKTRANS WHERE ROOT = 101");
    answer(Yes).to("Eminmisiniz");
    invoice.toList().chooseFromMenu("pnlNav", "opluHareketOlutur1");
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(goods(), left);

    answer(Yes).to("Taksitli Satıştan Gelen");
    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_EQ(count("PARTYSALESITEM", "STATUS = 2"), 2);
}

TEST_F(Invoices, TheCollectionOfAnInvoiceStartsFilledIn) {
    setDocumentType(101, {{"CASHID", firm::CashBox}});
    auto invoice = sell("120.001", {{"KALEM", 3}});
    invoice.toList().chooseFromMenu("dbgSorgula", "Tahsilat Kasa");
    CardDriver collection = Screen(*dispatcher().lastOpened);
    EXPECT_EQ(collection.save().text("DESCRIPTION"), "101-00001 Nolu Fatura");
    EXPECT_EQ(balanceOf("100.001"), 36);
    EXPECT_EQ(balanceOf("120.001"), 0);

    setDocumentType(201, {{"CASHID", firm::CashBox}});
    auto purchase = buy("320.001", {{"KALEM", 3}});
    purchase.toList().chooseFromMenu("dbgSorgula", "Ödeme Kasa");
    CardDriver payment = Screen(*dispatcher().lastOpened);
    EXPECT_EQ(payment.save().text("DESCRIPTION"), "201-00001 Nolu Fatura");
    EXPECT_NEAR(balanceOf("100.001"), 36 - 21.6, 1e-9);
    EXPECT_EQ(balanceOf("320.001"), 0);
}

/// A purchase invoice made from an incoming e-invoice offers the dispatches that it names as soon as it has its
/// account, and only once; other invoices do not.
TEST_F(Invoices, TheDispatchesOfAnIncomingEInvoiceAreOfferedOnceItHasItsAccount) {
    struct Picker : SourceLinePicker {
        QStringList offered;
        void pickDispatchLines(const SlipRecord& slip) override { offered << slip.header["ACTNO"].AsString(); }
        void pickMaterialRequestLines(const SlipRecord&) override {}
    };
    Picker& picker = sourceLinePicker.connect<Picker>();
    for (const auto& [root, account] : {std::pair(101, "120.001"), {201, "320.001"}}) {
        auto invoice = openDocuments(root);
        invoice.add();
        invoice.as<TfrmFISCLASS>().eInvWithDespatches = {"IRS0001"};
        settleEvents();
        EXPECT_THAT(picker.offered, IsEmpty()) << "without an account";
        invoice.enter({{"ACTNO", account}});
        settleEvents();
        EXPECT_EQ(picker.offered.size(), root == 201) << "as soon as it has its account";
        invoice.enter({{"ACTNO", account}});
        settleEvents();
        answer(Yes).to("Vazgeç");
        invoice.cancel();
    }
    EXPECT_THAT(picker.offered, ElementsAre("320.001"));
    connectSourceLinePicker(); // the other tests take lines through the real one
}

TEST_F(Invoices, TheFinderSearchesByTheStartOfTheNumber) {
    for (const char* number : {"A1", "A10", "BA1"})
        StoredDocument(201, {{"ACTID", firm::Supplier}, {"RECEIPTNO", number}}, {});
    Screen finder = open("TfrmFaturaSec");
    finder.as<TfrmFaturaSec>().FaturaTag = 201;
    finder.fill("edtNumber", "A1").click("btnBul").screenshot("invoice_finder");
    EXPECT_THAT(finder.rows("dbgSecilen", {"RECEIPTNO"}), UnorderedElementsAre("A1", "A10"));
    // The terms of the invoices can be shown in the list.
    for (const char* terms : {"DUEDAY", "CURRDATE", "CURREXC", "DISCOUNT1", "DISCOUNTTOTAL1", "DISCOUNT2"})
        EXPECT_NE(finder.grid("dbgSecilen").findColumn(terms), nullptr) << terms;
    finder.fill("ACTNAME", "Akın Kırtasiye").click("btnBul");
    EXPECT_THAT(finder.rows("dbgSecilen", {"RECEIPTNO"}), IsEmpty());
}

TEST_F(Invoices, TheListShowsTheMovementCodeAndOfASaleItsExportReason) {
    for (const auto& [kind, account, ofExport] : {std::tuple{101, "120.001", true}, {201, "320.001", false}}) {
        const auto invoice = draft(kind, account, {});
        const GridView& list = invoice.grid("dbgSorgulaTv");
        EXPECT_TRUE(list.column("TRANSCODE").Visible) << kind;
        EXPECT_EQ(list.column("IHRACATREASON").Visible, ofExport) << kind;
        EXPECT_FALSE(list.column("EINVSTATUSDESC").Visible) << kind;
    }
}

// Purchases

TEST_F(Invoices, ASuppliersNumberThatIsKnownOffersItsInvoice) {
    auto invoice = buy("320.001", {{"KALEM", 1}}, {{"DOCUMENTNO", "A-17"}});
    const int id = idOf(invoice);
    answer(Yes).to("A-17 evrak numarası");
    answer(Yes).to("Vazgeçmek");
    invoice.add().enter({{"ACTNO", "320.001"}, {"DOCUMENTNO", "A-17"}});
    settleEvents();
    EXPECT_EQ(idOf(invoice), id);
    EXPECT_THAT(invoice.lines({"CARDNO"}), ElementsAre("KALEM"));
}

TEST_F(Invoices, ALineThatLeavesItsLongTextEmptyIsStoredWithAnEmptyOne) {
    for (const auto& [kind, account] : {std::pair(101, "120.001"), {201, "320.001"}}) {
        SCOPED_TRACE(kind);
        draft(kind, account, {{"KALEM", 1}}).save();
        EXPECT_THAT(rows("SELECT I.FULLCONT FROM INVOICEITEM I JOIN INVOICE T ON T.RECEIPTID = I.RECEIPTID "
                         "WHERE T.TRANSTYPE = :KIND AND I.FULLCONT IS NOT NULL",
                         {kind}),
                    ElementsAre(""));
    }
}

TEST_F(Invoices, ALineWithoutAMovementCodeOfItsOwnIsStoredWithTheHeadersAndTheOthersKeepTheirs) {
    const firm::Row pen{{"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"UNITID", 2}, {"QUANTITY", 1},
                        {"PRICE", 10},           {"CURRPRICE", 10},      {"VAT", 20}};
    std::vector<firm::Row> lines(4, pen);
    lines[0].emplace_back("TRANSCODE", "BIRINCI");
    lines[2].emplace_back("TRANSCODE", "");
    lines[3].emplace_back("TRANSCODE", "DORDUNCU");
    const StoredDocument stored(
        101, {{"ACTID", firm::Customer}, {"CURRDATE", QDate::currentDate()}, {"TRANSCODE", "BASLIK"}}, lines);
    auto invoice = openDocuments(101);
    invoice.change().clickCell("DBGDetail", 1, "QUANTITY").type("2\t");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(rows("SELECT TRANSCODE FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO", {stored.id()}),
              QStringList({"BIRINCI", "BASLIK", "BASLIK", "DORDUNCU"}));
}

TEST_F(Invoices, APurchaseWithItsVoucherReadsItsTypeOnceWithItsNumber) {
    setDocumentType(201, {{"AUTOACC", true}});
    auto purchase = openDocuments(201);
    int typeReads = 0;
    for (int round = 0; round < 2; ++round) {
        purchase.add().enter({{"ACTNO", "320.001"}});
        enterLine(purchase, {"KALEM", 2});
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        if (round == 1)
            db().observeEmittedSql([&](const QString& sql) {
                typeReads += sql.startsWith("SELECT") && sql.contains(R"(FROM dbo."DOCUMENTTYPE")");
            });
        purchase.save();
        db().observeEmittedSql({});
    }
    EXPECT_FALSE(purchase.editing());
    EXPECT_EQ(typeReads, 1) << "with its number, and not again after the voucher";
    EXPECT_EQ(count("ACCRECEIPT"), 2);
}

TEST_F(Invoices, AChangedPurchaseReadsItsStoredLinesOnce) {
    auto purchase = buy("320.001", {{"KALEM", 3}});
    purchase.change().clickCell("DBGDetail", 0, "QUANTITY").type("4\t");
    int reads = 0;
    db().observeEmittedSql([&](const QString& sql) {
        reads += sql.startsWith(R"(SELECT _t1."COMPANYID")") && sql.contains(R"(dbo."INVOICEITEM" AS _t1)") &&
                 !sql.contains("(0 = 1)");
    });
    purchase.save();
    db().observeEmittedSql({});
    EXPECT_FALSE(purchase.editing());
    EXPECT_EQ(reads, 1) << "for the stock checks and for the change log of what the change replaces";
    EXPECT_EQ(onHand("KALEM"), 104);
}

TEST_F(Invoices, ThePurchasesExpensesAreSharedAmongItsGoods) {
    auto invoice = draft(201, "320.001", {{"KALEM", 50}, {"KAGIT", 4, 25}}, {{"DOCUMENTNO", "A-17"}});
    expectMessage("'Alış Fiyatı' fiyat tipi : 25 TL");
    invoice.addLine({{"ACTIONCODE", "Gider"}, {"CARDNO", "770.001"}, {"PRICE", "40"}}).save();
    invoice.screenshot("purchase_invoice");
    EXPECT_EQ(balanceOf("320.001"), -528);
    EXPECT_EQ(balanceOf("770.001"), 40);
    EXPECT_EQ(onHand("KALEM"), 150);
    invoice.change().save();
    EXPECT_THAT(rows("SELECT MINUSCOST FROM INVOICEITEM WHERE STOCKID > 0 ORDER BY ITEMNO"), ElementsAre("30", "10"));
    EXPECT_THAT(rows("SELECT STOCKID, COSTVALUE FROM COSTTRANS ORDER BY STOCKID"), ElementsAre("41|0.6", "43|2.5"));

    // The next one, in the same window, must leave these costs alone.
    invoice.add().enter({{"ACTNO", "320.001"}});
    answer(No).to("daha önceden kayıt edilmiş");
    invoice.enter({{"DOCUMENTNO", "A-17"}});
    enterLine(invoice, {"DEFTER", 1});
    answer(No).to("bu Evrak Nolu Kayıt yapılmıştır");
    EXPECT_TRUE(invoice.save().editing());
    answer(Yes).to("bu Evrak Nolu Kayıt yapılmıştır");
    invoice.save();
    EXPECT_EQ(count("INVOICE"), 2);
    EXPECT_EQ(count("COSTTRANS"), 2);
}

TEST_F(Invoices, AnAmountCarriedOntoAPurchaseChangesItsCostUntilItIsDeleted) {
    auto purchase = buy("320.001", {{"KALEM", 20}});
    auto rebate = draft(101, "320.001", {});
    rebate.addLine({{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"PRICE", "100"}});
    rebate.as<TfrmFaturalar>().tmpInvoiceTrans.append({{"RECEIPTID", idOf(purchase)},
                                                       {"ITEMNO", 1},
                                                       {"ROOTRECEIPTITEMNO", 1},
                                                       {"QUANTITY", 20},
                                                       {"QUANTITYTRANS", 100}});
    rebate.save().change().save();
    const QString costs = "SELECT OTHERCOST, FREIGHTPRICE FROM STOCKTRANS WHERE ROOT = 201";
    EXPECT_THAT(rows("SELECT COSTVALUE, COSTQTY FROM COSTTRANS"), ElementsAre("-5|20"));
    EXPECT_THAT(rows(costs), ElementsAre("100|5"));

    expectMessage("Fiyat Farkı Kesilmiş");
    purchase.change();
    // Nor does code change it: its new quantity would leave the amount carried onto the twenty.
    DocumentDraft change = loadDraft(201, idOf(purchase));
    change.lines[0]["QUANTITY"] = 25;
    const QStringList before = rows("SELECT QUANTITY, TOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID", {idOf(purchase)});
    try {
        saveDocument(change);
        ADD_FAILURE() << "changed";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), costCorrectedRefusal);
    }
    EXPECT_EQ(rows("SELECT QUANTITY, TOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID", {idOf(purchase)}), before);
    EXPECT_THAT(rows(costs), ElementsAre("100|5"));

    answer(Yes).to("Silmek");
    rebate.remove();
    EXPECT_EQ(count("COSTTRANS"), 0);
    EXPECT_THAT(rows(costs), ElementsAre("0|0"));
}

/// Counts, table by table, the statements that read whole rows of the data sets that follow a card's header, and of
/// the other tables named.
class DetailReads {
public:
    explicit DetailReads(const CardDriver& card, const QStringList& others = {}) {
        TfrmUpKartForm& form = card.card();
        for (const TupQuery* query : form.all<TupQuery>()) {
            if (query->master() == &form.qryMaster)
                counts[GetOrgTblName(GetTableNameFromSQL(query->SQL)).toUpper()] = 0;
        }
        for (const QString& table : others)
            counts[table] = 0;
        db().observeEmittedSql([this](const QString& sql) {
            static const QRegularExpression table(R"re(FROM dbo\."(\w+)" AS _t1\b)re");
            // Those that find the source lines of the links order them by position.
            if (!sql.startsWith(R"(SELECT _t1."COMPANYID")") || sql.contains("ORDER BY 3"))
                return;
            QSet<QString> tables;
            for (auto match = table.globalMatch(sql); match.hasNext();)
                tables << match.next().captured(1);
            for (const QString& name : tables) {
                if (const auto known = counts.find(name); known != counts.end())
                    ++*known;
            }
        });
    }
    DetailReads(const DetailReads&) = delete;
    DetailReads& operator=(const DetailReads&) = delete;
    ~DetailReads() { db().observeEmittedSql({}); }

    int of(const QString& table) const { return counts.value(table, -1); }
    QStringList readMoreThan(int times) const {
        QStringList tables;
        for (const auto& [name, count] : counts.asKeyValueRange()) {
            if (count > times)
                tables << QString("%1 %2 times").arg(name).arg(count);
        }
        return tables;
    }

private:
    QMap<QString, int> counts;
};

/// Counts the lines that loading copies into the memory table of the lines.
struct LinesCopied {
    explicit LinesCopied(const CardDriver& document) : form(document.card()) {
        counting = form.get<DataSet>("tmpDetail").AfterPost += [this] { count += form.OnLoadTmp; };
    }
    LinesCopied(const LinesCopied&) = delete;
    ~LinesCopied() { form.get<DataSet>("tmpDetail").AfterPost -= counting; }

    TfrmUpKartForm& form;
    EventBase::Id counting;
    int count = 0;
};

// A new invoice's details are read under its key, which is still null: they hold no rows, and the server is not asked
// for them, nor which of them have rows. The counter that draws the key of its plan's first row as it begins reads
// none of the invoice's rows.
TEST_F(Invoices, ANewOneAsksTheServerNothingOfItsDetails) {
    auto invoice = sell("120.001", {{"KALEM", 3}});
    QSet<QString> details;
    for (const TupQuery* query : invoice.card().all<TupQuery>())
        if (query->master() == &invoice.card().qryMaster)
            details << GetOrgTblName(GetTableNameFromSQL(query->SQL)).toUpper();
    ASSERT_TRUE(details.contains("INVOICEITEM"));
    // What the server was sent of the statements emitted, by the tables that they read.
    QStringList sent;
    std::optional<std::pair<qint64, QStringList>> emitted;
    const auto settle = [&] {
        if (emitted && db().statementCount() > emitted->first)
            sent << emitted->second;
        emitted.reset();
    };
    db().observeEmittedSql([&](const QString& sql) {
        settle();
        if (sql.contains(R"(dbo."FIELDMAXVALUE")"))
            return;
        static const QRegularExpression table(R"re(FROM dbo\."(\w+)" AS _t\d+\b)re");
        QStringList tables;
        for (auto match = table.globalMatch(sql); match.hasNext();)
            tables << match.next().captured(1);
        emitted.emplace(db().statementCount(), tables);
    });
    invoice.add();
    settle();
    db().observeEmittedSql({});
    QStringList asked;
    for (const QString& table : sent)
        if (details.contains(table))
            asked << table;
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_TRUE(invoice.card().get<DataSet>("qryDetail").IsEmpty());
}

TEST_F(Invoices, ANewOneAsksOnceWhichOfItsStocksFollowLots) {
    auto invoice = draft(101, "120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    int asked = 0;
    db().observeEmittedSql([&](const QString& sql) { asked += sql.contains("FOLLOWLOT"); });
    invoice.save();
    db().observeEmittedSql({});
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(asked, 1) << "to choose the order of its save, and not again as its lines are written";
}

TEST_F(Invoices, ANewOneIsWrittenAndPostedWithoutReadingItsLinesAgain) {
    auto plain = draft(101, "120.001", {{"KALEM", 3}, {"DEFTER", 2}});
    {
        const DetailReads reads(plain);
        plain.save();
        EXPECT_EQ(reads.of("INVOICEITEM"), 0);
        EXPECT_THAT(reads.readMoreThan(1), IsEmpty());
    }
    EXPECT_THAT(plain.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|3", "DEFTER|2"));

    setDocumentType(101, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto posted = draft(101, "120.001", {{"KALEM", 2}, {"KAGIT", 1}});
    {
        const DetailReads reads(posted, {"STOCKLOTSTRANS", "STOCKSERIESTRANS"});
        const LinesCopied copied(posted);
        posted.save();
        EXPECT_EQ(reads.of("INVOICEITEM"), 0) << "the screen keeps the lines that it stored; the voucher reads its own";
        EXPECT_EQ(reads.of("DELIVERYTRANS"), 0) << "the empty links are asked about together";
        EXPECT_EQ(reads.of("STOCKSERIESTRANS"), 1) << "the serial numbers, as the lines";
        EXPECT_EQ(reads.of("STOCKLOTSTRANS"), 1)
            << "after the commit, and not before the lots of the lines are written";
        EXPECT_THAT(reads.readMoreThan(1), IsEmpty());
        EXPECT_EQ(copied.count, 2) << "the lines come to the screen once, as they are stored";
    }
    EXPECT_FALSE(posted.editing());
    EXPECT_TRUE(posted["ACCCHECK"].AsBoolean());
    EXPECT_TRUE(posted.card().btnMuhKayitSil.Enabled);
    EXPECT_THAT(voucherOf(101, idOf(posted)), UnorderedElementsAre("120.001 B 72", "600.001 A 60", "391.020 A 12"));
    EXPECT_THAT(posted.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|2", "KAGIT|1"));
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

/// Counts the paints of a window's grids while the server makes a commit durable.
class GridPaintsWhileCommitting final : public QObject {
public:
    explicit GridPaintsWhileCommitting(const QWidget& window) : window(window) { qApp->installEventFilter(this); }
    ~GridPaintsWhileCommitting() override { qApp->removeEventFilter(this); }

    int count = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &window &&
            qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) && db().awaitsCommit())
            ++count;
        return false;
    }
    const QWidget& window;
};

// Where the screen's lines hold what the save stored, as they were given, the rows of their details come into them
// while the server makes the voucher's commit durable, and not before the voucher is shown for review, and the grid
// shows them there; a review closed without a voucher has them come all the same, before the save returns. The lines
// show the same throughout.
TEST_F(Invoices, TheStoredLinesComeToTheScreenWhileItsVoucherCommits) {
    setDocumentType(101, {{"AUTOACC", true}});
    struct Copies {
        int beforeReview = -1, whileCommitting = 0, gridPaintsWhileCommitting = 0;
        QStringList shownDuringReview;
    };
    const auto save = [&](CardDriver& invoice, const char* button) {
        Copies copies;
        const LinesCopied copied(invoice);
        const GridPaintsWhileCommitting painted(*invoice.form().widget()->window());
        TfrmUpKartForm& form = invoice.card();
        const EventBase::Id watching = form.get<DataSet>("tmpDetail").AfterPost +=
            [&] { copies.whileCommitting += form.OnLoadTmp && db().awaitsCommit(); };
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            copies.beforeReview = copied.count;
            copies.shownDuringReview = invoice.lines({"CARDNO", "QUANTITY", "DESCRIPTION"});
            if (QString(button) == "BTNKaydet") {
                invoice.screenshot("sales_invoice_behind_its_voucher");
                voucher.screenshot("voucher_review_of_a_sale");
            }
            voucher.click(button);
        });
        invoice.save();
        form.get<DataSet>("tmpDetail").AfterPost -= watching;
        copies.gridPaintsWhileCommitting = painted.count;
        EXPECT_EQ(copied.count, 2) << "the lines come to the screen once";
        return copies;
    };

    auto accepted = draft(101, "120.001", {{"KALEM", 2}, {"KAGIT", 1}});
    const Copies reviewed = save(accepted, "BTNKaydet");
    EXPECT_EQ(reviewed.beforeReview, 0);
    EXPECT_EQ(reviewed.whileCommitting, 2);
    EXPECT_GT(reviewed.gridPaintsWhileCommitting, 0);
    EXPECT_THAT(reviewed.shownDuringReview, ElementsAre("KALEM|2|Kurşun Kalem", "KAGIT|1|Ambalaj Kağıdı"));
    EXPECT_EQ(accepted.lines({"CARDNO", "QUANTITY", "DESCRIPTION"}), reviewed.shownDuringReview);
    EXPECT_TRUE(accepted["ACCCHECK"].AsBoolean());
    accepted.screenshot("sales_invoice_after_its_reviewed_voucher");

    auto closed = draft(101, "120.001", {{"DEFTER", 3}, {"KALEM", 1}});
    const Copies dropped = save(closed, "BTNKapat");
    EXPECT_EQ(dropped.beforeReview, 0);
    EXPECT_EQ(dropped.whileCommitting, 0) << "no voucher was committed";
    EXPECT_EQ(closed.lines({"CARDNO", "QUANTITY", "DESCRIPTION"}), dropped.shownDuringReview);
    EXPECT_FALSE(closed["ACCCHECK"].AsBoolean());
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Invoices, AFailureAfterTheCommitLeavesTheInvoiceSavedOnce) {
    auto invoice = draft(101, "120.001", {{"KALEM", 2}});
    // The record's claim is given back with the commit, in its exchange.
    db().execute("CREATE TRIGGER REFUSE ON USERSTCONN AFTER DELETE AS RAISERROR('olmaz', 16, 1)");
    expectLogged("olmaz");
    invoice.save();
    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(invoice.editing()) << "the screen shows the invoice as saved, not as typed to be saved again";
    invoice.save();
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("INVOICEITEM"), 1);
}

// The record read again for the voucher goes behind the invoice's COMMIT: a commit that the server refuses is heard
// by the save, which keeps the invoice as typed with its claim, and nothing that was read behind it is shown.
TEST_F(Invoices, ACommitRefusedAtItsEndKeepsTheInvoiceAsTypedAndShowsNothingReadBehindIt) {
    setDocumentType(101, {{"AUTOACC", true}});
    sql::Link link(db().address());
    link.script(R"(CREATE FUNCTION public.refuse_invoice() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN RAISE EXCEPTION 'Dönem kapandı'; END$$;
        CREATE CONSTRAINT TRIGGER refused AFTER INSERT ON dbo."INVOICE" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.refuse_invoice())");
    auto invoice = draft(101, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    int reviewed = 0;
    whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
        ++reviewed;
        voucher.click("BTNKaydet");
    });
    const QStringList typed = invoice.lines({"CARDNO", "QUANTITY"});
    const int claims = count("USERSTCONN");
    // What the header's editors show, and which data sources start an edit when typed into.
    const auto shown = [&] {
        QStringList shown;
        for (const CustomEdit* edit : invoice.card().all<CustomEdit>())
            if (edit->DataSource() == &invoice.card().dsMaster)
                shown << edit->Name + "=" + edit->Text();
        for (const TupDataSource* source : invoice.card().all<TupDataSource>())
            shown << source->Name + (source->AutoEdit ? " edits" : " waits");
        return shown;
    };
    const QStringList asTyped = shown();
    invoice.card().get<Control>("DBGDetail").SetFocus(); // saved from the lines
    expectMessage("Dönem kapandı");
    invoice.save();
    invoice.screenshot("sales_invoice_after_a_refused_commit");
    ASSERT_TRUE(invoice.editing()) << "the invoice as typed, to be saved again";
    EXPECT_EQ(shown(), asTyped);
    EXPECT_TRUE(invoice.card().BTNKaydet.Enabled);
    EXPECT_EQ(invoice.lines({"CARDNO", "QUANTITY"}), typed);
    EXPECT_EQ(count("USERSTCONN"), claims) << "the claim kept";
    EXPECT_EQ(reviewed, 0);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("ACCRECEIPT") + count("STOCKTRANS", "ROOT = 101"), 0);

    link.script(R"(DROP TRIGGER refused ON dbo."INVOICE")");
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(reviewed, 1);
    EXPECT_EQ(count("INVOICE", "ACCCHECK = 1"), 1);
    EXPECT_EQ(count("INVOICEITEM"), 2);
    EXPECT_EQ(invoice.lines({"CARDNO", "QUANTITY"}), typed);
    EXPECT_EQ(invoice["RECEIPTNO"].AsString(), rows("SELECT RECEIPTNO FROM INVOICE").value(0));
}

// What follows the header's new state once it is saved, such as its buttons, does not run while the books are held:
// it runs while the server commits, and what needs the server there runs again once the commit has ended.
TEST_F(Invoices, WhatFollowsTheSavedHeadersStateRunsOutsideItsTransaction) {
    auto invoice = draft(101, "120.001", {{"KALEM", 2}});
    std::vector<int> transactions; // open at each handling of the state that reached the server
    int handled = 0;
    invoice.card().dsMaster.OnStateChange += [&] {
        ++handled;
        db().scalar("SELECT 1");
        transactions.push_back(db().transactionCount());
    };
    invoice.card().get<Control>("DBGDetail").SetFocus(); // saved from the lines
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_FALSE(invoice.card().BTNKaydet.Enabled);
    EXPECT_THAT(transactions, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(transactions, testing::Each(0));
    EXPECT_GT(handled, std::ssize(transactions)) << "asked first while the commit was awaited, and refused";
    EXPECT_EQ(invoice.text("RECEIPTNO"), rows("SELECT RECEIPTNO FROM INVOICE").value(0));
}

// While the server commits, the window paints what the saved invoice shows of its header and its buttons, which are
// not painted again once the commit has ended; its lines wait for the rows that the stored invoice brings them.
TEST_F(Invoices, TheSavedHeaderAndButtonsArePaintedWhileTheServerCommits) {
    auto invoice = draft(101, "120.001", {{"KALEM", 2}});
    invoice.card().get<Control>("DBGDetail").SetFocus(); // saved from the lines
    settleEvents();
    struct Paintings : QObject {
        std::map<const QObject*, std::vector<bool>> whileCommitting; // of each painting
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                whileCommitting[watched].push_back(db().awaitsCommit());
            return false;
        }
    } paintings;
    qApp->installEventFilter(&paintings);
    invoice.save();
    settleEvents();
    qApp->removeEventFilter(&paintings);
    ASSERT_FALSE(invoice.editing());

    EXPECT_THAT(paintings.whileCommitting[invoice.card().BTNKaydet.existingWidget()], ElementsAre(true));
    int editors = 0;
    for (const CustomEdit* edit : invoice.card().all<CustomEdit>()) {
        const QWidget* shown = edit->DataSource() == &invoice.card().dsMaster ? edit->existingWidget() : nullptr;
        if (shown && shown->isVisible() && paintings.whileCommitting.contains(shown)) {
            ++editors;
            EXPECT_THAT(paintings.whileCommitting[shown], ElementsAre(true)) << edit->Name;
        }
    }
    EXPECT_GT(editors, 10) << "turned read-only";
    const auto& grid = *static_cast<QAbstractScrollArea*>(invoice.card().get<Control>("DBGDetail").existingWidget());
    EXPECT_THAT(paintings.whileCommitting[grid.viewport()], ElementsAre(false));
}

// A document saved from its draft keeps on the screen what the save stored, without reading it back: the header and
// the lines as the save wrote them, and its plan, whose key the save gave, as read behind the commit. A commit that
// the server refuses leaves it as typed.
TEST_F(Invoices, APurchaseSavedFromItsDraftShowsWhatIsStoredWithoutCopyingItsLinesAgain) {
    sql::Link link(db().address());
    link.script(R"(CREATE FUNCTION public.refuse_invoice() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN RAISE EXCEPTION 'Dönem kapandı'; END$$;
        CREATE CONSTRAINT TRIGGER refused AFTER INSERT ON dbo."INVOICE" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.refuse_invoice())");
    auto invoice = draft(201, "320.001", {{"KALEM", 5}, {"KAGIT", 2}});
    const QStringList typed = invoice.lines({"CARDNO", "QUANTITY"});
    expectMessage("Dönem kapandı");
    invoice.save();
    ASSERT_TRUE(invoice.editing()) << "as typed, to be saved again";
    EXPECT_EQ(invoice.lines({"CARDNO", "QUANTITY"}), typed);
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("DCPLAN"), 0);
    link.script(R"(DROP TRIGGER refused ON dbo."INVOICE")");
    {
        const LinesCopied copied(invoice);
        invoice.save();
        EXPECT_EQ(copied.count, 0) << "the lines on the screen are those stored";
    }
    ASSERT_FALSE(invoice.editing());
    const auto shown = [&](const char* query, const QStringList& columns) {
        QStringList rows;
        for (DataRow row : invoice.card().get<DataSet>(query).rows()) {
            QStringList values;
            for (const QString& column : columns)
                values << row[column].value().toString();
            rows << values.join('|');
        }
        return rows;
    };
    const int id = idOf(invoice);
    EXPECT_EQ(shown("qryMaster", {"RECEIPTNO", "TOTAL", "EDITDATE"}),
              rows("SELECT RECEIPTNO, CAST(TOTAL AS FLOAT), EDITDATE FROM INVOICE WHERE RECEIPTID = :ID", {id}));
    EXPECT_EQ(shown("qryDetail", {"ITEMNO", "QUANTITY", "TOTAL"}),
              rows("SELECT ITEMNO, QUANTITY, CAST(TOTAL AS FLOAT) FROM INVOICEITEM ORDER BY ITEMNO"));
    EXPECT_EQ(shown("qryDCPlan", {"DCPLANID", "TOTAL"}), rows("SELECT DCPLANID, CAST(TOTAL AS FLOAT) FROM DCPLAN"));

    // Changed at once, it is saved over what is stored.
    invoice.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    invoice.save();
    EXPECT_FALSE(invoice.editing());
    EXPECT_THAT(rows("SELECT QUANTITY FROM INVOICEITEM ORDER BY ITEMNO"), ElementsAre("6", "2"));
    EXPECT_EQ(shown("qryDCPlan", {"DCPLANID", "TOTAL"}), rows("SELECT DCPLANID, CAST(TOTAL AS FLOAT) FROM DCPLAN"));
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

/// Kept without reading them back, the lines stand as a reading would leave them: in their stored order, from the
/// first.
TEST_F(Invoices, ASavedDocumentShowsItsLinesInTheirStoredOrderFromTheFirst) {
    auto invoice = draft(201, "320.001", {{"KALEM", 5}, {"KAGIT", 2}, {"DEFTER", 1}});
    DataSet& lines = invoice.card().get<DataSet>("tmpDetail");
    lines.First();
    lines.Edit();
    lines["ITEMNO"] = 4; // the line typed first is numbered last
    lines.Post();
    lines.Locate("ITEMNO", 3);
    invoice.save();
    ASSERT_FALSE(invoice.editing());
    QStringList held;
    for (DataRow row : lines.rows())
        held << row["ITEMNO"].AsString() + "|" + row["QUANTITY"].AsString();
    EXPECT_THAT(held, ElementsAre("2|2", "3|1", "4|5"));
    EXPECT_EQ(lines.currentRow(), 0);
    EXPECT_EQ(rows("SELECT ITEMNO, QUANTITY FROM INVOICEITEM ORDER BY ITEMNO"), held);
}

TEST_F(Invoices, ShowWhatTheProcedureWroteToTheLinesAndWhatIsStoredAfterTheVoucher) {
    db().execute("CREATE PROCEDURE VE_INVOICEPROC @RECEIPTIDSENDER INT AS "
                 "UPDATE INVOICEITEM SET DESCRIPTION = CONCAT('Sevk ', ITEMNO) WHERE RECEIPTID = @RECEIPTIDSENDER");
    setDocumentType(101, {{"AUTOACC", true}});
    auto invoice = draft(101, "120.001", {{"KALEM", 2}, {"KAGIT", 1}});
    // Whatever changes the lines or their lots on the screen while the voucher is reviewed, they show what is stored
    // after it.
    QStringList shownDuringReview;
    whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
        // The invoice stays in sight behind the voucher, and already shows what is stored.
        shownDuringReview = invoice.lines({"CARDNO", "DESCRIPTION"});
        DataSet& lines = invoice.card().get<DataSet>("tmpDetail");
        lines.First();
        lines.Edit();
        lines["DESCRIPTION"] = "Ekranda";
        lines.Post();
        TupMemoryData lot({{"ROOTRECEIPTITEMNO", ftInteger}});
        lot.append({{"ROOTRECEIPTITEMNO", 1}});
        invoice.card().get<TupMemoryData>("tmpStockLots").LoadFromDataSet(lot);
        voucher.click("BTNKaydet");
    });
    {
        const LinesCopied copied(invoice);
        // What the procedure writes to the lines is the last step of their save, which the guard lets by.
        invoice.save();
        EXPECT_EQ(copied.count, 4) << "after the procedure, and again after the change on the screen";
    }
    EXPECT_THAT(shownDuringReview, ElementsAre("KALEM|Sevk 1", "KAGIT|Sevk 2"));
    EXPECT_THAT(invoice.lines({"CARDNO", "DESCRIPTION"}), ElementsAre("KALEM|Sevk 1", "KAGIT|Sevk 2"));
    EXPECT_TRUE(invoice.card().get<DataSet>("tmpStockLots").IsEmpty()) << "no lots are stored";
    EXPECT_TRUE(invoice["ACCCHECK"].AsBoolean());
    // The voucher marks the header and stamps its time, so the header shows what is stored after it.
    const Values stored =
        db().select("SELECT ACCRECEIPTID, EDITDATE FROM INVOICE WHERE RECEIPTID = :ID", idOf(invoice)).rows.at(0);
    EXPECT_GT(stored[0].toInt(), 0);
    EXPECT_EQ(invoice["ACCRECEIPTID"].AsInteger(), stored[0].toInt());
    EXPECT_EQ(invoice["EDITDATE"].value().toString(), stored[1].toString());
    EXPECT_THAT(voucherOf(101, idOf(invoice)), UnorderedElementsAre("120.001 B 72", "600.001 A 60", "391.020 A 12"));
}

/// The lines of a memory table, by the fields given or else all of its stored ones.
QStringList linesOf(const DataSet& data, const QStringList& names = {}) {
    QStringList values;
    for (int row = 0; row < data.rowCount(); ++row)
        for (const Field* field : data.Fields())
            if (field->FieldKind == fkData && (names.isEmpty() || names.contains(field->FieldName().toUpper())))
                values << QString("%1 %2=%3").arg(row).arg(field->FieldName(), data.valueAt(row, *field).toString());
    return values;
}

/// What a copy of the source gives the document's memory table of lines, as loading it copies.
QStringList copiedLines(const CardDriver& document, DataSet& source, const QStringList& names = {}) {
    Component owner;
    auto& copied = owner.add<TupMemoryData>("tmpCopied");
    CopyFieldDefs(document.card().get<TupMemoryData>("tmpDetail"), copied, false);
    for (Field* field : copied.Fields())
        field->Required = false; // the screen's checks of a typed line
    copied.Open();
    LoadTempTable(source, copied, true);
    return linesOf(copied, names);
}

/// The entries that differ between two lists of lines, side by side.
QStringList differences(const QStringList& held, const QStringList& copied) {
    QStringList different;
    for (qsizetype at = 0; at < std::max(held.size(), copied.size()); ++at)
        if (held.value(at) != copied.value(at))
            different << held.value(at) + " / " + copied.value(at);
    return different;
}

// Once a save and its voucher have kept the lines as stored, the memory table holds what a copy of its query gives it,
// field by field, and of the lines' own columns what is stored, for lines changed, deleted and added before the save:
// the memory table does not keep the nulls and the missing keys of the typed lines. The fields in which a line repeats
// its card are filled as it is posted.
TEST_F(Invoices, AfterItsVoucherTheLinesHoldWhatIsStored) {
    setDocumentType(101, {{"AUTOACC", true}});
    auto invoice = openDocuments(101);
    QStringList columns, fields;
    for (const sql::Column& column : db().select("SELECT * FROM INVOICEITEM WHERE 1 = 0").columns)
        columns << column.name.toUpper();
    for (const Field* field : invoice.card().get<DataSet>("tmpDetail").Fields())
        if (!QStringList{"CARDID", "CARDNO", "CARDNAME"}.contains(field->FieldName()))
            fields << field->FieldName().toUpper();
    const auto typeAndSave = [&](const char* step) {
        SCOPED_TRACE(step);
        invoice.add().enter({{"ACTNO", "120.001"}});
        invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "3"}}).addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "2"}});
        invoice.addLine({{"CARDNO", "KAGIT"}, {"QUANTITY", "1"}});
        invoice.clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
        answer(Yes).to("silinsin");
        invoice.clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
        invoice.addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "4"}});
        bool reviewed = false;
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            reviewed = true;
            voucher.click("BTNKaydet");
        });
        invoice.save();
        ASSERT_FALSE(invoice.editing());
        EXPECT_TRUE(reviewed);
        EXPECT_TRUE(invoice["ACCCHECK"].AsBoolean());
        EXPECT_THAT(
            rows("SELECT STOCKID, QUANTITY FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO", {idOf(invoice)}),
            ElementsAre(QString("%1|6").arg(firm::Pen), QString("%1|1").arg(firm::Paper),
                        QString("%1|4").arg(firm::Notebook)));
        const DataSet& held = invoice.card().get<DataSet>("tmpDetail");
        EXPECT_THAT(
            differences(linesOf(held, fields), copiedLines(invoice, invoice.card().get<DataSet>("qryDetail"), fields)),
            IsEmpty());
        Component owner;
        auto& query = invoice.card().get<TupQuery>("qryDetail");
        auto& stored = owner.add<TupQuery>("qryStored").sql(query.SQL);
        for (const QString& name : query.ParamNames())
            stored.ParamByName(name) = query.ParamByName(name);
        stored.Open();
        EXPECT_THAT(differences(linesOf(held, columns), copiedLines(invoice, stored, columns)), IsEmpty());
    };
    typeAndSave("typed");
    typeAndSave("typed again");
}

/// From now on the server refuses the commit of every voucher, with "Dönem kapandı".
void refuseVouchersAtCommit() {
    sql::Link link(db().address());
    link.script(R"(CREATE FUNCTION public.refuse_voucher() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN RAISE EXCEPTION 'Dönem kapandı'; END$$;
        CREATE CONSTRAINT TRIGGER refused AFTER INSERT ON dbo."ACCRECEIPT" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.refuse_voucher())");
}

/// Counts the paints of a window's editors, by whether the voucher's review window was still being clicked.
class EditorPaints final : public QObject {
public:
    explicit EditorPaints(const QWidget& window) : window(window) { qApp->installEventFilter(this); }
    ~EditorPaints() override { qApp->removeEventFilter(this); }

    bool clicking = false;
    int whileClicking = 0, afterwards = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (const auto* editor = qobject_cast<QLineEdit*>(watched);
            event->type() == QEvent::Paint && editor && editor->window() == &window)
            ++(clicking ? whileClicking : afterwards);
        return false;
    }
    const QWidget& window;
};

/// Whether a window left the screen while the server made a commit durable.
class LeavesWhileCommitting final : public QObject {
public:
    explicit LeavesWhileCommitting(QWidget& window) : window(&window) { window.installEventFilter(this); }
    ~LeavesWhileCommitting() override {
        if (window)
            window->removeEventFilter(this);
    }

    bool left = false;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Hide)
            left = left || db().awaitsCommit();
        return false;
    }
    QPointer<QWidget> window;
};

// What the voucher's review window hides of the invoice, and the invoice's save changed there, is painted while the
// server makes the voucher's commit durable, and not only once the window goes; then the window leaves the screen,
// still within that wait. A voucher whose commit fails leaves its window shown where it was, with its rows, the
// message told, and the invoice saved without a voucher, as it shows.
TEST_F(Invoices, WhatTheVouchersWindowHidesOfTheInvoiceIsPaintedWhileTheVoucherCommits) {
    setDocumentType(101, {{"AUTOACC", true}});
    auto invoice = draft(101, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    {
        EditorPaints committed(*invoice.form().widget()->window());
        bool leftWhileCommitting = false;
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            const LeavesWhileCommitting leaving(*voucher.form().widget());
            {
                const Override clicking(committed.clicking, true);
                voucher.click("BTNKaydet");
            }
            leftWhileCommitting = leaving.left;
        });
        invoice.save();
        EXPECT_TRUE(leftWhileCommitting);
        EXPECT_TRUE(invoice["ACCCHECK"].AsBoolean());
        EXPECT_GT(committed.whileClicking, 10) << "the editors turned read-only behind the window";
        EXPECT_LT(committed.afterwards, committed.whileClicking) << "only what the voucher's mark changed is left";
    }
    invoice.screenshot("sales_invoice_after_its_voucher");

    refuseVouchersAtCommit();
    auto refused = draft(101, "120.001", {{"KAGIT", 3}});
    QStringList rowsBefore, rowsAfter;
    bool stillShown = false, leftWhileCommitting = false;
    whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
        rowsBefore = voucher.rows("DBGDetail", {"ACCNO", "DEBIT", "CREDIT"});
        QWidget& window = *voucher.form().widget();
        window.move(window.pos() + QPoint(40, 30)); // where the user put it
        const QRect placed = window.geometry();
        {
            const LeavesWhileCommitting leaving(window);
            voucher.click("BTNKaydet");
            leftWhileCommitting = leaving.left;
        }
        stillShown = voucher.isOpen() && voucher.form().ModalResult == mrNone && window.isVisible() &&
                     window.geometry() == placed && QApplication::activeModalWidget() == &window;
        rowsAfter = voucher.rows("DBGDetail", {"ACCNO", "DEBIT", "CREDIT"});
        voucher.screenshot("voucher_review_after_a_refused_commit");
        voucher.click("BTNKapat");
    });
    expectMessage("Dönem kapandı");
    refused.save();
    refused.screenshot("sales_invoice_after_a_refused_voucher");
    EXPECT_TRUE(leftWhileCommitting);
    EXPECT_TRUE(stillShown);
    EXPECT_THAT(rowsBefore, ElementsAre("120.001|144,00|0,00", "600.001|0,00|120,00", "391.020|0,00|24,00"));
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_FALSE(refused.editing());
    EXPECT_FALSE(refused["ACCCHECK"].AsBoolean());
    EXPECT_TRUE(refused.card().btnMuhKayitAt.Enabled) << "the voucher can be made again";
    EXPECT_EQ(count("INVOICE"), 2);
    EXPECT_EQ(count("ACCRECEIPT"), 1);
}

// Where the voucher is shown for review, the invoice's header is not painted while the server makes the invoice
// durable: the review window paints what it leaves in sight as it opens, and what it covers is painted while the
// voucher commits or as the window goes. A review closed without a voucher, and a voucher that the server refuses,
// leave each editor of the header last painted as the stored invoice shows it.
TEST_F(Invoices, TheHeaderThatTheVouchersReviewCoversIsPaintedAfterTheInvoiceCommits) {
    setDocumentType(101, {{"AUTOACC", true}});
    struct Paints : QObject {
        TfrmUpKartForm* form = nullptr;
        bool reviewing = false;
        int whileTheInvoiceCommits = 0;
        std::map<const QObject*, bool> lastShowedStored; // of each editor of the header
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Paint)
                return false;
            for (const CustomEdit* edit : form->all<CustomEdit>()) {
                if (edit->DataSource() != &form->dsMaster || edit->existingWidget() != watched)
                    continue;
                whileTheInvoiceCommits += !reviewing && db().awaitsCommit();
                lastShowedStored[watched] = !form->qryMaster.editing();
            }
            return false;
        }
    };
    const auto save = [&](CardDriver& invoice, const std::function<void(Screen&)>& review) {
        invoice.card().get<Control>("DBGDetail").SetFocus(); // saved from the lines
        settleEvents();
        Paints paints;
        paints.form = &invoice.card();
        qApp->installEventFilter(&paints);
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            paints.reviewing = true;
            review(voucher);
        });
        invoice.save();
        settleEvents();
        qApp->removeEventFilter(&paints);
        EXPECT_FALSE(invoice.editing());
        EXPECT_TRUE(paints.reviewing);
        EXPECT_EQ(paints.whileTheInvoiceCommits, 0);
        EXPECT_GT(paints.lastShowedStored.size(), 10u) << "turned read-only";
        for (const auto& [editor, stored] : paints.lastShowedStored)
            EXPECT_TRUE(stored) << editor->objectName().toStdString();
    };
    auto cancelled = draft(101, "120.001", {{"KALEM", 2}});
    save(cancelled, [](Screen& voucher) { voucher.click("BTNKapat"); });
    EXPECT_FALSE(cancelled["ACCCHECK"].AsBoolean());

    refuseVouchersAtCommit();
    auto refused = draft(101, "120.001", {{"KAGIT", 3}});
    expectMessage("Dönem kapandı");
    save(refused, [](Screen& voucher) {
        voucher.click("BTNKaydet");
        voucher.click("BTNKapat");
    });
    EXPECT_FALSE(refused["ACCCHECK"].AsBoolean());
    EXPECT_EQ(count("ACCRECEIPT"), 0);
}

// The invoice takes its voucher's mark, and its handlers of the scroll hear of it, while the server makes the
// voucher's commit durable; once it has ended, only the time of the change is left to take. A handler that asks the
// server there is heard of again after the commit, and a commit that fails takes the mark back before it is told.
TEST_F(Invoices, TheInvoiceHearsOfItsVouchersMarkWhileTheVoucherCommits) {
    setDocumentType(101, {{"AUTOACC", true}});
    bool clicking = false, reviewed = false;
    QStringList heard; // at each scroll of the header after the review: while its window was clicked, and its mark
    bool asks = false; // the server, too
    const auto listenTo = [&](CardDriver& document) {
        document.card().qryMaster.AfterScroll += [&](DataSet& header) {
            if (!reviewed)
                return;
            bool read = false;
            try {
                read = asks && db().scalar("SELECT 1") == 1;
            } catch (const std::exception&) {
                // As a handler that tells its failure in the log.
            }
            heard << (clicking ? "clicking" : "after") +
                         QString(header["ACCCHECK"].AsBoolean() ? " marked" : " unmarked") + (read ? " read" : "");
        };
    };
    const auto review = [&] {
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            reviewed = true;
            const Override within(clicking, true);
            voucher.click("BTNKaydet");
        });
    };
    auto invoice = draft(101, "120.001", {{"KALEM", 2}});
    listenTo(invoice);
    review();
    invoice.save();
    EXPECT_THAT(heard, ElementsAre("clicking marked"));
    const Values stored =
        db().select("SELECT ACCRECEIPTID, EDITDATE FROM INVOICE WHERE RECEIPTID = :ID", idOf(invoice)).rows.at(0);
    EXPECT_EQ(invoice["ACCRECEIPTID"].AsInteger(), stored[0].toInt());
    EXPECT_EQ(invoice["EDITDATE"].value().toString(), stored[1].toString());
    EXPECT_TRUE(invoice.card().btnMuhKayitSil.Enabled);

    heard.clear();
    asks = true;
    reviewed = false;
    auto asking = draft(101, "120.001", {{"DEFTER", 1}});
    listenTo(asking);
    review();
    asking.save();
    EXPECT_THAT(heard, ElementsAre("clicking marked", "after marked read")) << "refused while the commit was awaited";
    EXPECT_TRUE(asking["ACCCHECK"].AsBoolean());

    refuseVouchersAtCommit();
    heard.clear();
    asks = reviewed = false;
    auto refused = draft(101, "120.001", {{"KAGIT", 3}});
    listenTo(refused);
    bool markedAfterTheRefusal = true;
    whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
        reviewed = true;
        {
            const Override within(clicking, true);
            voucher.click("BTNKaydet");
        }
        markedAfterTheRefusal = refused["ACCCHECK"].AsBoolean();
        voucher.click("BTNKapat");
    });
    expectMessage("Dönem kapandı");
    refused.save();
    EXPECT_FALSE(markedAfterTheRefusal) << "taken back before the message";
    EXPECT_THAT(heard, ElementsAre("clicking marked", "clicking unmarked", "after unmarked"));
    EXPECT_FALSE(refused["ACCCHECK"].AsBoolean());
    EXPECT_EQ(refused["ACCRECEIPTID"].AsInteger(), 0);
}

TEST_F(Invoices, AfterItsVoucherTheHeaderShowsWhatIsStoredAndIsReadAgainOnlyWhenMoreThanTheMarkChanged) {
    int headerReads = 0;
    // The view's reading of the header, with the names that it looks up.
    db().observeEmittedSql([&](const QString& sql) {
        headerReads += sql.startsWith(R"(SELECT _t1."COMPANYID")") && sql.contains(R"(_t1."TRANSTYPENAME")") &&
                       sql.contains(R"(dbo."INVOICE")");
    });
    const auto headerAsStored = [&](const CardDriver& invoice) {
        const sql::Result stored = db().select("SELECT * FROM VE_INVOICE WHERE RECEIPTID = :ID", idOf(invoice));
        QStringList differences;
        for (size_t column = 0; column < stored.columns.size(); ++column) {
            // The form works some of the view's columns out itself.
            const Field* shown = invoice.card().qryMaster.FindField(stored.columns[column].name);
            if (shown && shown->FieldKind == fkData &&
                shown->value().toString() != stored.rows.at(0)[column].toString())
                differences << shown->FieldName();
        }
        return differences;
    };

    // A sale and a purchase; each kind has an alert on its new records, whose work goes with the save.
    for (const auto& [kind, account] : {std::pair{101, "120.001"}, {201, "320.001"}}) {
        SCOPED_TRACE(kind);
        setDocumentType(kind, {{"AUTOACC", true}});
        insert("GLBALERTS", {{"GLBALERTID", kind}, {"TRANSROOT", kind}, {"EVENTTYPE", 1}, {"TRIGTYPE", 1}});
        insert("JELTSCHEDULER", {{"JELTSCHEDULERID", kind}, {"GLBALERTID", kind}});

        auto invoice = draft(kind, account, {{"KALEM", 2}});
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        headerReads = 0;
        invoice.save();
        EXPECT_EQ(headerReads, 1) << "after the commit; the voucher's mark is read from the table";
        EXPECT_TRUE(invoice["ACCCHECK"].AsBoolean());
        EXPECT_THAT(headerAsStored(invoice), IsEmpty());

        // Another workstation saves the header while the voucher is reviewed.
        auto other = draft(kind, account, {{"KAGIT", 1}});
        whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
            {
                const DocumentSeeding seeding;
                db().execute("UPDATE INVOICE SET DESCRIPTION = 'Öbür masadan' WHERE RECEIPTID = :ID", idOf(other));
            }
            voucher.click("BTNKaydet");
        });
        headerReads = 0;
        other.save();
        EXPECT_EQ(headerReads, 2) << "read again after the voucher";
        EXPECT_EQ(other["DESCRIPTION"].AsString(), "Öbür masadan");
        EXPECT_THAT(headerAsStored(other), IsEmpty());
        EXPECT_THAT(rows("SELECT ROOTID FROM JELTSCHEDULER WHERE ROOT = :KIND ORDER BY ROOTID", {kind}),
                    ElementsAre(QString::number(idOf(invoice)), QString::number(idOf(other))));
    }
    db().observeEmittedSql({});
}

TEST_F(Invoices, AfterTheCommitOneStatementFindsTheEmptyLinksThatTheProcedureFilled) {
    db().execute(
        "CREATE PROCEDURE VE_INVOICEPROC @RECEIPTIDSENDER INT AS "
        "INSERT INTO ROOTTRANS (COMPANYID, ROOT, ROOTID, ROOTITEMNO, TRANSITEMNO, TROOT, TROOTID, TROOTITEMNO, "
        "QUANTITY) SELECT COMPANYID, 112, 5, 1, 1, TRANSTYPE, RECEIPTID, 1, 3 FROM INVOICE "
        "WHERE RECEIPTID = @RECEIPTIDSENDER");
    setDocumentType(101, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    auto invoice = draft(101, "120.001", {{"KALEM", 2}});
    int asked = 0, linksRead = 0;
    db().observeEmittedSql([&](const QString& sql) {
        asked += sql.contains(" WHERE EXISTS (SELECT _t1.");
        linksRead += sql.startsWith(R"(SELECT _t1."COMPANYID")") && sql.contains(R"(FROM dbo."ROOTTRANS")");
    });
    invoice.save();
    db().observeEmittedSql({});
    EXPECT_EQ(asked, 1) << "for all the links that held no rows";
    EXPECT_EQ(linksRead, 1) << "those that the procedure wrote";
    const auto& links = invoice.card().get<DataSet>("qryRootTrans");
    ASSERT_EQ(links.rowCount(), 1);
    EXPECT_EQ(links["QUANTITY"].AsInteger(), 3);
    EXPECT_TRUE(invoice.card().get<DataSet>("qryOrdersTrans").IsEmpty());

    // A link stored meanwhile, here or on another workstation, shows when the record is read again, as do its lines
    // as they are stored then. The header, its lines and payment plan, the question about the empty details and the
    // lots and serial numbers go to the server in one exchange, and the links that hold rows are read after it.
    db().execute("DROP PROCEDURE VE_INVOICEPROC");
    const int id = idOf(invoice);
    insert("ORDERSTRANS",
           {{"RECEIPTID", 7}, {"ITEMNO", 1}, {"ROOT", 101}, {"ROOTID", id}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}});
    sql::Connection other(db().address());
    {
        const DocumentSeeding seeding;
        other.execute("UPDATE INVOICEITEM SET DESCRIPTION = 'Öbür masadan' WHERE RECEIPTID = :ID", id);
    }
    const qint64 before = db().statementCount();
    invoice.card().MuhasebeFisiVar(false);
    EXPECT_EQ(db().statementCount() - before, 3);
    EXPECT_EQ(invoice.card().get<DataSet>("qryOrdersTrans").rowCount(), 1);
    EXPECT_EQ(invoice.card().get<DataSet>("qryRootTrans").rowCount(), 1);
    EXPECT_EQ(invoice.card().get<DataSet>("qryDetail")["DESCRIPTION"].AsString(), "Öbür masadan");
}

TEST_F(Invoices, AChangedOneReadsItsStoredLinesOnceAndTheLinesDeletedOnTheScreenAreGone) {
    auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2}, {"KALEM", 1, 12}});
    invoice.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    answer(Yes).to("silinsin");
    invoice.clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    {
        const DetailReads reads(invoice);
        invoice.save();
        EXPECT_EQ(reads.of("INVOICEITEM"), 1) << "to delete what is stored";
        EXPECT_THAT(reads.readMoreThan(1), IsEmpty());
    }
    EXPECT_FALSE(invoice.editing());
    EXPECT_THAT(invoice.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KALEM|6|10,00", "KALEM|1|12,00"));
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM INVOICEITEM ORDER BY ITEMNO"), ElementsAre("41|6", "41|1"));
    EXPECT_EQ(onHand("KALEM"), 93);
    EXPECT_EQ(onHand("DEFTER"), 50);
    EXPECT_EQ(balanceOf("120.001"), 86.4);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Invoices, TheBuyerPricesTheGoodsForResale) {
    EXPECT_EQ(proposedSalesPrice(10.29, 0, 20, 2), 12.35);
    EXPECT_EQ(proposedSalesPrice(12.37, 0, 0, 2), 12.40);
    EXPECT_EQ(proposedSalesPrice(12.30, 0, 0, 2), 12.30);
    EXPECT_EQ(proposedSalesPrice(12.395, 0, 0, 3), 12.395);

    setParameter("STOCKPRICETYPE_101", QString::number(firm::SalesPrices));
    auto invoice = draft(201, "320.001", {{"KALEM", 1, 100}, {"DEFTER", 1, 50}});
    EXPECT_THAT(invoice.lines({"TMPSALESPRICE"}), ElementsAre("10,00", "25,00"));
    answerInput("Kar Marjını", "25");
    invoice.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miSatFiyatHesapla");
    EXPECT_THAT(invoice.lines({"TMPSALESPRICE"}), ElementsAre("150,00", "68,75"));

    // No margin given: the current line starts again from its stock's margin, the others keep theirs.
    db().execute("UPDATE STOCK SET ADVRATE = 10");
    answerInput("Kar Marjını", "0");
    invoice.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miSatFiyatHesapla");
    EXPECT_THAT(invoice.lines({"TMPKAR", "TMPSALESPRICE"}), ElementsAre("10,00|132,00", "25,00|68,75"));
    answerInput("Kar Marjını", "on");
    expectMessage("Yanlış Türde Değer Girdiniz.");
    invoice.clickCell("DBGDetail", 1, "QUANTITY").chooseFromMenu("DBGDetail", "miSatFiyatHesapla");
    EXPECT_THAT(invoice.lines({"TMPKAR", "TMPSALESPRICE"}), ElementsAre("10,00|132,00", "0,00|68,75"));
}

} // namespace
} // namespace kavrel
