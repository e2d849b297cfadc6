#include "admin/companies/company_deletion.h"
#include "admin/companies/period_definitions.h"
#include "admin/rights/stored_rights.h"
#include "admin/users/users.h"
#include "core/screens/rights.h"
#include "core/session/passwords.h"
#include "core/settings/cipher.h"
#include "platform/data/document_writes.h"
#include "tests/support/company/company_test.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

class CompanySetUp : public CompanyTest {
protected:
    static NewCompany company(const QString& code) { return {code, code + " A.Ş.", {2031, 1, 1}, {2031, 12, 31}}; }
    static QString ofCompany(int id) { return QString("COMPANYID = %1").arg(id); }
};

TEST_F(CompanySetUp, TheFirstPasswordIsSetOnlyOnce) {
    EXPECT_THROW(setFirstPassword("  "), Error);
    setFirstPassword("Gizli-1");
    EXPECT_THROW(setFirstPassword("başka"), Error);
    EXPECT_TRUE(checkUserPassword(userIdOf("ADMIN"), "gizli-1"));
    EXPECT_FALSE(checkUserPassword(userIdOf("ADMIN"), ""));
}

TEST_F(CompanySetUp, ANewCompanyHasWhatItsFirstInvoiceNeeds) {
    const auto [id, period] = createCompany(company("AK"));

    EXPECT_EQ(period, id + 1);
    EXPECT_EQ(count("UPSYSPARAM", ofCompany(id)), count("UPSYSPARAM", ofCompany(CompanyId)));
    EXPECT_THAT(rows(R"(
        SELECT D.DEPOTNO, P.STOCKPRICETYPENO FROM DOCUMENTTYPE T
        JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = T.DEPOTID
        LEFT JOIN STOCKPRICETYPE P ON P.COMPANYID = T.COMPANYID AND P.STOCKPRICETYPEID = T.STOCKPRICETYPE
        WHERE T.COMPANYID = :CI AND ROOT IN (101, 201) AND DEFAULTDOCUMENTTYPE = 1 ORDER BY ROOT)",
                     {id}),
                ElementsAre("MERKEZ|SATIS", "MERKEZ|"));
    EXPECT_THAT(rows("SELECT A.ACCNO FROM ACCVAT V JOIN ACC A ON A.CPERIODID = V.CPERIODID AND A.ACCID = V.ACCID "
                     "WHERE V.CPERIODID = :CPI AND RATE = 20 AND TRANSTYPE IN (5500, 5501) ORDER BY TRANSTYPE",
                     {period}),
                ElementsAre("191", "391"));
    EXPECT_THAT(rows("SELECT COMPANYID, ACCCOMPANYID FROM AUTUSERSPERIOD WHERE USERID = 1"),
                ElementsAre(QString("0|%1").arg(id), QString("%1|%2").arg(id).arg(period)));
    // Built-in rows of each company, which the next upgrade would otherwise be the first to add.
    EXPECT_THAT(rows("SELECT PSTOPCAUSENO FROM PSTOPCAUSE WHERE COMPANYID = :CI ORDER BY PSTOPCAUSEID", {id}),
                ElementsAre("XX2", "XX1", "XX"));
}

TEST_F(CompanySetUp, AnEarlierCompanyGetsTheTypesItLacksWithItsNextPeriod) {
    insert("DOCUMENTTYPE", {{"ROOT", 414}, {"DOCUMENTTYPEID", 7}, {"DOCUMENTTYPE", "Borç Dekontu"}});
    giveStandardDefinitions({CompanyId, 13});
    EXPECT_THAT(rows("SELECT ROOT, DOCUMENTTYPE, ISNULL(DEFAULTDOCUMENTTYPE, 0) FROM DOCUMENTTYPE "
                     "WHERE COMPANYID = :CI AND ROOT IN (101, 414, 901) ORDER BY ROOT",
                     {CompanyId}),
                ElementsAre("101|Satış Faturası|1", "414|Borç Dekontu|0", "901|Muhasebe Fişi|1"));
}

TEST_F(CompanySetUp, ARefusedPeriodLeavesNoCompany) {
    NewCompany twin = company("AK");
    twin.periodCode = "deneme";
    EXPECT_THAT([&] { createCompany(twin); }, ThrowsMessage<Error>(HasSubstr("deneme Nolu Şirket Tanımlı")));
    EXPECT_EQ(count("COMPANY"), 2);

    createCompany(company("AK"));
    createCompany(company("EGE"));
    EXPECT_THAT(rows("SELECT COMPANYNO FROM COMPANY WHERE COMPANYID > 12"),
                ElementsAre("AK", "2031", "EGE", "EGE-2031"));
}

