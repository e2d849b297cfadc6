// Instalment sales: paid partly at once and for the rest by notes and cheques that enter the portfolio, and cards that
// the bank pays in instalments.
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int Sales = 112;

class InstalmentSale : public TradingTest {
protected:
    InstalmentSale() {
        setDocumentType(Sales,
                        {{"CASHID", firm::CashBox}, {"CASHIDS", firm::OtherCashBox}, {"CASHIDC", firm::OtherCashBox}});
    }

    /// A sale of ten pens to the customer, 120 with their VAT, not saved yet.
    CardDriver tenPens() {
        CardDriver sale = openCard("frmTaksitliSatis_101", Sales);
        sale.add();
        sale.enter({{"ACTNO", "120.001"}});
        enterLine(sale, {"KALEM", 10});
        return sale;
    }

    /// Fills the collection plan when it shows: cash at once, and the rest in monthly notes.
    void plan(double cash, int notes, std::function<void(Screen)> more = {}) {
        whenShown("TfrmFaturaOdeme", [=](Screen window) {
            window.edit("edtNakit").setEditValue(cash);
            if (more)
                more(window);
            window.edit("edtSPARTCOUNT").setEditValue(notes);
            window.screenshot("instalment_plan");
            window.click("btnKaydet");
        });
    }

    static QStringList notes() {
        return rows("SELECT CSTYPE, TOTAL, CONVERT(DATE, DUEDATE), LASTPOSITION, CASHID FROM CS ORDER BY DUEDATE");
    }
};

TEST_F(InstalmentSale, CashAndMonthlyNotesSettleTheSaleAndTheNotesWaitInThePortfolio) {
    CardDriver sale = tenPens();
    EXPECT_EQ(sale["TOTAL"].AsFloat(), 120);
    plan(20, 3);
    sale.save();
    sale.screenshot("instalment_sale");

    EXPECT_THAT(rows("SELECT TRANSTYPE, SALESTYPE, PAYMENTTYPE, TOTAL FROM INVOICE"), ElementsAre("101|2|5001|120.00"));
    const QDate start = session().glbPeriodStart.date();
    EXPECT_THAT(rows("SELECT CASHTOTAL, STOTAL, SPARTCOUNT FROM INVOICEPAYMENT"), ElementsAre("20|100|3"));
    EXPECT_EQ(notes().size(), 3);
    EXPECT_EQ(db().scalar("SELECT SUM(TOTAL) FROM CS").toDouble(), 100);
    EXPECT_EQ(balanceOf("120.001"), 0) << "the sale, less the cash and the notes";
    EXPECT_EQ(balanceOf("100.001"), 20);
    EXPECT_EQ(balanceOf("100.002"), 100) << "the notes' portfolio";
    EXPECT_EQ(onHand("KALEM"), 90);
    (void)start;
}

TEST_F(InstalmentSale, ABonusThatIsNotForInstalmentSalesGivesTheSaleNoPoints) {
    setSwitch("YESNO_BONUS");
    for (const bool notForInstalments : {false, true}) {
        SCOPED_TRACE(notForInstalments);
        db().execute("DELETE FROM BONUSDEF");
        insert("BONUSDEF", {{"BONUSDEFID", 1},
                            {"BONUSRATE", 10},
                            {"NOTPARTYSALES", notForInstalments},
                            {"STATUS", 2},
                            {"STARTDATE", session().glbPeriodStart},
                            {"FINISHDATE", session().glbPeriodStart.addYears(1)}});
        CardDriver sale = tenPens();
        plan(20, 2);
        sale.save();
        EXPECT_EQ(rows("SELECT GETPOINT FROM BONUSTRANS WHERE ROOTID = :ID", {sale["RECEIPTID"].value()}),
                  notForInstalments ? QStringList{} : QStringList{"10"})
            << "a tenth of the pens' net 100";
    }
}

