// Counter sales on the retail slip: paid at once and posted by the database in one pass, or taken back as returns.
#include "core/session/session.h"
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

class RetailSlip : public TradingTest {
protected:
    RetailSlip() {
        addDefaultDocumentType(105, "Perakende");
        setDocumentType(105, {{"PAYMENTTYPE", 5001}, {"CASHID", firm::CashBox}, {"ACTID", firm::Customer}});
    }

    /// A slip of ten pens, 120 with their VAT, not saved yet.
    CardDriver tenPens() {
        CardDriver slip = openCard("frmSatisFisi_101", 105);
        slip.add();
        enterLine(slip, {"KALEM", 10});
        return slip;
    }

    /// Pays in the payment window: cash handed over, and bonus points spent.
    void pay(double cash, double bonus = 0) {
        whenShown("TfrmSatisFisiSonuc", [=](Screen window) {
            window.edit("edtBONUS").setEditValue(bonus);
            window.edit("EDTODEME").setEditValue(cash);
            window.screenshot("retail_payment");
            window.click("BTNTamam");
        });
    }

    static QStringList accountRows() {
        return rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS WHERE ROOT = 101 ORDER BY ITEMNO");
    }
};

TEST_F(RetailSlip, ACashSaleIsPostedOnceWithItsChangeKeptOutOfTheCashBox) {
    CardDriver slip = tenPens();
    EXPECT_EQ(slip.text("edtToplam"), "120,00");
    EXPECT_EQ(slip["ACTID"].AsInteger(), firm::Customer) << "the document type's customer";
    slip.screenshot("retail_slip");
    pay(150);
    slip.save();

    EXPECT_THAT(rows("SELECT TRANSTYPE, SALESRECEIPT, SALESTYPE, CASHTOTAL, CASHTRANSTOTAL FROM INVOICE"),
                ElementsAre("101|1|1|150.00|120"));
    EXPECT_THAT(accountRows(), ElementsAre("3553|120.00", "3519|-120.00"));
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("100.001"), 120) << "the 30 of change left the drawer at once";
    EXPECT_EQ(onHand("KALEM"), 90);
    EXPECT_TRUE(slip.editing()) << "the next slip waits for its first barcode";
    EXPECT_EQ(slip["ACTID"].AsInteger(), firm::Customer);
    EXPECT_EQ(slip["CASHID"].AsInteger(), firm::CashBox);
}

TEST_F(RetailSlip, PostedAgainFromTheListASaleMakesTheMovementsOfItsSave) {
    CardDriver slip = tenPens();
    pay(150);
    slip.save();
    answer(Yes).to("Vazgeçmek");
    slip.cancel().toList();
    const auto movements = [] {
        return rows("SELECT 'ACT', TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS UNION ALL"
                    " SELECT 'CASH', TRANSTYPE, DEBIT - CREDIT FROM CASHTRANS UNION ALL"
                    " SELECT 'STOCK', TRANSTYPE, QEXIT FROM STOCKTRANS ORDER BY 1, 2, 3");
    };
    const QStringList saved = movements();
    answer(Yes).to("Eminmisiniz");
    slip.chooseFromMenu("pnlNav", "opluHareketOlutur1");
    EXPECT_EQ(movements(), saved);
    EXPECT_EQ(balanceOf("100.001"), 120);
    EXPECT_EQ(onHand("KALEM"), 90);
}

