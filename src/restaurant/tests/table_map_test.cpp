// The table map: a box a table with its state, the totals, and reserving a table from it.
#include "platform/data/database.h"
#include "platform/ui/controls/control.h"
#include "restaurant/orders/order_saving.h"
#include "tests/support/company/company_test.h"

#include <QWidget>

namespace kavrel::restaurant {
namespace {

struct TableMapScreen : CompanyTest {
    TableMapScreen() {
        insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "BAHÇE"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 2}, {"CODE", "SALON"}});
        int id = 600;
        for (const auto& [no, group] : {std::pair{"B1", "BAHÇE"}, {"B2", "BAHÇE"}, {"S1", "SALON"}, {"S2", "SALON"}})
            insert("ACT",
                   {{"ACTID", ++id}, {"ACTNO", no}, {"ACTNAME", no}, {"GROUPCODE", group}, {"SPECCODE4", "MASA"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENAME", "Ayşe"}});
        const QDateTime opened = QDateTime::currentDateTime().addSecs(-65 * 60);
        insert("ORDERS", {{"RECEIPTID", 90},
                          {"ACTID", 601},
                          {"TRANSTYPE", OrderKind},
                          {"STATUS", OpenOrder},
                          {"TOTAL", 1234.5},
                          {"EMPLOYEEID", 7},
                          {"TRANSCODE", "3"},
                          {"INSERTDATE", opened},
                          {"EDITDATE", opened}});
    }

    static QString box(Screen& map, int actId) { return map.text("XpnlACT" + QString::number(actId)); }

    static void shoot(Screen& map, const QString& name) {
        for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
            map.form().widget()->window()->resize(size);
            map.screenshot(name + "_" + QString::number(size.width()));
        }
    }
};

TEST_F(TableMapScreen, ShowsEachTableWithItsStateAndTheTotals) {
    Screen map = open("TfrmRestSiparis");
    EXPECT_EQ(box(map, 601), "B1\n1 sa 5 dk\n3 Kişi\n1.234,50 TL\nAyşe");
    EXPECT_EQ(box(map, 602), "B2");
    EXPECT_EQ(map.control("XpnlACT601").Color(), QColor(255, 0, 0));
    EXPECT_FALSE(map.control("XpnlACT602").Color().isValid()) << "a free table keeps the theme's colour";
    EXPECT_TRUE(map.text("pnlMasaInfo").contains("Toplam Dolu/Boş : 1 / 3"));
    shoot(map, "restaurant_table_map");

    map.click("XpnlMG2");
    EXPECT_EQ(map.text("pnlMasalar"), "MASALAR [SALON]");
    EXPECT_FALSE(map.control("XpnlACT601").Visible()) << "a table of another group is hidden";
    EXPECT_TRUE(map.control("XpnlACT603").Visible());
    EXPECT_TRUE(map.text("pnlMasaInfo").contains("SALON Dolu/Boş : 0 / 2"));
}

TEST_F(TableMapScreen, AFreeTableIsReservedWithANoteAndFreedAgain) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT601");
    EXPECT_FALSE(map.control("btnRezerve").Enabled()) << "an occupied table cannot be reserved";

    map.click("XpnlACT603");
    answerInput("Açıklama", std::nullopt);
    map.click("btnRezerve");
    EXPECT_EQ(count("ORDERS"), 1) << "a cancelled note reserves nothing";

    answerInput("Açıklama", "Yılmaz 20:00");
    expectMessage("Rezervasyon Yapıldı");
    map.click("btnRezerve");
    EXPECT_EQ(box(map, 603), "S1\nYılmaz 20:00");
    EXPECT_EQ(map.control("XpnlACT603").Color(), QColor(255, 255, 0));
    EXPECT_EQ(map.text("btnRezerve"), "Rezerve İptal");
    shoot(map, "restaurant_table_map_reserved");

    answer(mrYes).to("Eminmisiniz");
    map.click("btnRezerve");
    EXPECT_EQ(box(map, 603), "S1");
    EXPECT_EQ(count("ORDERS"), 1) << "the reservation's order is gone, the other table's stays";
    EXPECT_EQ(map.text("btnRezerve"), "Rezerve Et");
}

} // namespace
} // namespace kavrel::restaurant
