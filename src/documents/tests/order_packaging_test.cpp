#include "core/session/clock.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

/// Two package types: a box of half a cubic metre made of two kilos of paper, and a sack made of one.
class OrderPackages : public TradingTest {
protected:
    OrderPackages() {
        insert("STOCKPACKAGE",
               {{"STOCKPACKAGEID", 501}, {"STOCKPACKAGETYPE", 4}, {"PACKAGENAME", "Koli"}, {"CUBICMETER", 0.5}});
        insert("STOCKPACKAGE",
               {{"STOCKPACKAGEID", 502}, {"STOCKPACKAGETYPE", 3}, {"PACKAGENAME", "Çuval"}, {"CUBICMETER", 0.2}});
        for (const auto& [package, paper] : {std::pair{501, 2}, {502, 1}})
            insert("STOCKPACKAGESTOCK", {{"STOCKPACKAGEID", package},
                                         {"STOCKID", Paper},
                                         {"GRADEID", 0},
                                         {"QUANTITY", paper},
                                         {"DEPOTID", MainDepot},
                                         {"PACKAGESTOCK", false}});
    }

    /// A sales order of 50 pens and 4 notebooks, not saved yet.
    static CardDriver draftOrder() {
        CardDriver order = openCard("frmOrders", 103);
        order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
        enterLine(order, {"KALEM", 50});
        enterLine(order, {"DEFTER", 4});
        return order;
    }

    /// A package-type row, and what one package of it holds of a stock.
    static void pack(CardDriver& order, const QString& package, const QString& count, const QString& stock,
                     const QString& each) {
        order.addRow("dbgOrdPack", {{"STOCKPACKAGEID", package}, {"QUANTITY", count}});
        order.addRow("dbgOrdPackItems", {{"STOCKNO", stock}, {"QUANTITY", each}});
    }
};

TEST_F(OrderPackages, ThePackagesOfAnOrderAreSavedWithItAndTheSaveAsksWhereTheyHoldLessOrMore) {
    auto order = draftOrder();
    pack(order, "Koli", "10", "KALEM", "5");
    EXPECT_THAT(order.rows("dbgOrdPack", {"ITEMNO", "QUANTITY", "CUBICMETER", "TOTALCUBICMETER"}),
                ElementsAre("1|10|0,50|5,00"));
    EXPECT_THAT(order.rows("dbgOrdPackItems", {"STOCKNO", "QUANTITY", "SIPMIKTAR", "KALANMIKTAR"}),
                ElementsAre("KALEM|5|50,00|50,00"));
    order.screenshot("order_packages");

    // The notebooks go into no package.
    answer(No).to("DEFTER No lu stoğun Paket girişlerini kontrol ediniz!");
    EXPECT_TRUE(order.save().editing()) << "no ends the save with nothing written";
    EXPECT_EQ(count("ORDERS"), 0);
    pack(order, "Çuval", "2", "DEFTER", "2");
    EXPECT_FALSE(order.save().editing()) << "every line packed as it orders: no question";
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKPACKAGEID, QUANTITY, TOTALCUBICMETER FROM ORDERSPACKAGETYPE ORDER BY ITEMNO"),
                ElementsAre("1|501|10|5", "2|502|2|0.4"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKPACKAGEID, STOCKID, QUANTITY FROM ORDERSPACKAGES ORDER BY ITEMNO"),
                ElementsAre("1|501|41|5", "2|502|42|2"));

    // Forty pens are fewer than the boxes hold, sixty more.
    order.change().clickCell("DBGDetail", 0, "QUANTITY").type("40\t");
    answer(No).to("Sipariş miktarından fazla paketleme yapılmış!\rKALEM No lu stoğun");
    EXPECT_TRUE(order.save().editing());
    order.clickCell("DBGDetail", 0, "QUANTITY").type("60\t");
    answer(Yes).to("Paket Tipi eklenmiş, ancak yeterince paket yapılmamış!\rKALEM No lu stoğun");
    EXPECT_FALSE(order.save().editing()) << "yes goes on";
    EXPECT_EQ(count("ORDERSITEM", "QUANTITY = 60"), 1);
}

