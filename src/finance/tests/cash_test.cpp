#include "tests/support/cards/card_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class CashBoxes : public TradingTest {
protected:
    /// Merkez holds 1,250 and a new till is 300 short; both are emptied into Şube.
    CashBoxes() {
        CardDriver boxes = openCard("frmKASA", 701);
        boxes.add().enter({{"CASHNO", "100.003"}, {"CASHNAME", "Mağaza"}, {"OPPOSITECASHNO", "100.002"}}).save();
        CardDriver opening = openCard("frmKasaDevir", 711);
        opening.add().addLine({{"CASHNO", "100.001"}, {"DEBIT", "1250"}});
        opening.addLine({{"CASHNO", "100.003"}, {"CREDIT", "300"}}).save();
        boxes.goTo("CASHNO", "100.001").change().enter({{"OPPOSITECASHNAME", "Şube Kasa"}}).save();
        boxes.screenshot("cash_card");
    }

    Screen confirmed(Screen closing) {
        answer(Yes).to("Kasa Virman İşlemi Yapılacak");
        answer(Yes).to("İşlemi Gerçekleşecek");
        return closing.click("BTNOK");
    }
};

TEST_F(CashBoxes, ClosingEmptiesEachBoxIntoItsTransferBoxBySlipsThatCanBeSavedAgain) {
    Screen closing = open("TfrmKasaKapama");
    EXPECT_THAT(closing.rows({}, {"CASHNO", "TOTAL", "TCASHNO"}),
                ElementsAre("100.001|1.250,00|100.002", "100.003|0,00|100.002"));
    closing.screenshot("cash_closing");
    closing.click("BTNYaz");
    Screen preview(*findForm("TfrmReportPreview"));
    EXPECT_THAT(exportedPages(*this, preview, "cash_closing").join(u' ').simplified().toStdString(),
                testing::HasSubstr("100.001 Merkez Kasa 100.002 Şube Kasa 1.250,00"));
    preview.close();

    expectMessage("Başarı İle");
    EXPECT_FALSE(confirmed(closing).isOpen());
    // Each slip names the box that it empties in its header and the transfer box in its line.
    EXPECT_THAT(rows(R"(SELECT H.RECEIPTNO, S.CASHNO, H.TOTAL, T.CASHNO, I.TOTAL FROM CASHRECEIPT H
                        JOIN CASH S ON S.CASHID = H.CASHID JOIN CASHRECEIPTITEM I ON I.RECEIPTID = H.RECEIPTID
                        JOIN CASH T ON T.CASHID = I.CASHID ORDER BY H.RECEIPTNO)"),
                ElementsAre("000001|100.001|1250.00|100.002|1250.00", "000002|100.003|0.00|100.002|0.00"));
    EXPECT_THAT(rows(R"(SELECT C.CASHNO, M.TRANSTYPE, M.DEBIT, M.CREDIT, H.RECEIPTNO FROM CASHTRANS M
                        JOIN CASH C ON C.CASHID = M.CASHID JOIN CASHRECEIPT H ON H.RECEIPTID = M.ROOTID
                        WHERE M.ROOT = 710 ORDER BY H.RECEIPTNO, C.CASHNO)"),
                ElementsAre("100.001|3536|0.00|1250.00|000001", "100.002|3536|1250.00|0.00|000001",
                            "100.002|3536|0.00|0.00|000002", "100.003|3536|0.00|0.00|000002"));
    EXPECT_THAT(rows("SELECT DEBIT - CREDIT FROM CASH ORDER BY CASHNO"), ElementsAre("0.00", "1250.00", "-300.00"));

    // Saved again on its own screen, a slip keeps moving the money the closing's way.
    openCard("frmFISPARACLASS_710", 710).goTo("RECEIPTNO", "000001").change().save();
    EXPECT_THAT(rows("SELECT DEBIT - CREDIT FROM CASH ORDER BY CASHNO"), ElementsAre("0.00", "1250.00", "-300.00"));
    EXPECT_EQ(count("CASHTRANS", "ROOT = 710"), 4);

    // A transfer that the user types moves the money into its header's box, saved once or again.
    CardDriver typed = openCard("frmFISPARACLASS_710", 710);
    typed.add().enter({{"EDTCARDNO", "100.002"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "40"}});
    const auto movements = [](const CardDriver& slip) { return movementsOf(710, slip["RECEIPTID"].AsInteger()); };
    EXPECT_THAT(movements(typed.save()), ElementsAre("CASH 100.001 A 40 3536", "CASH 100.002 B 40 3536"));
    EXPECT_THAT(movements(typed.change().save()), ElementsAre("CASH 100.001 A 40 3536", "CASH 100.002 B 40 3536"));
}

TEST_F(CashBoxes, ClosingIsAllOrNothing) {
    Screen closing = open("TfrmKasaKapama");
    closing.clickCell({}, 1, "TCASHNO").type("100.003\n");
    expectMessage("başka bir hedef kasa");
    closing.click("BTNOK");

    closing.clickCell({}, 1, "TCASHNO").type("100.001\n");
    db().execute(R"(CREATE TRIGGER REFUSE ON CASHRECEIPTITEM AFTER INSERT AS
                    IF EXISTS (SELECT 1 FROM inserted WHERE TOTAL = 0) RAISERROR('olmaz', 16, 1))");
    expectMessage("olmaz");
    EXPECT_TRUE(confirmed(closing).isOpen());
    EXPECT_EQ(count("CASHRECEIPT"), 0);
    EXPECT_EQ(balanceOf("100.001"), 1250);
}

TEST_F(CashBoxes, AListThatAnotherClosingHasOutdatedMovesNothing) {
    Screen outdated = open("TfrmKasaKapama");
    expectMessage("Başarı İle");
    confirmed(open("TfrmKasaKapama"));
    expectMessage("100.001 kasasının bakiyesi");
    EXPECT_TRUE(confirmed(outdated).isOpen());
    EXPECT_EQ(count("CASHRECEIPT"), 2);
    EXPECT_THAT(rows("SELECT DEBIT - CREDIT FROM CASH ORDER BY CASHNO"), ElementsAre("0.00", "1250.00", "-300.00"));
}

} // namespace
} // namespace kavrel
