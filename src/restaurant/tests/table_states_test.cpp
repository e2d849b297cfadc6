// The table map's states, read from the open orders of several tables.
#include "platform/data/database.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/tables/table_states.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct TableMapStates : CompanyTest {
    const QDateTime now{QDate(2026, 12, 29), QTime(21, 0)};

    TableMapStates() {
        int id = 600;
        for (const auto& [no, group] : {std::pair{"B1", "BAHÇE"}, {"B2", "BAHÇE"}, {"S1", "SALON"}, {"S2", "SALON"}})
            insert("ACT",
                   {{"ACTID", ++id}, {"ACTNO", no}, {"ACTNAME", no}, {"GROUPCODE", group}, {"SPECCODE4", "MASA"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENAME", "Ayşe"}});
    }

    void openOrder(int receiptId, int actId, double total, int minutesAgo, const QString& description = {},
                   const QString& note = {}) {
        insert("ORDERS", {{"RECEIPTID", receiptId},
                          {"ACTID", actId},
                          {"TRANSTYPE", OrderKind},
                          {"STATUS", OpenOrder},
                          {"TOTAL", total},
                          {"EMPLOYEEID", 7},
                          {"DESCRIPTION", description},
                          {"DESCRIPTION1", note},
                          {"TRANSCODE", "3"},
                          {"INSERTDATE", now.addSecs(-minutesAgo * 60)},
                          {"EDITDATE", now.addSecs(-minutesAgo * 60)}});
    }

    static QStringList described(const TableMap& map) {
        QStringList lines;
        for (const TableState& t : map.tables)
            lines << QString("%1 %2%3%4%5%6 %7")
                         .arg(t.actNo)
                         .arg("FOR"[int(t.kind)])
                         .arg(t.severalOrders ? "+" : "")
                         .arg(t.billPrinted ? "p" : "")
                         .arg(t.partPaid ? "$" : "")
                         .arg(t.waiting ? "w" : "")
                         .arg(t.total);
        return lines;
    }
};

TEST_F(TableMapStates, OpenOrdersColourTheirTables) {
    openOrder(1, 601, 100, 35);
    openOrder(2, 601, 50, 65); // opened earlier, so the table's time counts from it
    openOrder(3, 603, 80, 65);
    insert("REPORTHISTORY", {{"ITEMNO", 1}, {"REPORTNAME", "Adisyon.fr3"}, {"MASTERKEYVALUE", 3}});
    insert("RESTTAHSILPARA", {{"TRANSTYPE", 103}, {"RECEIPTID", 3}, {"ITEMNO", 1}, {"TOTAL", 20}});
    openOrder(4, 604, 0, 5, ReservedText, "Saat 20 Ali Bey");
    db().execute("UPDATE ACT SET DESCRIPTION = 'cam kenarı' WHERE ACTID = 601");

    const TableMap all = readTableMap("%", 30, now);
    EXPECT_THAT(described(all), ElementsAre("B1 O+w 150", "B2 F 0", "S1 Op$ 80", "S2 R 0"))
        << "35 minutes wait; 65 minutes count 5; a part payment shows over the printed bill";
    EXPECT_EQ(all.tables[0].waiter, "Ayşe");
    EXPECT_EQ(all.tables[3].reservationNote, "Saat 20 Ali Bey");
    EXPECT_EQ(occupiedLabel(all.tables[0], now), "1 sa 5 dk\n3 Kişi\n150,00 TL\nAyşe\ncam kenarı");
    TableState large = all.tables[0];
    large.total = 12345.5;
    EXPECT_THAT(occupiedLabel(large, now).toStdString(), HasSubstr("\n12345,50 TL\n")) << "no thousands separator";
    EXPECT_EQ(all.totals.allFree, 1);
    EXPECT_EQ(all.totals.occupied, 2);
    EXPECT_DOUBLE_EQ(all.totals.total, 230);

    db().execute("DELETE FROM RESTTAHSILPARA");
    const TableMap salon = readTableMap("SALON", 0, now);
    EXPECT_THAT(described(salon), ElementsAre("S1 Op 80", "S2 R 0")) << "no waiting without a waiting time";
    EXPECT_EQ(salon.totals.groupOccupied, 1);
    EXPECT_EQ(salon.totals.groupReserved, 1);
    EXPECT_EQ(salon.totals.groupFree, 0);
    EXPECT_EQ(salon.totals.allFree, 1);
}

TEST(TableMapLayout, BoxesFillRowsAndTimesDropZeroParts) {
    const auto places = boxGrid(5, 320, 70, 90);
    std::vector<std::pair<int, int>> at;
    for (const BoxPlace& p : places)
        at.emplace_back(p.left, p.top);
    EXPECT_THAT(
        at, ElementsAre(std::pair{8, 8}, std::pair{86, 8}, std::pair{164, 8}, std::pair{242, 8}, std::pair{8, 106}));
    EXPECT_EQ(boxGrid(2, 40, 70, 90)[1].top, 106) << "a narrow container still has one column";

    const QDateTime from{QDate(2026, 12, 28), QTime(10, 0)};
    EXPECT_EQ(elapsedText(from, from.addSecs(59)), "");
    EXPECT_EQ(elapsedText(from, from.addSecs(3600)), "1 sa");
    EXPECT_EQ(elapsedText(from, from.addSecs(86400 + 120)), "1 g 2 dk");
    EXPECT_EQ(minutesPart(from, from.addSecs(65 * 60)), 5);
}

} // namespace
} // namespace kavrel::restaurant
