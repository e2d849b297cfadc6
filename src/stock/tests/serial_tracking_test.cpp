#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using SerialTracking = StockScreens;

TEST_F(SerialTracking, FindsASerialItsMovementsAndTheOtherSerialsOfTheSameDocument) {
    insert("ACT", {{"ACTID", 7}, {"ACTNO", "120.01"}, {"ACTNAME", "Ada Ltd"}, {"REGION", "Ege"}});
    insert("INVOICE", {{"RECEIPTID", 50}, {"TRANSTYPE", 101}, {"ACTID", 7}, {"EMPLOYEEID", 4}});
    for (const auto& [id, serial, status] : {std::tuple{1, "SN-1", 3}, {2, "SN-2", 3}, {3, "SN-3", 2}})
        insert("STOCKSERIES", {{"STOCKID", Pen}, {"STOCKSERIESID", id}, {"SERIESNO", serial}, {"STATUS", status}});
    const QDateTime day(session().glbPeriodStart.date(), QTime());
    for (const auto& [serial, root, rootId, side] :
         {std::tuple{1, 202, 40, 1}, {1, 101, 50, 2}, {2, 101, 50, 2}, {3, 202, 40, 1}})
        insert("STOCKSERIESTRANS", {{"STOCKID", Pen},
                                    {"STOCKSERIESID", serial},
                                    {"TRANSDATE", day.addDays(root == 101 ? 3 : 1)},
                                    {"ACTID", 7},
                                    {"ROOT", root},
                                    {"ROOTID", rootId},
                                    {"ROOTRECEIPTNO", QString("F%1").arg(rootId)},
                                    {"ROOTRECEIPTITEMNO", 1},
                                    {"ENTRYEXIT", side}});
    auto inquiry = openCard("frmSeriTakip_", 339);
    inquiry.click("btnSorgu");
    EXPECT_THAT(inquiry.rows("grdSeriler", {"SERIESNO"}), ElementsAre("SN-3")) << "without criteria, those in stock";

    inquiry.fill("edtSeriNo", "SN-1").click("btnSorgu");
    EXPECT_THAT(inquiry.rows("grdHareketler", {"ROOTRECEIPTNO", "REGION", "EMPLOYEEID"}),
                ElementsAre("F40|Ege|", "F50|Ege|4"));
    inquiry.clickCell("grdHareketler", 1, "ROOTRECEIPTNO");
    EXPECT_THAT(inquiry.rows("grdAyniKaynak", {"SERIESNO", "TIP"}), ElementsAre("SN-1|Çıkış", "SN-2|Çıkış"));
    inquiry.screenshot("serial_tracking");
}

} // namespace
} // namespace kavrel
