// A company customises Kavrel from its menu: fields and a table on the stock and account cards, a form of its own,
// a wizard, a conditional message and a colour rule.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"
#include "shell/menu/menu_library.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/shell/main_window_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class UserFieldsFromTheMenu : public CompanyTest {
protected:
    UserFieldsFromTheMenu() { insertPencilInItsWarehouse(); }

    /// Opens the screen of a menu entry as a click on it does.
    static CardDriver fromMenu(const QString& entryName) {
        MenuItem* entry = mnuMenu().find(entryName);
        EXPECT_TRUE(entry && entry->Enabled) << entryName.toStdString();
        ExecuteMenu(*entry);
        return Screen(*dispatcher().lastOpened);
    }

    /// Types the definitions into the window of the list's menu item, applies them, and lets the card close.
    void define(CardDriver& card, const QString& item, const std::vector<CardDriver::Entries>& fields,
                const QString& description = {}) {
        whenShown("TfrmKullaniciAlanlar", [&](Screen shown) {
            CardDriver window(shown);
            if (!description.isEmpty())
                window.enter({{"edtAciklama", description}});
            for (const CardDriver::Entries& field : fields)
                window.addRow("grdAlanlar", field);
            window.click("btnKaydet").click("btnUygula");
        });
        answer(Ok).to("Değişiklikler başarıyla kayıt edildi");
        answer(Ok).to("formu kapatıp tekrar açmanızı");
        card.chooseFromMenu("dbgSorgula", item);
    }

    Screen window = openMainWindow();
};