TEST_F(OrderPackages, AQuantityAPackageGivesTheNumberOfPackagesUnlessItPacksMoreThanIsOrdered) {
    auto order = draftOrder();
    pack(order, "Koli", "1", "KALEM", "6");
    EXPECT_THAT(order.rows("dbgOrdPack", {"QUANTITY", "TOTALCUBICMETER"}), ElementsAre("8|4,00"))
        << "fifty pens fill eight boxes of six";

    order.addRow("dbgOrdPack", {{"STOCKPACKAGEID", "Çuval"}, {"QUANTITY", "10"}});
    order.addRow("dbgOrdPackItems", {{"STOCKNO", "KALEM"}});
    expectMessage("Sipariş miktarınızı geçemezsiniz!");
    order.clickCell("dbgOrdPackItems", 0, "QUANTITY").type("6\t");
    EXPECT_THAT(order.rows("dbgOrdPack", {"ITEMNO", "QUANTITY"}), ElementsAre("1|8", "2|10"));
    EXPECT_THAT(order.rows("dbgOrdPackItems", {"STOCKNO"}), testing::IsEmpty()) << "sixty pens are refused";
}

TEST_F(OrderPackages, AnotherTypeCarriesTheContentsAlongAndDeletingARowDeletesThem) {
    auto order = draftOrder();
    pack(order, "Koli", "10", "KALEM", "5");
    pack(order, "Koli", "2", "DEFTER", "2");
    order.clickCell("dbgOrdPack", 0, "STOCKPACKAGEID").type("Çuval\t");
    order.clickCell("dbgOrdPack", 1, "QUANTITY").clickCell("dbgOrdPack", 0, "QUANTITY");
    EXPECT_THAT(order.rows("dbgOrdPackItems", {"STOCKNO", "STOCKPACKAGEID"}), ElementsAre("KALEM|Çuval"));
    answer(Yes).to("Silinsin");
    order.clickCell("dbgOrdPack", 1, "QUANTITY").press("Ctrl+Del");
    answer(Yes).to("DEFTER No lu stoğun");
    EXPECT_FALSE(order.save().editing()) << "the first row packs the pens, and the notebooks are asked for";
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKPACKAGEID, STOCKID FROM ORDERSPACKAGES"), ElementsAre("1|502|41"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKPACKAGEID FROM ORDERSPACKAGETYPE"), ElementsAre("1|502"));
}

TEST_F(OrderPackages, APackageTypeCopiedOnItsCardBecomesANewRow) {
    auto order = draftOrder();
    pack(order, "Koli", "10", "KALEM", "5");
    whenShown("TfrmStockPackage", [](Screen screen) {
        CardDriver card(screen);
        EXPECT_TRUE(card.editing()) << "the copy waits as a new package type";
        EXPECT_EQ(card["CUBICMETER"].AsFloat(), 0.5);
        card.enter({{"PACKAGENAME", "Büyük Koli"}}).save();
        card.command("Sec");
    });
    order.chooseFromMenu("dbgOrdPack", "miPaketKopyala");
    EXPECT_THAT(order.rows("dbgOrdPack", {"ITEMNO", "STOCKPACKAGEID", "CUBICMETER"}),
                ElementsAre("1|Koli|0,50", "2|Büyük Koli|0,50"));
    EXPECT_THAT(rows("SELECT PACKAGENAME FROM STOCKPACKAGE ORDER BY STOCKPACKAGEID"),
                ElementsAre("Koli", "Çuval", "Büyük Koli"));
}

TEST_F(OrderPackages, ThePackingMaterialsOfASavedOrderBecomeAPurchaseRequest) {
    auto order = draftOrder();
    pack(order, "Koli", "10", "KALEM", "5");
    pack(order, "Çuval", "2", "DEFTER", "2");
    ASSERT_FALSE(order.save().editing());
    answer(Yes).to("Paket detaylarına ait Satınalma Talebi oluşturulsun mu!");
    whenShown("TfrmSatinalmaTalepleri", [this](Screen request) {
        EXPECT_THAT(request.rows("DBGDetail", {"CARDNO", "QUANTITY", "DESCRIPTION"}), ElementsAre("KAGIT|22|103-00001"))
            << "two kilos for each of ten boxes and one for each of two sacks, once for the warehouse";
        request.screenshot("packing_material_request");
        answer(Yes).to("İptal edilecek");
        request.close();
    });
    order.click("btnPaketTalep");
}

} // namespace
} // namespace kavrel
