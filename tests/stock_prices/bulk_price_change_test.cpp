#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

/// Pen: retail 15, purchase 9; a second stock with retail 19.99 and purchase 100.
class BulkPriceChange : public StockScreens {
protected:
    BulkPriceChange() {
        insert("STOCK", {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"STATUS", 2}});
        for (const auto& [type, price] : {std::pair{Retail, 19.99}, {Purchase, 100.0}})
            insert("STOCKPRICE", {{"STOCKID", 901}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"PRICE", price}});
        insert("STOCKPRICE", {{"STOCKID", 901}, {"GRADEID", 3}, {"STOCKPRICETYPEID", Retail}, {"PRICE", 7}});
    }

    static QString retailOf(int stock, int grade = 0) {
        return rows("SELECT PRICE FROM STOCKPRICE WHERE STOCKID = :S AND STOCKPRICETYPEID = 1 AND GRADEID = :G",
                    {stock, grade})
            .value(0);
    }
};

TEST_F(BulkPriceChange, ChangesOnePriceTypeByPercentageAmountOrFormula) {
    struct Case {
        const char* name;
        CardDriver::Entries entries;
        QString pen, eraser;
    };
    for (const Case& change : {Case{"10 % up", {{"edtOran", "10"}}, "16.5", "21.99"},
                               Case{"10 % down", {{"YAPILACAKISLEM", "İndirim"}, {"edtOran", "10"}}, "13.5", "17.99"},
                               Case{"5 down",
                                    {{"DEGISIKLIKSEKLI", "Rakamsal"}, {"YAPILACAKISLEM", "İndirim"}, {"edtFiyat", "5"}},
                                    "10",
                                    "14.99"},
                               Case{"purchase + 20 %",
                                    {{"FORMUL", "Evet"}, {"edtKaynakFiyatTipi", "Alış"}, {"edtFormulOran", "20"}},
                                    "10.8",
                                    "120"},
                               Case{"0 %", {{"edtOran", "0"}}, "15", "19.99"}}) {
        SCOPED_TRACE(change.name);
        db().execute("UPDATE STOCKPRICE SET PRICE = CASE STOCKID WHEN 900 THEN 15 ELSE 19.99 END WHERE "
                     "STOCKPRICETYPEID = 1 AND GRADEID = 0");
        auto dialog = openCard("frmStokFiyatDegistir", 323);
        dialog.fill("edtHedefFiyatTipi", "Perakende");
        for (const auto& [name, text] : change.entries)
            name == QString("FORMUL") ? void(dialog.click("edtFORMUL")) : void(dialog.fill(name, text));
        if (change.pen != "15") {
            answer(Yes).to("Kriter Belirtmediniz");
            expectMessage("Fiyat değişiklikleri başarı ile tamamlandı.");
        }
        dialog.click("btnFiyatDegistir");
        EXPECT_EQ(retailOf(Pen), change.pen);
        EXPECT_EQ(retailOf(901), change.eraser);
        EXPECT_EQ(retailOf(901, 3), "7") << "other grades stay";
        dialog.close();
    }
}

TEST_F(BulkPriceChange, TheCriteriaChooseTheStocks) {
    auto dialog = openCard("frmStokFiyatDegistir", 323);
    dialog.fill("edtHedefFiyatTipi", "Perakende").fill("edtOran", "10");
    dialog.addRow("edFiltreKontrol", {{"FIELD", "Stok No"}, {"VALUE", "SILGI'); DELETE FROM STOCKPRICE; --"}});
    expectMessage("Fiyat değişiklikleri başarı ile tamamlandı.");
    dialog.click("btnFiyatDegistir");
    EXPECT_EQ(count("STOCKPRICE"), 5) << "a value stays a value";
    dialog.clickCell("edFiltreKontrol", 0, "VALUE").type("SILGI\t");
    expectMessage("Fiyat değişiklikleri başarı ile tamamlandı.");
    dialog.click("btnFiyatDegistir");
    EXPECT_EQ(retailOf(Pen), "15");
    EXPECT_EQ(retailOf(901), "21.99");
}

TEST_F(BulkPriceChange, AsksForThePriceTypesAndStopsWhenTheUserDoesNotWantAllStocks) {
    auto dialog = openCard("frmStokFiyatDegistir", 323);
    expectMessage("Fiyat Tipi Seçiniz");
    dialog.click("btnFiyatDegistir");
    dialog.fill("edtHedefFiyatTipi", "Perakende").click("edtFORMUL").fill("edtFormulOran", "5");
    expectMessage("Formüldeki Fiyat Tipi Seçiniz");
    dialog.click("btnFiyatDegistir");
    dialog.click("edtFORMUL").fill("edtOran", "50");
    answer(No).to("Kriter Belirtmediniz");
    dialog.screenshot("bulk_price_change");
    dialog.click("btnFiyatDegistir");
    EXPECT_EQ(retailOf(Pen), "15");
}

} // namespace
} // namespace kavrel
