#include "stock/tests/stock_test.h"

#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using StockDetailList = StockScreens;

TEST_F(StockDetailList, ShowsPricesBarcodesAndOnRequestTheBalancesOfEachWarehouse) {
    insert("STOCKBARCODES", {{"STOCKID", Pen}, {"UNITID", 1}, {"ITEMNO", 2}, {"BARCODE", "8690000000024"}});
    const QDateTime today(session().glbPeriodStart.date(), QTime());
    for (const auto& [item, depot, in, out, second, root, grade] : {std::tuple{1, 1, 10.0, 0.0, 1.0, 302, 0},
                                                                    {2, 1, 0.0, 4.0, 0.4, 102, 0},
                                                                    {3, 2, 6.0, 0.0, 0.6, 202, 0},
                                                                    {4, 2, 0.0, 0.0, 2.0, 302, 0},
                                                                    {5, 2, 50.0, 0.0, 5.0, 202, 7}})
        insert("STOCKTRANS", {{"STOCKID", Pen},
                              {"TRANSDATE", today},
                              {"ITEMNO", item},
                              {"DEPOTID", depot},
                              {"QENTRY", in},
                              {"QEXIT", out},
                              {"QUANTITY2", second},
                              {"ROOT", root},
                              {"GRADEID", grade}});
    auto list = openCard("frmStokKartDetay", 318);
    GridView& grid = list.grid();
    for (GridColumn* column : grid.columns())
        if (column->FieldName().startsWith("F") || column->FieldName().startsWith("BARCODE_"))
            column->Visible = true;
    const QStringList columns{"STOCKNO",         "FSTOCKPRICE1",   "FSTOCKPRICE2",   "FSTOCKDEPOT_1_G",
                              "FSTOCKDEPOT_1_C", "FSTOCKDEPOT_1_", "FSTOCKDEPOT_2_", "FSTOCKDEPOT_2_2",
                              "BARCODE_1",       "BARCODE_2",      "BARCODE_3"};
    EXPECT_THAT(list.rows({}, columns), ElementsAre("KALEM|15,00|9,00||||||96385074|8690000000024|"));
    EXPECT_EQ(grid.column("FSTOCKDEPOT_1_G").Caption(), "D1 Giriş");
    EXPECT_EQ(grid.column("FSTOCKPRICE2").Caption(), "Alış");

    list.click("btnDepoluBakiyeHesapla");
    // The graded entry is left out, and an entry slip's second unit counts even without a quantity.
    EXPECT_THAT(list.rows({}, columns),
                ElementsAre("KALEM|15,00|9,00|10,00|4,00|6,00|6,00|2,60|96385074|8690000000024|"));
    list.screenshot("stock_detail_list");
}

} // namespace
} // namespace kavrel
