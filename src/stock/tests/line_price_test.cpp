#include "stock/prices/line_menus.h"
#include "stock/prices/line_price.h"
#include "stock/tests/stock_services_test.h"

#include <QMenu>

namespace kavrel {
namespace {

using testing::ElementsAre;

class LinePrices : public StockServicesTest {
protected:
    static constexpr int Customer = 51;

    LinePrices() {
        insert("ACT", {{"ACTID", Customer}, {"ACTNO", "120.01"}, {"GROUPCODE", "BAYİ"}});
        db().execute("UPDATE STOCK SET GROUPCODE = 'KIRTASİYE', SPECCODE1 = 'A'");
        db().execute("DELETE FROM STOCKPRICETYPE");
        for (int type = 1; type <= 4; ++type) {
            insert("STOCKPRICETYPE", {{"STOCKPRICETYPEID", type},
                                      {"STOCKPRICETYPENAME", "Liste " + QString::number(type)},
                                      {"CURRCODE", type == 4 ? "USD" : "TL"}});
            insert(
                "STOCKPRICE",
                {{"STOCKID", Pen}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"PRICE", 10 * type}, {"CURRCODE", ""}});
        }
    }

    /// Price, currency, price type in force, and discounts 1, 2 and 4 of a new line.
    QString priced(int root = Sale, int grade = 0) {
        int priceType = 1;
        lines.Append();
        FiyatBul(day(20).addSecs(3600), lines, Customer, Pen, grade, priceType, root);
        lines.Post();
        return contents(lines, "CURRPRICE;CURRCODE").last() + '|' + QString::number(priceType) + '|' +
               contents(lines, "DISCOUNT1;DISCOUNT2;DISCOUNT4").last();
    }

    static QStringList captions(const MenuItem& menu) {
        QStringList texts;
        for (const MenuItem* item : menu.Items())
            texts << item->Caption();
        return texts;
    }

