// The restaurant's tables, made in runs by the wizard, and its definition lists.
#include "core/screens/dispatcher.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "tests/support/cards/card_driver.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct RestaurantTables : CompanyTest {
    /// The names that the wizard previews for a prefix, a first number and a count.
    QStringList previewed(const QString& first, int count) {
        QStringList names;
        whenShown("TfrmMasaWizardRest", [&](Screen wizard) {
            wizard.edit("edtMASAON").setEditValue("M");
            wizard.edit("edtMASAARKA").setEditValue(first);
            wizard.edit("edtMASAADET").setEditValue(count);
            wizard.click("btnOnizleme");
            names = wizard.rows("grdOnizleme");
            wizard.click("btnCancel");
        });
        open("TfrmMasaTanimRest").click("BTNYeni");
        closeAllForms();
        return names;
    }
};

TEST_F(RestaurantTables, TheWizardNumbersTablesAsTheFirstNumberIsTyped) {
    EXPECT_THAT(previewed("01", 3), ElementsAre("M01", "M02", "M03"));
    EXPECT_EQ(previewed("1", 12).mid(8), (QStringList{"M9", "M10", "M11", "M12"}));
    EXPECT_THAT(previewed("08", 3), ElementsAre("M08", "M09", "M10"));
    expectMessage("Masa Başlangıç No Değeri Yanlış");
    EXPECT_THAT(previewed("A1", 3), IsEmpty());
    EXPECT_EQ(count("ACT"), 0) << "a cancelled wizard makes no table";
}

TEST_F(RestaurantTables, TheWizardWithoutGroupsSaysWhereTheyAreMade) {
    for (const bool withGroup : {false, true}) {
        if (withGroup)
            insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "BAHÇE"}});
        whenShown("TfrmMasaWizardRest", [withGroup](Screen wizard) {
            EXPECT_EQ(wizard.control("lblGrupYok").Visible(), !withGroup);
            EXPECT_THAT(wizard.text("lblGrupYok").toStdString(),
                        testing::HasSubstr("Cari Kartlar'da \"Grup Kodu\" alanının seçim listesine eklenir"));
            if (!withGroup)
                wizard.screenshot("restaurant_table_wizard_without_groups");
            wizard.click("btnCancel");
        });
        open("TfrmMasaTanimRest").click("BTNYeni");
        closeAllForms();
    }
}

TEST_F(RestaurantTables, TablesAreAccountsOfTheirOwnKindWhateverIsTyped) {
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "BAHÇE"}});
    Screen tables = open("TfrmMasaTanimRest");
    whenShown("TfrmMasaWizardRest", [](Screen wizard) {
        wizard.edit("edtGROUPCODE").setEditValue("BAHÇE");
        wizard.edit("edtMASAON").setEditValue("B");
        wizard.edit("edtMASAARKA").setEditValue("1");
        wizard.edit("edtMASAADET").setEditValue(2);
        wizard.click("btnOnizleme");
        wizard.screenshot("restaurant_table_wizard");
        wizard.click("btnOk");
    });
    tables.click("BTNYeni");
    EXPECT_THAT(rows("SELECT ACTNO, ACTNAME, GROUPCODE, ACTTYPE, SPECCODE4 FROM ACT ORDER BY ACTNO"),
                ElementsAre("B1|B1|BAHÇE|502|MASA", "B2|B2|BAHÇE|502|MASA"));
    tables.screenshot("restaurant_tables");

    db().execute("UPDATE ACT SET SPECCODE1 = 'X'");
    CardDriver list(tables);
    list.clickCell("dbgSorgula", 0, "ACTNAME");
    list.change().type("Bahçe 1");
    list.save();
    EXPECT_THAT(rows("SELECT ACTNAME, ACTTYPE, SPECCODE4 FROM ACT WHERE ACTNO = 'B1'"),
                ElementsAre("Bahçe 1|502|MASA"));
}

TEST_F(RestaurantTables, DefinitionRowsAreNumberedWithinTheirList) {
    ExecuteForm(nullptr, "frmRestTanimlari", 4156);
    Screen screen(*AktifForm());
    for (int row : {1, 2}) {
        screen.clickCell("trlModul", row, "ACIKLAMA");
        CardDriver definitions(screen);
        definitions.add().type("1\tAzaltılmış şeker\t");
        definitions.save();
    }
    screen.screenshot("restaurant_definitions");
    EXPECT_THAT(
        rows(
            "SELECT ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION FROM GLBSPECDEF WHERE ROOT = '4156' ORDER BY ROOTFIELD"),
        ElementsAre("4156|IPTALSEBEP|1|1|Azaltılmış şeker", "4156|OZELLIK|1|1|Azaltılmış şeker"));

    auto& reasons = screen.form().get<TupQuery>("qryIptalSebep");
    reasons.Edit();
    reasons["DESCRIPTION"] = "Yanlış sipariş";
    CardDriver(screen).save();
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION FROM GLBSPECDEF WHERE ROOTFIELD = 'IPTALSEBEP'"),
                ElementsAre("1|Yanlış sipariş"))
        << "an edited row keeps its number";
}

} // namespace
} // namespace kavrel
