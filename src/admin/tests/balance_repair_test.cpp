#include "admin/tests/administration_test.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/ui/controls/list_box.h"
#include "shell/menu/menu_library.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

class BalanceRepair : public AdministrationTest {
protected:
    BalanceRepair() {
        insert("ACT", {{"COMPANYID", CompanyId}, {"ACTID", 1}, {"ACTNO", "C1"}});
        insert("ACTTRANS", {{"COMPANYID", CompanyId},
                            {"CPERIODID", PeriodId},
                            {"ACTID", 1},
                            {"TRANSDATE", QDate::currentDate()},
                            {"ITEMNO", 1},
                            {"DEBIT", 40},
                            {"CURRCODE", "YTL"}});
        insert("GLBCURRTRANS", {{"CURRCODE", "YTL"}, {"CURRDATE", QDate::currentDate()}, {"CURRSELL", 1}});
        insert("COMPANY", {{"COMPANYID", 31}, {"COMPANYTYPE", 1}, {"COMPANYNO", "BASKA"}});
        insert("ACT", {{"COMPANYID", 31}, {"ACTID", 1}, {"ACTNO", "C1"}});
        insert("ACTTRANS", {{"COMPANYID", 31},
                            {"CPERIODID", 32},
                            {"ACTID", 1},
                            {"TRANSDATE", QDate::currentDate()},
                            {"ITEMNO", 1},
                            {"DEBIT", 40},
                            {"CURRCODE", "YTL"}});
        // A balance that went wrong, as when rows were written past their triggers.
        db().execute("UPDATE ACT SET DEBIT = 999 WHERE COMPANYID = :C", CompanyId);
    }

    Screen chooseCompany() {
        Screen screen = open("TfrmBakiyeDuzenle");
        auto& companies = screen.form().get<ListBox>("lbSirket");
        for (int item = 0; item < companies.Count(); ++item)
            if (companies.Items()[size_t(item)].value.toInt() == CompanyId)
                companies.ItemIndex = item;
        return screen;
    }
};

TEST_F(BalanceRepair, CardsTakeTheirBalancesFromTheirMovements) {
    Screen screen = chooseCompany();
    screen.screenshot("balance_repair");
    expectMessage("Bakiye Düzenleme İşlemi Tamamlandı...");
    screen.click("BTNDUZENLE");
    EXPECT_THAT(rows("SELECT DEBIT FROM ACT WHERE COMPANYID = :C", {CompanyId}), testing::ElementsAre("40.00"));
}

TEST_F(BalanceRepair, AFailedRepairKeepsTheOldBalancesAndClosesTheScreen) {
    insert("WORKER", {{"COMPANYID", CompanyId}, {"WORKERID", 1}});
    db().execute("DROP PROCEDURE SP_UPDATEWORKERALL");
    Screen screen = chooseCompany();
    expectMessage("Düzenleme Sırasında Bir Hata Oluştu. Tekrar deneyiniz.");
    screen.click("BTNDUZENLE");
    EXPECT_THAT(rows("SELECT DEBIT FROM ACT WHERE COMPANYID = :C", {CompanyId}), testing::ElementsAre("999.00"));
    EXPECT_FALSE(screen.isOpen());
}

TEST_F(BalanceRepair, OldLiraBecomesLiraInTheCompanyOnly) {
    // The documents' rows change too, as a maintenance of the company's data that the guard of their tables lets by.
    Screen screen = chooseCompany();
    answer(Yes).to("Sistem YTL'den TL'ye dönecek.");
    expectMessage("İşlem Başarı ile Tamamlandı");
    for (const int company : {CompanyId, 31})
        insert("INVOICE", {{"COMPANYID", company}, {"RECEIPTID", 1}, {"CURRCODE", "YTL"}, {"TOTAL", 40}});
    screen.click("btnSistemYtlTl");
    EXPECT_THAT(rows("SELECT COMPANYID, CURRCODE FROM ACTTRANS ORDER BY COMPANYID"),
                testing::ElementsAre("11|TL", "31|YTL"));
    EXPECT_THAT(rows("SELECT COMPANYID, CURRCODE, TOTAL FROM INVOICE ORDER BY COMPANYID"),
                testing::ElementsAre("11|TL|40.00", "31|YTL|40.00"));
    EXPECT_EQ(count("GLBCURRTRANS", "CURRCODE = 'YTL'"), 1) << "the exchange rates stay";
}

TEST_F(BalanceRepair, TheBatchScreensOpenFromTheOperationsMenuByTheirNames) {
    Component owner;
    auto& menu = owner.add<MenuItem>("menu");
    addMenuFile(menu, ":/admin/startup/vovudiv.menu");
    QStringList entries;
    for (const MenuItem* entry : menu.get("mnuIslemler").Items())
        entries << entry->Caption() + " " + formClassOf(*entry);
    EXPECT_THAT(entries, testing::ElementsAre(
                             "Zododo Devir İşlemleri TfrmFinansDevir", "Üretim Devir İşlemleri TfrmUretimDevir",
                             "Şirketler Arası İşlemler TfrmKonsolidasyon", "Hareket Aktarımı TfrmHareketAktarimi",
                             "Bakiye Düzenleme İşlemleri TfrmBakiyeDuzenle"));
    Screen screen = open(formClassOf(menu.get("actfrmBakiyeDuzenle")));
    EXPECT_EQ(screen.form().Caption(), "Bakiye Düzenleme");
}

TEST_F(BalanceRepair, RefusesWithoutACompany) {
    Screen screen = open("TfrmBakiyeDuzenle");
    screen.form().get<ListBox>("lbSirket").ItemIndex = -1;
    expectMessage("Şirket Seçiniz");
    screen.click("BTNDUZENLE");
}

} // namespace
} // namespace kavrel
