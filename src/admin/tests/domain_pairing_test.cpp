#include "admin/tests/administration_test.h"
#include "core/settings/settings.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/list_box.h"

namespace kavrel {
namespace {

/// The last page of the rights wizard, over a directory of two accounts.
class DomainPairing : public AdministrationTest {
protected:
    QTemporaryDir folder;

    DomainPairing() {
        const QString path = folder.filePath("directory.ldif");
        QFile file(path);
        EXPECT_TRUE(file.open(QFile::WriteOnly));
        file.write("objectClass: user\nsAMAccountName: ali\n\nobjectClass: user\nsAMAccountName: ayse\n");
        file.close();
        IniWriteString("ActiveDirectory", "DizinDosyasi", path);
        insert("AUTUSERS", {{"USERID", 22}, {"USERCODE", "VELI"}, {"USERNAME", "Veli"}});
    }

    Screen openPage() {
        Screen wizard = open("TfrmSirketYetki");
        wizard.form().get<ListBox>("lbSirket").ItemIndex = 0;
        for (int turns = 0; turns < 6; ++turns)
            wizard.click("btnIleri");
        return wizard;
    }

    static void focus(Screen& wizard, const QString& dataSet, const QString& field, const QString& value) {
        DataSet& data = wizard.form().get<DataSet>(dataSet);
        data.moveTo(data.findRow(field, {value}));
    }

    QStringList pairs() { return rows("SELECT USERCODE, DOMAINUSER FROM AUTUSERS WHERE DOMAINUSER <> '' ORDER BY 1"); }
};

TEST_F(DomainPairing, AnAccountHasOneUserAndAUserOneAccount) {
    Screen wizard = openPage();
    EXPECT_THAT(wizard.rows("cxADList"), testing::ElementsAre("ali|", "ayse|"));

    focus(wizard, "qADUser", "USERCODE", "VELI");
    focus(wizard, "dxADUser", "ADuser", "ali");
    wizard.click("btnEslestir");
    EXPECT_THAT(pairs(), testing::ElementsAre("VELI|ali"));

    focus(wizard, "qADUser", "USERCODE", "ADMIN");
    focus(wizard, "dxADUser", "ADuser", "ali");
    wizard.click("btnEslestir");
    EXPECT_THAT(pairs(), testing::ElementsAre("ADMIN|ali")) << "the account leaves its former user";

    focus(wizard, "qADUser", "USERCODE", "ADMIN");
    focus(wizard, "dxADUser", "ADuser", "ayse");
    wizard.click("btnEslestir");
    EXPECT_THAT(pairs(), testing::ElementsAre("ADMIN|ayse")) << "the user leaves its former account";
    EXPECT_THAT(wizard.rows("cxADList"), testing::ElementsAre("ali|", "ayse|ADMIN"));
    wizard.screenshot("domain_pairing");

    wizard.click("btnSil");
    EXPECT_THAT(pairs(), testing::IsEmpty());
}

} // namespace
} // namespace kavrel
