#include "stock/prices/price_sheet.h"
#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using PriceScreens = StockScreens;

TEST(PriceWithMargin, EndsInFiveOrZero) {
    EXPECT_EQ(priceWithMargin(10, 18, 25, 0), 14.75);
    for (const auto& [computed, price] :
         {std::pair{12.3449, 12.35}, {12.37, 12.40}, {12.30, 12.30}, {12.39, 12.40}, {0.29, 0.30}})
        EXPECT_EQ(priceWithMargin(computed, 0, 0, 0), price);
}

TEST_F(PriceScreens, ANewTypeGivesEveryStockAPriceAndTakesThemAlong) {
    auto types = openCard("frmStokFiyatTip", 312);
    types.add()
        .enter({{"STOCKPRICETYPENO", "T"}, {"STOCKPRICETYPENAME", "Toptan"}, {"VATINOUT", "Dahil"}})
        .screenshot("price_type");
    types.save();
    EXPECT_EQ(pricesOf("KALEM").size(), 3);
    answer(Yes).to("Stoklarda Tanımlı");
    answer(Yes).to("Sil");
    types.goTo("STOCKPRICETYPENO", "T").remove();
    EXPECT_THAT(pricesOf("KALEM"), ElementsAre("1|15", "2|9"));
}

TEST_F(PriceScreens, TheSheetDerivesPricesFromTheLastPurchase) {
    insert("ACT", {{"ACTID", 7}, {"ACTNO", "320.01"}, {"ACTNAME", "Ada Ltd"}});
    insert("ACTSTOCKCONT", {{"ACTID", 7},
                            {"STOCKID", Pen},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", session().glbPeriodStart},
                            {"STOCKPRICETYPEID", Purchase},
                            {"DISCOUNT1", 10}});
    insert("INVOICE", {{"RECEIPTID", 1}, {"TRANSTYPE", 201}, {"ACTID", 7}, {"TRANSDATE", ServerDate()}});
    insert("INVOICEITEM", {{"RECEIPTID", 1},
                           {"ITEMNO", 1},
                           {"STOCKID", Pen},
                           {"QUANTITY", 5},
                           {"NETPRICE", 10},
                           {"VAT", 18},
                           {"VATTOTAL", 9}});
    insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"STATUS", 2}});

    auto sheet = openCard("frmStokFiyatTanim", 317);
    expectMessage("Fiyat Tipi Ekleyiniz");
    sheet.click("btnGetListe");
    sheet.addRow("grdFiyatSecimi", {{"STOCKPRICETYPEID", "Perakende"}})
        .click("cbSonSatinalma")
        .fill("edtStokAdi", "kur")
        .fill("edtBaslangic", ServerDate().toString("dd.MM.yyyy"))
        .click("btnGetListe");
    sheet.clickCell("grdListe", 0, "ADVRATE").type("25\t");
    sheet.addRow("grdListe", {{"STOCKNO", "SILGI"}, {"FLDFIYAT1", "4,5"}})
        .addRow("grdFiyatSecimi", {{"STOCKPRICETYPEID", "Alış"}});
    answer(Yes).to("Kayıt Edilsin");
    expectMessage("Başarı ile");
    sheet.save().screenshot("quick_prices");

    EXPECT_EQ(sheet.rows("grdListe", {"SONALISFIYATICALC", "CONTPRICECALC", "ACTNAME", "FLDFIYAT2"}).value(0),
              "11,80|8,10|Ada Ltd|9,00");
    EXPECT_THAT(pricesOf("KALEM") + pricesOf("SILGI"), ElementsAre("1|14.75", "2|9", "1|4.5", "2|0"));
    EXPECT_EQ(count("STOCK", "ADVRATE = 25"), 1);
    EXPECT_EQ(count("STOCKPRICELOG", "PRICE = 14.75"), 1);

    sheet.fill("edtBaslangic", "").click("btnGetListe");
    EXPECT_EQ(sheet.rows("grdListe", {"STOCKNO", "ACTNAME", "CONTPRICECALC"}).value(0), "KALEM|Ada Ltd|0,00")
        << "a sheet without a start date takes only contracts without one, and this one starts with the period";
}

} // namespace
} // namespace kavrel
