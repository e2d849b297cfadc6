#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "forms/lists/list_form.h"
#include "platform/ui/grid/grid_view.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class AccountRegisters : public TradingTest {};

/// A change of the ledger account is read back with its number and name; the account stays where it was.
TEST_F(AccountRegisters, TheListEntryShowsANewLedgerAccountAtOnce) {
    ExecuteForm(nullptr, "frmCariListeGiris", 430);
    Screen list = *dispatcher().lastOpened.get();
    TupQuery& accounts = list.as<TfrmUpListForm>().qryMaster;
    ASSERT_TRUE(accounts.Locate("ACTNO", "120.001"));
    accounts.Edit();
    accounts["PHONE1"] = "02321112233";
    accounts["ACCID"] =
        db().scalar("SELECT ACCID FROM ACC WHERE CPERIODID = :P AND ACCNO = '120.002'", session().CPeriodId);
    accounts.Post();
    list.screenshot("account_list_entry");
    EXPECT_EQ(accounts["ACTNO"].AsString(), "120.001");
    EXPECT_EQ(accounts["ACCNO"].AsString(), "120.002");
    EXPECT_THAT(rows("SELECT A.PHONE1 + ' ' + C.ACCNO FROM ACT A JOIN ACC C ON C.ACCID = A.ACCID AND C.CPERIODID = "
                     ":P WHERE A.ACTNO = '120.001'",
                     {session().CPeriodId}),
                ElementsAre("02321112233 120.002"));
}

TEST_F(AccountRegisters, ALawsuitIsKeptInItsPeriod) {
    CardDriver cases = openCard("frmDavaIcraTakip", 0);
    cases.add()
        .enter({{"DAVATURU", "İcra Takibi"},
                {"ACTNO", "120.001"},
                {"DOSYANO", "2026/114"},
                {"DAVADEGERI", "12.500"},
                {"DAVAKONUSU", "Ödenmeyen faturalar"}})
        .save()
        .screenshot("lawsuit");
    EXPECT_THAT(rows("SELECT DAVATURU + ' ' + DOSYANO + ' ' + CAST(CPERIODID AS VARCHAR) FROM DAVATAKIP"),
                ElementsAre(QString("İcra Takibi 2026/114 %1").arg(session().CPeriodId)));
}

/// A new plan is dated today, and its lines begin and end at its midnight until the user says otherwise.
TEST_F(AccountRegisters, AJobPlanListsTheVisitsOfADay) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 77},
                        {"EMPLOYEETYPE", 1},
                        {"EMPLOYEENO", "P77"},
                        {"EMPLOYEENAME", "Deniz Kara"},
                        {"STATUS", 2}});
    CardDriver plans = openCard("frmIsPlanlari", 0);
    plans.add().enter({{"EMPLOYEEID", "Deniz Kara"}}).addLine({{"ACTNO", "120.001"}, {"CONTACTNOTE", "Yeni katalog"}});
    plans.save().screenshot("job_plan");
    EXPECT_THAT(rows("SELECT A.ACTNO + ' ' + CONVERT(VARCHAR(16), I.STARTTIME, 120) + ' ' + I.CONTACTNOTE FROM "
                     "DORVJOBPLANITEM I JOIN ACT A ON A.ACTID = I.ACTID"),
                ElementsAre("120.001 " + ServerDate().toString("yyyy-MM-dd") + " 00:00 Yeni katalog"));
}

/// The slip shows the customer's credit as it will stand; a loading needs an account and an amount.
TEST_F(AccountRegisters, ACustomersCreditIsLoadedAndPaidBack) {
    CardDriver loading = openCard("frmCariKrediYukle_420", 420);
    loading.add().enter({{"ACTNO", "120.001"}});
    expectMessage("Eksik Bilgi. Kayıt Yapamazsınız!");
    loading.save();
    loading.addLine({{"CASHNO", "100.001"}, {"TOTAL", "150"}}).save();
    EXPECT_EQ(balanceOf("120.001"), -150);
    EXPECT_EQ(balanceOf("100.001"), 150);
    EXPECT_THAT(
        rows("SELECT CAST(REMTYPE AS VARCHAR) + ' ' + CAST(REMTOTAL AS VARCHAR) FROM ACT WHERE ACTNO = '120.001'"),
        ElementsAre("551 150.00"));
    EXPECT_EQ(loading.text("REMTOTAL"), "150,00");
    loading.screenshot("credit_loading");

    CardDriver refund = openCard("frmCariKrediGeriOde_421", 421);
    refund.add().enter({{"ACTNO", "120.001"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "30"}});
    EXPECT_EQ(refund.text("REMTOTAL"), "120,00");
    refund.save();
    EXPECT_EQ(balanceOf("120.001"), -120);
    EXPECT_EQ(refund.text("REMTOTAL"), "120,00");
}

