// Forms that a company defines: the definition, its table, its card with user fields, and its removal.
#include "core/screens/form_codes.h"
#include "core/screens/screen_ports.h"
#include "platform/data/database.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class UserForms : public CompanyTest {
protected:
    static bool exists(const QString& table) { return bool(db().tableInfo(table)); }
    static void makeTable(const QString& table) { db().execute("CREATE TABLE " + table + " (ID INT)"); }
};

TEST_F(UserForms, AreDefinedRunAndKeepTheirRecordsWithTheirOwnFields) {
    CardDriver definitions = openCard("frmUserFormDefine", formcode::FirstUserForm);
    definitions.add().enter({{"FORMNO", "F1"}, {"FORMDESCRIPTION", "Araç Bakım"}}).save();
    const int number = definitions["FORMID"].AsInteger();
    definitions.screenshot("user_form_definition");
    const QString table = QString("USR_FORM_11_%1").arg(number);
    EXPECT_TRUE(exists(table));
    definitions.change().save(); // the table is made only when it is missing

    const int tag = formcode::FirstUserForm + number;
    CardDriver form = openCard("frmUserForm", tag);
    whenShown("TfrmKullaniciAlanlar", [](Screen shown) {
        CardDriver window(shown);
        window.addRow("grdAlanlar", {{"alanadi", "plaka"}, {"tip", "Metin"}, {"uzunluk", "12"}, {"etiket", "Plaka"}});
        window.click("btnKaydet");
        window.click("btnUygula");
    });
    answer(Ok).to("Değişiklikler başarıyla kayıt edildi");
    answer(Ok).to("formu kapatıp tekrar açmanızı");
    form.chooseFromMenu("dbgSorgula", "Firma Tanımlı Alan");
    const QString fields = QString("USRUSR_FORM_11_%1_%2_11").arg(number).arg(tag);
    EXPECT_TRUE(exists(fields));

    form = openCard("frmUserForm", tag);
    form.add().enter({{"DESCRIPTION", "Yağ değişimi"}, {"PLAKA", "34 ABC 12"}}).save();
    form.screenshot("user_form_record");
    EXPECT_THAT(
        rows(QString("SELECT R.NO, R.DESCRIPTION, F.PLAKA FROM %1 R JOIN %2 F ON F.ID = R.ID").arg(table, fields)),
        ElementsAre("00001|Yağ değişimi|34 ABC 12"));
}

TEST_F(UserForms, DeletingOneTakesItsOwnTablesAndFieldsOnly) {
    for (const int number : {1, 10}) {
        insert("USERDEFINEFORM", {{"FORMID", number}, {"FORMNO", QString("F%1").arg(number)}, {"ASTATUS", 0}});
        const QString defined = QString("USR_FORM_11_%1_%2_11").arg(number).arg(1800 + number);
        insert("KULLANICIALANLAR", {{"TABLOADI", defined}, {"ALANADI", "PLAKA"}});
        makeTable(QString("USR_FORM_11_%1").arg(number));
        makeTable("USR" + defined);
        makeTable(QString("USRUSR_FORM_11_%1DTL_%2").arg(number).arg(1800 + number));
    }
    CardDriver definitions = openCard("frmUserFormDefine", formcode::FirstUserForm);
    definitions.goTo("FORMNO", "F1");
    answer(Yes).to("Kaydı Silmek İstediğinize Eminmisiniz?");
    answer(Yes).to("Tekrar Onaylayın");
    definitions.remove();
    EXPECT_THAT(rows("SELECT FORMID FROM USERDEFINEFORM"), ElementsAre("10"));
    EXPECT_THAT(rows("SELECT TABLOADI FROM KULLANICIALANLAR"), ElementsAre("USR_FORM_11_10_1810_11"));
    EXPECT_FALSE(exists("USR_FORM_11_1") || exists("USRUSR_FORM_11_1_1801_11") || exists("USRUSR_FORM_11_1DTL_1801"));
    EXPECT_TRUE(exists("USR_FORM_11_10") && exists("USRUSR_FORM_11_10_1810_11") && exists("USRUSR_FORM_11_10DTL_1810"));
}

TEST_F(UserForms, TheScanForLeftOverTablesKeepsThoseOfOtherCompanies) {
    for (int number = 1; number <= 10; ++number)
        makeTable(QString("USR_FORM_11_%1").arg(number));
    insert("USERDEFINEFORM", {{"FORMID", 3}, {"FORMNO", "F3"}, {"ASTATUS", 0}});
    makeTable("USR_FORM_110_1");
    CardDriver definitions = openCard("frmUserFormDefine", formcode::FirstUserForm);
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    definitions.add().cancel();
    EXPECT_TRUE(exists("USR_FORM_110_1"));
    EXPECT_TRUE(exists("USR_FORM_11_3"));
    EXPECT_FALSE(exists("USR_FORM_11_1") || exists("USR_FORM_11_10"));
}

} // namespace
} // namespace kavrel