TEST_F(InstalmentSale, AForeignSaleTakesACardAndNotesInItsCurrency) {
    CardDriver sale = openCard("frmTaksitliSatis_101", Sales);
    sale.add();
    sale.enter({{"ACTNO", "120.001"}, {"CURRCODE", "USD"}});
    enterLine(sale, {"KALEM", 10, 2.5});
    EXPECT_EQ(sale["TOTAL"].AsFloat(), 1200) << "30 dollars with the VAT";
    plan(200, 2, [](Screen window) {
        CardDriver(window).addRow("grdKrediInfo", {{"BANKNO", "108.001"}, {"TOTAL", "300"}, {"PARTCOUNT", "3"}});
        window.edit("edtCURRCODE").setEditValue("USD");
        window.edit("edtCURREXC").setEditValue(40);
    });
    sale.click("btnTahsilatPlani");
    EXPECT_EQ(count("INVOICE"), 0) << "with nothing left to plan, the plan's button does not save";
    whenShown("TfrmFaturaOdeme", [](Screen window) { window.click("btnKaydet"); });
    sale.save();

    EXPECT_THAT(rows("SELECT TOTAL, CURRCODE, CURRTOTAL, CURREXC FROM CS ORDER BY DUEDATE"),
                ElementsAre("350.00|USD|8.75|40", "350.00|USD|8.75|40"));
    // The bank pays a card without instalments at once, on its payment day.
    EXPECT_THAT(rows("SELECT DEBIT, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS WHERE ROOT = 101"),
                ElementsAre("300.00|30"));
    EXPECT_THAT(rows("SELECT TOTAL, CURRCODE, CURRTOTAL FROM INVOICE"), ElementsAre("1200.00|USD|30"));
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("100.001"), 200);
    EXPECT_EQ(balanceOf("108.001"), 300);
    EXPECT_EQ(balanceOf("100.002"), 700);
}

TEST_F(InstalmentSale, NotesWithoutTheirCurrencyAreRefusedAndThePlanStaysOpen) {
    CardDriver sale = tenPens();
    whenShown("TfrmFaturaOdeme", [this](Screen window) {
        window.edit("edtCURRCODE").setEditValue(QString());
        window.edit("edtSPARTCOUNT").setEditValue(2);
        expectMessage("Senet Döviz Bilgileri Girilmemiş");
        window.click("btnKaydet");
        EXPECT_TRUE(window.isOpen());
        window.edit("edtCURRCODE").setEditValue("TL");
        window.edit("edtSPARTCOUNT").setEditValue(3);
        window.click("btnKaydet");
    });
    sale.save();
    EXPECT_EQ(count("CS"), 3);
}

TEST_F(InstalmentSale, TheNotesDueDifferenceRaisesTheSaleAndTheNotesCarryIt) {
    CardDriver sale = tenPens();
    plan(20, 2, [](Screen window) { window.edit("edtSRATE").setEditValue(10); });
    sale.save();
    EXPECT_THAT(rows("SELECT INTEREST FROM INVOICE"), ElementsAre("10.00")) << "10 % of the 100 left for the notes";
    const double total = db().scalar("SELECT TOTAL FROM INVOICE").toDouble();
    EXPECT_GT(total, 120);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(TOTAL) FROM CS").toDouble(), total - 20);
    EXPECT_EQ(balanceOf("120.001"), 0);
}

TEST_F(InstalmentSale, ABanksCutAndAChequesRateRaiseTheSaleAndThePapersEnterThePortfolio) {
    db().execute("UPDATE BANK SET PARTPAYMENT = 1, POSOTHERPAYDAY = 30 WHERE BANKID = :ID", firm::PosBank);
    insert("BANKPOSINFO", {{"BANKID", firm::PosBank}, {"MONTH", 3}, {"RATE", 1.5}, {"OTHERRATE", 0.5}});
    const QDate due = QDate::currentDate().addDays(30);
    CardDriver sale = tenPens();
    plan(0, 0, [&](Screen window) {
        CardDriver(window).addRow("grdKrediInfo", {{"BANKNO", "108.001"}, {"PARTCOUNT", "3"}, {"TOTAL", "60"}});
        window.edit("edtCRATE").setEditValue(3);
        CardDriver(window).addRow("grdCekInfo",
                                  {{"BANKNAME", "Ziraat"}, {"DUEDATE", due.toString("dd.MM.yyyy")}, {"TOTAL", "50"}});
        window.focus("edtNakit");
        window.screenshot("instalment_plan_cheques");
    });
    sale.save();

    // 2 % of 60 and 3 % a month of 50 for 30 days.
    EXPECT_THAT(rows("SELECT INTEREST FROM INVOICE"), ElementsAre("2.70"));
    EXPECT_THAT(rows("SELECT DIFFTOTAL, BANKID, PARTCOUNT FROM INVOICEPAYMENTBANK"), ElementsAre("1.2|82|3"));
    EXPECT_THAT(rows("SELECT CSTYPE, TOTAL, LASTPOSITION, SELFENDORSE FROM CS"), ElementsAre("502|50.00|1500|1600"));
    EXPECT_EQ(count("BANKTRANS", "ROOT = 101"), 3) << "the card in the bank's three instalments";
    EXPECT_THAT(rows("SELECT BRUTDIFFTOTAL FROM INVOICEPAYMENTCS"), ElementsAre("1.8"))
        << "the rise of the sale, VAT and all";
    // The cheque is written for its own amount: its due difference stays on the account, with the 10 left unplanned.
    EXPECT_NEAR(balanceOf("120.001"), 11.80, 0.001);
}