    PopupMenu& menu = document.add<PopupMenu>("pmLine");
};

TEST_F(LinePrices, EachSourceOutranksThoseBeforeIt) {
    EXPECT_EQ(priced(), "10|TL|1|0|0|0");
    db().execute("UPDATE STOCK SET STOCKPRICETYPEID = 2, PSTOCKPRICETYPEID = 4");
    EXPECT_EQ(priced(Sale, 6), "20|TL|2|0|0|0") << "a grade without a price of its own";
    db().execute("UPDATE ACT SET STOCKPRICETYPEID = 3");
    EXPECT_EQ(priced(), "30|TL|3|0|0|0");
    EXPECT_EQ(priced(220), "40|USD|4|0|0|0");

    for (const auto& [group, code, discount] : {std::tuple{"", "", 1}, {"KIRTASİYE", "A", 2}, {"KIRTASİYE", "B", 3}})
        insert("GROUPCODEDISCOUNT", {{"ACTGROUPCODE", "BAYİ"},
                                     {"STOCKGROUPCODE", group},
                                     {"STOCKSPECCODE1", code},
                                     {"STOCKSPECCODE2", ""},
                                     {"STOCKSPECCODE3", ""},
                                     {"STOCKSPECCODE4", ""},
                                     {"STOCKSPECCODE5", ""},
                                     {"DISCOUNT1", discount},
                                     {"DISCOUNT2", discount}});
    db().execute("UPDATE ACT SET INVOICEITEMDISCRATE2 = 7");
    EXPECT_EQ(priced(), "30|TL|3|2|7|0");

    insert("ACTSTOCKCONTGP", {{"ACTID", Customer}, {"STOCKGROUP", "KIRTASİYE"}, {"PRICE", 9}, {"DISCOUNT4", 4}});
    EXPECT_EQ(priced(), "9|TL|0|0|0|4");

    insert("ACTSTOCKCONT", {{"ACTID", Customer},
                            {"STOCKID", Pen},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", day(1)},
                            {"CONTFINISHDATE", day(20)},
                            {"CURRPRICE", 12.5},
                            {"CURRCODE", "EUR"},
                            {"DISCOUNT1", 5},
                            {"PAYMENTDAY", 10}});
    EXPECT_EQ(priced(), "12.5|EUR|0|5|0|0");
    EXPECT_TRUE(lines["PRICEACT"].AsBoolean());
    EXPECT_EQ(lines["DUEDATE"].AsDateTime(), day(30));
    db().execute("UPDATE ACTSTOCKCONT SET STOCKPRICETYPEID = 2");
    EXPECT_EQ(priced(), "20|TL|2|5|0|0");

    const Row listItem{{"ITEMNO", 1}, {"ACTID", Customer},   {"STOCKID", Pen},
                       {"STATUS", 2}, {"BEGINDATE", day(1)}, {"FINISHDATE", day(20)}};
    insert("ACTSTOCKDISCOUNTITEM", overridden(listItem, {{"ACTSTOCKDISCOUNTID", 1}, {"DISCOUNT1", 15}}));
    insert("ACTSTOCKPRICEITEM", overridden(listItem, {{"ACTSTOCKPRICEID", 1}, {"CURRPRICE", 6}, {"CURRCODE", "USD"}}));
    EXPECT_EQ(priced(), "||1|15|0|");
    EXPECT_EQ(priced(Purchase), "6|USD|1|||");

    StokSozlemesiVarmi(day(20), Pen, Customer);
    expectMessage("Cari sözleşme tarihi bitmiştir");
    StokSozlemesiVarmi(day(21), Pen, Customer);
}

TEST_F(LinePrices, TheFallbackIsTheLastPriceInTheCurrencyPlusItsMargin) {
    insert("SALESSYSTEMPRICE", {{"ITEMNO", 1}, {"CURRCODE", "TL"}, {"MINPRICE", 0}, {"MAXPRICE", 99.5}, {"RATE", 50}});
    move(Pen, 1, {{"PRICE", 70}, {"CURRCODE", "TL"}});
    move(Pen, 1, {{"PRICE", 80}, {"CURRCODE", "TL"}, {"TRANSDATE", day(2)}});
    move(Pen, -1, {{"PRICE", 100}, {"CURRCODE", "TL"}});
    move(Pen, 1, {{"PRICE", 90}, {"CURRPRICE", 3}, {"CURRCODE", "USD"}});
    for (const auto& [root, currency, price] :
         {std::tuple{Sale, "TL", 100}, {Purchase, "TL", 120}, {Sale, "USD", 3}, {Sale, "EUR", 0}}) {
        header.append({{"TRANSTYPE", root}});
        addLine(Pen, 1, {{"CURRCODE", currency}});
        lines.Edit();
        FiyatBulII(header, lines);
        EXPECT_EQ(lines["CURRPRICE"].AsFloat(), price) << root << currency;
    }
}

TEST_F(LinePrices, TheHistoryKeepsEveryChangeOfPriceOrCurrency) {
    for (const auto& [grade, currency, price] :
         {std::tuple{0, "TL", 10}, {0, "TL", 10}, {0, "TL", 12}, {0, "USD", 12}, {6, "USD", 12}, {0, "USD", 12}})
        InsertStockPriceLog(Pen, 1, grade, currency, price);
    EXPECT_THAT(rows("SELECT ITEMNO, GRADEID, PRICE, CURRCODE FROM STOCKPRICELOG ORDER BY 1"),
                ElementsAre("1|0|10|TL", "2|0|12|TL", "3|0|12|USD", "4|6|12|USD"));
}

TEST_F(LinePrices, ThePriceMenuShowsMovementsOnlyToWhoMaySeeAllPrices) {
    db().execute("DELETE FROM STOCKPRICE WHERE STOCKPRICETYPEID IN (2, 3)");
    move(Pen, 1, {{"PRICE", 8}, {"TRANSTYPE", 3500}, {"TRANSDATE", day(9)}});
    move(Pen, 1, {{"PRICE", 6}, {"TRANSTYPE", 3500}});
    move(Pen, -1, {{"PRICE", 1200}, {"CURRPRICE", 30}, {"CURRCODE", "EUR"}, {"TRANSTYPE", 3521}, {"ACTID", Customer}});
    move(Pen, -1, {{"PRICE", 7}, {"TRANSTYPE", 3550}, {"ROOT", 303}});
    ListPrice picked;
    StockFiyatPopupDoldur(Sale, Customer, Pen, 0, menu, [&](const ListPrice& price) { picked = price; });

    const QString bought = rows("SELECT dbo.GETTYPEVALUE(3500)").first(),
                  sold = rows("SELECT dbo.GETTYPEVALUE(3521)").first();
    EXPECT_THAT(captions(menu),
                ElementsAre("Liste 1\t= 10,00 TL", "Liste 4\t= 40,00 USD", "-", "İlk " + bought + "\t= 6,00 TL",
                            "Son " + bought + "\t= 8,00 TL", "-", "İlk " + sold + "\t= 1.200,00 TL", "-",
                            "Satınalma && Giriş", "Satış && Çıkış", "-", "Bu Cariye Son Satış Fiyatı \t= 30,00 EUR"));
    EXPECT_EQ(captions(*menu.find("mi3500")).last(), "Ortalama " + bought + "\t= 7,00 TL");
    EXPECT_EQ(menu.find("mi3521")->Items().size(), 8u);
    menu.Items().back()->Click();
    EXPECT_EQ(picked.PRICE, 30);
    EXPECT_EQ(picked.CURRCODE, "EUR");
    if (const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS"); !folder.isEmpty()) {
        QMenu shown;
        menu.fill(shown, {});
        shown.grab().save(folder + "/price_menu.png");
    }

    insert("STOCKPRICETYPEACCESS", {{"STOCKPRICETYPEID", 4}, {"USERID", UserId}});
    StockFiyatPopupDoldur(Sale, Customer, Pen, 0, menu, {});
    EXPECT_THAT(captions(menu), ElementsAre("Liste 1\t= 10,00 TL"));
}

TEST_F(LinePrices, TheWarehouseMenuPutsAWholeBalanceOnTheLine) {
    move(Pen, 10);
    move(Pen, -4, {{"ROOTID", 7}, {"TRANSDATE", day(20)}});
    move(Pen, 3, {{"DEPOTID", Shop}});
    move(Pen, 50, {{"DEPOTID", Shop}, {"TRANSDATE", day(21)}});
    addLine(Pen, 4);
    StockDepoBakiyePopupDoldur(Sale, 7, Pen, day(20), menu);
    EXPECT_THAT(captions(menu), ElementsAre("Ana Depo\t: 10,00", "Mağaza\t: 3,00"));

    menu.Items().back()->Click();
    EXPECT_THAT(contents(lines, "DEPOTID;QUANTITY"), ElementsAre("41|4")) << "the document is only being viewed";
    header.Edit();
    menu.Items().back()->Click();
    EXPECT_THAT(contents(lines, "DEPOTID;QUANTITY"), ElementsAre("42|3"));
}

} // namespace
} // namespace kavrel