TEST_F(UserFieldsFromTheMenu, ACompanyAddsFieldsTablesAFormAndRulesOfItsOwn) {
    // Fields and a detail table on the stock card, one of them required.
    CardDriver stocks = fromMenu("actfrmStokKart");
    define(stocks, "Firma Tanımlı Alan",
           {{{"alanadi", "renk"}, {"tip", "Metin"}, {"uzunluk", "20"}, {"etiket", "Renk"}, {"ZORUNLU", "x"}},
            {{"alanadi", "uretici"},
             {"tip", "Metin"},
             {"uzunluk", "40"},
             {"etiket", "Üretici"},
             {"TABLOACIKLAMA", "Tedarik"}}});
    stocks = fromMenu("actfrmStokKart");
    define(stocks, "Firma Tanımlı Tablo", {{{"alanadi", "olcu"}, {"tip", "Sayı"}, {"etiket", "Ölçü"}}}, "Ölçüler");

    stocks = fromMenu("actfrmStokKart");
    stocks.goTo("STOCKNO", "KALEM").change().enter({{"URETICI", "Mavi Kalem A.Ş."}});
    expectMessage("\"Renk\" (RENK)");
    stocks.save();
    stocks.enter({{"RENK", "Siyah"}});
    stocks.addRow("grdUsrDtl0", {{"OLCU", "17,5"}});
    stocks.save();
    stocks.close();
    stocks = fromMenu("actfrmStokKart");
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_EQ(stocks.text("RENK"), "Siyah");
    EXPECT_EQ(stocks.text("URETICI"), "Mavi Kalem A.Ş.");
    EXPECT_THAT(stocks.rows("grdUsrDtl0", {"OLCU"}), ElementsAre("17,50"));
    stocks.screenshot("story_stock_card");

    // A special user moves the colour to a page of its own, and the card keeps it there.
    session().glbSpecialUser = true;
    whenShown("TfrmAskTabName", [](Screen shown) {
        CardDriver(shown).enter({{"cmbSekme", "Görünüş"}}).click("btnOnayla");
    });
    whenShown("TnewLayoutControlCustomizeForm", [this](Screen shown) {
        CardDriver designer(shown);
        const int row = designer.rows("grdItems", {"FIELDNAME"}).indexOf("RENK");
        ASSERT_GE(row, 0);
        designer.clickCell("grdItems", row, "FIELDNAME").click("btnSekmeTasi");
        answer(Yes).to("Düzenin kaydedilmesi önerilir");
        designer.click("btnKapat");
    });
    stocks.chooseFromMenu("tsUsrPage1_0", "Tasarım Aracı...");
    session().glbSpecialUser = false;
    stocks.close();
    stocks = fromMenu("actfrmStokKart");
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_THAT(rows("SELECT ALANADI, TABLOACIKLAMA FROM KULLANICIALANLAR WHERE TABLOADI = 'VE_STOCK_301_11' "
                     "ORDER BY 1"),
                ElementsAre("RENK|Görünüş", "URETICI|Tedarik"));
    EXPECT_EQ(stocks.text("RENK"), "Siyah");

    // A conditional message and a colour rule, from the list's menu.
    whenShown("TfrmGlbEventCondition", [](Screen shown) {
        CardDriver dialog(shown);
        dialog.click("btnYeni");
        dialog.enter({{"DESCRIPTION", "Aktif stok silinmez"},
                      {"cmbAlanAdi", "Durum"},
                      {"CONDITION", "="},
                      {"cmbDeger", "Aktif"},
                      {"CONEVENTTYPE", "Silmeden Önce"},
                      {"CONMSGTYPE", "İşlemi Kes"},
                      {"CONMSG", "Aktif stok silinemez"}});
        dialog.click("btnKaydet").click("btnKapat");
    });
    stocks.toList().chooseFromMenu("dbgSorgula", "Koşullu Mesaj Tanımları");
    expectMessage("Aktif stok silinemez");
    stocks.goTo("STOCKNO", "KALEM").remove();
    EXPECT_EQ(count("STOCK"), 1);

    whenShown("TfrmGlbScrCondition", [](Screen shown) {
        CardDriver dialog(shown);
        dialog.click("btnYeni");
        dialog.enter({{"DESCRIPTION", "Aktif stoklar yeşil"},
                      {"cmbAlanAdi", "Durum"},
                      {"CONDITION", "="},
                      {"cmbDeger", "Aktif"}});
        dialog.edit("BACKROUNDCOLOR").setEditValue(colorToNumber(QColor(200, 240, 200)));
        dialog.screenshot("story_colour_rule");
        dialog.click("btnKaydet").click("btnKapat");
    });
    stocks.chooseFromMenu("dbgSorgula", "Koşullu Renk Tanımlama");
    GridView& list = stocks.form().get<GridView>("dbgSorgulaTv");
    EXPECT_EQ(list.cell(0, *list.findColumn("STOCKNO")).background, QColor(200, 240, 200));
    stocks.close();

    // A field on the account card.
    CardDriver accounts = fromMenu("actfrmCARIKART");
    define(accounts, "Firma Tanımlı Alan",
           {{{"alanadi", "sektor"}, {"tip", "Metin"}, {"uzunluk", "30"}, {"etiket", "Sektör"}}});
    accounts = fromMenu("actfrmCARIKART");
    accounts.add().enter({{"ACTNO", "120.001"}, {"ACTNAME", "Deniz Kırtasiye"}, {"SEKTOR", "Kırtasiye"}}).save();
    EXPECT_THAT(rows("SELECT A.ACTNAME, U.SEKTOR FROM ACT A JOIN USRVE_ACT_401_11 U ON U.ACTID = A.ACTID"),
                ElementsAre("Deniz Kırtasiye|Kırtasiye"));
    accounts.close();

    // A wizard for new warehouses, whose pages the user gives the fields in the list's layout.
    CardDriver depots = fromMenu("actfrmDepo");
    whenShown("TfrmListeDuzenle", [](Screen editor) {
        const auto rowOf = [&](const char* field) { return editor.grid().dataSet()->findRow("FIELDNAME", {field}); };
        editor.clickCell({}, rowOf("DEPOTNO"), "WPAGENO").type("1\n");
        editor.clickCell({}, rowOf("DEPOTNAME"), "WPAGENO").type("2\n");
        editor.click("btnkaydet");
    });
    depots.chooseFromMenu("dbgSorgula", "Görünüm Düzenle");
    whenShown("TfrmglbUserDefineForm", [](Screen shown) {
        CardDriver wizard(shown);
        wizard.enter({{"DEPOTNO", "D2"}}).click("btnIleri");
        wizard.enter({{"DEPOTNAME", "Yedek Depo"}}).click("btnOk");
    });
    depots.add();
    EXPECT_THAT(rows("SELECT DEPOTNO, DEPOTNAME FROM DEPOT ORDER BY 1"), ElementsAre("D1|Merkez", "D2|Yedek Depo"));
    depots.close();

    // A form of the company's own, which then has its own entry in the menu.
    CardDriver definitions = fromMenu("actfrmUserFormDefine");
    definitions.add().enter({{"FORMNO", "BAKIM"}, {"FORMDESCRIPTION", "Araç Bakım"}}).save();
    const int tag = 1800 + definitions["FORMID"].AsInteger();
    definitions.close();
    CardDriver service = fromMenu(QString("actfrmUserForm_%1").arg(tag));
    define(service, "Firma Tanımlı Alan",
           {{{"alanadi", "plaka"}, {"tip", "Metin"}, {"uzunluk", "12"}, {"etiket", "Plaka"}}});
    service = fromMenu(QString("actfrmUserForm_%1").arg(tag));
    service.add().enter({{"DESCRIPTION", "Yağ değişimi"}, {"PLAKA", "34 ABC 12"}}).save();
    service.close();
    service = fromMenu(QString("actfrmUserForm_%1").arg(tag));
    service.goTo("DESCRIPTION", "Yağ değişimi").click("btnDetayAc");
    EXPECT_EQ(service.text("PLAKA"), "34 ABC 12");
    EXPECT_THAT(rows(QString("SELECT NO, DESCRIPTION FROM USR_FORM_11_%1").arg(tag - 1800)),
                ElementsAre("00001|Yağ değişimi"));
}

