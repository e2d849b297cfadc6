#include "core/screens/dispatcher.h"
#include "core/screens/shortcuts.h"
#include "forms/lists/list_form.h"
#include "forms/search/list_search.h"
#include "tests/support/cards/card_driver.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::ElementsAre;
constexpr int ListCode = 9001;

class TfrmDepotList final : public TfrmUpListForm {
    void define() override {
        Caption = "Depolar";
        master({.table = "DEPOT", .key = "DEPOTID"});
        list({Column{"DEPOTNO", "Depo No"}.required(), {"DEPOTNAME", "Depo Adı"}, {"DESCRIPTION", "Açıklama"}});
    }
};
const RegisterForm<TfrmDepotList> registration{"TfrmDepotList"};

struct ListForm : CompanyTest {
    ListForm() {
        for (int id : {101, 102, 103})
            insert(
                "DEPOT",
                {{"DEPOTID", id}, {"DEPOTNO", QString("D%1").arg(id)}, {"DEPOTNAME", id == 102 ? "Işık'ın" : "Ana"}});
        insert("DEPOT", {{"COMPANYID", 99}, {"DEPOTID", 104}, {"DEPOTNO", "YABANCI"}});
    }

    static CardDriver openList(const QString& name = "frmDepotList") {
        ExecuteForm(nullptr, name, ListCode);
        return Screen(*AktifForm());
    }
    static QStringList numbers(const Screen& list) { return list.rows("dbgSorgula", {"DEPOTNO"}); }
};

TEST_F(ListForm, ListsSearchesAndSortsTheCompanysRows) {
    setParameter("SCREENRECORDCOUNT", "2");
    auto list = openList();
    EXPECT_THAT(numbers(list), ElementsAre("D101", "D102"));
    list.type("D\n");
    EXPECT_THAT(numbers(list), ElementsAre("D101", "D102", "D103"));
    list.clickHeader("dbgSorgula", "DEPOTNO").clickHeader("dbgSorgula", "DEPOTNO").screenshot("list_form");
    EXPECT_THAT(numbers(list), ElementsAre("D103", "D102", "D101"));
    list.clickCell("dbgSorgula", 0, "DEPOTNAME").type("ışık'\n");
    EXPECT_EQ(list.text("edtAraDeger"), "IşIk") << "the apostrophe is not taken, the dotless i goes in as I";
    list.clickCell("dbgSorgula", 0, "DEPOTNO").type("{~`%");
    EXPECT_EQ(list.text("edtAraDeger"), "{~`") << "unlike a card's list, a list takes the signs up to ~";
    EXPECT_THAT(numbers(list), ElementsAre("D102"));
}

TEST_F(ListForm, ASearchOfAllRowsEndsTheNarrowing) {
    auto list = openList();
    list.fill("cbAraAlan", "Depo Adı").focus("edtAraDeger").type("Ana\n");
    EXPECT_THAT(numbers(list), ElementsAre("D101", "D103"));
    list.fill("edtAraDeger", "+*").focus("edtAraDeger").press("Enter");
    EXPECT_THAT(numbers(list), ElementsAre("D101", "D103")) << "within the earlier result";
    list.fill("edtAraDeger", "+Işık").focus("edtAraDeger").press("Enter");
    EXPECT_THAT(numbers(list), ElementsAre("D102")) << "the narrowing ended with the search of all rows";
}

TEST_F(ListForm, AddsEditsAndDeletesButRefusesATakenNumber) {
    auto list = openList();
    list.add().type("D101\tYeni");
    expectMessage("başka kayıt var");
    list.save().clickCell("dbgSorgula", 3, "DEPOTNO").type("D200\t");
    list.save();
    EXPECT_THAT(rows("SELECT DEPOTNAME, STATUS, COMPANYID FROM DEPOT WHERE DEPOTNO = 'D200' AND DEPOTID > 0"),
                ElementsAre("Yeni|2|11"));

    list.change().clickCell("dbgSorgula", 3, "DESCRIPTION").type("kendi numarası");
    list.save();
    EXPECT_EQ(count("DEPOT", "DESCRIPTION = 'kendi numarası'"), 1);
    answer(Yes).to("sil");
    list.command("Sil");
    EXPECT_EQ(count("DEPOT", "DEPOTNO = 'D200'"), 0);
}

