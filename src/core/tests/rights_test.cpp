#include "core/screens/rights.h"

#include "core/screens/abort.h"
#include "core/screens/form_registry.h"
#include "core/screens/shortcuts.h"
#include "core/session/passwords.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using Rights = CompanyTest;

TEST_F(Rights, AMemberOfARoleIsDeniedOnlyWhatTheRoleIsDeniedToo) {
    constexpr int role = 90;
    deny(401, RightAdd);
    deny(401, RightDelete);
    insert("AUTACCESS", {{"COMPANYID", 99}, {"USERID", UserId}, {"FORMID", 401}, {"BUTTONID", RightPrint}});
    YetkileriDoldur();
    EXPECT_FALSE(GetYetki(401, RightAdd));
    EXPECT_TRUE(GetYetki(401, RightPrint)) << "denied in another company";

    insert("AUTUSERS", {{"USERID", role}, {"USERCODE", "MUHASEBE"}, {"ROLES", true}});
    insert("AUTUSERSROLES", {{"USERID", UserId}, {"ROLEID", role}});
    for (const int button : {RightDelete, RightEdit})
        insert("AUTACCESS", {{"USERID", role}, {"FORMID", 401}, {"BUTTONID", button}});
    YetkileriDoldur();
    EXPECT_TRUE(GetYetki(401, RightAdd));
    EXPECT_TRUE(GetYetki(401, RightEdit));
    EXPECT_FALSE(GetYetki(401, RightDelete));

    session().AdminMode = true;
    EXPECT_TRUE(GetYetki(401, RightDelete));
}

TEST_F(Rights, RightsThatCannotBeReadAreNotTheFormerUsers) {
    // A change of user from an administrator, who had nothing denied, to a clerk.
    YetkileriDoldur();
    session().AdminMode = false;
    db().execute("DROP TABLE AUTUSERSROLES");
    EXPECT_THROW(YetkileriDoldur(), Error);
    EXPECT_FALSE(GetYetki(401, RightAdd));
    EXPECT_FALSE(GetYetki(401, RightMenu));
    session().AdminMode = true;
    EXPECT_TRUE(GetYetki(401, RightAdd));
}

TEST_F(Rights, ARefusalRollsBackAndAbortsEvenInsideAFormula) {
    deny(401, RightRun);
    db().execute("BEGIN TRAN; DELETE COMBO");
    ExceptionAddress = eaFormulaCalc;
    allowInTransaction("Erişim Yetkiniz Yok"); // a formula's refusal leaves the transaction to its caller
    expectMessage("Erişim Yetkiniz Yok");
    EXPECT_THROW(requireRight(401, RightRun), Abort);
    EXPECT_GT(count("COMBO"), 0);

    ExceptionAddress = eaFormulaCalc;
    EXPECT_NO_THROW(RollbackAndAbort());
    EXPECT_THROW(RollbackAndAbort(), Abort);
}

TEST_F(Rights, LoggingOnLoadsTheEmployeeAndAWrongPasswordChangesNothing) {
    insert("AUTUSERS", {{"USERID", 22}, {"USERCODE", "O'NEIL"}, {"USERNAME", "Can"}});
    setUserPassword(22, "Gizli");
    insert("EMPLOYEE",
           {{"EMPLOYEEID", 7}, {"EMPLOYEETYPE", 0}, {"USERID", 22}, {"SIGNLIMIT", 1500.5}, {"CURRCODE", "USD"}});

    expectMessage("Tanımlı Kullanıcı Bulunamadı");
    EXPECT_FALSE(LoadUserProperties("O'NEIL", ""));
    EXPECT_EQ(session().UserId, UserId);

    ASSERT_TRUE(LoadUserProperties("O'NEIL", "gizli"));
    EXPECT_EQ(session().EmployeeId, 7);
    EXPECT_EQ(session().PerOnayLimiti, 1500.5);
    EXPECT_EQ(session().DepartmanOnaySayisi, 4);
    EXPECT_TRUE(folderExists(session().RootPath + R"(Menu\Kullanici22)"));
}

using Shortcuts = CompanyTest;

TEST_F(Shortcuts, StoredKeysReplaceTheDefaultsAndTheFirstCommandWins) {
    for (Shortcut& shortcut : KisaYollar()) {
        if (shortcut.command == "Yeni")
            shortcut.key = "";
        if (shortcut.command == "Getir")
            shortcut.key = "F4";
    }
    ProAyarlariYaz();
    KisaYollar().clear();
    KisaYollariYukle();

    EXPECT_EQ(commandOfKey(KeyEvent::fromShortcut("F2")), "");
    EXPECT_EQ(commandOfKey(KeyEvent::fromShortcut("F4")), "Sil");
    EXPECT_TRUE(isKeyOfCommand(KeyEvent::fromShortcut("F4"), "Getir"));
    EXPECT_EQ(commandOfKey(KeyEvent::fromShortcut("Ctrl+Alt+V")), "ExceldenYapistir");
}

class TfrmDeneme final : public Form {};
const RegisterForm<TfrmDeneme> trialForm{"TfrmDeneme"};

TEST(FormRegistry, AnEntryNamesItsClassButACopyOfItOrAnEntryWithAParameterDoesNot) {
    MenuItem& tools = mnuMenu().item("mnuAraclar", "Araçlar");
    tools.item("actfrmDeneme", "Deneme").tag(7);
    tools.item("actVovCompfrmDeneme", "Deneme Kopyası").tag(8);
    tools.item("actfrmDeneme_2", "Deneme 2").tag(9);
    EXPECT_EQ(GetFormClassTag(7), "TfrmDeneme");
    EXPECT_EQ(GetFormClassTag(8), "");
    EXPECT_EQ(GetFormClassTag(9), "");
    EXPECT_EQ(GetFormClassTag(10), "");
    mnuMenu().Clear();
}

TEST(FormRegistry, EntriesAreFoundByFormNameAndByCode) {
    MenuItem& sales = mnuMenu().item("mnuSatis", "Satış");
    sales.item("actfrmFaturalar_101", "Satış Faturası").tag(101);
    sales.item("actfrmFaturalar_201", "Alış Faturası").tag(201);
    sales.item("actVovCompfrmCARIKART", "Cari Kartlar").tag(401).icon("card");

    EXPECT_EQ(GetFormTag("frmFaturalar"), 101);
    EXPECT_EQ(GetFormTagOrj("frmFaturalar"), 0);
    EXPECT_EQ(GetFormTag("frmCariKart"), 401);
    EXPECT_EQ(GetFormName(401), "actfrmCARIKART");
    EXPECT_EQ(GetFormImageIndex("frmCariKart"), "card");
    EXPECT_EQ(GetFormCaptionByTag(999), "");
    // Without an entry that has a code, a later entry replaces an earlier one.
    sales.item("actfrmKasa", "Kasa").tag(0);
    sales.item("actfrmKasa_2", "Kasa Fişi").tag(-1);
    EXPECT_EQ(GetFormTag("frmKasa"), -1);
    EXPECT_EQ(GetFormTagOrj("actfrmKasa"), 0);
    UpdateMenuNodeCaption("Müşteriler", 401);
    EXPECT_EQ(GetFormCaptionByTag(401), "Müşteriler (401)");
    mnuMenu().Clear();
}

} // namespace
} // namespace kavrel