TEST_F(InstalmentSale, ACustomersChequeAndNotesAreStoredSideBySideAndSaveAgain) {
    const QDate due = QDate::currentDate().addDays(30);
    CardDriver sale = tenPens();
    plan(20, 2, [&](Screen window) {
        CardDriver(window).addRow("grdCekInfo",
                                  {{"BANKNAME", "Ziraat"}, {"DUEDATE", due.toString("dd.MM.yyyy")}, {"TOTAL", "40"}});
    });
    sale.save();
    EXPECT_THAT(rows("SELECT CSTYPE, TOTAL FROM CS ORDER BY CSTYPE, DUEDATE"),
                ElementsAre("502|40.00", "510|30.00", "510|30.00"));

    sale.change();
    whenShown("TfrmFaturaOdeme", [](Screen window) { window.click("btnKaydet"); });
    sale.save();
    EXPECT_THAT(rows("SELECT CSTYPE, TOTAL FROM INVOICEPAYMENTCS ORDER BY ITEMNO"),
                ElementsAre("1|40", "2|30", "2|30"));
    EXPECT_EQ(count("CS"), 3);
    const auto replaced = [](const char* grid) {
        return count("LOGS",
                     QString("TABLENAME = 'VE_INVOICEPAYMENTCS' AND ACTION = 'Delete' AND TRANS LIKE '%1%'").arg(grid));
    };
    EXPECT_EQ(replaced("qryInvPayCek"), 1) << "the stored papers that the change replaces, each under its grid's name";
    EXPECT_EQ(replaced("qryInvPaySenet"), 2);
}

TEST_F(InstalmentSale, TheVoucherPutsEachPaymentOfThePlanIntoItsOwnAccount) {
    setDocumentType(Sales, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    CardDriver sale = tenPens();
    plan(20, 2, [](Screen window) {
        CardDriver(window).addRow("grdKrediInfo", {{"BANKNO", "108.001"}, {"TOTAL", "30"}});
        window.edit("edtSPARTCOUNT").setEditValue(0);
    });
    sale.save();
    // Two notes of 35 in the portfolio, 30 by card, 20 in cash.
    EXPECT_THAT(voucherOf(101, sale["RECEIPTID"].AsInteger()),
                UnorderedElementsAre("600.001 A 100", "391.020 A 20", "108.001 B 30", "100.002 B 70", "100.001 B 20"));
    EXPECT_EQ(ledgerBalanceOf("100.002"), balanceOf("100.002"));
    EXPECT_EQ(ledgerBalanceOf("100.001"), balanceOf("100.001"));
    EXPECT_EQ(ledgerBalanceOf("108.001"), balanceOf("108.001"));
}

TEST_F(InstalmentSale, UnderTheSwitchASaleStaysOutOfTheInvoicesAndMovesStockOnlyThroughTheEntryDepot) {
    setSwitch("YESNO_TAKSITSATISNOSTOCKTRANS");
    CardDriver sale = tenPens();
    plan(20, 2);
    sale.save();
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_THAT(rows("SELECT TRANSTYPE, TOTAL FROM PARTYSALES"), ElementsAre("112|120.00"));
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 112"), 0) << "the document type names no entry depot";
    EXPECT_EQ(count("CS", "ROOT = 112"), 2);
    EXPECT_EQ(balanceOf("120.001"), 0);

    setDocumentType(Sales, {{"DEPOTIDENTRY", firm::BranchDepot}});
    sale.change();
    plan(20, 2);
    sale.save();
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 90);
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 10);

    // Deleted, it takes its plan, papers and movements out of its own tables too.
    answer(Yes).to("Silmek");
    sale.remove();
    EXPECT_EQ(count("PARTYSALES") + count("PARTYSALESITEM") + count("INVOICEPAYMENT") + count("INVOICEPAYMENTCS") +
                  count("CS") + count("CSTRANS") + count("ACTTRANS") + count("STOCKTRANS", "ROOT = 112"),
              0);
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 100);
}