TEST_F(UserFieldsFromTheMenu, TheAccountCardKeepsItsRequiredFieldsItsTableAndTheirArrangement) {
    CardDriver accounts = fromMenu("actfrmCARIKART");
    define(accounts, "Firma Tanımlı Alan",
           {{{"alanadi", "sektor"}, {"tip", "Metin"}, {"uzunluk", "30"}, {"etiket", "Sektör"}, {"ZORUNLU", "x"}},
            {{"alanadi", "temsilci"}, {"tip", "Metin"}, {"uzunluk", "40"}, {"etiket", "Temsilci"}}});
    accounts = fromMenu("actfrmCARIKART");
    define(accounts, "Firma Tanımlı Tablo",
           {{{"alanadi", "yetkili"}, {"tip", "Metin"}, {"uzunluk", "40"}, {"etiket", "Yetkili"}}}, "Yetkililer");

    // A special user moves the representative to a page of its own.
    session().glbSpecialUser = true;
    accounts = fromMenu("actfrmCARIKART");
    accounts.add().enter({{"ACTNO", "120.001"}, {"ACTNAME", "Deniz Kırtasiye"}, {"TEMSILCI", "Ayşe Demir"}});
    expectMessage("\"Sektör\" (SEKTOR)");
    accounts.save();
    EXPECT_EQ(count("ACT"), 0) << "a card without its required field is not saved";
    whenShown("TfrmAskTabName", [](Screen shown) {
        CardDriver(shown).enter({{"cmbSekme", "Ticari"}}).click("btnOnayla");
    });
    whenShown("TnewLayoutControlCustomizeForm", [this](Screen shown) {
        CardDriver designer(shown);
        const int row = designer.rows("grdItems", {"FIELDNAME"}).indexOf("TEMSILCI");
        ASSERT_GE(row, 0);
        designer.clickCell("grdItems", row, "FIELDNAME").click("btnSekmeTasi");
        answer(Yes).to("Düzenin kaydedilmesi önerilir");
        designer.click("btnKapat");
    });
    accounts.chooseFromMenu("tsUsrPage1_0", "Tasarım Aracı...");
    accounts.enter({{"SEKTOR", "Kırtasiye"}});
    accounts.addRow("grdUsrDtl0", {{"YETKILI", "Mehmet Yıldız"}});
    accounts.save();
    accounts.close();

    accounts = fromMenu("actfrmCARIKART");
    accounts.goTo("ACTNO", "120.001").click("btnDetayAc");
    EXPECT_EQ(accounts.text("SEKTOR"), "Kırtasiye");
    EXPECT_EQ(accounts.text("TEMSILCI"), "Ayşe Demir");
    EXPECT_EQ(accounts.form().get<Control>("tsUsrPage1_1").Caption(), "Ticari");
    EXPECT_THAT(accounts.rows("grdUsrDtl0", {"YETKILI"}), ElementsAre("Mehmet Yıldız"));
    accounts.focus("SEKTOR");
    accounts.screenshot("story_account_card");
}

} // namespace
} // namespace kavrel