TEST_F(RetailSlip, F5SavesAndPrintsBothTemplatesOfTheDocumentTypeOnTheirOwnPrinters) {
    struct Printer : RecordPrinter {
        QStringList printed;
        void chooseAndPrint(const PrintRequest&) override {}
        void printAtOnce(const PrintRequest& request, const QString& report, bool preview) override {
            printed << report + " @ " + request.printerName + (preview ? " (preview)" : "");
        }
    };
    const Printer& printer = recordPrinter.connect<Printer>();
    // The tests after this one find the program without printing again.
    const auto unplug = qScopeGuard([] { recordPrinter.disconnect(); });
    setDocumentType(105, {{"REPORTNAME", "Fis.fr3"},
                          {"PRINTERNAME", "Kasa"},
                          {"REPORTNAME2", "Mutfak.fr3"},
                          {"PRINTERNAME2", "Mutfak Yazıcısı"}});
    CardDriver slip = tenPens();
    pay(120);
    slip.press("F5");
    EXPECT_EQ(count("INVOICE"), 1) << "saved before it was printed";
    EXPECT_THAT(printer.printed, ElementsAre("Fis.fr3 @ Kasa", "Mutfak.fr3 @ Mutfak Yazıcısı"));
    EXPECT_TRUE(slip.editing()) << "and the next slip begins";
}

TEST_F(RetailSlip, AStockTypedAgainInItsColumnAddsToItsLineAtTheListPrice) {
    CardDriver slip = openCard("frmSatisFisi_101", 105);
    slip.add();
    enterLine(slip, {"KALEM", 10, 8});
    GridView& lines = slip.form().get<GridView>("DBGDetailBand");
    slip.command("AltPanel");
    slip.form().get<DataSet>("tmpDetail").Append();
    lines.setFocusedColumn(lines.column("CARDNO"));
    slip.type("KALEM\n");
    EXPECT_THAT(slip.lines({"CARDNO", "QUANTITY", "TOTAL"}), ElementsAre("KALEM|11|110,00", "||"))
        << "and a new line waits in the stock's column";
    EXPECT_EQ(lines.FocusedColumn(), &lines.column("CARDNO"));
}

TEST_F(RetailSlip, TheCashierTypesTheCashAndTakesThePaymentByKeys) {
    CardDriver slip = tenPens();
    whenShown("TfrmSatisFisiSonuc", [](Screen window) {
        window.type("200\n");
        EXPECT_EQ(window.text("edtRETURNCASH"), "80,00");
        window.press("Enter");
    });
    slip.save();
    EXPECT_THAT(rows("SELECT CASHTOTAL, CASHTRANSTOTAL FROM INVOICE"), ElementsAre("200.00|120"));
}

TEST_F(RetailSlip, BonusPointsSettleTheirShareOnce) {
    setSwitch("YESNO_BONUS");
    insert("BONUSTRANS", {{"ROOT", 0}, {"ROOTID", 0}, {"ITEMNO", 1}, {"ACTID", firm::Customer}, {"GETPOINT", 50}});
    CardDriver slip = tenPens();
    pay(100, 20);
    slip.save();

    EXPECT_THAT(accountRows(), ElementsAre("3553|120.00", "3519|-100.00", "3580|-20.00"))
        << "the bonus is not credited again with the cash";
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(balanceOf("100.001"), 100);
}

TEST_F(RetailSlip, APaymentShortOfTheTotalIsRefusedAndNothingIsSaved) {
    CardDriver slip = tenPens();
    whenShown("TfrmSatisFisiSonuc", [&](Screen window) {
        expectMessage("Ödenen Tutar Fiş Toplamından Küçük");
        window.edit("EDTODEME").setEditValue(80);
        EXPECT_EQ(window.text("edtODENMESIGEREKEN"), "120,00");
        expectMessage("Para üstü eksi olamaz.");
        window.click("BTNTamam");
        window.click("BTNKapat");
    });
    slip.save();
    EXPECT_TRUE(slip.editing());
    EXPECT_EQ(count("INVOICE"), 0);
}

TEST_F(RetailSlip, AFailedPostingFailsTheSave) {
    db().execute("DROP PROCEDURE PERAKENDEFISIKAYDET");
    CardDriver slip = tenPens();
    pay(120);
    expectMessage("İşlem Sırasında Hata oluştu");
    slip.save();
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("STOCKTRANS", "ROOT = 101"), 0);
    EXPECT_EQ(onHand("KALEM"), 100);
}

