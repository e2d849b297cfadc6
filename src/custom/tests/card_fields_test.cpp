// The fields and detail tables that a company adds to a card, defined in their window and used on the card.
#include "core/screens/form_codes.h"
#include "custom/fields/field_definitions.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CardFields : public CompanyTest {
protected:
    CardFields() {
        insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}, {"STATUS", 2}});
        insert("STOCK", {{"STOCKID", 1},
                         {"STOCKNO", "KALEM"},
                         {"STOCKNAME", "Kurşun kalem"},
                         {"STOCKTYPE", 900},
                         {"UNITID", 1},
                         {"DEPOTID", 1},
                         {"STATUS", 2},
                         {"CURRCODE", "TL"}});
    }

    static CardDriver openStocks() { return openCard("frmStokKart", formcode::StockCard); }

    /// Types the rows into the definition window and applies them.
    void define(CardDriver& card, const QString& menuItem, const std::vector<CardDriver::Entries>& fields) {
        whenShown("TfrmKullaniciAlanlar", [&](Screen shown) {
            CardDriver window(shown);
            for (const CardDriver::Entries& field : fields)
                window.addRow("grdAlanlar", field);
            window.click("btnKaydet");
            window.screenshot("field_definitions");
            answer(Ok).to("Değişiklikler başarıyla kayıt edildi");
            window.click("btnUygula");
        });
        answer(Ok).to("formu kapatıp tekrar açmanızı");
        card.chooseFromMenu("dbgSorgula", menuItem);
        EXPECT_FALSE(card.isOpen());
    }
};

TEST_F(CardFields, AreDefinedAndThenEnteredSavedAndLoadedWithTheCard) {
    CardDriver stocks = openStocks();
    define(stocks, "Firma Tanımlı Alan",
           {{{"alanadi", "renk"}, {"tip", "Metin"}, {"uzunluk", "20"}, {"etiket", "Renk"}, {"ZORUNLU", "x"}},
            {{"alanadi", "agirlik"}, {"tip", "Sayı"}, {"etiket", "Ağırlık"}, {"TABLOACIKLAMA", "Ölçüler"}}});
    EXPECT_THAT(rows("SELECT ALANADI, TIP, UZUNLUK, TABLOACIKLAMA FROM KULLANICIALANLAR ORDER BY 1"),
                ElementsAre("AGIRLIK|FLOAT|4|Ölçüler", "RENK|NVARCHAR|20|Sayfa 1"));

    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change();
    expectMessage("Zorunlu Alan olarak seçilmiş");
    stocks.save();
    stocks.enter({{"RENK", "Kırmızı"}, {"AGIRLIK", "2,5"}}).save();
    stocks.screenshot("card_user_fields");
    EXPECT_THAT(rows("SELECT STOCKID, RENK, AGIRLIK FROM USRVE_STOCK_301_11"), ElementsAre("1|Kırmızı|2.5"));
    stocks.change().enter({{"RENK", "Mavi"}}).save();
    EXPECT_THAT(rows("SELECT STOCKID, RENK, AGIRLIK FROM USRVE_STOCK_301_11"), ElementsAre("1|Mavi|2.5"));

    stocks.close();
    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_EQ(stocks.text("RENK"), "Mavi");
}

} // namespace
} // namespace kavrel
