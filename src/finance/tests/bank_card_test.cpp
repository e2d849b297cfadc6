#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class BankCard : public TradingTest {
protected:
    CardDriver banks = openCard("frmBANKA", 601);

    CardDriver& begin(const QString& name, const QString& level) {
        return banks.add().enter({{"BANKNAME", name}, {"BANKTYPE", level}});
    }
    CardDriver& beginAccount(const QString& name, const QString& kind) {
        return begin(name, "Hesap")
            .enter({{"PARENTBANK", "Ege Bankası"}, {"PARENTBRANCH", "Konak"}, {"BILLTYPE", kind}, {"BILLNO", "4711"}});
    }
    void refused(const QString& message) {
        expectMessage(message);
        EXPECT_TRUE(banks.save().editing());
    }
    void SetUp() override {
        begin("Ege Bankası", "Banka").save();
        begin("Konak", "Şube").enter({{"PARENTBANK", "Ege Bankası"}, {"BRANCHCODE", "35"}}).save();
    }
};

/// A company without banks yet.
struct NewBankCards : BankCard {
    void SetUp() override {}
};

TEST_F(NewBankCards, AnEmptyListOfBanksOrBranchesSaysWhatToMakeFirst) {
    begin("Salon POS", "Hesap");
    refused("Banka Tanımlamak Zorundasınız\r\nBankalar bu ekranda açılır: önce \"Tip\" alanı Banka olan bir kart");
    answer(Yes).to("Vazgeçmek");
    banks.cancel();
    begin("Ege Bankası", "Banka").save();
    begin("Salon POS", "Hesap").enter({{"PARENTBANK", "Ege Bankası"}});
    refused("Şube Tanımlamak Zorundasınız\r\nŞubeler bu ekranda açılır");
}

TEST_F(BankCard, EachLevelAsksForItsPlaceInTheTree) {
    begin("Toros Bankası", "Banka").save();
    begin("Vadesiz", "Hesap");
    refused("Banka Tanımlamak");
    banks.enter({{"PARENTBANK", "Ege Bankası"}, {"PARENTBRANCH", "Konak"}, {"PARENTBANK", "Toros Bankası"}});
    refused("Şube Tanımlamak");
    banks.enter({{"PARENTBANK", "Ege Bankası"}, {"PARENTBRANCH", "Konak"}});
    refused("Hesap Tipip Tanımlamak");
    banks.enter({{"BILLTYPE", "Mevduat Hesabı"}});
    refused("Hesap No Tanımlamak");
    banks.enter({{"BILLNO", "1"}, {"ACCNO", "102.001"}}).save().screenshot("bank_account");

    beginAccount("Taşıt Kredisi", "Kredi Hesabı");
    refused("Hesap Tanımlamak");
    banks.enter({{"PARENTBILLID", "Vadesiz"}}).save().click("Kredi Takip").screenshot("bank_credit");
    EXPECT_THAT(rows(R"(SELECT B.BANKNAME, P.BANKNAME, B.RATEKKDF, B.RATEBSMV
                        FROM BANK B JOIN BANK P ON P.BANKID = B.PARENTID ORDER BY B.BANKID)"),
                ElementsAre("Konak|Ege Bankası|15|5", "Vadesiz|Konak|15|5", "Taşıt Kredisi|Vadesiz|15|5"));

    insert("BANKCREDITPER", {{"BANKID", banks["BANKID"].value()}, {"ITEMNO", 1}});
    answer(Yes).to("sil");
    banks.goTo("BANKNAME", "Taşıt Kredisi").remove().screenshot("bank_list");
    EXPECT_EQ(count("BANKCREDITPER"), 0);
}

TEST_F(BankCard, ItsColumnsGoByTheNamesOfTheBankCard) {
    EXPECT_EQ(banks.control("EDTBAGLIHESAP").Caption(), "Hesap");
    for (const auto& [field, caption] : {std::pair{"PARENTID", "Parent Ref."},
                                         {"BANKIDOPPOSITE", "Virman Banka Ref."},
                                         {"POSKEYNO", "Pos Kredi Tuş No"},
                                         {"POSINTERESTRATE", "Pos Faiz"},
                                         {"POSINTERESTTYPE", "Pos Faiz Uyg. Tipi"}})
        EXPECT_EQ(banks.card().qryMaster[field].DisplayLabel, caption) << field;
}

TEST_F(BankCard, APosAccountHasTermsInPlaceOfContacts) {
    beginAccount("Kasa POS", "Pos Hesabı")
        .enter({{"BANKNOOPPOSITE", "102.001"}, {"EXPREVNO", "770.001"}, {"POSPAYMENTDAY", "30"}})
        .addRow("grdPos", {{"MONTH", "3"}, {"RATE", "1,5"}, {"OTHERRATE", "0,25"}})
        .save();
    banks.goTo("BANKNAME", "Konak").change();
    EXPECT_FALSE(banks.control("grpPos").Visible());
    banks.save().goTo("BANKNAME", "Kasa POS").change().screenshot("bank_pos");
    EXPECT_FALSE(banks.control("grpIletisim").Visible());
    EXPECT_EQ(banks.grid("grdPos").value(0, "SUMRATE"), Value(1.75));
    EXPECT_THAT(rows("SELECT BANKIDOPPOSITE, EXPREVID, MONTH FROM BANK B JOIN BANKPOSINFO P ON P.BANKID = B.BANKID"),
                ElementsAre("81|91|3"));
}