TEST_F(InstalmentSale, SavingAgainMakesThePapersAnewAndDeletingTakesThemAway) {
    CardDriver sale = tenPens();
    plan(0, 2);
    sale.save();
    const QStringList first = rows("SELECT CSID, CSNO FROM CS ORDER BY CSID");

    sale.change();
    whenShown("TfrmFaturaOdeme", [](Screen window) {
        window.edit("edtNakit").setEditValue(40);
        window.edit("edtSPARTCOUNT").setEditValue(4);
        window.click("btnKaydet");
    });
    sale.save();
    EXPECT_EQ(count("CS"), 4);
    EXPECT_EQ(count("CS", "CSID IN (" + first.join(",").replace("|", ",").section(',', 0, 0) + ")"), 0)
        << "new cards, under new numbers";
    EXPECT_EQ(db().scalar("SELECT SUM(TOTAL) FROM CS").toDouble(), 80);
    EXPECT_EQ(balanceOf("100.001"), 40);
    EXPECT_EQ(balanceOf("100.002"), 80);
    const auto openNotes = [&] {
        const DataSet& customers = sale.form().get<DataSet>("qryMusteri");
        return customers.valueAt(customers.findRow("ACTID", {firm::Customer}), customers["BAKIYE"]).toDouble();
    };
    EXPECT_EQ(openNotes(), 80);

    answer(Yes).to("Silmek");
    sale.remove();
    EXPECT_EQ(openNotes(), 0) << "the customer list is read again";
    sale.screenshot("instalment_sale_deleted");
    EXPECT_EQ(count("INVOICE") + count("CS") + count("CSTRANS") + count("INVOICEPAYMENT") + count("INVOICEPAYMENTCS") +
                  count("ACTTRANS") + count("CASHTRANS"),
              0);
    EXPECT_EQ(onHand("KALEM"), 100);
}

TEST_F(InstalmentSale, F5PrintsTheSaleAndLeavesItOnTheScreenForItsNotes) {
    struct Printer : RecordPrinter {
        QStringList printed;
        void chooseAndPrint(const PrintRequest&) override {}
        void printAtOnce(const PrintRequest&, const QString& report, bool) override { printed << report; }
    };
    const Printer& printer = recordPrinter.connect<Printer>();
    const auto unplug = qScopeGuard([] { recordPrinter.disconnect(); });
    setDocumentType(Sales, {{"REPORTNAME", "Taksitli.fr3"}});
    CardDriver sale = tenPens();
    plan(20, 2);
    sale.press("F5");
    EXPECT_THAT(printer.printed, ElementsAre("Taksitli.fr3"));
    EXPECT_FALSE(sale.editing());
    EXPECT_EQ(sale["RECEIPTID"].AsInteger(), db().scalar("SELECT RECEIPTID FROM INVOICE").toInt());
}

TEST_F(InstalmentSale, ACancelledSaleTakesItsNotesOutOfThePortfolio) {
    CardDriver sale = tenPens();
    plan(20, 2);
    sale.save();
    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    sale.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    EXPECT_THAT(rows("SELECT STATUS FROM INVOICE"), ElementsAre("4"));
    EXPECT_EQ(count("CS") + count("CSTRANS"), 0);
    EXPECT_EQ(balanceOf("100.002"), 0);
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(onHand("KALEM"), 100);
}

