#include "core/session/clock.h"
#include "finance/banks/guarantee_letters.h"
#include "forms/selections/tick_list_form.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class BankRegisters : public TradingTest {};

TEST(GuaranteeCommission, IsTheRateOfAPeriodWithItsTaxButNotLessThanTheMinimum) {
    const struct {
        double minimum, beforeTax, tax, total;
    } cases[] = {{500, 1000, 50, 1050}, {2000, 1000, 50, 2100}};
    for (const auto& expected : cases) {
        const GuaranteeCommission commission = guaranteeCommission(100000, 1, 5, expected.minimum);
        EXPECT_EQ(commission.beforeTax, expected.beforeTax);
        EXPECT_EQ(commission.tax, expected.tax);
        EXPECT_EQ(commission.total, expected.total);
    }
}

TEST(GuaranteeCommission, FallsDueEveryNinetyDaysOnAWorkingDay) {
    EXPECT_THAT(commissionDays({2025, 1, 2}, {2025, 12, 31}),
                ElementsAre(QDate(2025, 4, 2), QDate(2025, 7, 1), QDate(2025, 9, 29), QDate(2025, 12, 29)));
    // 90 days after 3 January 2025 is a Thursday; after 5 January, a Saturday moved to the Monday, from which the
    // next period counts.
    EXPECT_THAT(commissionDays({2025, 1, 5}, {2025, 9, 1}), ElementsAre(QDate(2025, 4, 7), QDate(2025, 7, 7)));
    EXPECT_THAT(commissionDays({2025, 1, 2}, {2025, 3, 1}), testing::IsEmpty());
}

TEST_F(BankRegisters, AGuaranteeLetterKeepsTheScheduleOfItsCommission) {
    db().execute("UPDATE BANK SET BSMV = 5");
    const QDate issued = ServerDate();
    CardDriver letters = openCard("frmBankaTeminat", 616);
    letters.add().enter({{"DOCUMENTNO", "TM-1"},
                         {"BANKNO", "102.001"},
                         {"ACTNO", "320.001"},
                         {"TOTAL", "100.000"},
                         {"PERIODRATE", "1"},
                         {"MINEXPENSE", "500"}});
    EXPECT_EQ(letters.text("TOPLAMKOM"), "1.050,00");
    EXPECT_EQ(letters.text("CURRTOTAL"), "100.000,00");
    letters.click("İrtifa Tablosu");
    expectMessage(" 'Süresi' Alanını Boş Geçemezsiniz.");
    letters.click("btnOdemeTablosu");
    letters.enter({{"TERMINATEDATE", issued.addDays(200).toString("dd.MM.yyyy")}});
    expectMessage("Ödeme Tablosu Oluşturuldu.");
    letters.click("btnOdemeTablosu");
    answer(No).to("Aşağıdaki Ödeme Planı İptal Edilecek. Eminmisiniz?");
    letters.click("btnOdemeTablosu");
    letters.screenshot("guarantee_letter");
    letters.save();
    EXPECT_THAT(rows("SELECT PAYMENTTOTAL FROM BANKGUARANTEEITEM ORDER BY ITEMNO"), ElementsAre("1050.00", "1050.00"));
    EXPECT_FALSE(letters.control("btnOdemeTablosu").Enabled());
}

TEST_F(BankRegisters, TheLetterPickerOffersABanksActiveLettersWithTheirCommission) {
    db().execute("UPDATE BANK SET BSMV = 5");
    const int bank = db().scalar("SELECT BANKID FROM BANK WHERE BANKNO = '102.001'").toInt();
    const QDate today = ServerDate();
    const auto letter = [&](int id, double minimum, int status, const QDate& issued) {
        insert("BANKGUARANTEE", {{"BANKGUARANTEEID", id},
                                 {"DOCUMENTNO", QString("TM-%1").arg(id)},
                                 {"BANKID", bank},
                                 {"TOTAL", 100000},
                                 {"PERIODRATE", 1},
                                 {"MINEXPENSE", minimum},
                                 {"STATUS", status},
                                 {"TRANSDATE", issued.startOfDay()}});
    };
    letter(1, 500, 2, today.addDays(-10));
    letter(2, 2000, 2, today);
    letter(3, 0, 3, today);            // not active
    letter(4, 0, 2, today.addDays(1)); // not issued yet
    Owned<> form = makeForm("TfrmBankaTeminatSecim");
    auto& picker = dynamic_cast<TfrmUpSecimClass&>(*form);
    picker.DosyaHazirla(bank, 0, today.startOfDay());
    Screen screen(picker);
    EXPECT_THAT(screen.rows({}, {"DOCUMENTNO", "ODENECEK"}), ElementsAre("TM-1|1.050,00", "TM-2|2.100,00"));
    EXPECT_EQ(picker.Caption(), "Teminat Mektubu Seç");
}

TEST_F(BankRegisters, ARealisedPaymentOrderStaysAsItIs) {
    CardDriver orders = openCard("frmBankaTalimat", 615);
    orders.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "320.001"}, {"TOTAL", "300"}}).save();
    orders.screenshot("payment_order");
    EXPECT_THAT(rows("SELECT CAST(STATUS AS VARCHAR) + ' ' + CAST(TOTAL AS VARCHAR) FROM BANKDIRECTION"),
                ElementsAre("2 300.00"));
    EXPECT_EQ(balanceOf("320.001"), 0); // an order posts nothing
    seedDocuments([&] { db().execute("UPDATE BANKDIRECTION SET STATUS = 3"); });
    orders.close();
    CardDriver realised = openCard("frmBankaTalimat", 615);
    realised.goTo("RECEIPTID", db().scalar("SELECT RECEIPTID FROM BANKDIRECTION"));
    expectMessage("Bu Talimat Gerçekleşmiş. Düzeltemezsiniz");
    realised.change();
    expectMessage("Bu Talimat Gerçekleşmiş. Silemezsiniz");
    realised.remove();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKDIRECTION"), QStringList{"1"});
}

TEST_F(BankRegisters, TheCompaniesThatUseCreditsHaveTheirCards) {
    CardDriver companies = openCard("frmBankaKrediSirket", 653);
    companies.add()
        .enter({{"BANKCREDITCYNO", "K1"}, {"BANKCREDITCYNAME", "Deneme Lojistik"}})
        .save()
        .screenshot("credit_companies");
    EXPECT_THAT(rows("SELECT BANKCREDITCYNO + ' ' + BANKCREDITCYNAME FROM BANKCREDITCY"),
                ElementsAre("K1 Deneme Lojistik"));
}

} // namespace
} // namespace kavrel