TEST_F(BankCard, AnInstalmentCountOfAPosAccountGetsItsOwnPlan) {
    beginAccount("Kasa POS", "Pos Hesabı")
        .addRow("grdPos", {{"MONTH", "3"}, {"DESCRIPTION", "Üç taksit"}})
        .addRow("grdPos", {{"MONTH", "6"}})
        .save();
    const auto planFor = [&](int row, const std::function<void(CardDriver&)>& work) {
        whenShown("TfrmBankaPosInfo", [&](CardDriver plan) {
            work(plan);
            plan.save().screenshot(QString("pos_instalments_%1").arg(row));
            plan.close();
        });
        banks.clickCell("grdPos", row, "MONTH").chooseFromMenu("grdPos", "miPOSDetayTanmlari");
    };
    planFor(0, [](CardDriver& plan) {
        EXPECT_EQ(plan["DESCRIPTION"].AsString(), "Üç taksit");
        plan.addLine({{"PAYMENTDAY", "30"}, {"PERCENTAGE", "1,5"}})
            .addLine({{"PAYMENTDAY", "60"}, {"PERCENTAGE", "1,5"}, {"ONETOTAL", "Taksitten"}});
    });
    planFor(0, [](CardDriver& plan) {
        EXPECT_TRUE(plan.editing());
        EXPECT_THAT(plan.lines({"ITEMNO", "PAYMENTDAY"}), ElementsAre("1|30", "2|60"));
        plan.addLine({{"PAYMENTDAY", "90"}});
    });
    planFor(1, [](CardDriver& plan) { EXPECT_EQ(plan["MONTH"].AsInteger(), 6); });
    EXPECT_THAT(rows(R"(SELECT B.BANKNAME, P.MONTH, COUNT(I.ITEMNO), MAX(I.ONETOTAL) FROM BANKPOS P
                        JOIN BANK B ON B.BANKID = P.BANKID LEFT JOIN BANKPOSITEM I ON I.BANKPOSID = P.BANKPOSID
                        GROUP BY B.BANKNAME, P.MONTH ORDER BY P.MONTH)"),
                ElementsAre("Kasa POS|3|3|1", "Kasa POS|6|0|"));
}

TEST_F(BankCard, ACreditIsPlannedAndPaidInstalmentByInstalment) {
    beginAccount("Vadesiz", "Mevduat Hesabı").save();
    beginAccount("Taşıt Kredisi", "Kredi Hesabı").enter({{"PARENTBILLID", "Vadesiz"}}).click("Kredi Takip");
    banks.enter({{"CREDITDATE", "15.01.2026"}, {"CREDITAMOUNT", "10000"}, {"INSTCOUNT", "12"}});
    expectMessage("Oran sıfırdan büyük");
    banks.click("btnHesapla");
    banks.enter({{"CREDITRATE", "1"}, {"REFOUNDPERIOD", "30"}}).click("btnHesapla");
    banks.save();
    EXPECT_THAT(
        rows(
            "SELECT ITEMNO, CONVERT(VARCHAR(10), PAYMENTDATE, 120), CURRTOTAL, INTERESTTOTAL, ROUND(TOTALKKDF, 4), STATUS "
            "FROM BANKCREDITPER WHERE ITEMNO IN (1, 12) ORDER BY ITEMNO"),
        ElementsAre("1|2026-02-14|899.75|100|15|2", "12|2027-01-10|899.82|8.89|1.3335|2"));

    const auto offersClosing = [&] {
        banks.card().MainPopupMenuOnPopup();
        return banks.card().get<MenuItem>("miKrediKapat").usable();
    };
    whenShown("TfrmBankaVirman", [](CardDriver transfer) {
        EXPECT_THAT(transfer.lines({"BANKNAME", "TOTAL"}), ElementsAre("Vadesiz|899,75"));
        EXPECT_EQ(transfer.slip().tmpDetail["BANKCREDITPERITEMNO"].AsInteger(), 1);
        transfer.screenshot("bank_credit_payment");
        transfer.save();
    });
    EXPECT_TRUE(offersClosing());
    banks.clickCell("grdKredi", 0, "ITEMNO").chooseFromMenu("grdKredi", "miKrediKapat").screenshot("bank_credit_plan");
    EXPECT_THAT(rows("SELECT C.ITEMNO, C.STATUS, R.TRANSTYPE FROM BANKCREDITPER C "
                     "JOIN BANKRECEIPT R ON R.RECEIPTID = C.BANKRECEIPTID"),
                ElementsAre("1|3|604"));
    EXPECT_EQ(count("BANKTRANS", "ROOT = 604"), 2);
    EXPECT_FALSE(offersClosing());

    answer(Yes).to("önceki kayıtlar silecektir");
    answer(No).to("kapatma hareketi görmüş");
    banks.click("btnHesapla");
    answer(Yes).to("Vazgeçmek");
    banks.cancel();
    EXPECT_EQ(count("BANKCREDITPER", "STATUS = 3"), 1);
}

} // namespace
} // namespace kavrel