TEST_F(InstalmentSale, ASaleWhosePapersWereWorkedOnCannotChange) {
    CardDriver sale = tenPens();
    plan(0, 2);
    sale.save();
    const int note = db().scalar("SELECT MIN(CSID) FROM CS").toInt();
    struct Case {
        const char* change;
        bool blocks;
    };
    for (const Case& c :
         {Case{"PAYMENTTOTAL = 0.4", false}, Case{"PAYMENTTOTAL = 1", true}, Case{"LASTPOSITION = 3302", true}}) {
        db().execute(QString("UPDATE CS SET PAYMENTTOTAL = 0, LASTPOSITION = 3300 WHERE 1 = 1"));
        db().execute(QString("UPDATE CS SET %1 WHERE CSID = :ID").arg(c.change), note);
        if (c.blocks)
            expectMessage("Bu Satışa Ait Çek ve Senetlerde İşlem Yapılmış");
        sale.change();
        EXPECT_EQ(sale.editing(), !c.blocks) << c.change;
        if (sale.editing()) {
            answer(Yes).to("Vazgeçmek");
            sale.cancel();
        }
    }
    // Nor may it go, however it is withdrawn; nor while a collection has paid a note of it.
    const int id = sale["RECEIPTID"].AsInteger();
    for (const bool cancels : {false, true})
        EXPECT_THROW(withdrawDocument({.kind = 101, .id = id, .cancels = cancels}), SaveRefused);
    db().execute("UPDATE CS SET PAYMENTTOTAL = 0, LASTPOSITION = 3300 WHERE 1 = 1");
    insert("CSTRANS", {{"CSID", note}, {"ITEMNO", 99}, {"ROOT", 113}, {"ROOTID", 1}, {"LASTPOSITION", 3300}});
    try {
        withdrawDocument({.kind = 101, .id = id});
        ADD_FAILURE() << "a sale whose note a collection paid went";
    } catch (const SaveRefused& refusal) {
        EXPECT_THAT(refusal.message().toStdString(), testing::HasSubstr("Tahsilat Kayıtları"));
    }
    EXPECT_EQ(count("INVOICE") + count("CS"), 3);
}

/// Posted again in bulk, a sale is posted as its save posts it, by its own posting with its papers made anew; one whose
/// papers were worked on since is refused, as a change of it is, and nothing of it moves.
TEST_F(InstalmentSale, ASaleIsPostedAgainAsItsSavePostsItUnlessItsPapersWereWorkedOn) {
    CardDriver sale = tenPens();
    plan(20, 2);
    sale.save();
    const int id = sale["RECEIPTID"].AsInteger();
    const auto posted = [] {
        return rows("SELECT 'A', TRANSTYPE, DEBIT, CREDIT FROM ACTTRANS UNION ALL "
                    "SELECT 'C', TRANSTYPE, DEBIT, CREDIT FROM CASHTRANS UNION ALL "
                    "SELECT 'S', TRANSTYPE, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = 101 UNION ALL "
                    "SELECT 'P', CSTYPE, TOTAL, LASTPOSITION FROM CS ORDER BY 1, 2, 3, 4");
    };
    const QStringList asSaved = posted();

    db().execute("UPDATE CS SET LASTPOSITION = 3302 WHERE CSID = (SELECT MIN(CSID) FROM CS)");
    const QStringList workedOn = posted();
    DocumentDraft again = loadDraft(101, id);
    try {
        postAgain(again);
        ADD_FAILURE() << "posted again";
    } catch (const SaveRefused& refusal) {
        EXPECT_THAT(refusal.message().toStdString(),
                    testing::HasSubstr("Bu Satışa Ait Çek ve Senetlerde İşlem Yapılmış"));
    }
    EXPECT_EQ(posted(), workedOn);

    db().execute("UPDATE CS SET LASTPOSITION = 3300");
    again = loadDraft(101, id);
    postAgain(again);
    EXPECT_EQ(posted(), asSaved);
}

/// "Toplu Hareket Oluştur" on the sales' list posts each listed sale again by its own posting, as its save posts it.
TEST_F(InstalmentSale, TheListsBulkPostingPostsEachSaleAgainByItsOwnPosting) {
    CardDriver sale = tenPens();
    plan(20, 2);
    sale.save();
    const auto posted = [] {
        return rows("SELECT 'A', TRANSTYPE, DEBIT, CREDIT FROM ACTTRANS UNION ALL "
                    "SELECT 'C', TRANSTYPE, DEBIT, CREDIT FROM CASHTRANS ORDER BY 1, 2, 3, 4");
    };
    const QStringList asSaved = posted();
    ASSERT_FALSE(asSaved.isEmpty());
    db().execute("DELETE FROM ACTTRANS");
    db().execute("DELETE FROM CASHTRANS");
    sale.toList();
    answer(Yes).to("Eminmisiniz");
    sale.form().get<MenuItem>("opluHareketOlutur1").Click();
    EXPECT_EQ(posted(), asSaved);
    sale.screenshot("instalment_sales_posted_again");
}

