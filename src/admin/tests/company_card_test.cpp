#include "admin/startup/first_start.h"
#include "admin/tests/administration_test.h"
#include "admin/users/users.h"
#include "forms/locks/record_locks.h"

#include <future>
#include <thread>

namespace kavrel {
namespace {

using testing::ElementsAre;

class CompanyCard : public AdministrationTest {
protected:
    static CardDriver openCompanies() { return openCard("frmSirketTanimlari", 151); }
    static CardDriver::Entries period(const QString& company, const QString& code) {
        return {{"COMPANYTYPE", "Dönem"},
                {"PARENTID", company},
                {"COMPANYNO", code},
                {"STARTDATE", "01.01.2031"},
                {"FINISHDATE", "31.12.2031"}};
    }
    static void addCompany(int id, const QString& code, bool withBranches = false) {
        insert("COMPANY", {{"COMPANYID", id},
                           {"COMPANYTYPE", 1},
                           {"COMPANYNO", code},
                           {"CURRCODE", "TL"},
                           {"DEPARTMENT", withBranches}});
    }
};

TEST_F(CompanyCard, TheFirstStartLeadsFromThePasswordToAWorkingCompany) {
    db().execute("DELETE FROM COMPANY");
    EXPECT_THROW(identifiedUser("ADMIN", ""), LogOnRefusal);
    whenShown("TfrmIlkSifre", [this](Screen dialog) {
        dialog.screenshot("first_password");
        expectMessage("Boş Geçemezsiniz");
        dialog.click("btnOk");
        expectMessage("Şifre ile onayı aynı değil.");
        dialog.fill("edtSifre", "Gizli1").fill("edtSifreOnayi", "Gizli2").click("btnOk");
        dialog.fill("edtSifreOnayi", "Gizli1").click("btnOk");
    });
    ASSERT_TRUE(logOnToAdministration());
    EXPECT_EQ(session().UserCode, "ADMIN");
    EXPECT_TRUE(identifiedUser("ADMIN", "gizli1").admin);

    int finished = 0;
    guideToFirstCompany([&] { ++finished; });
    CardDriver card = Screen(*findForm("TfrmSirketTanimlari"));
    card.type("AK\tAk Ticaret A.Ş.\t").screenshot("first_company");
    card.enter({{"COSTACCOUNTS", "7/B"}}).focus("COSTACCOUNTS").screenshot("first_company_costs");
    card.save();
    card.screenshot("first_period");
    EXPECT_EQ(finished, 0);
    card.save();

    EXPECT_EQ(finished, 1);
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_THAT(rows("SELECT C.COMPANYNAME, P.COMPANYNO, P.COMPANYID - C.COMPANYID, YEAR(P.FINISHDATE) "
                     "FROM COMPANY P JOIN COMPANY C ON C.COMPANYID = P.PARENTID"),
                ElementsAre("Ak Ticaret A.Ş.|" + year + "|1|" + year));
    EXPECT_EQ(count("DEPOT"), 1);
    EXPECT_EQ(count("AUTUSERSPERIOD", "USERID = 1"), 2);
    // The company keeps its costs by kind: its period's chart has 79 and none of 71 to 78.
    const QString ofAk = "COMPANYID IN (SELECT COMPANYID FROM COMPANY WHERE COMPANYNO = 'AK') AND ";
    EXPECT_EQ(count("ACC", ofAk + "ACCNO = '790'"), 1);
    EXPECT_EQ(count("ACC", ofAk + "ACCNO IN ('710', '720', '730', '770', '780')"), 0);
}

TEST_F(CompanyCard, AFirstPasswordThatLogsNobodyOnOpensNothing) {
    db().execute("UPDATE AUTUSERS SET STATUS = 3 WHERE USERCODE = 'ADMIN'");
    expectMessage("Tanımlı Kullanıcı Bulunamadı");
    whenShown("TfrmIlkSifre", [](Screen dialog) {
        dialog.fill("edtSifre", "Gizli1").fill("edtSifreOnayi", "Gizli1").click("btnOk");
        EXPECT_TRUE(dialog.isOpen());
        dialog.press("Esc");
    });
    EXPECT_FALSE(logOnToAdministration());
}

TEST_F(CompanyCard, StoresACompanyWithItsListsAndRefusesWhatClashes) {
    auto card = openCompanies();
    card.add().enter(
        {{"COMPANYTYPE", "Şirket"}, {"COMPANYNO", "deneme"}, {"COMPANYNAME", "Ege Gıda"}, {"NOTES", "Bir not"}});
    card.addRow("grdBanka", {{"BANKA_ADI", "Birinci"}});
    card.clickCell("grdBanka", 0, "PUBLICUSE");
    card.addRow("grdBanka", {{"BANKA_ADI", "İkinci"}});
    card.clickCell("grdBanka", 1, "PUBLICUSE");
    expectMessage("deneme Nolu Şirket Tanımlı");
    card.save();
    card.enter({{"COMPANYNO", "EGE"}}).click("Diğer Ayrıntılar").click("EDEFTERSIRKETI").screenshot("company_details");
    card.click("Müşavir Bilgileri").screenshot("company_advisers");
    card.save();

    const int id = card["COMPANYID"].AsInteger();
    EXPECT_THAT(rows("SELECT PARENTID, EDEFTER_DEVAM_NO, N.NOTES FROM COMPANY C JOIN NOTES N ON N.NOTESID = C.NOTEID "
                     "AND N.COMPANYID = C.COMPANYID WHERE COMPANYNO = 'EGE'"),
                ElementsAre("0|1|Bir not"));
    card.change().enter({{"CITY", "İzmir"}}).save();
    EXPECT_THAT(rows("SELECT BANKA_ID - 1000 * COMPANYID, PUBLICUSE FROM COMPANYBANK WHERE COMPANYID = :ID", {id}),
                ElementsAre("1|0", "2|1"));
    EXPECT_EQ(count("NOTES"), 1);

    card.toList().add().enter(period("DENEME", "D2"));
    expectMessage("İlgili şirkete ait dönem tanımı yapılmış!");
    card.save();
    card.enter({{"PARENTID", "EGE"}, {"FINISHDATE", ""}});
    expectMessage("Bitiş tarihlerini giriniz!");
    card.save();
    answer(Yes).to("");
    card.cancel();
    card.screenshot("companies");
    EXPECT_THAT(card.search("COMPANYNO", "E").listed({"COMPANYNO"}), ElementsAre("EGE"));
}

TEST_F(CompanyCard, APeriodTakesTheDefinitionsOfAnotherAndKeepsItsTickedModules) {
    addCompany(30, "EGE", true);
    insert("GLBSPECDEF", {{"COMPANYID", CompanyId}, {"ROOT", "VE_ACT"}, {"ROOTFIELD", "SPECCODE1"}, {"CODE", "A"}});
    auto card = openCompanies();
    card.add().enter(period("EGE", "E1")).click("Şubeli Çalışma Detayları");
    card.grid("trlModul").FullCollapse();
    card.clickCell("trlModul", 0, "ALLOWED").screenshot("period_branches");
    whenShown("TfrmDonemSecim", [this](Screen dialog) {
        EXPECT_TRUE(dialog.rows().value(0).startsWith("DENEME > "));
        answer(Yes).to("Eminmisiniz");
        dialog.screenshot("period_source");
        dialog.click("btnTanimAl");
    });
    card.save();

    EXPECT_EQ(count("GLBSPECDEF", "COMPANYID = 30"), 1);
    EXPECT_EQ(count("AUTUSERSPERIOD", "COMPANYID = 30 AND ACCCOMPANYID = 31"), 2);
    const QStringList modules = rows("SELECT FORMTAG FROM DEPARTSENDMODUL WHERE COMPANYID = 31");
    EXPECT_THAT(modules, testing::IsSupersetOf({"10", "14"}));
    EXPECT_THAT(modules, testing::Not(testing::Contains("21")));

    card.close();
    openCompanies().goTo("COMPANYID", 31).change().enter({{"DESCRIPTION", "x"}}).save();
    EXPECT_EQ(rows("SELECT FORMTAG FROM DEPARTSENDMODUL WHERE COMPANYID = 31"), modules);
}

TEST_F(CompanyCard, DeletingAsksTwiceWhenDataWouldGo) {
    addCompany(30, "BOS");
    auto card = openCompanies();
    expectMessage("Dönemleri Mevcut");
    card.goTo("COMPANYID", CompanyId).remove();

    answer(Yes).to("Silinmesi Gerekli");
    answer(No).to("Geri Dönülemez");
    card.goTo("COMPANYID", PeriodId).remove();
    EXPECT_GT(count("ACC"), 0);
    answer(Yes).to("Silinmesi Gerekli");
    answer(Yes).to("Geri Dönülemez");
    card.remove();
    EXPECT_EQ(count("ACC"), 0);

    answer(Yes).to("Eminmisiniz");
    card.goTo("COMPANYID", 30).remove();
    EXPECT_THAT(card.listed({"COMPANYNO"}), ElementsAre("DENEME"));
    EXPECT_EQ(count("COMPANY"), 1);
}

TEST_F(CompanyCard, APeriodThatAnotherWorkstationHoldsIsNotDeleted) {
    std::promise<void> claimed, released;
    std::jthread other([&, address = address()] {
        db().open(address);
        zuqKayitAcikMi("elsewhere", "151", QString::number(PeriodId), true);
        claimed.set_value();
        released.get_future().wait();
        zuqKayitAcikMi("elsewhere", "151", QString::number(PeriodId), false);
    });
    claimed.get_future().wait();
    auto card = openCompanies();
    expectMessage("Bu Kayıtla İlgili işlem Yapamazsınız");
    card.goTo("COMPANYID", PeriodId).remove();
    released.set_value();
    other.join();
    EXPECT_GT(count("ACC"), 0);
    EXPECT_EQ(count("COMPANY", QString("COMPANYID = %1").arg(PeriodId)), 1);

    answer(Yes).to("Silinmesi Gerekli");
    answer(Yes).to("Geri Dönülemez");
    card.remove();
    EXPECT_EQ(count("ACC") + count("USERSTCONN"), 0);
}

} // namespace
} // namespace kavrel
