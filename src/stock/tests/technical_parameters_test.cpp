#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class TechnicalParameters : public StockScreens {
protected:
    static QStringList columns() {
        return rows("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'STOCKTECPARAM' "
                    "ORDER BY ORDINAL_POSITION");
    }
    static void typeRow(Screen& window, int row, const QString& name, const QString& type, const QString& length,
                        const QString& caption = {}) {
        window.click("btnYeni");
        const std::pair<const char*, QString> cells[] = {
            {"alanadi", name}, {"tip", type}, {"uzunluk", length}, {"etiket", caption}};
        for (const auto& [field, text] : cells)
            if (!text.isEmpty())
                window.clickCell("grdAlanlar", row, field).type(text).press("Tab");
    }
    void define(const std::function<void(Screen&)>& script) {
        whenShown("TfrmStockTekParamAlan", [this, script](Screen window) {
            script(window);
            expectMessage("İşlem Başarıyla Tamamlandı");
            window.click("btnKaydet");
        });
        openStocks().chooseFromMenu("dbgSorgula", "miParametreTanimlari");
    }
};

TEST_F(TechnicalParameters, DefinitionsBecomeColumnsThatKeepTheirValuesWhenRenamed) {
    define([this](Screen& window) {
        typeRow(window, 0, "en", {}, {});
        expectMessage("Alan Tipini Boş Geçemezsiniz.");
        window.press("Down");
        window.clickCell("grdAlanlar", 0, "tip").type("Sayı").press("Tab");
        window.clickCell("grdAlanlar", 0, "uzunluk").type("5").press("Tab");
        typeRow(window, 1, "RENKKODU", "Metin", "50", "Renk Kodu");
        window.screenshot("technical_parameters");
    });
    EXPECT_THAT(columns(), ElementsAre("STOCKID", "EN", "RENKKODU"));
    EXPECT_THAT(rows("SELECT ALANADI, TIP, UZUNLUK, ETIKET FROM KULLANICIALANLAR WHERE TABLOADI = 'STOCKTECPARAM' "
                     "ORDER BY ITEMINDEX"),
                ElementsAre("EN|FLOAT|5|", "RENKKODU|NVARCHAR|50|Renk Kodu"));
    insert("STOCKTECPARAM", {{"STOCKID", Pen}, {"EN", 1.5}, {"RENKKODU", "K12"}});

    define([this](Screen& window) {
        window.clickCell("grdAlanlar", 1, "alanadi").type("RENK").press("Tab");
        answer(Yes).to("Silmek");
        window.clickCell("grdAlanlar", 0, "alanadi").click("btnSil");
    });
    EXPECT_THAT(columns(), ElementsAre("STOCKID", "RENK"));
    EXPECT_THAT(rows("SELECT STOCKID, RENK FROM STOCKTECPARAM"), ElementsAre("900|K12"));
}

TEST_F(TechnicalParameters, TheStockCardTakesItsValuesOnItsOwnPage) {
    define([](Screen& window) { typeRow(window, 0, "KALINLIK", "Sayı", "0", "Kalınlık (mm)"); });
    auto stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change().click("Teknik Parametreler").fill("edtKALINLIK", "0,7");
    stocks.screenshot("stock_card_technical");
    stocks.save();
    EXPECT_THAT(rows("SELECT STOCKID, KALINLIK FROM STOCKTECPARAM"), ElementsAre("900|0.7"));

    expectMessage("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
    stocks.change().chooseFromMenu("grdStockBarcodes", "miParametreTanimlari");
}

} // namespace
} // namespace kavrel
