#include "core/lookups/special_codes.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/cipher.h"
#include "core/settings/proxy.h"
#include "core/settings/settings.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/screen.h"
#include "shell/general/approvals.h"
#include "shell/general/calendar_periods.h"
#include "shell/general/parameter_changes.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GeneralDefinitions : public CompanyTest {
protected:
    static Screen openEntry(const QString& name, int code) {
        ExecuteForm(nullptr, name, code);
        return *dispatcher().lastOpened.get();
    }

    void inParameters(const QString& group, const std::function<void(Screen)>& work) {
        whenShown("TfrmGenelAyarlar", [work](Screen screen) {
            work(screen);
            screen.click("btnTamam");
        });
        ExecuteForm(nullptr, "frmGenelAyarlar_" + group, 29);
    }
};

TEST_F(GeneralDefinitions, OnlyChangedParametersAreStoredAndCanBeTakenBack) {
    setParameter("YESNO_GRIDLINES", "0");
    setParameter("YESNO_PASTERECORD", "10");
    inParameters("20", [](Screen screen) { screen.fill("EDTUSRYESNO_PASTERECORD", "Evet").screenshot("parameters"); });
    EXPECT_TRUE(isSwitchOn("YESNO_PASTERECORD"));
    EXPECT_EQ(GetSysParam("YESNO_GRIDLINES"), "0");
    EXPECT_THAT(rows("SELECT PARAMNAME, PARAMVALUE, USERID FROM LOGUPSYSPARAM"),
                ElementsAre("YESNO_PASTERECORD|10|21"));

    whenShown("TfrmLogGenelAyarlar", [](Screen history) {
        history.screenshot("parameter_history");
        history.click("btnGeriAl").close();
    });
    inParameters("20",
                 [](Screen screen) { EXPECT_EQ(screen.click("btnLog").text("EDTUSRYESNO_PASTERECORD"), "Hayır"); });
    EXPECT_FALSE(isSwitchOn("YESNO_PASTERECORD"));
    EXPECT_EQ(count("LOGUPSYSPARAM"), 2);
}

TEST_F(GeneralDefinitions, EveryGroupOfParametersOpensAndSavesNothingUntouched) {
    for (const QString& group : rows("SELECT DISTINCT GROUPID FROM UPSYSPARAM") + QStringList{"2700"})
        inParameters(group, [](Screen) {});
    EXPECT_EQ(count("LOGUPSYSPARAM"), 0);
}

TEST_F(GeneralDefinitions, AGroupWithoutParametersSaysSo) {
    inParameters("7000", [](Screen screen) {
        screen.screenshot("parameters_none");
        EXPECT_TRUE(screen.control("lblAyarYok").usable());
        EXPECT_EQ(screen.text("lblAyarYok"), "Bu bölümün ayarı yok.");
    });
    inParameters("30", [](Screen screen) { EXPECT_EQ(screen.form().find<Control>("lblAyarYok"), nullptr); });
}

TEST_F(GeneralDefinitions, AParameterThatNamesACardShowsItsNumberAndStoresItsId) {
    insert("CASH", {{"CASHID", 7}, {"CASHNO", "K1"}});
    insert("CASH", {{"CASHID", 8}, {"CASHNO", "K2"}});
    setParameter("CASHID_511", "7");
    inParameters("500", [](Screen screen) {
        EXPECT_EQ(screen.text("EDTUSRCASHID_511"), "K1");
        screen.fill("EDTUSRCASHID_503", "K2");
    });
    EXPECT_THAT(rows("SELECT PARAMNAME FROM LOGUPSYSPARAM"), ElementsAre("CASHID_503"));
    EXPECT_EQ(GetSysParam("CASHID_503"), "8");
}

TEST_F(GeneralDefinitions, ParametersGetTheirDefaultsBack) {
    setParameter("ACCID_KAMBIYOKAR", "7");
    setParameter("BABSLIMIT", "1");
    answer(Yes).to("Varsayılan ayarlara");
    inParameters("900", [](Screen screen) { screen.click("btnVarsayilan").screenshot("parameters_ledger"); });
    EXPECT_EQ(GetSysParam("ACCID_KAMBIYOKAR"), "");
    EXPECT_EQ(GetSysParam("BABSLIMIT"), "5000");
}

