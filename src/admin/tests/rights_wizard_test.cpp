#include "admin/rights/rights_tree.h"
#include "admin/tests/administration_test.h"
#include "admin/users/users.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/passwords.h"
#include "platform/ui/controls/list_box.h"
#include "shell/login/login.h"

namespace kavrel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(RightsTree, UntickingSpreadsUpAndDownButTickingOnlyDown) {
    RightsTree tree;
    tree.fill({{"Satış", {100, 0}, -1, {1}},
               {"Fatura", {101, 0}, 0, {2, 3}},
               {"Ekle", {101, RightAdd}, 1},
               {"Sil", {101, RightDelete}, 1}});
    const auto click = [&](int node) {
        tree.moveTo(node);
        tree.Edit();
        tree["ALLOWED"] = !tree.ticked(node);
        tree.NodeYetki(node);
    };
    tree.setAll(true);
    tree.setAll(false, "Sil");
    EXPECT_EQ(tree.denied(), (Rights{{101, RightDelete}}));
    click(2);
    EXPECT_EQ(tree.denied().size(), 4u);
    click(2);
    EXPECT_EQ(tree.denied(), (Rights{{100, 0}, {101, 0}, {101, RightDelete}}));
    click(0);
    EXPECT_THAT(tree.denied(), IsEmpty());
}

class RightsWizard : public AdministrationTest {
protected:
    enum WizardPage { TakeOver = 1, Roles, Users, Periods, UsersRoles };

    Screen openAt(WizardPage page) {
        Screen wizard = open("TfrmSirketYetki");
        wizard.form().get<ListBox>("lbSirket").ItemIndex = 0;
        for (int turns = 0; turns < page; ++turns)
            wizard.click("btnIleri");
        return wizard;
    }

    static void untick(Screen& wizard, const QString& kind, Right right) {
        const auto& nodes = wizard.form().get<RightsTree>("tmp" + kind + "Yetki").nodes();
        GridView& view = wizard.grid("trl" + kind + "Yetki");
        view.FullExpand();
        const int node = int(std::ranges::find(nodes, right, &MenuNode::right) - nodes.begin());
        wizard.clickCell("trl" + kind + "Yetki", view.rowOf(node), "ALLOWED");
    }
};

TEST_F(RightsWizard, ARightIsNamedAfterWhatItAllowsInItsForm) {
    const std::vector<MenuNode> nodes = readMenuNodes(MenuDepth::EntriesAndRights);
    const auto captionOf = [&](Right right) {
        const auto found = std::ranges::find(nodes, right, &MenuNode::right);
        return found == nodes.end() ? QString() : found->caption;
    };
    EXPECT_EQ(captionOf({8023, RightExport}), "Tekrar Yazdır") << "a production slip is printed again by it";
    EXPECT_EQ(captionOf({101, RightExport}), "Dışarı Aktar");
}

TEST_F(RightsWizard, AUserDefinedHereIsRefusedInKavrel) {
    Screen wizard = openAt(Users);
    wizard.click("btnUserEkle")
        .type("ali\tAli Can\t")
        .fill("edtSifre", "parola")
        .fill("edtSifreOnayi", "parola")
        .click("btnUserKaydet");
    wizard.click("btnUserYetkiDuzenle");
    EXPECT_FALSE(wizard.control("btnIleri").Enabled);
    untick(wizard, "User", {21, RightRun});
    wizard.screenshot("user_rights");
    wizard.click("btnUserYetkiKaydet");
    const int ali = userIdOf("ALİ");
    EXPECT_EQ(deniedRights(CompanyId, ali), (Rights{{21, RightRun}}));

    wizard.click("btnIleri")
        .clickCell("grdUserDonemOwners", 1, "USERCODE")
        .click("btnUserDonemEkle")
        .click("btnUserDonemEkle");
    wizard.screenshot("period_assignment");
    EXPECT_EQ(wizard.rows("grdUserDonemAssigned").size(), 1);
    wizard.close();

    session().ProgramName = "KAVREL";
    ASSERT_TRUE(logOnAutomatically({.userCode = "ALİ", .password = "parola"}));
    loadSession();
    expectMessage("Erişim Yetkiniz Yok");
    EXPECT_THROW(ExecuteForm(nullptr, "frmKur", 21), Abort);
}