TEST_F(AccountRegisters, ACreditSlipTakesItsTypesCashBoxAndLeadsFromTheCustomerToTheAmount) {
    setDocumentType(420, {{"CASHID", firm::CashBox}});
    CardDriver loading = openCard("frmCariKrediYukle_420", 420);
    EXPECT_EQ(loading.control("edtTOTAL").Caption(), " YÜKLENEN KREDİ ");
    loading.add().enter({{"ACTNO", "120.001"}});
    loading.focus("EDTCARDNO").press("Enter");
    EXPECT_EQ(loading.grid("DBGDetail").FocusedColumn()->FieldName(), "TOTAL");
    loading.addLine({{"TOTAL", "50"}});
    EXPECT_EQ(loading.text("REMTOTAL"), "") << "an account without a balance type shows no credit";
    loading.save();
    EXPECT_EQ(balanceOf("100.001"), 50) << "into the document type's cash box";

    CardDriver refund = openCard("frmCariKrediGeriOde_421", 421);
    EXPECT_EQ(refund.control("edtTOTAL").Caption(), " GERİ ÖDENEN KREDİ ");
    refund.add();
    EXPECT_TRUE(refund.control("EDTCARDNO").Focused()) << "a new refund starts at the customer's number";
}

/// A pass typed by hand takes the employee's next number and can be changed; the panel's passes cannot.
TEST_F(AccountRegisters, TheAccessPanelsPassesStayAsItWroteThem) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 77},
                        {"EMPLOYEETYPE", 1},
                        {"EMPLOYEENO", "P77"},
                        {"EMPLOYEENAME", "Deniz Kara"},
                        {"STATUS", 2}});
    insert("EMPLOYEEWORKTRANS", {{"TRANSID", 1},
                                 {"EMPLOYEEID", 77},
                                 {"WENTER", 1},
                                 {"WEXIT", 0},
                                 {"PASSDATE", ServerNow().addSecs(-3600)},
                                 {"INSERTUSERID", 0}});
    ExecuteForm(nullptr, "frmPerGirisCikis", 7541);
    Screen passes = *dispatcher().lastOpened.get();
    EXPECT_THAT(passes.rows("grdPersonel", {"EMPLOYEENAME"}), ElementsAre("Deniz Kara"));
    EXPECT_THAT(passes.rows("grdDetay", {"TRANSID"}), ElementsAre("1"));
    passes.click("btnDuzelt");
    expectMessage("ZIZ Panelden gelen kayıtları değiştiremezsiniz!");
    passes.click("btnKaydet");
    answer(Yes).to("Bu satırı silmek istiyormusunuz?");
    expectMessage("ZIZ Panelden gelen kayıtları silemezsiniz!");
    passes.click("btnSil");

    passes.click("btnYeni");
    for (const char* locked : {"grdPersonel", "edtBaslangic", "edtBitis", "btnRefresh"})
        EXPECT_FALSE(passes.control(locked).Enabled()) << locked << " while a pass is entered";
    passes.click("btnKaydet").screenshot("work_passes");
    EXPECT_TRUE(passes.control("edtBaslangic").Enabled());
    EXPECT_THAT(rows("SELECT CAST(TRANSID AS VARCHAR) + ' ' + CAST(INSERTUSERID AS VARCHAR) FROM EMPLOYEEWORKTRANS "
                     "ORDER BY TRANSID"),
                ElementsAre("1 0", QString("2 %1").arg(session().UserId)));
}

} // namespace
} // namespace kavrel