TEST_F(GeneralDefinitions, AWholeNumberHeldAsTextStandsRightAndOnlyAsANumber) {
    setParameter("STOCKVATRATESALES", "18");
    setParameter("BARKODSTOKNOUZUNLUGU", "yedi");
    inParameters("300", [](Screen screen) {
        EXPECT_EQ(screen.text("EDTUSRSTOCKVATRATESALES"), "18");
        EXPECT_EQ(screen.text("EDTUSRBARKODSTOKNOUZUNLUGU"), "");
        EXPECT_EQ(screen.form().get<CustomEdit>("EDTUSRSTOCKVATRATESALES").alignment(), Qt::AlignRight);
        EXPECT_EQ(screen.form().get<CustomEdit>("EDTUSRSTOCKNO").alignment(), Qt::AlignLeft);
    });
    EXPECT_EQ(count("LOGUPSYSPARAM"), 0);
}

TEST_F(GeneralDefinitions, AGroupOfManySectionsShowsAllItsTabsAndTheRowsOfItsFullestPage) {
    inParameters("800", [](Screen screen) {
        const auto* tabs = screen.form().widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_GE(tabs->width(), tabs->sizeHint().width());
        EXPECT_LE(screen.form().widget()->window()->width(), 1366);

        auto& pages = screen.form().get<TupPageControl>("pcAyarlar");
        for (int index = 0; index < pages.PageCount(); ++index) {
            pages.setActivePageIndex(index);
            settleEvents();
            const auto* area =
                static_cast<QScrollArea*>(screen.form().get<TupScrollBox>(QString("sbAyar%1").arg(index)).widget());
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "page " << index;
        }
    });
}

TEST_F(GeneralDefinitions, ANewParameterReachesEveryPeriodOnce) {
    whenShown("TfrmGenelAyarEkle", [this](Screen dialog) {
        expectMessage("zaten var");
        dialog.fill("PARAMNAME", "PROJECTNO").fill("PARAMVALUE", "20").click("btnOk");
        expectMessage("hafızaya kopyalandı");
        dialog.fill("PARAMNAME", "YESNO_YENI").screenshot("parameter_add");
        dialog.click("btnOk");
    });
    inParameters("30", [](Screen screen) { screen.chooseFromMenu("sbAyar0", "Parametre Ekle"); });
    EXPECT_THAT(rows("SELECT COMPANYID, CPERIODID, GROUPID, PARAMVALUE FROM UPSYSPARAM WHERE PARAMNAME = 'YESNO_YENI'"),
                ElementsAre("0|0|30|20", "11|12|30|20"));
    EXPECT_TRUE(clipboardText().contains("YESNO_YENI"));
}

TEST_F(GeneralDefinitions, ASecretParameterIsStoredAndLoggedOnlyEnciphered) {
    const QString ofPeriod = QString(" FROM UPSYSPARAM WHERE PARAMNAME = 'STOKONAYSIFRESI' AND COMPANYID = %1 AND "
                                     "CPERIODID = %2")
                                 .arg(session().CompanyId)
                                 .arg(session().CPeriodId);
    // As an older version stored it.
    setParameter("STOKONAYSIFRESI", "eski-sifre");
    EXPECT_EQ(GetSysParam("STOKONAYSIFRESI"), "eski-sifre");
    inParameters("4150", [](Screen screen) {
        EXPECT_EQ(screen.edit("EDTUSRSTOKONAYSIFRESI").EditValue(), Value("eski-sifre"));
        screen.fill("EDTUSRSTOKONAYSIFRESI", "yeni-sifre").screenshot("parameters_secret");
    });
    EXPECT_EQ(GetSysParam("STOKONAYSIFRESI"), "yeni-sifre");
    EXPECT_EQ(LibDecryptString(rows("SELECT PARAMVALUE" + ofPeriod).at(0)), "yeni-sifre");
    EXPECT_EQ(LibDecryptString(rows("SELECT PARAMVALUE FROM LOGUPSYSPARAM").at(0)), "eski-sifre");

    // Deciphered, an unchanged secret is no change; taken back, it is enciphered again.
    inParameters("4150", [](Screen) {});
    EXPECT_EQ(count("LOGUPSYSPARAM"), 1);
    EXPECT_THROW(changeParameter(4150, 5, QString(400, u'ş')), Error);
    EXPECT_EQ(LibDecryptString(rows("SELECT PARAMVALUE" + ofPeriod).at(0)), "yeni-sifre");
    whenShown("TfrmLogGenelAyarlar", [](Screen history) {
        history.screenshot("parameter_history_secret");
        history.click("btnGeriAl").close();
    });
    inParameters("4150", [](Screen screen) { screen.click("btnLog"); });
    EXPECT_EQ(GetSysParam("STOKONAYSIFRESI"), "eski-sifre");
    EXPECT_EQ(LibDecryptString(rows("SELECT PARAMVALUE" + ofPeriod).at(0)), "eski-sifre");
    for (const QString& stored : rows("SELECT PARAMVALUE FROM LOGUPSYSPARAM") + rows("SELECT PARAMVALUE" + ofPeriod))
        EXPECT_FALSE(stored.contains("sifre")) << stored;

    whenShown("TfrmGenelAyarEkle", [this](Screen dialog) {
        expectMessage("hafızaya kopyalandı");
        dialog.fill("PARAMNAME", "TERMINALPASSWORD").fill("PARAMVALUE", "gizli").click("btnOk");
    });
    inParameters("30", [](Screen screen) { screen.chooseFromMenu("sbAyar0", "Parametre Ekle"); });
    const QStringList added = rows("SELECT PARAMVALUE FROM UPSYSPARAM WHERE PARAMNAME = 'TERMINALPASSWORD'");
    ASSERT_EQ(added.size(), 2);
    for (const QString& stored : added)
        EXPECT_EQ(LibDecryptString(stored), "gizli");
    inParameters("30",
                 [](Screen screen) { EXPECT_EQ(screen.edit("EDTUSRTERMINALPASSWORD").EditValue(), Value("gizli")); });
    EXPECT_EQ(GetSysParam("TERMINALPASSWORD"), "gizli");
}

