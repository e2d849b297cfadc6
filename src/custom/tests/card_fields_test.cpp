// The fields and detail tables that a company adds to a card, defined in their window and used on the card.
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "custom/fields/field_definitions.h"
#include "custom/fields/field_layout.h"
#include "platform/data/database.h"
#include "platform/os/paths.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"

#include <QLockFile>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CardFields : public CompanyTest {
protected:
    CardFields() { insertPencilInItsWarehouse(); }

    static CardDriver openStocks() { return openCard("frmStokKart", formcode::StockCard); }

    /// Types the rows into the definition window and applies them.
    void define(CardDriver& card, const QString& menuItem, const std::vector<CardDriver::Entries>& fields,
                const QString& description = {}) {
        whenShown("TfrmKullaniciAlanlar", [&](Screen shown) {
            CardDriver window(shown);
            if (!description.isEmpty())
                window.enter({{"edtAciklama", description}});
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

    // What is typed and then given up goes with the record's other changes.
    stocks.change().enter({{"RENK", "Sarı"}});
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    stocks.cancel();
    EXPECT_EQ(stocks.text("RENK"), "Mavi");

    stocks.close();
    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_EQ(stocks.text("RENK"), "Mavi");
}

TEST_F(CardFields, TheDefinitionWindowMarksWhatLosesTheLayoutAndKeepsTheLengthOfAYesNoField) {
    CardDriver stocks = openStocks();
    define(stocks, "Firma Tanımlı Alan", {{{"alanadi", "renk"}, {"tip", "Metin"}, {"uzunluk", "20"}}});
    stocks = openStocks();
    whenShown("TfrmKullaniciAlanlar", [&](Screen shown) {
        CardDriver window(shown);
        window.addRow("grdAlanlar", {{"alanadi", "on-ay"}, {"tip", "Evet/Hayır"}}); // typed as a name
        window.click("btnKaydet");
        GridView& grid = window.grid("grdAlanlar");
        const auto marked = [&](int row) { return grid.cell(row, grid.column("etiket")).background.isValid(); };
        EXPECT_FALSE(marked(0));
        EXPECT_TRUE(marked(1));

        grid.setFocusedRowIndex(1);
        grid.setFocusedColumn(grid.column("uzunluk"));
        window.type("9");
        EXPECT_EQ(grid.dataSet()->State(), dsBrowse);
        grid.grid().commit();
        grid.setFocusedRowIndex(0);
        grid.setFocusedColumn(grid.column("uzunluk"));
        window.type("30");
        grid.grid().commit();
        window.click("btnKaydet");
        EXPECT_THAT(window.rows("grdAlanlar", {"alanadi", "uzunluk"}), ElementsAre("RENK|30", "ONAY|1"));
        EXPECT_FALSE(marked(0)); // a longer text keeps the layout
        window.click("btnKapat");
    });
    stocks.chooseFromMenu("dbgSorgula", "Firma Tanımlı Alan");
}

TEST_F(CardFields, ADateFieldKeepsItsTimeOfDay) {
    CardDriver stocks = openStocks();
    define(stocks, "Firma Tanımlı Alan", {{{"alanadi", "teslim"}, {"tip", "Tarih"}, {"etiket", "Teslim"}}});
    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change().enter({{"TESLIM", "31.12.2026 14:30"}}).save();
    EXPECT_THAT(rows("SELECT TESLIM FROM USRVE_STOCK_301_11"), ElementsAre("2026-12-31 14:30:00.000"));
    EXPECT_EQ(stocks.text("TESLIM"), "31.12.2026 14:30");
}

TEST_F(CardFields, DetailTablesAreSavedWithTheCardOrNotAtAll) {
    CardDriver stocks = openStocks();
    define(stocks, "Firma Tanımlı Tablo",
           {{{"alanadi", "telefon"}, {"tip", "Metin"}, {"uzunluk", "20"}, {"etiket", "Telefon"}, {"ZORUNLU", "x"}},
            {{"alanadi", "kisi"}, {"tip", "Metin"}, {"uzunluk", "30"}, {"etiket", "Kişi"}}},
           "İletişim");
    EXPECT_THAT(rows("SELECT ALANADI, TABLOACIKLAMA FROM KULLANICIALANLAR WHERE TABLOADI = 'VE_STOCKDTL_301'"),
                ElementsAre("ITEMNO|İletişim", "KISI|İletişim", "TELEFON|İletişim"));

    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change();
    stocks.addRow("grdUsrDtl0", {{"TELEFON", "555 01 02"}, {"KISI", "Ayşe"}});
    stocks.addRow("grdUsrDtl0", {{"TELEFON", "555 03 04"}});
    stocks.screenshot("card_user_table");
    stocks.save();
    EXPECT_THAT(rows("SELECT STOCKID, ITEMNO, TELEFON, KISI FROM USRVE_STOCKDTL_301 ORDER BY ITEMNO"),
                ElementsAre("1|1|555 01 02|Ayşe", "1|2|555 03 04|"));
    stocks.change();
    stocks.addRow("grdUsrDtl0", {{"TELEFON", "555 05 06"}});
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    stocks.cancel();
    EXPECT_EQ(stocks.rows("grdUsrDtl0", {"TELEFON"}).size(), 2);

    // A line that the database refuses fails the whole save, the card's own change too.
    db().execute("ALTER TABLE USRVE_STOCKDTL_301 ADD CONSTRAINT CK_TELEFON CHECK (TELEFON <> 'yok')");
    stocks.change().enter({{"STOCKNAME", "Kurşun kalem HB"}});
    stocks.addRow("grdUsrDtl0", {{"TELEFON", "yok"}});
    expectMessage("CK_TELEFON");
    expectLogged("ExKullTablKayd001");
    stocks.save();
    EXPECT_TRUE(stocks.editing());
    EXPECT_THAT(rows("SELECT STOCKNAME FROM STOCK WHERE STOCKID = 1"), ElementsAre("Kurşun kalem"));
    EXPECT_EQ(count("USRVE_STOCKDTL_301"), 2);
}

TEST_F(CardFields, ChoicesComeFromTheSelectionOrTheSpecialCodesOfTheField) {
    insert("DEPOT", {{"DEPOTID", 2}, {"DEPOTNO", "D2"}, {"DEPOTNAME", "Şube"}, {"STATUS", 2}});
    insert("DEPOT", {{"COMPANYID", 99}, {"DEPOTID", 3}, {"DEPOTNO", "D3"}, {"DEPOTNAME", "Başka şirket"}});
    insert("GLBSPECDEF", {{"ROOT", "USRVE_STOCK_301_11"},
                          {"ROOTFIELD", "SPECCODE1U"},
                          {"ITEMNO", 1},
                          {"CODE", "K"},
                          {"DESCRIPTION", "Kırmızı"}});
    const auto text = [](const char* name, const char* selection) {
        return userfields::FieldDefinition{
            .page = "Sayfa 1", .name = name, .type = "NVARCHAR", .length = 20, .caption = name, .comboSql = selection};
    };
    userfields::applyDefinitions(
        {.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
        {text("DEPO", "SELECT DEPOTID, DEPOTNAME FROM DEPOT WHERE COMPANYID = :companyid ORDER BY 1"),
         text("DEPOKODU", "SELECT DEPOTNO, DEPOTNAME, DEPOTNO FROM DEPOT WHERE COMPANYID = :COMPANYID ORDER BY 1"),
         text("SPECCODE1U", "")});
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change();
    QStringList offered;
    for (const char* field : {"DEPO", "DEPOKODU", "SPECCODE1U"}) {
        for (const ChoiceItem& item : stocks.edit(field).choices())
            offered << QString(field) + ":" + item.value.toString() + "=" + item.description;
    }
    EXPECT_THAT(offered, ElementsAre("DEPO:1=Merkez", "DEPO:2=Şube", "DEPOKODU:D1=Merkez;D1", "DEPOKODU:D2=Şube;D2",
                                     "SPECCODE1U:K=K-Kırmızı"));
    stocks.enter({{"DEPO", "Şube"}, {"SPECCODE1U", "K-Kırmızı"}}).save();
    EXPECT_THAT(rows("SELECT DEPO, SPECCODE1U FROM USRVE_STOCK_301_11"), ElementsAre("2|K"));
}

TEST_F(CardFields, TheUsersSettingsHideLockOrRequireAField) {
    const auto text = [](const char* name, bool adminOnly) {
        return userfields::FieldDefinition{
            .page = "Sayfa 1", .name = name, .type = "NVARCHAR", .length = 20, .caption = name, .adminOnly = adminOnly};
    };
    userfields::applyDefinitions(
        {.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
        {text("GIZLI", false), text("SABIT", false), text("GEREKLI", false), text("YONETICI", true)});
    for (const auto& [field, flag] : {std::pair{"GIZLI", "HIDE"}, {"SABIT", "NOTEDIT"}, {"GEREKLI", "REQUIRED"}})
        insert(
            "FIELDDISPLAY",
            {{"USERID", UserId}, {"TABLENAME", "301"}, {"QRYNAME", "dbgSorgulaTv"}, {"FIELDNAME", field}, {flag, 1}});
    deny(formcode::StockCard, RightEditView);
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change();
    EXPECT_FALSE(stocks.edit("GIZLI").Visible());
    EXPECT_FALSE(stocks.edit("YONETICI").Visible());
    EXPECT_FALSE(stocks.edit("SABIT").canModify());
    expectMessage("\"GEREKLI\" (GEREKLI)");
    stocks.save();
    stocks.enter({{"GEREKLI", "var"}}).save();
    EXPECT_THAT(rows("SELECT GEREKLI FROM USRVE_STOCK_301_11"), ElementsAre("var"));
}

TEST_F(CardFields, ConditionalMessagesAskOrRefuseBeforeAnOperation) {
    userfields::applyDefinitions(
        {.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
        {{.page = "Sayfa 1", .name = "ADET", .type = "FLOAT", .length = 4, .caption = "Adet"}});
    const auto rule = [](int itemNo, const char* event, const char* field, int comparison, const char* value,
                         const char* kind, const char* message) {
        insert("GLBEVENTCONDITION", {{"TAGNO", formcode::StockCard},
                                     {"ITEMNO", itemNo},
                                     {"CONEVENTTYPE", event},
                                     {"CONDITIONFIELD", field},
                                     {"CONDITION", QString::number(comparison)},
                                     {"CONDITIONVALUE", value},
                                     {"CONMSGTYPE", kind},
                                     {"CONMSG", message}});
    };
    rule(1, "BEFOREDELETE", "STATUS", 0, "2", "ABORT", "Aktif stok silinemez");
    rule(2, "BEFOREPOST", "ADET", 1, "10", "MESSAGE", "Adet 10'dan az, kaydedilsin mi?");

    CardDriver stocks = openStocks();
    expectMessage("Koşullu Mesaj Tanımından İşlem İptal Edildi.\rAktif stok silinemez");
    stocks.goTo("STOCKNO", "KALEM").remove();
    EXPECT_EQ(count("STOCK"), 1);

    // An empty numeric user field counts as 0, which is less than 10.
    stocks.goTo("STOCKNO", "KALEM").change().enter({{"STOCKNAME", "Kalem HB"}});
    answer(No).to("Adet 10'dan az");
    stocks.save();
    EXPECT_TRUE(stocks.editing());
    answer(Yes).to("Adet 10'dan az");
    stocks.save();
    EXPECT_THAT(rows("SELECT STOCKNAME FROM STOCK"), ElementsAre("Kalem HB"));
    stocks.change().enter({{"ADET", "12"}}).save();
    EXPECT_THAT(rows("SELECT ADET FROM USRVE_STOCK_301_11"), ElementsAre("12"));
}

TEST_F(CardFields, TheRulesDialogOffersTheListsFieldsAndRefusesAValueThatDoesNotFit) {
    CardDriver stocks = openStocks();
    whenShown("TfrmGlbEventCondition", [](Screen shown) {
        CardDriver dialog(shown);
        dialog.click("btnYeni");
        QString remaining;
        for (const ChoiceItem& item : dialog.edit("cmbAlanAdi").choices())
            remaining = item.value == "QREM" ? item.description : remaining;
        dialog.enter({{"DESCRIPTION", "Eksi bakiye uyarısı"},
                      {"cmbAlanAdi", remaining},
                      {"CONDITION", "="},
                      {"edtDeger", "bir"},
                      {"CONEVENTTYPE", "Düzeltmeden Önce"},
                      {"CONMSGTYPE", "İşlemi Kes"},
                      {"CONMSG", "Bakiyesi olmayan stok düzeltilemez"}});
        dialog.screenshot("event_conditions");
        dialog.click("btnKaydet");
        dialog.enter({{"edtDeger", "3"}}).click("btnKaydet").click("btnKapat");
    });
    expectMessage("Girilen Değer Hatalı");
    stocks.chooseFromMenu("dbgSorgula", "Koşullu Mesaj Tanımları");
    EXPECT_THAT(rows("SELECT TAGNO, ITEMNO, CONDITIONFIELD, CONDITION, CONDITIONVALUE, CONEVENTTYPE FROM "
                     "GLBEVENTCONDITION"),
                ElementsAre("301|1|QREM|0|3|BEFOREEDIT"));
}

TEST_F(CardFields, FormulasFillFieldsFromTheOthersWhenTheCardIsSaved) {
    const auto number = [](const char* name, int order, const QString& formula) {
        return userfields::FieldDefinition{.page = "Ölçüler",
                                           .name = name,
                                           .type = "FLOAT",
                                           .length = 4,
                                           .caption = name,
                                           .formula = formula,
                                           .formulaOrder = order};
    };
    userfields::applyDefinitions({.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
                                 {number("EN", 0, {}), number("BOY", 0, {}), number("ALAN", 10, "EN * BOY"),
                                  number("ORAN", 9, "ALAN / [B].STOCKID - EN"),
                                  number("BOLUM", 2, "EN / (BOY - BOY)")});
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").change().enter({{"EN", "2,5"}, {"BOY", "4"}}).save();
    // Orders 10, 2 and 9 go as text: ALAN first, so that ORAN sees it; a division by zero leaves BOLUM empty.
    EXPECT_THAT(rows("SELECT ALAN, ORAN, ISNULL(BOLUM, -1) FROM USRVE_STOCK_301_11"), ElementsAre("10|7.5|-1"));
}

TEST_F(CardFields, AWizardTakesTheNewRecordPageByPage) {
    userfields::applyDefinitions(
        {.definedTable = "VE_DEPOT_311_11", .keyColumn = "DEPOTID"},
        {{.page = "Sayfa 1", .name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk"}});
    for (const auto& [field, page, item] :
         {std::tuple{"DEPOTNO", 1, 1}, {"DEPOTNAME", 1, 2}, {"EMPLOYEEID", 1, 3}, {"RENK", 3, 1}})
        insert("FIELDWFORM", {{"USERID", UserId},
                              {"TABLENAME", "311"},
                              {"QRYNAME", "dbgSorgulaTv"},
                              {"FIELDNAME", field},
                              {"WPAGENO", page},
                              {"WPAGEITEMNO", item}});
    insert("FIELDWFORM", {{"USERID", UserId},
                          {"TABLENAME", "311"},
                          {"QRYNAME", "dbgSorgulaTv"},
                          {"FIELDNAME", "NOTES"},
                          {"WPAGENO", 0}});
    whenShown("TfrmglbUserDefineForm", [](Screen shown) {
        CardDriver wizard(shown);
        EXPECT_FALSE(wizard.control("btnGeri").Enabled());
        EXPECT_EQ(wizard.edit("EMPLOYEEID").Properties.Kind(), EditKind::Choice); // a list by its lookup
        wizard.enter({{"DEPOTNO", "D9"}, {"DEPOTNAME", "Yedek Depo"}});
        wizard.screenshot("entry_wizard");
        wizard.click("btnIleri");
        EXPECT_FALSE(wizard.control("btnIleri").Enabled());
        wizard.enter({{"RENK", "Beyaz"}}).click("btnOk");
    });
    CardDriver depots = openCard("frmDepo", formcode::DepotCard);
    depots.add();
    EXPECT_FALSE(depots.editing());
    EXPECT_THAT(rows("SELECT D.DEPOTNAME, U.RENK FROM DEPOT D JOIN USRVE_DEPOT_311_11 U ON U.DEPOTID = D.DEPOTID "
                     "WHERE D.DEPOTNO = 'D9'"),
                ElementsAre("Yedek Depo|Beyaz"));
}

TEST_F(CardFields, ALayoutThatCannotBeStoredIsToldAndTheStoredOneStays) {
    userfields::applyDefinitions(
        {.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
        {{.page = "Genel", .name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk", .order = 1}});
    insert("KULLANICIALANLARDSGN", {{"TABLOADI", "VE_STOCK_301_11"}, {"DESIGN", QByteArray()}, {"VERSION", 2}});
    db().execute("ALTER TABLE KULLANICIALANLARDSGN ADD CONSTRAINT CK_ONLY_OLD CHECK (VERSION < 3)");
    session().glbSpecialUser = true;
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    expectMessage("Kullanıcı Alanlar Tasarım Kaydetme hatası:");
    expectMessage("ExSvBlb001 : ");
    stocks.chooseFromMenu("tsUsrPage1_0", "Düzeni Kaydet");
    EXPECT_THAT(rows("SELECT VERSION FROM KULLANICIALANLARDSGN WHERE TABLOADI = 'VE_STOCK_301_11'"), ElementsAre("2"));
}

TEST_F(CardFields, ASpecialUserArrangesTheFieldsAndTheCardKeepsTheArrangement) {
    const auto text = [](const char* name, const char* page, int order) {
        return userfields::FieldDefinition{
            .page = page, .name = name, .type = "NVARCHAR", .length = 20, .caption = name, .order = order};
    };
    userfields::applyDefinitions({.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
                                 {text("RENK", "Genel", 1), text("MARKA", "Genel", 2), text("ESKI", "Genel", 3)});
    session().glbSpecialUser = true;
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    whenShown("TfrmAskTabName", [](Screen shown) {
        CardDriver dialog(shown);
        dialog.enter({{"cmbSekme", "Tedarik"}}).click("btnOnayla");
    });
    whenShown("TnewLayoutControlCustomizeForm", [this](Screen shown) {
        CardDriver designer(shown);
        designer.clickCell("grdItems", 0, "CAPTION").type("Rengi\n");
        designer.clickCell("grdItems", 1, "FIELDNAME").click("btnSekmeTasi");
        designer.clickCell("grdItems", 1, "FIELDNAME");
        answer(Yes).to("ESKI Alan içeriğini silmek istediğinizden emin misiniz?");
        designer.click("btnAlanSil");
        designer.screenshot("field_layout_designer");
        answer(Yes).to("Düzenin kaydedilmesi önerilir");
        designer.click("btnKapat");
    });
    stocks.chooseFromMenu("tsUsrPage1_0", "Tasarım Aracı...");
    EXPECT_THAT(rows("SELECT ALANADI, TABLOACIKLAMA FROM KULLANICIALANLAR ORDER BY 1"),
                ElementsAre("MARKA|Tedarik", "RENK|Genel"));
    EXPECT_THAT(rows("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'USRVE_STOCK_301_11' "
                     "ORDER BY 1"),
                ElementsAre("MARKA", "RENK", "STOCKID"));
    EXPECT_THAT(rows("SELECT VERSION FROM KULLANICIALANLARDSGN WHERE TABLOADI = 'VE_STOCK_301_11'"), ElementsAre("3"));
    stocks.close();

    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_EQ(stocks.form().get<Control>("tsUsrPage1_0").Caption(), "Genel");
    EXPECT_EQ(stocks.form().get<Control>("tsUsrPage1_1").Caption(), "Tedarik");
    stocks.focus("RENK");
    stocks.screenshot("field_layout_arranged");
}

TEST_F(CardFields, TheDesignerAlignsTheChosenFieldsAcrossAndDownTheirPage) {
    const auto text = [](const char* name, int order) {
        return userfields::FieldDefinition{
            .page = "Genel", .name = name, .type = "NVARCHAR", .length = 20, .caption = name, .order = order};
    };
    userfields::applyDefinitions({.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
                                 {text("RENK", 1), text("MARKA", 2), text("MODEL", 3)});
    session().glbSpecialUser = true;
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    whenShown("TnewLayoutControlCustomizeForm", [this](Screen shown) {
        CardDriver designer(shown);
        designer.clickCell("grdItems", 0, "FIELDNAME").click("btnYataySag");
        designer.clickCell("grdItems", 1, "FIELDNAME").click("btnDikeyAlt").click("btnYatayOrta");
        EXPECT_THAT(designer.rows("grdItems", {"FIELDNAME", "ACROSS", "DOWN"}),
                    ElementsAre("RENK|Sağa|Sayfaya Göre", "MARKA|Ortaya|Alta", "MODEL|Sayfaya Göre|Sayfaya Göre"));
        designer.screenshot("field_layout_alignment");
        answer(Yes).to("Düzenin kaydedilmesi önerilir");
        designer.click("btnKapat");
    });
    stocks.chooseFromMenu("tsUsrPage1_0", "Tasarım Aracı...");
    userfields::FieldLayout stored;
    ASSERT_EQ(userfields::LoadFieldLayoutDesign("VE_STOCK_301_11", stored), userfields::layoutVersion);
    using Align = userfields::FieldLayout::Align;
    EXPECT_EQ(stored.pages[0].entries[0].across, Align::End);
    EXPECT_EQ(stored.pages[0].entries[1].down, Align::End);
    stocks.close();

    // Once opened again, the card shows them where they were put: right, bottom and centre, and the others as before.
    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc").focus(stocks.form().Name + "_MODEL1");
    const QWidget& page = *stocks.form().get<Control>("tsUsrPage1_0").widget();
    const auto bounds = [&](const char* field) {
        const QWidget& editor = *stocks.form().get<Control>(stocks.form().Name + "_" + field + "1").widget();
        return QRect(editor.mapTo(&page, QPoint()), editor.size());
    };
    stocks.screenshot("field_layout_aligned");
    const QRect renk = bounds("RENK"), marka = bounds("MARKA"), model = bounds("MODEL");
    EXPECT_GT(renk.right(), page.width() - 30) << "right";
    EXPECT_LT(model.right(), page.width() / 2) << "the page's own place";
    EXPECT_GT(marka.bottom(), page.height() - 30) << "bottom";
    EXPECT_GT(marka.top(), model.bottom()) << "below the one that follows it";
    EXPECT_TRUE(marka.left() > page.width() / 3 && marka.right() < page.width() * 2 / 3) << "centre, with its label";
}

TEST_F(CardFields, RenamingAPageRenamesItForItsFieldsAndTheStoredLayoutCanBeDropped) {
    const auto text = [](const char* name) {
        return userfields::FieldDefinition{
            .page = "Genel", .name = name, .type = "NVARCHAR", .length = 20, .caption = name};
    };
    userfields::applyDefinitions({.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"},
                                 {text("RENK"), text("MARKA"), text("MODEL")});
    session().glbSpecialUser = true;
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    whenShown("TfrmAskTabName", [](Screen shown) {
        CardDriver dialog(shown);
        EXPECT_EQ(dialog.text("edtMevcut"), "Genel");
        dialog.enter({{"cmbSekme", "Ürün"}});
        dialog.screenshot("page_name_dialog");
        dialog.click("btnOnayla");
    });
    stocks.chooseFromMenu("tsUsrPage1_0", "Sekme Başlığını Değiştir");
    EXPECT_THAT(rows("SELECT DISTINCT TABLOACIKLAMA FROM KULLANICIALANLAR"), ElementsAre("Ürün"));
    EXPECT_EQ(count("KULLANICIALANLARDSGN"), 1);

    answer(Yes).to("Tasarım düzenini silmek istediğinizden emin misiniz?");
    answer(Yes).to("Tasarım düzen (VE_STOCK_301_11) İçeriği silinecek.");
    answer(Ok).to("(VE_STOCK_301_11) Tasarımı silindi");
    stocks.chooseFromMenu("tsUsrPage2_0", "Düzeni Sil...");
    EXPECT_EQ(count("KULLANICIALANLARDSGN"), 0);

    // Only a special user changes the arrangement.
    session().glbSpecialUser = false;
    stocks.close();
    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    PopupMenu& menu = stocks.form().get<PopupMenu>("pmUserFieldLayout");
    menu.OnPopup(menu);
    EXPECT_FALSE(menu.find("miTasarimAraci")->Enabled());
    EXPECT_FALSE(menu.find("miDuzenKaydet")->Enabled());
}

TEST_F(CardFields, ASpecialUserDragsTheFieldsIntoTheirPlacesAndLetsTheTabsWrapIntoRows) {
    std::vector<userfields::FieldDefinition> fields;
    for (const char* name : {"RENK", "MARKA", "MODEL"})
        fields.push_back({.page = "Genel",
                          .name = name,
                          .type = "NVARCHAR",
                          .length = 20,
                          .caption = name,
                          .order = int(fields.size()) + 1});
    QStringList pages;
    for (const char* topic : {"Tedarik", "Ambalaj", "Kalite", "Garanti", "Depolama", "Gümrük", "Servis", "Teknik"})
        pages << QString(topic) + " Bilgileri" << QString(topic) + " Notları";
    for (int index = 0; index < pages.size(); ++index)
        fields.push_back({.page = pages[index],
                          .name = QString("EK%1").arg(index),
                          .type = "NVARCHAR",
                          .length = 20,
                          .caption = QString("Ek Bilgi %1").arg(index),
                          .order = 10 + index});
    userfields::applyDefinitions({.definedTable = "VE_STOCK_301_11", .keyColumn = "STOCKID"}, fields);
    session().glbSpecialUser = true;
    CardDriver stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    const auto order = [&stocks](const QString& page) {
        QStringList shown;
        for (const Control* control : stocks.form().get<Container>(page).controls()) {
            if (const auto* edit = dynamic_cast<const CustomEdit*>(control))
                shown << edit->Hint();
        }
        return shown;
    };
    ASSERT_EQ(stocks.form().get<Control>("tsUsrPage1_0").Caption(), "Genel");
    const QString editorOfModel = stocks.form().Name + "_MODEL1", editorOfRenk = stocks.form().Name + "_RENK1";

    // The designer of the layout works on one page at a time, whichever program opened it.
    QLockFile otherDesigner(dataFolder() + "field-layout-designer.lock");
    ASSERT_TRUE(otherDesigner.tryLock(0));
    expectMessage("Tasarım düzenleme aracı, ancak bir sekme için çalışmaktadır");
    stocks.chooseFromMenu("tsUsrPage1_0", "Tasarım Aracı...");
    otherDesigner.unlock();

    // Outside the layout mode a drag is a click into the edit.
    stocks.dragControl(editorOfModel, editorOfRenk);
    EXPECT_EQ(order("tsUsrPage1_0"), QStringList({"RENK", "MARKA", "MODEL"}));
    stocks.chooseFromMenu("tsUsrPage1_0", "Manuel Düzenlenebilir");
    stocks.dragControl(editorOfModel, editorOfRenk);
    EXPECT_EQ(order("tsUsrPage2_0"), QStringList({"MODEL", "RENK", "MARKA"}));

    // The tabs that do not fit one row wrap into more, and the page begins below them.
    auto& tabs = stocks.form().get<TupPageControl>("pcKullaniciAlanlar");
    const auto pageTop = [&tabs] { return tabs.ActivePage()->widget()->mapTo(tabs.widget(), QPoint()).y(); };
    const int inOneRow = pageTop();
    stocks.chooseFromMenu("tsUsrPage2_0", "Sekmeleri döşe");
    settleEvents();
    stocks.screenshot("field_pages_in_rows");
    EXPECT_GT(pageTop(), inOneRow + 10);
    stocks.chooseFromMenu("tsUsrPage2_0", "Düzeni Kaydet");
    stocks.close();

    stocks = openStocks();
    stocks.goTo("STOCKNO", "KALEM").click("btnDetayAc");
    EXPECT_EQ(order("tsUsrPage1_0"), QStringList({"MODEL", "RENK", "MARKA"}));
}

} // namespace
} // namespace kavrel
