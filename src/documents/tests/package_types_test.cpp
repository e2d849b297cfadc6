#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

class PackageTypes : public CompanyTest {
protected:
    PackageTypes() { seed(); }
    static CardDriver openPackages() { return openCard("frmStockPackage", 334); }
};

TEST_F(PackageTypes, APackageHasItsVolumeAndTheValueOfItsStocks) {
    auto packages = openPackages();
    packages.add().enter({{"STOCKPACKAGETYPE", "Kutu"},
                          {"PACKAGENAME", "Kalem Kutusu"},
                          {"WIDTH", "600"},
                          {"LENGTH", "400"},
                          {"HEIGHT", "300"}});
    EXPECT_DOUBLE_EQ(packages["CUBICMETER"].AsFloat(), 0.072);
    // The stock brings its warehouse and its purchase price; a quantity typed first stays.
    packages.addLine({{"QUANTITY", "12"}, {"STOCKNO", "KALEM"}}).press("Down");
    packages.addLine({{"STOCKNO", "DEFTER"}}).press("Down Esc");
    EXPECT_THAT(packages.lines({"STOCKNO", "QUANTITY", "DEPOTID", "PRICE", "TOTAL"}),
                ElementsAre("KALEM|12|Merkez Depo|6,00|72,00", "DEFTER|1|Merkez Depo|15,00|15,00"));
    EXPECT_EQ(packages["TOTAL"].AsFloat(), 87);
    packages.screenshot("package_types");
    packages.save();
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY, TOTAL FROM STOCKPACKAGESTOCK ORDER BY STOCKID"),
                ElementsAre("41|12|72.00", "42|1|15.00"));

    // A price type of none leaves the price as it is; deleting the lines leaves no value.
    packages.change().clickCell("DBGDetail", 1, "STOCKPRICETYPEID").press("Del Up");
    EXPECT_EQ(packages.lines({"PRICE"}).value(1), "15,00");
    answer(Yes).to("Silinsin");
    packages.clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    EXPECT_EQ(packages["TOTAL"].AsFloat(), 72);
    answer(Yes).to("Silinsin");
    packages.press("Ctrl+Del");
    EXPECT_EQ(packages["TOTAL"].AsFloat(), 0);
    packages.save();
    EXPECT_EQ(count("STOCKPACKAGESTOCK"), 0);
}

} // namespace
} // namespace kavrel