TEST_F(InstalmentSale, AFailureInThePostingSavesNothing) {
    CardDriver sale = tenPens();
    db().execute("ALTER TABLE CS ADD CONSTRAINT CK_CS_NONE CHECK (TOTAL < 0)");
    plan(20, 2);
    expectMessage("İşlem Sırasında Hata oluştu");
    sale.save();
    EXPECT_TRUE(sale.editing());
    EXPECT_EQ(count("INVOICE") + count("CS") + count("INVOICEPAYMENT") + count("ACTTRANS") +
                  count("STOCKTRANS", "ROOT = 101"),
              0);
}

/// A customer with three notes of 100 from a sale of 300, who comes to pay them.
class NoteCollection : public InstalmentSale {
protected:
    NoteCollection() : sale(openCard("frmTaksitliSatis_101", Sales)) {
        sale.add();
        sale.enter({{"ACTNO", "120.001"}});
        enterLine(sale, {"KALEM", 25});
        plan(0, 3);
        sale.save();
    }

    /// Pays from the customer list: cash, and cards of the POS account.
    void collect(double cash, const std::vector<double>& cards = {}, std::function<void(Screen)> more = {}) {
        whenShown("TfrmTaksitliSatisSntTahsil", [=](Screen window) {
            window.edit("edtNakit").setEditValue(cash);
            for (const double card : cards)
                CardDriver(window).addRow("grdKredi", {{"BANKNO", "108.001"}, {"TOTAL", QString::number(card)}});
            if (more)
                more(window);
            window.screenshot("instalment_collection");
            answer(No).to("Tahsilat Makbuzu Yazdırılsın mı?");
            window.click("btnKaydet");
        });
        sale.chooseFromMenu("grdMusteri", "Tahsilat");
    }

    static QStringList paid() {
        return rows("SELECT ISNULL(PAYMENTTOTAL, 0), LASTPOSITION FROM CS WHERE ROOT = 101 ORDER BY DUEDATE, CSID");
    }

    CardDriver sale;
};

TEST_F(NoteCollection, CashSettlesTheFirstNoteAndPaysPartOfTheNext) {
    collect(150);
    whenShown("TfrmTaksitliSatisSntTahsil", [](Screen window) {
        EXPECT_EQ(window.rows("grdSenetler").size(), 2) << "the open notes";
        window.click("Ödenenler");
        EXPECT_THAT(window.rows("grdOdenenler", {"CSNO", "PAYMENTTOTAL", "REMTOTAL"}),
                    ElementsAre("MS000001|100,00|0,00", "MS000002|50,00|50,00"));
        window.click("Tüm Senetler");
        EXPECT_EQ(window.rows("grdTumSenetler").size(), 3);
        window.close();
    });
    sale.chooseFromMenu("grdMusteri", "Tahsilat");
    EXPECT_THAT(paid(), ElementsAre("100.00|3301", "50.00|3300", "0.00|3300"));
    EXPECT_EQ(count("ACTTRANS", "ROOT = 113"), 0) << "the notes took it all";
    EXPECT_EQ(balanceOf("100.001"), 150);
    EXPECT_EQ(balanceOf("100.002"), 150) << "what is left of the notes in the portfolio";
    EXPECT_EQ(balanceOf("120.001"), 0);
}

TEST_F(NoteCollection, APaymentWithoutItsCashBoxOrPosAccountIsRefusedAndTheWindowStays) {
    whenShown("TfrmTaksitliSatisSntTahsil", [this](Screen window) {
        window.edit("edtNakit").setEditValue(100);
        window.form().get<TupMemoryData>("tmpNakit")["CASHID"] = Value();
        expectMessage("Kasa Tanımlamak Zorundasınız");
        window.click("btnKaydet");
        window.edit("edtNakit").setEditValue(0);
        CardDriver(window).addRow("grdKredi", {{"TOTAL", "50"}});
        expectMessage("POS Hesap Tanımlamak Zorundasınız");
        window.click("btnKaydet");
        EXPECT_TRUE(window.isOpen());
        window.close();
    });
    sale.chooseFromMenu("grdMusteri", "Tahsilat");
    EXPECT_EQ(count("INVOICEPAYSNT") + count("CSTRANS", "ROOT = 113"), 0);
}