TEST_F(RightsWizard, PasswordsAreCheckedAndKept) {
    createUser({"ALI", "Ali Can", "eski"});
    Screen wizard = openAt(Users);
    EXPECT_EQ(wizard.control("btnUserYetkiKopya").Caption(), "Yetki ve Kullanıcı\nAyarları Kopyala");
    EXPECT_FALSE(wizard.control("cbAdmin").Enabled);
    expectMessage("ADMIN Kullanıcısını Silemezsiniz.");
    wizard.click("btnUserSil");

    wizard.clickCell("grdUsers", 1, "USERCODE")
        .click("btnUserDuzelt")
        .fill("edtEmail", "ali@example.com")
        .click("btnUserKaydet");
    EXPECT_TRUE(checkUserPassword(userIdOf("ALI"), "eski"));

    wizard.click("btnUserDuzelt").click("COMPLEXPASS");
    expectMessage("en az 8 karakter");
    wizard.click("btnUserKaydet");
    expectMessage("en az 8 karakter");
    wizard.fill("edtSifre", "abc").fill("edtSifreOnayi", "abd").click("btnUserKaydet");
    expectMessage("Yanlış Şifre Girişi.");
    wizard.fill("edtSifre", "Uzun-Parola1!").click("btnUserKaydet");
    wizard.fill("edtSifreOnayi", "Uzun-Parola1!").click("btnUserKaydet");
    EXPECT_TRUE(checkUserPassword(userIdOf("ALI"), "Uzun-Parola1!"));
}

TEST_F(RightsWizard, ARolesRightsReachItsUsersAndCanBeCopied) {
    const int ali = createUser({"ALI", "Ali Can", "x"});
    Screen wizard = openAt(Roles);
    wizard.click("btnRoleEkle").type("SATIS\tSatış\t").click("btnRoleKaydet").click("btnRoleYetkiDuzenle");
    wizard.chooseFromMenu("trlRoleYetki", "Sil").chooseFromMenu("trlRoleYetki", "Sil").click("btnRoleYetkiKaydet");
    wizard.screenshot("roles");
    const Rights denied = deniedRights(CompanyId, userIdOf("SATIS"));
    EXPECT_THAT(denied, Contains(Right{101, RightDelete}));
    EXPECT_THAT(denied, testing::Each(testing::Field(&Right::buttonCode, RightDelete)));

    wizard.click("btnIleri").click("btnIleri").click("btnIleri");
    wizard.clickCell("grdUserRolOwners", 1, "USERCODE").click("btnUserRolEkle");
    EXPECT_THAT(wizard.rows("grdUserRolAssigned"), ElementsAre("SATIS|Satış"));
    wizard.click("btnUserRolSil");
    EXPECT_EQ(count("AUTUSERSROLES"), 0);
    EXPECT_EQ(deniedRights(CompanyId, ali), denied);

    insert("REPORTUSERSACCESS", {{"USERID", ali}, {"REPORTID", 5}});
    whenShown("TfrmYetkiKopyala", [this](Screen dialog) {
        expectMessage("Eksik Seçim");
        dialog.fill("edtKaynak", "ALI").click("btnAktar").click("cbTumOzellikler").screenshot("rights_copy");
        answer(Yes).to("Eminmisiniz");
        expectMessage("Başarı İle");
        dialog.click("btnTumKullanicilara").click("btnTamam");
    });
    wizard.click("btnGeri").click("btnGeri").click("btnUserYetkiKopya");
    EXPECT_EQ(deniedRights(CompanyId, UserId), denied);
    EXPECT_EQ(deniedRights(CompanyId, ali), denied);
    EXPECT_EQ(count("REPORTUSERSACCESS"), 3);
}

TEST_F(RightsWizard, TakesTheRightsOfAnotherCompanyOnly) {
    insert("COMPANY", {{"COMPANYID", 30}, {"COMPANYTYPE", 1}, {"COMPANYNO", "EGE"}});
    setDeniedRights(30, UserId, {{201, RightMenu}});
    setDeniedRights(CompanyId, UserId, {{101, RightMenu}});
    expectMessage("Şirket Seçimi Yapınız!");
    Screen unchosen = open("TfrmSirketYetki");
    EXPECT_EQ(unchosen.text("lbCaption"), "Şirketlerde Yetki İşlemleri [1 / 6]");
    unchosen.screenshot("wizard_companies");
    unchosen.form().get<ListBox>("lbSirket").ItemIndex = -1;
    unchosen.click("btnIleri").close();

    Screen wizard = openAt(TakeOver);
    EXPECT_EQ(wizard.text("lbCaption"), "DENEME - Yetki Kopyala  [1 / 6]");
    auto& sources = wizard.click("cbSirketKopya").form().get<ListBox>("lbKopyaSirket");
    for (const auto& [index, message] : {std::pair{-1, "Seçmediniz"}, {0, "Aynı Olamaz"}, {1, "başarı ile"}}) {
        sources.ItemIndex = index;
        expectMessage(message);
        wizard.click("btnSirketKopyala");
    }
    EXPECT_EQ(deniedRights(CompanyId, UserId), (Rights{{201, RightMenu}}));
    EXPECT_EQ(count("AUTUSERSPERIOD"), 0);
}

} // namespace
} // namespace kavrel
