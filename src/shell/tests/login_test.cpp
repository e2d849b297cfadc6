#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "shell/login/choice_dialogs.h"
#include "shell/login/login.h"
#include "shell/login/password_dialog.h"
#include "shell/login/session_start.h"
#include "tests/support/company/company_test.h"

#include <QLabel>

namespace kavrel {
namespace {

using testing::ElementsAre;

QStringList labelsOf(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class Login : public CompanyTest {
protected:
    static constexpr int Clerk = 31, LastYear = 13, OtherCompany = 14;

    Login() {
        insert("AUTUSERS", {{"USERID", Clerk}, {"USERCODE", "MEHMET"}, {"ROLES", false}, {"PASS", "gizli"}});
        insert("AUTUSERSPERIOD", {{"USERID", Clerk}, {"ACCCOMPANYID", PeriodId}, {"ISDEFAULT", true}});
        insert("COMPANY", {{"COMPANYID", LastYear},
                           {"COMPANYTYPE", 2},
                           {"COMPANYNO", "ESKİ"},
                           {"PARENTID", CompanyId},
                           {"STARTDATE", QDate(2020, 1, 1)},
                           {"STARTFILTER", true},
                           {"STARTFILTERDATE", QDate(2020, 6, 1)}});
        insert("COMPANY", {{"COMPANYID", OtherCompany}, {"COMPANYTYPE", 1}, {"COMPANYNO", "DİĞER"}});
    }

    static void addBranch(int id, const QString& name, bool withClerk) {
        insert("SUBE", {{"SUBEID", id},
                        {"SUBENO", QString::number(id)},
                        {"SUBEADI", name},
                        {"COMPMINID", id * 1000},
                        {"COMPMAXID", id * 1000 + 999}});
        if (withClerk)
            insert("SUBEUSERS", {{"SUBEID", id}, {"ITEMNO", 1}, {"USERID", Clerk}});
    }

    bool logOn(std::function<void(Screen)> script) {
        whenShown("TfrmKullanici", std::move(script));
        return showLogin();
    }

    static QString refusalOf(const QString& user, const QString& password) {
        try {
            UserKontrol(user, password);
            return {};
        } catch (const LogOnRefusal& refusal) {
            return refusal.message();
        }
    }
};

TEST_F(Login, ByKeyboardIntoTheDefaultCompanyAndTheChosenBranch) {
    addBranch(1, "Merkez", true);
    addBranch(2, "Fabrika", false);
    addBranch(3, "Mağaza", true);
    expectMessage("Hatalı Şifre");
    whenShown("TfrmSubeSec", [](Screen branch) {
        EXPECT_EQ(branch.edit("cb").Properties.Items().size(), 2) << "only the user's own";
        EXPECT_THAT(labelsOf(*branch.form().widget()), testing::Contains("Sube Seç"));
        branch.fill("cb", "3 - Mağaza").screenshot("branch");
        branch.click("Seç");
    });
    ASSERT_TRUE(logOn([](Screen login) {
        login.type("MEHMET\nyanlış\nGIZLI\n").screenshot("login");
        EXPECT_EQ(login.text("edtCompany"), "DENEME");
        login.press("Enter");
    }));

    const TfrmFinansLib& state = session();
    EXPECT_EQ(std::tuple(state.UserId, state.AdminMode, state.CompanyId, state.CPeriodId),
              std::tuple(Clerk, false, CompanyId, PeriodId));
    EXPECT_EQ(std::tuple(state.SUBEID, state.CompanyStartId, state.CompanyStopId), std::tuple(3, 3000, 3999));
    EXPECT_EQ(IniReadString("UserInfo", "UserCode"), "MEHMET");
    EXPECT_TRUE(isPasswordHash(rows("SELECT PASS FROM AUTUSERS WHERE USERCODE = 'MEHMET'")[0]));
    EXPECT_THAT(rows("SELECT USERID, LANGID FROM USERLANG"), ElementsAre("31|1"));
}

TEST_F(Login, CancellingTheBranchChoiceLogsOnWithoutABranch) {
    addBranch(1, "Merkez", true);
    addBranch(2, "Fabrika", true);
    whenShown("TfrmSubeSec", [](Screen branch) { branch.press("Esc"); });
    EXPECT_TRUE(logOn([](Screen login) { login.type("MEHMET\ngizli\n\n"); }));
    const TfrmFinansLib& state = session();
    EXPECT_EQ(std::tuple(state.UserCode, state.SUBEID, state.CompanyStartId, state.CompanyStopId),
              std::tuple("MEHMET", 0, 0, 0));
}

TEST_F(Login, TheNextUserInheritsNothing) {
    addBranch(1, "Merkez", true);
    ASSERT_TRUE(logOn([](Screen login) { login.type("AYSE\n\n").fill("edtDonem", "ESKİ").click("Giriş"); }));
    EXPECT_THAT(session().AcilisKosulu.toStdString(), testing::HasSubstr("01.06.2020"));
    EXPECT_EQ(session().glbPeriodFinish.date(), QDate(ServerDate().year(), 12, 31)) << "the period has no end";

    ASSERT_TRUE(logOnAutomatically({"MEHMET", "gizli"}));
    EXPECT_EQ(std::tuple(session().AcilisKosulu, session().SUBEID), std::tuple("", 1));
    ASSERT_TRUE(logOnAutomatically({.userCode = "AYSE", .vouchedByDomain = true}));
    EXPECT_EQ(std::tuple(session().SUBEID, session().CompanyStartId, session().CompanyStopId), std::tuple(0, 0, 0));
}

TEST_F(Login, OnlyGrantedCompaniesAndPeriodsCanBeEntered) {
    expectMessage("Şirket Seçiniz?");
    whenShown("TfrmCompanySelect", [](Screen choice) {
        EXPECT_THAT(choice.rows({}, {"COMPANYNO"}), ElementsAre("DENEME"));
        choice.click("Varsayılan Yap").screenshot("company_choice");
        choice.click("Seç");
    });
    EXPECT_FALSE(logOn([](Screen login) {
        login.type("MEHMET\ngizli\n").fill("edtCompany", "DİĞER").click("Giriş");
        login.focus("edtCompany").press("Ctrl+A Del Enter F11");
        EXPECT_EQ(login.text("edtCompany"), "DENEME");
        EXPECT_EQ(login.edit("edtDonem").Properties.Items().size(), 1);
        login.press("Esc");
    }));
    EXPECT_THAT(rows("SELECT ACCCOMPANYID FROM AUTUSERSPERIOD WHERE USERID = 31 AND ISDEFAULT = 1"), ElementsAre("12"));

    insert("AUTUSERSROLES", {{"USERID", Clerk}, {"ROLEID", 40}});
    insert("AUTUSERSPERIOD", {{"COMPANYID", OtherCompany}, {"USERID", 40}, {"ACCCOMPANYID", 0}});
    expectMessage("Dönem Tanımı Bulunamadı");
    EXPECT_FALSE(logOn(
        [](Screen login) { login.type("MEHMET\ngizli\n").fill("edtCompany", "DİĞER").click("Giriş").press("Esc"); }));
}

TEST_F(Login, RefusesByTheRulesOfTheUserAndTheOffice) {
    const struct {
        int period, days;
        bool expired;
    } ages[] = {{1, 13, false}, {1, 15, true}, {2, 60, false}, {2, 61, true}, {3, 212, false}, {3, 214, true}};
    for (const auto& [period, days, expired] : ages) {
        db().execute("UPDATE AUTUSERS SET PASSCHANGEPERIOD = :P, PASSLASTCHANGE = :D WHERE USERCODE = 'AYSE'", period,
                     ServerNow().addDays(-days));
        EXPECT_EQ(refusalOf("AYSE", ""), expired ? "Yeni Şifre Vermek Zorundasiniz" : "") << period << ' ' << days;
    }
    db().execute("UPDATE AUTUSERS SET PASSCHANGEPERIOD = 0, REQUIREDPASS = 1");
    EXPECT_EQ(refusalOf("AYSE", ""), "Şifre Tanımlamak Zorundasınız.");
    EXPECT_TRUE(refusalOf("admin", "").contains("henüz belirlenmedi"));

    db().execute("UPDATE AUTUSERS SET STATUS = 3 WHERE USERCODE = 'MEHMET'");
    EXPECT_EQ(refusalOf("MEHMET", "gizli"), "Kullanıcı Adı Geçersiz");
    // A role has no password, which must not let anybody in under its code.
    insert("AUTUSERS", {{"USERID", 41}, {"USERCODE", "SATIS"}, {"ROLES", true}, {"ADMIN", true}});
    EXPECT_EQ(refusalOf("SATIS", ""), "Kullanıcı Adı Geçersiz");
    IniWriteString("Program", "MinSifreRakami", "6");
    EXPECT_EQ(refusalOf("YOK", "gizli"), "Şifre Uzunlunğu En Az 6 Karakter Olmalıdır.");
}

TEST_F(Login, OtherRowsUnderTheSameCodeLendNeitherPasswordNorIdentity) {
    // The table allows a code twice: older programs left roles and former staff under the codes of today's users.
    insert("AUTUSERS", {{"USERID", 45}, {"USERCODE", "KASA"}, {"ROLES", true}});
    insert("AUTUSERS", {{"USERID", 46}, {"USERCODE", "KASA"}, {"STATUS", 3}, {"PASS", "eski"}});
    insert("AUTUSERS", {{"USERID", 47}, {"USERCODE", "KASA"}, {"PASS", "gizli"}});
    insert("AUTUSERSPERIOD", {{"USERID", 47}, {"ACCCOMPANYID", PeriodId}, {"ISDEFAULT", true}});
    for (const char* password : {"", "eski"})
        EXPECT_EQ(refusalOf("KASA", password), "Hatalı Şifre! Lütfen tekrar deneyiniz.") << password;

    ASSERT_TRUE(logOnAutomatically({"KASA", "gizli"}));
    EXPECT_EQ(session().UserId, 47);
    expectMessage("Tanımlı Kullanıcı Bulunamadı");
    EXPECT_FALSE(LoadUserProperties("KASA", ""));
    ASSERT_TRUE(LoadUserProperties("KASA", "gizli"));
    EXPECT_EQ(session().UserId, 47);

    const auto dialog = makeForm<TfrmSifreDegistir>();
    dialog->KullaniciKodu = "KASA";
    whenShown("TfrmSifreDegistir", [](Screen screen) { screen.type("gizli\nyeni\nyeni\n"); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_THAT(rows("SELECT USERID FROM AUTUSERS WHERE USERCODE = 'KASA' AND PASSLASTCHANGE IS NOT NULL"),
                ElementsAre("47"))
        << "the others keep theirs";
}

TEST_F(Login, VovudivAndKaydexAdmitOnlyTheirOwnUsers) {
    for (const char* program : {"VOVUDIV", "KAYDEX"}) {
        session().ProgramName = program;
        expectMessage("Yetkisiz kullanıcı girişi!");
        expectMessage("Yetkisiz kullanıcı girişi!");
        whenShown("TfrmYonetimGirisi", [](Screen login) {
            login.type("MEHMET\nyanlış\n").fill("edtSifre", "gizli").click("Giriş").press("Esc");
        });
        EXPECT_FALSE(showAdministrationLogin()) << program;
    }
    EXPECT_EQ(count("AUTUSERS", "USERCODE = 'MEHMET' AND CODE = 1"), 1) << "an older row is converted all the same";
    db().execute("UPDATE AUTUSERS SET DMACCESS = 1 WHERE USERCODE = 'MEHMET'");
    whenShown("TfrmYonetimGirisi", [](Screen login) {
        EXPECT_EQ(login.text("lblDatabase"), "(LOCAL) | " + session().DataBaseName.toUpper());
        login.type("mehmet\nGİZLİ\n");
    });
    EXPECT_TRUE(showAdministrationLogin());
    EXPECT_EQ(session().UserCode, "MEHMET");
}

TEST_F(Login, WithoutACompanyItPointsToVovudivAndElseLogsOnAsEver) {
    db().execute("DELETE COMPANY");
    answer(No).to("Vovudiv şimdi açılsın mı?");
    bool shown = false;
    EXPECT_FALSE(logOn([&](Screen login) {
        shown = true;
        login.press("Esc");
    }));
    EXPECT_TRUE(shown);
}

TEST_F(Login, WarnsOfAFullDiskAndOfAMissingIntegrator) {
    expectMessage("KRİTİK seviyeye");
    CheckDataDiskSpace(std::numeric_limits<qint64>::max());

    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", 900}, {"EFAT", true}});
    expectMessage("e-Fatura veya e-Arşiv Fatura entegratörü tanımlanmamıştır");
    EXPECT_TRUE(logOnAutomatically({"AYSE"}));
}

TEST_F(Login, ThePasswordIsChangedOnlyWhenAllChecksPass) {
    db().execute("UPDATE AUTUSERS SET COMPLEXPASS = 1");
    whenShown("TfrmSifreDegistir", [this](Screen dialog) {
        const auto attempt = [&](const QString& old, const QString& wanted, const QString& repeated) {
            dialog.fill("edtEskiSifre", old).fill("edtYeniSifre", wanted).fill("edtSifreOnay", repeated).click("Tamam");
        };
        for (const char* refusal : {"Eski şifre yanlış", "Aynı Olamaz", "onayı yanlış", "en az 8 karakter"})
            expectMessage(refusal);
        attempt("başka", "a", "a");
        attempt("gizli", "gizli", "gizli");
        attempt("gizli", "a", "b");
        attempt("gizli", "zayıf", "zayıf");
        dialog.screenshot("password");
        attempt("GIZLI", "Uzun-Sif1!+", "Uzun-Sif1!+");
    });
    logOn([](Screen login) { login.type("MEHMET\n").press("F11 Esc"); });
    EXPECT_EQ(refusalOf("MEHMET", "Uzun-Sif1!"), "") << "the fields take ten characters";

    // A kept password was upper-cased when it was set, and is compared as it is.
    const auto dialog = makeForm<TfrmSifreDegistir>();
    dialog->GelenSifre = hashPassword("ESKI");
    expectMessage("Eski şifre yanlış");
    whenShown("TfrmSifreDegistir", [](Screen screen) {
        screen.type("eski\nyeni\nyeni\n");
        screen.fill("edtEskiSifre", "ESKI").click("Tamam");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(passwordMatches(dialog->GelenSifre, "YENI"));
}

TEST_F(Login, TheLanguageChangesAtOnceAndBack) {
    logOn([](Screen login) {
        login.fill("edtDilSecim", "EN English");
        EXPECT_EQ(login.text("btnOk"), "Log On");
        EXPECT_EQ(IniReadString("GORUNUM", "Dil"), "2");
        login.fill("edtDilSecim", "TR Türkçe");
        EXPECT_EQ(login.text("btnOk"), "Giriş");
        login.press("Esc");
    });
}

TEST_F(Login, DatabaseSettingsKeepALongPasswordEnciphered) {
    const QString password = "yirmi-karakterden-daha-uzun-bir-şifre";
    expectMessage("Server Prog. Path Bulunamadı");
    whenShown("TfrmDatabaseAyarlari", [&](Screen settings) {
        EXPECT_EQ(settings.text("edtServer"), "(LOCAL)");
        settings.fill("edtServer", "muhasebe").fill("edtSQLUserPsw", password).press("Enter").screenshot("database");
        EXPECT_EQ(IniReadString("DataBase", "ServerName"), "");
        settings.fill("edtServerProgPath", GetAppDir()).click("Tamam");
    });
    EXPECT_EQ(makeForm("TfrmDatabaseAyarlari")->ShowModal(), mrOk);
    SystemIniOku();
    EXPECT_EQ(std::tuple(session().ServerName, session().SQLUserPsw), std::tuple("muhasebe", password));
    EXPECT_FALSE(LoadIniFile(SettingsFilePath()).toText().contains("karakterden"));
}

TEST_F(Login, SeveralCompaniesCanBeChosen) {
    const auto ticked = makeForm<TfrmSirketSecim>();
    whenShown("TfrmSirketSecim", [](Screen choice) {
        choice.clickCell({}, 1, "SEC").screenshot("companies");
        choice.click("Tamam");
    });
    ticked->ShowModal();
    EXPECT_THAT(ticked->chosenCompanies(), ElementsAre(CompanyId));

    const auto selected = makeForm<TfrmSubeSecim>();
    selected->qrySubeler.sql("SELECT COMPANYNO, COMPANYID FROM COMPANY WHERE COMPANYTYPE = 1").Open();
    selected->selectAll();
    whenShown("TfrmSubeSecim", [](Screen choice) { choice.press("Enter"); });
    EXPECT_EQ(selected->ShowModal(), mrOk);
    EXPECT_THAT(selected->chosenCompanies(), ElementsAre(CompanyId, OtherCompany));
}

} // namespace
} // namespace kavrel