TEST_F(GeneralDefinitions, ASpecialCodeTakesItsRecordsAlongButNeverMergesThem) {
    insert("STOCK", {{"STOCKID", 1}, {"SPECCODE1", "A1"}});
    insert("STOCK", {{"STOCKID", 2}, {"SPECCODE1", "C1"}});
    insert("STOCK", {{"STOCKID", 3}, {"SPECCODE1", "A1"}, {"COMPANYID", 99}});
    const auto codes = [] { return rows("SELECT SPECCODE1 FROM STOCK ORDER BY STOCKID"); };
    TupQuery stock("SELECT * FROM VE_STOCK");
    stock["SPECCODE1"].ConstraintErrorMessage = "VE_STOCK";

    whenShown("TfrmOzelTanim", [&](Screen dialog) {
        dialog.click("BTNYeni").type("A1\t").click("BTNKaydet").click("BTNYeni").type("C1\tCam\t");
        dialog.click("btnDilTanimlari");
        EXPECT_THAT(dialog.rows("grdGlbSpecDef"), ElementsAre("A1|A1", "C1|Cam"));

        expectMessage("Bu Kod Tanımlı.");
        dialog.clickCell("grdGlbSpecDef", 0, "CODE").type("c1").click("BTNKaydet");
        dialog.clickCell("grdGlbSpecDef", 0, "CODE").type("B1").click("BTNKaydet");
        EXPECT_THAT(codes(), ElementsAre("B1", "C1", "A1"));

        CardDriver(dialog).addRow("grdDil", {{"CODE", "EN English"}, {"DESCRIPTION", "Steel"}}).focus("grdGlbSpecDef");
        dialog.screenshot("special_codes");
        EXPECT_THAT(rows("SELECT ROOT, ROOTID, CODE FROM GLBLANGDEF"), ElementsAre("VE_STOCK|1|2"));
        answer(Yes).to("Silmek İstediğinize");
        dialog.click("BTNSil").focus("grdGlbSpecDef").press("Enter");
    });
    EXPECT_EQ(OzelTanimlar(stock["SPECCODE1"]), "C1");
    EXPECT_THAT(codes(), ElementsAre("", "C1", "A1"));
    EXPECT_EQ(count("GLBLANGDEF"), 0);
}