TEST_F(NoteCollection, CashAndACardPayAllTheRestGoesToTheAccountAndCancellingGivesItAllBack) {
    collect(100, {250});
    EXPECT_THAT(paid(), ElementsAre("100.00|3301", "100.00|3301", "100.00|3301"));
    EXPECT_THAT(rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS WHERE ROOT = 113"), ElementsAre("3551|-50.00"));
    EXPECT_THAT(rows("SELECT DEBIT, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS WHERE ROOT = 113"),
                ElementsAre("250.00|30"));
    EXPECT_EQ(balanceOf("100.001"), 100);
    EXPECT_EQ(balanceOf("108.001"), 250);
    EXPECT_EQ(balanceOf("100.002"), 0);
    EXPECT_EQ(balanceOf("120.001"), -50);

    whenShown("TfrmTaksitliSatisSntIptal", [this](Screen window) {
        EXPECT_THAT(window.rows("grdTahsilatlar", {"TOTAL", "KREDIKARTI"}), ElementsAre("100,00|250,00"));
        window.screenshot("instalment_collection_cancelling");
        // A failure takes nothing back, and says so.
        db().execute("ALTER TABLE CS ADD CONSTRAINT CK_CS_PAID CHECK (PAYMENTTOTAL > 0)");
        answer(Yes).to("Silmek istediğinize Eminmisiniz?");
        expectMessage("İşlem Sırasında Hata oluştu");
        window.click("btnSil");
        EXPECT_THAT(paid(), ElementsAre("100.00|3301", "100.00|3301", "100.00|3301"));
        EXPECT_EQ(window.rows("grdTahsilatlar").size(), 1);
        db().execute("ALTER TABLE CS DROP CONSTRAINT CK_CS_PAID");
        answer(Yes).to("Silmek istediğinize Eminmisiniz?");
        window.click("btnSil");
        EXPECT_THAT(window.rows("grdTahsilatlar"), IsEmpty());
        window.click("btnKapat");
    });
    sale.chooseFromMenu("grdMusteri", "Tahsilat İptali");
    EXPECT_THAT(paid(), ElementsAre("0.00|3300", "0.00|3300", "0.00|3300"));
    EXPECT_EQ(count("ACTTRANS", "ROOT = 113") + count("CASHTRANS", "ROOT = 113") + count("BANKTRANS", "ROOT = 113") +
                  count("CSTRANS", "ROOT = 113") + count("INVOICEPAYSNT") + count("INVOICEPAYSNTBANK"),
              0);
    EXPECT_EQ(balanceOf("100.002"), 300);
}

TEST_F(NoteCollection, AnOverdueNoteChargedItsDueDifferenceIsReplacedByOneNewNote) {
    collect(40);
    db().execute("UPDATE ACT SET DUERATE = 3 WHERE ACTID = :ID", firm::Customer);
    db().execute("UPDATE CS SET DUEDATE = :DUE WHERE CSID = (SELECT MIN(CSID) FROM CS)",
                 QDateTime(QDate::currentDate().addDays(-30), QTime()));
    // The 60 left of the first note, at 3 % a month for 30 days, owes 61,80: paid in two ways, it takes all 60.
    answer(Yes).to("Ödemesi geçiken senetler var. Vade Farkı uygulansın mı?");
    collect(30, {30}, [](Screen window) { EXPECT_EQ(window.text("edtOdenecek"), "60,00"); });

    EXPECT_THAT(paid(), ElementsAre("100.00|3301", "0.00|3300", "0.00|3300"))
        << "the notes after it received nothing, and the first is paid up to its total";
    EXPECT_THAT(rows("SELECT TOTAL FROM CSTRANS WHERE ROOT = 113 AND PARTPAY = 1 ORDER BY ROOTID"),
                ElementsAre("40.00", "60.00"));
    EXPECT_THAT(rows("SELECT TOTAL, LASTPOSITION, CASHID FROM CS WHERE ROOT = 113"), ElementsAre("1.80|3300|72"))
        << "one note for the due difference, though the money came in two ways";
    EXPECT_THAT(rows("SELECT TRANSTYPE, DEBIT, CREDIT FROM ACTTRANS WHERE ROOT = 113 ORDER BY DEBIT"),
                ElementsAre("3533|0.00|1.80", "3533|1.80|0.00"));
    EXPECT_NEAR(balanceOf("100.002"), 201.80, 0.001);
    EXPECT_EQ(balanceOf("100.001"), 70);
    EXPECT_EQ(balanceOf("108.001"), 30);
}

TEST_F(NoteCollection, AReturnOffersTheUnpaidNotesPlansNewOnesForTheBalanceAndMakesTheReturnInvoice) {
    insert("ACTTRANS", {{"ACTID", firm::Customer},
                        {"TRANSDATE", session().glbPeriodStart},
                        {"ITEMNO", 99}, // free also when the sale was made on that day
                        {"TRANSTYPE", 3554},
                        {"DEBIT", 1000},
                        {"CURRCODE", "TL"}});
    db().execute("UPDATE CS SET PAYMENTTOTAL = 10 WHERE CSID = (SELECT MAX(CSID) FROM CS)");
    whenShown("TfrmTaksitliSatisIade", [this](Screen window) {
        EXPECT_TRUE(window.form().Caption().startsWith("Cari Bakiyesi : 1.000,00 TL")) << window.form().Caption();
        EXPECT_EQ(window.rows("grdSenetList").size(), 2) << "a note paid in part is not handed back";
        window.form().get<TupMemoryData>("tmpInvPay")["SPARTCOUNT"] = 3;
        const DataSet& notes = window.form().get<TupMemoryData>("tmpInvPaySenet");
        ASSERT_EQ(notes.rowCount(), 3);
        EXPECT_DOUBLE_EQ(notes.valueAt(0, notes["TOTAL"]).toDouble(), 1000.0 / 3) << "not rounded";

        CardDriver(window).addRow("grdStokList", {{"STOCKNO", "KALEM"}, {"QUANTITY", "2"}});
        EXPECT_EQ(window.form().get<TupMemoryData>("tmpStokList")["PRICE"].AsFloat(), 10)
            << "the price at which the customer bought it";
        window.screenshot("instalment_return");
        whenShown("TfrmFatIrsIade", [](Screen invoice) {
            EXPECT_EQ(CardDriver(invoice)["ACTID"].AsInteger(), firm::Customer);
            EXPECT_EQ(CardDriver(invoice).lines({"CARDNO", "QUANTITY"}), QStringList{"KALEM|2"});
            CardDriver(invoice).save();
            invoice.close();
        });
        window.click("btnIadeFaturasi");
        EXPECT_THAT(window.rows("grdStokList"), IsEmpty()) << "the return changed the balance";
        window.close();
    });
    sale.chooseFromMenu("grdMusteri", "İade Al");
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("101", "104"));
}