// In a company that keeps an e-ledger, a new slip whose save fails draws a fresh number on the next attempt.
TEST_F(RetailSlip, AFailedSaveInAnELedgerCompanyLeavesTheNumberToBeDrawnAgain) {
    session().edefterSirketi = true;
    const auto plain = qScopeGuard([] { session().edefterSirketi = false; });
    db().execute("DROP PROCEDURE PERAKENDEFISIKAYDET");
    CardDriver slip = tenPens();
    slip.enter({{"RECEIPTNO", "P-7"}});
    pay(120);
    expectMessage("İşlem Sırasında Hata oluştu");
    slip.save();
    EXPECT_TRUE(slip.editing());
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(slip["RECEIPTNO"].AsString(), "");
}

TEST_F(RetailSlip, AReturnIsPostedByTheEngineAndTheNextSlipIsASaleAgain) {
    CardDriver slip = tenPens();
    slip.click("cbIade");
    pay(120);
    slip.save();
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM INVOICE"), ElementsAre("104"));
    EXPECT_EQ(onHand("KALEM"), 110);
    EXPECT_EQ(balanceOf("100.001"), -120);
    EXPECT_EQ(slip["TRANSTYPE"].AsInteger(), 101);
}

TEST_F(RetailSlip, ATypeThatAsksForAVoucherStillLeavesTheSlipsVoucherToTheAccountingButton) {
    setDocumentType(105, {{"AUTOACC", true}});
    for (const bool giveBack : {false, true}) {
        CardDriver slip = tenPens();
        if (giveBack)
            slip.click("cbIade");
        pay(120);
        slip.save();
    }
    EXPECT_THAT(rows("SELECT TRANSTYPE FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("101", "104"));
    EXPECT_EQ(count("ACCRECEIPT"), 0);
}

TEST_F(RetailSlip, TwoCardsAreEachPostedToTheirBankAsACardSale) {
    db().execute("UPDATE BANK SET BILLTYPE = 1410 WHERE BANKID = :ID", firm::Bank);
    CardDriver slip = tenPens();
    slip.edit("rgOdemeSekli").setEditValue(1);
    whenShown("TfrmSatisFisiSonuc", [](Screen window) {
        EXPECT_EQ(window.text("edtBANKTOTAL"), "120,00") << "paid by card, the first card takes the whole slip";
        window.edit("edtBANKID").setEditValue(firm::PosBank);
        window.edit("EDTODEME").setEditValue(0);
        CardDriver(window).addRow("grdInvPayBanka", {{"BANKNO", "102.001"}, {"TOTAL", "40"}});
        window.edit("edtBANKTOTAL").setEditValue(80);
        window.click("BTNTamam");
    });
    slip.save();
    EXPECT_THAT(accountRows(), ElementsAre("3553|120.00", "3551|-120.00"));
    EXPECT_THAT(rows("SELECT BANKID, DEBIT FROM BANKTRANS WHERE ROOT = 101 ORDER BY BANKID"),
                ElementsAre("81|40.00", "82|80.00"));
    EXPECT_EQ(balanceOf("100.001"), 0) << "nothing in cash";
}

TEST_F(RetailSlip, ForeignMoneyCoversTheSlipAtItsRateAndTheChangeFollows) {
    CardDriver slip = tenPens();
    whenShown("TfrmSatisFisiSonuc", [this](Screen window) {
        window.form().get<TupPageControl>("pcMain").setActivePageIndex(1);
        DataSet& foreign = window.form().get<TupMemoryData>("tmpDovizAlim");
        foreign["CASHCURREXC"] = 30;
        EXPECT_EQ(foreign["CASHCURRTOTAL"].AsFloat(), 4) << "the foreign amount that covers 120";
        foreign["CASHCURRTOTAL"] = 5;
        EXPECT_EQ(foreign["CASHRETURNTOTAL"].AsFloat(), 30);
        EXPECT_EQ(foreign["CASHRETURNCURRTOTAL"].AsFloat(), 1);
        expectMessage("Kasa Seçiniz");
        window.click("BTNTamam");
        window.click("BTNKapat");
    });
    slip.save();
    EXPECT_EQ(count("INVOICE"), 0);
}

TEST_F(RetailSlip, AKnownCustomerBuysOnCreditUpToTheDebtRisk) {
    setDocumentType(105, {{"PAYMENTTYPE", 5000}});
    insert("ACTTRANS", {{"ACTID", firm::Customer},
                        {"TRANSDATE", session().glbPeriodStart},
                        {"ITEMNO", 1},
                        {"TRANSTYPE", 3519},
                        {"CREDIT", 500},
                        {"CURRCODE", "TL"}});
    db().execute("UPDATE ACT SET DEBITRISK = 200 WHERE ACTID = :ID", firm::Customer);
    CardDriver slip = openCard("frmSatisFisiOzel_101", 125);
    slip.add();
    EXPECT_TRUE(slip.form().get<Control>("EDTCARDNO").Focused()) << "a new slip starts at the customer's number";
    enterLine(slip, {"KALEM", 10});
    EXPECT_EQ(slip.text("edtKalanKredi"), "380,00") << "500 in hand less the slip's 120";
    slip.grid().column("BARCODE").Visible = true; // as a company that sells by barcode shows it
    slip.focus("EDTCARDNO").press("Enter");
    EXPECT_EQ(slip.grid().FocusedColumn()->FieldName(), "BARCODE") << "Enter in the customer's number";
    slip.screenshot("retail_customer_slip");
    slip.save();
    EXPECT_EQ(balanceOf("120.001"), -380);

    enterLine(slip, {"KALEM", 50});
    expectMessage("200,00 Olan Borç Riski Aşıldı İşlem Yapamazsınız");
    slip.save();
    EXPECT_EQ(count("INVOICE"), 1) << "380 - 600 leaves a debt of 220, above the risk of 200";
}

TEST_F(RetailSlip, TheRemainingCreditCountsOnlyWhatTheSlipAtHandAddsToTheAccount) {
    setDocumentType(105, {{"PAYMENTTYPE", 5000}});
    insert("ACTTRANS", {{"ACTID", firm::Customer},
                        {"TRANSDATE", session().glbPeriodStart},
                        {"ITEMNO", 1},
                        {"TRANSTYPE", 3519},
                        {"CREDIT", 500},
                        {"CURRCODE", "TL"}});
    CardDriver slip = openCard("frmSatisFisiOzel_101", 125);
    slip.add();
    enterLine(slip, {"KALEM", 10});
    slip.save();
    const int saved = db().scalar("SELECT RECEIPTID FROM INVOICE").toInt();
    EXPECT_EQ(balanceOf("120.001"), -380);

    CardDriver shown = openCard("frmSatisFisiOzel_101", 125);
    shown.goTo("RECEIPTID", saved).click("btnDetayAc");
    ASSERT_FALSE(shown.editing());
    EXPECT_EQ(shown.text("edtKalanKredi"), "380,00") << "the stored slip is in the account's balance already";
    shown.screenshot("retail_customer_slip_stored");

    shown.change();
    EXPECT_EQ(shown.text("edtKalanKredi"), "380,00") << "nothing changed yet";
    shown.clickCell("DBGDetail", 0, "QUANTITY").type("5\n");
    shown.grid().navigate(GridView::NavigatorButton::Post);
    EXPECT_EQ(shown["TOTAL"].AsFloat(), 60);
    EXPECT_EQ(shown.text("edtKalanKredi"), "440,00") << "the 60 taken off the 120 stored";
    shown.enter({{"PAYMENTTYPE", "Kapalı"}});
    EXPECT_EQ(shown.text("edtKalanKredi"), "260,00") << "paid at once, the stored 120 is what it had added";
    answer(Yes).to("Vazgeçmek");
    shown.cancel();
}

} // namespace
} // namespace kavrel