TEST_F(GeneralDefinitions, ABranchHandsItsDocumentTypesToItsUsers) {
    insert("AUTUSERS", {{"USERID", 30}, {"USERCODE", "ALI"}, {"USERNAME", "Ali"}});
    insert("CASH", {{"CASHID", 4}, {"CASHNO", "K1"}, {"CASHNAME", "Döviz Kasası"}, {"STATUS", 2}});
    const auto access = [] {
        return rows(R"(
            SELECT T.DOCUMENTTYPE, (SELECT COUNT(*) FROM DOCUMENTTYPEACCESS WHERE DOCUMENTTYPEID = T.DOCUMENTTYPEID),
                   (SELECT COUNT(*) FROM USERDEFAULT WHERE DOCUMENTTYPEID = T.DOCUMENTTYPEID AND USERID = 30)
            FROM DOCUMENTTYPE T WHERE ROOT = 101 ORDER BY 1)");
    };
    auto card = openCard("frmSubeTanimlari", 54);
    card.add().enter({{"SUBENO", "S1"}, {"SUBEADI", "Kadıköy"}, {"CURRCASHNO", "K1"}}).addLine({{"USERID", "Ali"}});
    card.screenshot("branch");
    card.enter({{"FISLOGO1", "Hoş geldiniz"}}).addRow("grdDovizKasa", {{"CURRCODE", "USD"}, {"CASHNO", "K1"}}).save();
    card.add().enter({{"SUBENO", "S2"}}).save();
    EXPECT_EQ(count("DOCUMENTTYPE", "CURRCASHID = 4 AND RECEIPTNO = '0000000'"), count("TRANSROOT"));
    EXPECT_EQ(count("POSDOVIZKASA", "CASHID = 4 AND SUBEID > 0") + count("POSAYARFISLOGO", "SUBEID > 0"), 2);
    EXPECT_THAT(access(), ElementsAre("S1|0|1", "S2|1|0"));

    card.change().addLine({{"USERID", "Ali"}}).save();
    card.goTo("SUBENO", "S1").change();
    EXPECT_FALSE(card.control("SUBENO").Enabled);
    card.form().get<DataSet>("tmpDetail").Delete();
    card.save();
    EXPECT_THAT(access(), ElementsAre("S1|1|0", "S2|0|1"));
}

TEST_F(GeneralDefinitions, CalendarPeriodsAreGeneratedOnce) {
    for (int run = 0; run < 2; ++run) {
        generateCalendarPeriods(WeeklyPeriod, 2023);
        generateCalendarPeriods(DailyPeriod, 2024);
    }
    EXPECT_EQ(count("GLBPERIOD", "GLBPERIODTYPE = 15132"), 366);
    EXPECT_EQ(count("GLBPERIOD", "GLBPERIODTYPE = 15131"), 52);
    EXPECT_THAT(rows("SELECT DAY(STARTDATE), DAY(FINISHDATE) FROM GLBPERIOD WHERE GLBPERIODNO = '2023.01. Hafta'"),
                ElementsAre("1|8"));

    db().execute("DELETE FROM GLBPERIOD");
    auto card = openCard("frmGlbPeriod", 49);
    card.form().get<MenuItem>("miAylikDonem").Click();
    card.screenshot("calendar_periods");
    EXPECT_THAT(card.listed({"GLBPERIODNAME"}).value(1).toStdString(), testing::EndsWith(" Şubat"));
    card.add().enter({{"STARTDATE", "05.03.2024"}});
    EXPECT_EQ(card.text("FINISHDATE"), "05.03.2024");
}

TEST_F(GeneralDefinitions, ApprovalsFollowTheChain) {
    for (const int id : {1, 2}) {
        insert("EMPLOYEE", {{"EMPLOYEEID", id}, {"EMPLOYEENAME", QString("Kişi %1").arg(id)}, {"STATUS", 2}});
        insert("ORDERS", {{"RECEIPTID", id},
                          {"RECEIPTNO", QString("S%1").arg(id)},
                          {"TRANSTYPE", 103},
                          {"STATUS", 2},
                          {"TOTAL", 150}});
    }
    insert("GLBSPECDEF", {{"ROOT", "GLBAPPROVE"}, {"ROOTFIELD", "LVL"}, {"CODE", "MÜDÜR"}});
    storeApprovers({{103, 1, "ŞEF", 1}});
    CardDriver chain = openEntry("frmOnayTanim", 34);
    chain.addRow("grdSeviye", {{"ITEMNO", "5"}, {"LVL", "MÜDÜR"}}).addRow("grdPersonel", {{"EMPLOYEEID", "Kişi 2"}});
    chain.screenshot("approval_chain");
    chain.click("btnTamam");
    EXPECT_THAT(rows("SELECT ITEMNO, LVL, EMPLOYEEID, EMPITEMNO FROM GLBAPPROVE"),
                ElementsAre("1|ŞEF|1|1", "5|MÜDÜR|2|2"));

    session().EmployeeId = 1;
    Screen screen = openEntry("frmOnayEkrani", 35);
    screen.fill("edtKaynak", "Satış Siparişleri")
        .click("btnOnaysiz")
        .clickCell("grdFisler", 1, "SEC")
        .screenshot("approvals");
    EXPECT_THAT(screen.click("btnKaydet").rows("grdFisler", {"RECEIPTNO"}), ElementsAre("S1"));
    EXPECT_THAT(screen.click("btnOnayli").rows("grdFisler", {"RECEIPTNO"}), ElementsAre("S2"));
    EXPECT_THROW(approveDocuments(103, "MÜDÜR", {2}), Error);

    session().EmployeeId = 2;
    EXPECT_EQ(approveDocuments(103, "MÜDÜR", {1, 2}), 1);
    EXPECT_EQ(approveDocuments(103, "MÜDÜR", {2}), 0);
}