/// The customer list beside the sale keeps the layout that the user saves from its menu, under the sale's form code.
TEST_F(InstalmentSale, TheCustomerListKeepsItsSavedLayout) {
    CardDriver sale = openCard("frmTaksitliSatis_101", Sales);
    EXPECT_TRUE(sale.grid("grdMusteri").GridMode());
    sale.grid("grdMusteri").findColumn("ACTNAME")->Width = 321;
    sale.grid("grdMusteri").findColumn("REMTOTAL")->Visible = false;
    sale.chooseFromMenu("grdMusteri", "Görünümü Kaydet");
    EXPECT_EQ(count("FIELDDISPLAY", "TABLENAME = '112' AND QRYNAME = 'grdMusteriTv'"), 6);
    // The form's menu offers the customer's collections on the list, and the record's own items elsewhere.
    const auto offered = [&](const char* item) { return sale.form().get<MenuItem>(item).Visible(); };
    EXPECT_TRUE(offered("miTahsilat"));
    EXPECT_FALSE(offered("miKayitBilgisi"));
    sale.add().chooseFromMenu("DBGDetail", "En Uygun Genişlik");
    EXPECT_FALSE(offered("miTahsilat"));
    EXPECT_TRUE(offered("miKayitBilgisi"));
    answer(Yes).to("Vazgeçmek");
    sale.cancel();
    sale.close();

    CardDriver again = openCard("frmTaksitliSatis_101", Sales);
    const auto shown = [&](const char* column) { return again.grid("grdMusteri").findColumn(column)->Visible(); };
    EXPECT_EQ(again.grid("grdMusteri").findColumn("ACTNAME")->Width(), 321);
    EXPECT_FALSE(shown("REMTOTAL"));
    EXPECT_TRUE(shown("ACTNO"));
    // The document's page, shown for a new sale, keeps the list as it is; the default layout is still the designed one.
    again.add();
    answer(Yes).to("Vazgeçmek");
    again.cancel();
    EXPECT_FALSE(shown("REMTOTAL"));
    again.chooseFromMenu("grdMusteri", "Varsayılan Görünüm");
    EXPECT_TRUE(shown("REMTOTAL"));
    EXPECT_EQ(count("FIELDDISPLAY", "QRYNAME = 'grdMusteriTv'"), 0);
}

} // namespace
} // namespace kavrel
