#include "core/screens/dispatcher.h"
#include "forms/definitions/document_type_form.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
constexpr int DefinitionsCode = 9002;

class TfrmTrialDefinitions final : public TfrmUpEvrakTanim {
    void define() override {
        Caption = "Tanımlar";
        section("Evrak Türleri");
        documentTypes({.root = 7101, .caption = "Fatura && İade", .hasNotes = true},
                      {{"DESCRIPTION", "Açıklama"}, {"EFAT", "e-Fatura"}});
        section("Diğer");
        definition({"Units", "Birimler", "STOCKUNIT", "UNITID"}, {Column{"UNITNAME", "Adı"}.required()});
        definition({"Master", {}}, {"UNITNAME"});
        entry("Master__STOCKUNIT", "Aynı Birimler");
    }
};
const RegisterForm<TfrmTrialDefinitions> registration{"TfrmTrialDefinitions"};

struct Definitions : CompanyTest {
    Definitions() {
        for (int id : {501, 502})
            insert("DOCUMENTTYPE", {{"ROOT", 7101},
                                    {"DOCUMENTTYPEID", id},
                                    {"DOCUMENTTYPE", QString("T%1").arg(id)},
                                    {"EFAT", id == 502}});
    }

    static CardDriver openAt(int treeRow) {
        ExecuteForm(nullptr, "frmTrialDefinitions", DefinitionsCode);
        return Screen(*AktifForm()).clickCell("trlModul", treeRow, "ACIKLAMA");
    }
    static constexpr auto types = "grdDocumentType_7101";
    static QStringList defaults() {
        return rows("SELECT DOCUMENTTYPEID, DOCUMENTTYPEIDEFAT FROM USERDEFAULT WHERE FORMID = 7101");
    }
};

TEST_F(Definitions, TheButtonsWorkOnThePageThatTheTreeChose) {
    insert("STOCKUNIT", {{"COMPANYID", 99}, {"UNITID", 900}, {"UNITNAME", "YABANCI"}});
    auto screen = openAt(0);
    EXPECT_FALSE(screen.control("BTNYeni").Enabled);
    screen.press("Down Down Down");
    screen.add().type("KOLİ");
    EXPECT_FALSE(screen.control("trlModul").Enabled);
    screen.save().clickCell("trlModul", 4, "ACIKLAMA");
    EXPECT_THAT(screen.rows("grdMaster"),
                testing::AllOf(testing::Contains("KOLİ"), testing::Not(testing::Contains("YABANCI"))));

    screen.clickCell("trlModul", 1, "ACIKLAMA");
    EXPECT_EQ(screen.text("lblPage"), "Fatura & İade");
    screen.add().type("İhracat\t");
    screen.save().screenshot("document_types");
    EXPECT_EQ(
        count("DOCUMENTTYPE", "ROOT = 7101 AND DOCUMENTTYPE = 'İhracat' AND DOCUMENTTYPEID > 0 AND COMPANYID = 11"), 1);
}

TEST_F(Definitions, PicksARowForItsOpener) {
    whenShown("TfrmTrialDefinitions", [this](Screen picker) {
        EXPECT_FALSE(picker.control("trlModul").Visible);
        EXPECT_EQ(picker.form().Caption(), "Fatura & İade");
        CardDriver(picker).add();
        EXPECT_FALSE(picker.control("BTNSec").Visible);
        answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
        CardDriver(picker).cancel();
        EXPECT_TRUE(picker.control("BTNSec").Visible);
        picker.clickCell(types, 1, "DESCRIPTION").press("Enter");
    });
    EXPECT_EQ(ExecuteModalFormParam({.FormName = "frmTrialDefinitions",
                                     .FormParam = "DocumentType_7101",
                                     .ResultField = "DOCUMENTTYPE",
                                     .Tanim = true}),
              "T502");
}

TEST_F(Definitions, ATypeInUseOrOfABranchStays) {
    insert("INVOICE", {{"RECEIPTID", 1}, {"RECEIPTTYPE", 501}});
    db().execute("UPDATE DOCUMENTTYPE SET SUBEID = 3 WHERE DOCUMENTTYPEID = 502");
    auto screen = openAt(1);
    for (const auto& [row, refusal] : {std::pair{0, "\"INVOICE\" Dosyasında Kullanılmış"}, {1, "Şube tanımlarından"}}) {
        answer(Yes).to("Sil");
        expectMessage(refusal);
        screen.clickCell(types, row, "DOCUMENTTYPE");
        screen.command("Sil");
    }
    {
        const DocumentSeeding seeding;
        db().execute("DELETE FROM INVOICE");
    }
    answer(Yes).to("Sil");
    screen.clickCell(types, 0, "DOCUMENTTYPE");
    screen.command("Sil");
    EXPECT_THAT(rows("SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE ROOT = 7101"), ElementsAre("502"));
}

TEST_F(Definitions, KeepsTheUsersDefaultTypes) {
    auto screen = openAt(1);
    EXPECT_FALSE(screen.control("cbDefaultEArsDocumentType").Visible);
    expectMessage("EFatura İşaretlenmemiş");
    screen.click("cbDefaultDocumentType").click("cbDefaultEFatDocumentType");
    EXPECT_FALSE(screen.edit("cbDefaultEFatDocumentType").Checked());
    screen.clickCell(types, 1, "DOCUMENTTYPE").click("cbDefaultEFatDocumentType");
    EXPECT_THAT(defaults(), ElementsAre("501|502"));
    EXPECT_THAT(rows("SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE ROOT = 7101 AND DEFAULTDOCUMENTTYPE = 1"),
                ElementsAre("501"));

    screen.clickCell(types, 1, "EFAT");
    screen.save();
    EXPECT_THAT(defaults(), ElementsAre("501|0"));
}

TEST_F(Definitions, BarsUsersFromAType) {
    auto screen = openAt(1);
    for (int barred : {1, 0}) {
        whenShown("TfrmUserList", [](Screen users) { users.clickCell({}, 0, "ACCESS").click("BtnTamam"); });
        screen.chooseFromMenu(types, "miKullaniciYetkileri");
        EXPECT_EQ(count("DOCUMENTTYPEACCESS", "DOCUMENTTYPEID = 501 AND COMPANYID = 11"), barred);
    }
}

} // namespace
} // namespace kavrel
