#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class GeneralSlip : public TradingTest {
protected:
    static int idOf(const CardDriver& slip) { return slip["RECEIPTID"].AsInteger(); }

    /// 100 into the cash box, 60 from the customer and 40 of service income on the ledger alone.
    static CardDriver typeSlip() {
        CardDriver slip = openCard("frmGenelFis", 852);
        slip.add()
            .addLine({{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "100"}, {"DESCRIPTION", "Tahsilat"}})
            .addLine({{"TRANSCODE", "Cari"}, {"CARDNO", "120.001"}, {"CREDIT", "60"}})
            .addLine({{"TRANSCODE", "Muhasebe Fişi"}, {"CARDNO", "602.001"}, {"CREDIT", "40"}});
        return slip;
    }
};

TEST_F(GeneralSlip, EachLineGoesToItsOwnLedgerAndALineOnTheLedgerOnlyToTheVoucher) {
    CardDriver slip = typeSlip().save();
    slip.screenshot("general_slip");
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, DEBIT, CREDIT FROM PUBLICRECEIPT"),
                ElementsAre("000001|000001|100.00|100.00"));
    EXPECT_THAT(movementsOf(852, idOf(slip)), UnorderedElementsAre("CASH 100.001 B 100 3562", "ACT 120.001 A 60 3562"));
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CASHTRANS"), ElementsAre("Tahsilat"));
    EXPECT_EQ(balanceOf("100.001"), 100);
    EXPECT_EQ(balanceOf("120.001"), -60);
    EXPECT_THAT(slip.lines({"CARDNO", "CARDNAME"}),
                ElementsAre("100.001|Merkez Kasa", "120.001|Akın Kırtasiye", "602.001|Hizmet Gelirleri"));

    // Saved again, it takes the counter's next number and keeps one movement a line.
    slip.change().save();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM PUBLICRECEIPT"), ElementsAre("000002"));
    EXPECT_EQ(movementsOf(852, idOf(slip)).size(), 2);
    EXPECT_EQ(balanceOf("100.001"), 100);

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(count("PUBLICRECEIPT") + count("PUBLICRECEIPTITEM") + count("CASHTRANS") + count("ACTTRANS"), 0);
}

TEST_F(GeneralSlip, AnUnequalSlipIsAskedAboutAndAFailedSaveIsToldAndKeepsWhatWasTyped) {
    CardDriver slip = typeSlip();
    slip.addLine({{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "5"}});
    answer(No).to("Fiş Bakiyesi Eşit Değil Eminmisiniz?");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_EQ(count("PUBLICRECEIPT"), 0);

    db().execute("CREATE TRIGGER REFUSE ON CASHTRANS AFTER INSERT AS RAISERROR('Kasa kapalı', 16, 1)");
    answer(Yes).to("Fiş Bakiyesi Eşit Değil Eminmisiniz?");
    expectMessage("Kayıt Sırasında Hata Oluştu. Fişi Tekrar Düzelt/Kaydet yapınız.");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_EQ(count("PUBLICRECEIPT") + count("PUBLICRECEIPTITEM") + count("ACTTRANS"), 0);
    EXPECT_EQ(slip.lines({"CARDNO"}).size(), 4);

    db().execute("DROP TRIGGER REFUSE");
    answer(Yes).to("Fiş Bakiyesi Eşit Değil Eminmisiniz?");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_EQ(balanceOf("100.001"), 105);
}

TEST_F(GeneralSlip, TheLineFollowsItsRateAndF9ClosesTheBalance) {
    CardDriver slip = openCard("frmGenelFis", 852);
    slip.add().addLine({{"TRANSCODE", "Cari"}, {"CARDNO", "120.001"}, {"CURREXC", "35"}, {"DEBIT", "1000"}});
    EXPECT_THAT(slip.lines({"CURRDEBIT"}), ElementsAre("28,57"));
    slip.addLine({{"TRANSCODE", "Cari"}, {"CARDNO", "120.002"}, {"CURREXC", "35"}, {"CURRCREDIT", "28,57"}});
    EXPECT_THAT(slip.lines({"DEBIT", "CREDIT"}), ElementsAre("1.000,00|0,00", "0,00|999,95"));

    CardDriver other = openCard("frmGenelFis", 852);
    other.add()
        .addLine({{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "500"}})
        .addLine({{"TRANSCODE", "Banka"}, {"CARDNO", "102.001"}, {"CREDIT", "300"}})
        .addLine({{"TRANSCODE", "Banka"}, {"CARDNO", "102.001"}})
        .press("F9");
    EXPECT_THAT(other.lines({"DEBIT", "CREDIT"}), ElementsAre("500,00|0,00", "0,00|300,00", "0,00|200,00"));

    // Alt+K closes the stored balance of the line's account.
    db().execute("UPDATE ACC SET DEBIT = 0, CREDIT = 250 WHERE ACCNO = '602.001'");
    other.addLine({{"TRANSCODE", "Muhasebe Fişi"}, {"CARDNO", "602.001"}}).press("Alt+K");
    EXPECT_EQ(other.lines({"DEBIT", "CREDIT"}).last(), "250,00|0,00");
    db().execute("UPDATE ACC SET CREDIT = 0 WHERE ACCNO = '602.001'");
}

} // namespace
} // namespace kavrel
