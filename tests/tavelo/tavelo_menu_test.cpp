// The back office's menu: Kavrel's modules without the e-documents and the general ledger, with its own forms.
#include "shell/menu/menu_library.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class TaveloMenu : public CompanyTest {
protected:
    Component owner;
    MenuItem& menu = owner.add<MenuItem>("menu");
};

TEST_F(TaveloMenu, OffersItsOwnFormsAndNoneOfTheFeaturesItLeavesOut) {
    addModules(menu, Edition::Tavelo);
    for (const char* entry : {"actfrmPQStockHistory", "actfrmPQCustErrorForm", "actfrmPQStockTest", "actfrmNumuneTakip",
                              "actfrmTlYtlCalc", "actfrmAdres", "actfrmClassList", "actfrmDownload", "actfrmCARIKART",
                              "actfrmFaturalar_101", "actfrmKantarTakip_"})
        EXPECT_TRUE(menu.find(entry)) << entry;
    EXPECT_FALSE(menu.find("mnuMuhasebe")) << "no general ledger";
    EXPECT_FALSE(menu.find("actfrmBUDGET")) << "no budget, which belongs to the ledger";
    EXPECT_FALSE(menu.find("mnuEFaturaIslemleri")) << "no e-documents, not even disabled";
    EXPECT_FALSE(menu.find("actfrmEFaturaGiden_962"));

    Component kavrel;
    MenuItem& full = kavrel.add<MenuItem>("full");
    addModules(full, Edition::Kavrel);
    EXPECT_TRUE(full.find("mnuMuhasebe"));
    EXPECT_TRUE(full.find("actfrmBUDGET"));
    EXPECT_FALSE(full.find("actfrmTlYtlCalc")) << "the back office's own forms are its own";
}

} // namespace
} // namespace kavrel
