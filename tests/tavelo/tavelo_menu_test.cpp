// The back office's menu: Kavrel's tools, finance with its ledger, and restaurant modules, with its own forms.
#include "shell/menu/menu_library.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class TaveloMenu : public CompanyTest {
protected:
    Component owner;
    MenuItem& menu = owner.add<MenuItem>("menu");
};

TEST_F(TaveloMenu, OffersFinanceWithTheLedgerAndItsOwnFormsButNotTheShopFloorModules) {
    addModules(menu, Edition::Tavelo);
    for (const char* entry :
         {"actfrmPQStockHistory", "actfrmPQCustErrorForm", "actfrmPQStockTest", "actfrmNumuneTakip", "actfrmTlYtlCalc",
          "actfrmAdres", "actfrmClassList", "actfrmDownload", "actfrmCARIKART", "actfrmFaturalar_101", "mnuMuhasebe",
          "actfrmMUHFIS", "actfrmBUDGET", "actfrmEFaturaGiden_962", "actfrmRestSiparis", "actfrmResLogKayitlar"})
        EXPECT_TRUE(menu.find(entry)) << entry;
    for (const char* module : {"mnuKavrelTakip", "mnuKantarTakip", "mnuMusteriIliskileriYon", "mnuInsanKaynaklariYon",
                               "mnuYazarkasaIslemleri", "mnuUretimYonetimi"})
        EXPECT_FALSE(menu.find(module)) << module;

    Component kavrel;
    MenuItem& full = kavrel.add<MenuItem>("full");
    addModules(full, Edition::Kavrel);
    for (const char* module : {"mnuMuhasebe", "mnuKavrelTakip", "mnuKantarTakip", "mnuMusteriIliskileriYon",
                               "mnuInsanKaynaklariYon", "mnuYazarkasaIslemleri"})
        EXPECT_TRUE(full.find(module)) << module;
    EXPECT_FALSE(full.find("actfrmTlYtlCalc")) << "the back office's own forms are its own";
}

} // namespace
} // namespace kavrel