TEST_F(ListForm, ARowWhoseSaveFailsAfterItsWriteStaysTypedAndIsSavedNextTime) {
    auto list = openList();
    DataSet& shown = list.as<TfrmUpListForm>().qryMaster;
    bool failing = false;
    shown.AfterPost += [&] {
        if (std::exchange(failing, false))
            throw Error("disk dolu");
    };
    const auto saveFailingOnce = [&] {
        failing = true;
        expectMessage("disk dolu");
        list.save();
    };

    // The typed value stays on the screen, unstored, and the next save stores it.
    const auto keptAndSavedNextTime = [&](DataSetState state, const char* field, const QString& typed) {
        saveFailingOnce();
        const QString stored = QString("DEPOTNO = 'D300' AND %1 = '%2'").arg(field, typed);
        EXPECT_EQ(count("DEPOT", stored), 0);
        EXPECT_EQ(count("DEPOT", "DEPOTNO = 'D300'"), state == dsInsert ? 0 : 1);
        EXPECT_EQ(shown.State(), state);
        EXPECT_EQ(shown[field].AsString(), typed);
        list.save();
        EXPECT_EQ(count("DEPOT", stored), 1);
    };
    list.add().type("D300\tYeni");
    keptAndSavedNextTime(dsInsert, "DEPOTNAME", "Yeni");
    list.change().clickCell("dbgSorgula", 3, "DESCRIPTION").type("değişti");
    keptAndSavedNextTime(dsEdit, "DESCRIPTION", "değişti");
}

TEST_F(ListForm, SpreadsAValueDownOnlyWithTheRightToEdit) {
    auto list = openList();
    answer(Yes).to("Eminmisiniz");
    list.clickCell("dbgSorgula", 1, "DEPOTNAME").chooseFromMenu("dbgSorgula", "miDegerYay");
    EXPECT_THAT(rows("SELECT DEPOTID FROM DEPOT WHERE DEPOTNAME = 'Ana'"), ElementsAre("101"));

    deny(ListCode, RightEdit);
    expectMessage("Yetkiniz Yok");
    list.chooseFromMenu("dbgSorgula", "miDegerYay");
    expectMessage("Yetkiniz Yok");
    list.change();
    EXPECT_FALSE(list.as<TfrmUpListForm>().qryMaster.editing());
}

TEST_F(ListForm, AValueIsSpreadOverAllTheRowsBelowOrOverNone) {
    insert("DEPOT", {{"DEPOTID", 105}, {"DEPOTNAME", "Numarasız"}});
    auto list = openList();
    answer(Yes).to("Eminmisiniz");
    expectMessage("Depo No - [DEPOTNO]");
    list.clickCell("dbgSorgula", 0, "DEPOTNAME").chooseFromMenu("dbgSorgula", "miDegerYay");
    EXPECT_THAT(rows("SELECT DEPOTNAME FROM DEPOT WHERE COMPANYID = 11 ORDER BY DEPOTID"),
                ElementsAre("Ana", "Işık'ın", "Ana", "Numarasız"));
    EXPECT_FALSE(list.as<TfrmUpListForm>().qryMaster.editing());
    EXPECT_THAT(list.rows("dbgSorgula", {"DEPOTNAME"}), ElementsAre("Ana", "Işık'ın", "Ana", "Numarasız"));
}

TEST_F(ListForm, ButtonsShowTheKeysThatPressThem) {
    const auto tipOf = [](const Screen& screen, const QString& button) {
        return screen.control(button).widget()->toolTip();
    };
    auto list = openList();
    EXPECT_EQ(tipOf(list, "BTNYeni"), "Yeni Kayıt [F2]");
    EXPECT_EQ(tipOf(list, "BTNKaydet"), "Kaydet [F6]");
    EXPECT_EQ(tipOf(list, "BTNKapat"), "Kapat [F8]");
    list.close();

    // The user's own keys follow.
    for (Shortcut& shortcut : KisaYollar())
        if (shortcut.command == "Kaydet")
            shortcut.key = "Ctrl+S";
    const auto back = qScopeGuard([] { KisaYollariYukle(); });
    auto again = openList();
    EXPECT_EQ(tipOf(again, "BTNKaydet"), "Kaydet [Ctrl+S]");
}

TEST_F(ListForm, KeepsTheDocumentRoots) {
    auto roots = openList("frmRootTanim");
    roots.add().type("77001\tDeneme");
    roots.save().screenshot("document_roots");
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM TRANSROOT WHERE ROOT = 77001"), ElementsAre("Deneme"));
}

} // namespace
} // namespace kavrel