TEST_F(CompanySetUp, CopiedDefinitionsNameTheCardsOfTheNewCompany) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENO", "P1"}});
    insert("DEPARTMAN", {{"DEPARTMANID", 3}, {"DEPARTMANNO", "D1"}, {"EMPLOYEEID", 7}});
    insert("ACC", {{"ACCID", 900}, {"ACCNO", "391.20"}, {"DEBIT", 50}});
    insert("ACCVAT", {{"RATE", 20}, {"TRANSTYPE", 5501}, {"ACCID", 900}, {"DIFFACCID", 900}});
    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", 5}, {"EMPLOYEEID", 7}, {"DEPOTID", 77}, {"ACTID", 8}});
    insert("DOCUMENTTYPE", {{"ROOT", 302},
                            {"DOCUMENTTYPEID", 6},
                            {"DEPOTID", 77},
                            {"DEPOTIDENTRY", 78},
                            {"CASHIDC", 9},
                            {"CASHIDS", 9},
                            {"CURRCASHID", 9}});
    insert("KULLANICIALANLAR", {{"TABLOADI", "VE_STOCK_301_11"}, {"ALANADI", "RENK"}});
    insert("KULLANICIALANLAR", {{"TABLOADI", "VE_ACT_401_111"}, {"ALANADI", "YABANCI"}});
    db().execute("CREATE TABLE USRVE_STOCK_301_11 (STOCKID INT, RENK NVARCHAR(10))");
    setParameter("ACCID_KAMBIYOKAR", "900");
    for (const auto& [name, value] : {std::pair{"DEPOTID_101", "77"}, {"CASHID_503", "9"}, {"UNITID_M3_330", "9"}})
        setParameter(name, value);
    setParameter("STOKONAYSIFRESI", "eski-sifre");
    deny(101, RightDelete);
    for (const int id : {40, 50})
        insert("COMPANY", {{"COMPANYID", id}, {"COMPANYTYPE", 1}, {"CURRCODE", "TL"}});

    TanimlariAl({.period = {CompanyId, PeriodId}}, {40, 41});
    TanimlariAl({.period = {CompanyId, PeriodId}, .accounts = false, .staff = false}, {50, 51});

    const QString account = rows("SELECT ACCID FROM ACC WHERE CPERIODID = 41 AND ACCNO = '391.20' AND DEBIT = 0").at(0);
    EXPECT_NE(account, "900");
    EXPECT_THAT(rows("SELECT ACCID, DIFFACCID FROM ACCVAT WHERE COMPANYID >= 40"),
                ElementsAre(account + '|' + account, "0|0"));
    EXPECT_THAT(rows("SELECT PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID >= 40 AND PARAMNAME = 'ACCID_KAMBIYOKAR'"),
                ElementsAre(account, ""));
    // A depot or cash desk of the other company is chosen again; what is no card stays.
    EXPECT_THAT(rows("SELECT PARAMNAME, PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = 40 "
                     "AND PARAMNAME IN ('DEPOTID_101', 'CASHID_503', 'UNITID_M3_330') ORDER BY PARAMNAME"),
                ElementsAre("CASHID_503|", "DEPOTID_101|", "UNITID_M3_330|9"));
    // A secret that an older version stored in the clear is copied enciphered.
    for (const QString& stored :
         rows("SELECT PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID >= 40 AND PARAMNAME = 'STOKONAYSIFRESI'"))
        EXPECT_EQ(LibDecryptString(stored), "eski-sifre");
    EXPECT_EQ(count("UPSYSPARAM", "COMPANYID >= 40 AND PARAMNAME = 'STOKONAYSIFRESI'"), 2);
    EXPECT_THAT(rows("SELECT COMPANYID, EMPLOYEEID FROM DEPARTMAN WHERE COMPANYID >= 40"), ElementsAre("40|7"));
    EXPECT_THAT(rows("SELECT T.EMPLOYEEID, T.ACTID, DEPOTNO FROM DOCUMENTTYPE T JOIN DEPOT D ON D.DEPOTID = T.DEPOTID "
                     "WHERE T.COMPANYID >= 40 AND ROOT = 101 ORDER BY T.COMPANYID"),
                ElementsAre("7|0|MERKEZ", "0|0|MERKEZ"));
    // The cards of the company that the types came from are not the new company's.
    EXPECT_THAT(rows("SELECT T.DEPOTIDENTRY, T.CASHIDC, T.CASHIDS, T.CURRCASHID, DEPOTNO FROM DOCUMENTTYPE T "
                     "JOIN DEPOT D ON D.DEPOTID = T.DEPOTID WHERE T.COMPANYID >= 40 AND ROOT = 302"),
                ElementsAre("0|0|0|0|MERKEZ", "0|0|0|0|MERKEZ"));
    EXPECT_EQ(deniedRights(40, UserId), (Rights{{101, RightDelete}}));
    EXPECT_EQ(count("AUTUSERSPERIOD", "COMPANYID = 40 AND ACCCOMPANYID = 41"), 1);
    EXPECT_THAT(rows("SELECT TABLOADI FROM KULLANICIALANLAR WHERE TABLOADI LIKE '%40'"),
                ElementsAre("VE_STOCK_301_40"));
    EXPECT_EQ(count("USRVE_STOCK_301_40"), 0);
}