TEST_F(GeneralDefinitions, CurrenciesAndTaxRatesAreEdited) {
    CardDriver screen = openEntry("frmGenelTanim", 23);
    const auto turnTo = [&](const QString& page) { roleOf<DefinitionScreen>(screen.form()).ParametreDuzenle(page); };
    turnTo("Doviz");
    screen.addRow("grdDoviz", {{"CURRCODE", "XAU"}, {"CURRNAME", "Altın"}}).click("BTNKaydet").screenshot("currencies");
    turnTo("Kdv");
    screen.addRow("grdKdv", {{"RATE", "8"}}).click("BTNKaydet");
    turnTo("Otv");
    screen.addRow("grdOtv", {{"RATE", "25"}, {"ACCNO", "360"}}).click("BTNKaydet");

    EXPECT_EQ(count("GLBCURR", "CURRCODE = 'XAU'") + count("GLBVAT", "RATE = 8 AND COMPANYID = 11"), 2);
    EXPECT_THAT(rows("SELECT RATE, ACCNO, CPERIODID FROM VE_GLBTAXPRIVATE"), ElementsAre("25|360|12"));
}

TEST_F(GeneralDefinitions, OtherPeriodsAreChosenAmongThoseOfTheUser) {
    insert("COMPANY", {{"COMPANYID", 13}, {"COMPANYTYPE", 2}, {"PARENTID", CompanyId}, {"COMPANYNO", "ESKİ"}});
    insert("AUTUSERSPERIOD", {{"USERID", UserId}, {"ACCCOMPANYID", 13}});
    Screen screen = open("TfrmSirketDonemIslem");
    EXPECT_THAT(screen.rows("grdUserDonem"), ElementsAre("ESKİ"));
    screen.click("btnEkle").click("btnEkle").screenshot("other_periods");
    EXPECT_THAT(rows("SELECT COMPANYID, USERID, CPERIODID FROM COMPERACCESS"), ElementsAre("11|21|13"));
    EXPECT_THAT(screen.click("btnCikar").rows("grdComPerAccess"), IsEmpty());
}

TEST_F(GeneralDefinitions, TheProxysPasswordIsKeptWholeAndNeverShown) {
    const QString password = "otuz-iki-karakterden-daha-uzun-bir-parola";
    WriteSystemIni("database", "ServerPrgPath", "x");
    Screen proxy = open("TfrmProxySetting");
    proxy.click("chkVekil").fill("edtSunucu", " vekil ").fill("edtParola", password).screenshot("proxy");
    proxy.click("btnSec");
    EXPECT_EQ(LoadProxySettings().password, password);
    EXPECT_NE(IniReadString("Proxy", "Parola"), password);

    Screen list = openEntry("frmParametreler_41", 41);
    EXPECT_THAT(list.rows(), ElementsAre("Proxy|VekilKullan|1", "Proxy|TemelYetkilendirme|0", "Proxy|VekilSunucu|vekil",
                                         "Proxy|Port|8080", "Proxy|Kullanıcı|", "Proxy|Parola|********"));
    list.clickCell("dbgSorgula", 3, "PARAMVALUE").type("3128").click("BTNKaydet").screenshot("settings_list");
    list.clickCell("dbgSorgula", 5, "PARAMVALUE").type("x\t");
    EXPECT_EQ(LoadProxySettings().port, 3128);
    EXPECT_EQ(LoadProxySettings().password, password);
}

} // namespace
} // namespace kavrel
