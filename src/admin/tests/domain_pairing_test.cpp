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

TEST_F(DomainPairing, AUserIsDroppedOnAnAccountAndEachHasOneOfTheOther) {
    Screen wizard = openPage();
    EXPECT_THAT(wizard.rows("cxADList"), testing::ElementsAre("ali||", "ayse||"));
    auto drop = [&](const QString& user, const QString& account) {
        return wizard.dragCell("cxADUsersGrid", wizard.rows("cxADUsersGrid", {"USERCODE"}).indexOf(user), "USERCODE",
                               "cxADList", wizard.rows("cxADList", {"ADuser"}).indexOf(account), "ADuser");
    };

    EXPECT_EQ(drop("VELI", "ali"), Qt::DragLinkCursor);
    EXPECT_THAT(pairs(), testing::ElementsAre("VELI|ali"));
    EXPECT_EQ(drop("VELI", "ali"), Qt::ForbiddenCursor) << "an account does not take the user it has";

    drop("ADMIN", "ali");
    EXPECT_THAT(pairs(), testing::ElementsAre("ADMIN|ali")) << "the account leaves its former user";

    drop("ADMIN", "ayse");
    EXPECT_THAT(pairs(), testing::ElementsAre("ADMIN|ayse")) << "the user leaves its former account";
    EXPECT_THAT(wizard.rows("cxADList"), testing::ElementsAre("ali||", "ayse|ADMIN|Sil.."));
    wizard.screenshot("domain_pairing");
    wizard.clickCell("cxADList", 0, "colEtkin");
    EXPECT_THAT(pairs(), testing::ElementsAre("ADMIN|ayse")) << "an account without a user has nothing to break";

    focus(wizard, "dxADUser", "ADuser", "ali");
    for (const char* user : {"VELI", "ADMIN"})
        wizard.clickCell("cxADUsersGrid", wizard.rows("cxADUsersGrid", {"USERCODE"}).indexOf(user), "USERCODE");
    EXPECT_EQ(wizard.form().get<DataSet>("dxADUser")["ADuser"].AsString(), "ayse")
        << "the account of the user in focus comes into focus";
    wizard.clickCell("cxADList", 1, "colEtkin");
    EXPECT_THAT(pairs(), testing::IsEmpty());
    EXPECT_THAT(wizard.rows("cxADList"), testing::ElementsAre("ali||", "ayse||"));
}

TEST_F(DomainPairing, OutsideADomainNothingCanBePaired) {
    IniWriteString("ActiveDirectory", "DizinDosyasi", "");
    Screen wizard = openPage();
    EXPECT_THAT(wizard.rows("cxADList"), testing::IsEmpty());
    wizard.click("btnSil");
    EXPECT_THAT(pairs(), testing::IsEmpty());
}

} // namespace
} // namespace kavrel