TEST_F(CompanySetUp, DeletingTakesOnlyTheRowsOfThatPeriodOrCompany) {
    // Its documents go with it, as a maintenance of the companies that the guard of their tables lets by.
    const auto [id, period] = createCompany(company("AK"));
    const int accounts = count("ACC", ofCompany(CompanyId));
    db().execute(QString("CREATE TABLE USRVE_STOCK_301_%1 (STOCKID INT)").arg(id));
    EXPECT_THROW(deleteWithAllData(id), Error);
    EXPECT_THROW(deleteWithAllData(0), Error);

    insert("INVOICE", {{"COMPANYID", id}, {"CPERIODID", period}, {"RECEIPTID", 1}});
    insert("INVOICEITEM", {{"COMPANYID", id}, {"CPERIODID", period}, {"RECEIPTID", 1}, {"ITEMNO", 1}});
    insert("INVOICE", {{"RECEIPTID", 1}});
    EXPECT_TRUE(holdsData(period));
    deleteWithAllData(period);
    EXPECT_EQ(count("ACC"), accounts);
    EXPECT_EQ(count("DEPOT"), 1);
    EXPECT_EQ(count("INVOICE", ofCompany(id)) + count("INVOICEITEM", ofCompany(id)), 0);
    EXPECT_EQ(count("INVOICE", ofCompany(CompanyId)), 1) << "another company keeps its documents";

    deleteWithAllData(id);
    EXPECT_EQ(count("DEPOT") + count("DOCUMENTTYPE") + count("AUTUSERSPERIOD", "USERID = 1"), 0);
    EXPECT_FALSE(DBObjectExists(QString("USRVE_STOCK_301_%1").arg(id)));
    EXPECT_GT(count("UPSYSPARAM", ofCompany(id)), 0);
    EXPECT_EQ(count("COMPANY"), 2);
}

TEST_F(CompanySetUp, ARoleBringsItsRightsOnlyWhenItIsNewToTheUser) {
    const int user = createUser({"ALI", "Ali Can", "parola"});
    const int role = createRole("SATIS", "Satış");
    EXPECT_THROW(createUser({"satıs", "Aynı kod", "x"}), Error);
    EXPECT_TRUE(checkUserPassword(user, "PAROLA"));

    setDeniedRights(CompanyId, role, {{201, RightMenu}});
    setDeniedRights(CompanyId, user, {{101, RightDelete}});
    assignRole(CompanyId, user, role);
    EXPECT_EQ(deniedRights(CompanyId, user), (Rights{{201, RightMenu}}));

    setDeniedRights(CompanyId, user, {{101, RightDelete}});
    assignRole(CompanyId, user, role);
    copyRights(CompanyId, user, user);
    EXPECT_EQ(deniedRights(CompanyId, user), (Rights{{101, RightDelete}}));
    EXPECT_EQ(rightsDeniedByRoles(CompanyId, user), (Rights{{201, RightMenu}}));
    EXPECT_THAT(rightsDeniedByRoles(CompanyId + 5, user), IsEmpty());
}

} // namespace
} // namespace kavrel
