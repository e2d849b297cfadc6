#include "core/accounts/payment_days.h"
#include "core/data/number_series.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Personnel : public CompanyTest {
protected:
    static CardDriver& hire(CardDriver& employees, const QString& first, const QString& last) {
        return employees.add().enter({{"FIRSTNAME", first}, {"LASTNAME", last}});
    }
    static QString userName() { return rows("SELECT USERNAME FROM AUTUSERS WHERE USERID = :ID", {UserId}).value(0); }
};

TEST_F(Personnel, AnEmployeeLivesWithItsAccountAndMaintenanceRecord) {
    CardDriver employees = openCard("frmPERSONEL", 24);
    hire(employees, "Ayşe", "Kaya").enter({{"PAYMENT", "45000"}, {"CITY", "Bursa"}}).save();
    EXPECT_EQ(count("MEMPLOYEE"), 0);
    const QStringList account = rows("SELECT WORKERID FROM WORKER");
    insert("WORKERTRANS", {{"WORKERID", account.value(0)}, {"DEBIT", 0}, {"CREDIT", 0}});

    employees.change().enter({{"LASTNAME", "Demir"}, {"CURRCODE", "USD"}}).click("MAINTEMPLOYEE");
    employees.save().screenshot("employee_authority");
    employees.click("Ayrıntılar").screenshot("employee");
    EXPECT_EQ(rows("SELECT WORKERID FROM WORKER"), account);
    EXPECT_THAT(rows("SELECT WORKERNO, WORKERNAME, WORKERTYPE, CITY, PAYMENTTYPE, CURRCODE FROM WORKER"),
                ElementsAre("000001|Ayşe Demir|1100|Bursa|4100|TL"));
    EXPECT_THAT(rows("SELECT MEMPLOYEENAME FROM MEMPLOYEE"), ElementsAre("Ayşe Demir"));

    db().execute("DELETE WORKERTRANS");
    expectMessage("Personel Cari Kartı Var Silemezsiniz");
    employees.remove();
    db().execute("DELETE WORKER");
    insert("STOCK",
           {{"STOCKID", 900}, {"STOCKNO", "S"}, {"EMPLOYEEID", db().scalar("SELECT EMPLOYEEID FROM EMPLOYEE")}});
    expectMessage("Tablosunda Var Silemezsiniz");
    employees.remove();
    db().execute("DELETE STOCK WHERE STOCKID = 900");
    answer(Yes).to("sil");
    employees.remove();
    EXPECT_EQ(count("EMPLOYEE") + count("MEMPLOYEE"), 0);
}

TEST_F(Personnel, PasswordsAreHashedAndThoseOfUsersDiffer) {
    CardDriver employees = openCard("frmPERSONEL", 24);
    hire(employees, "Ayşe", "Kaya").enter({{"PASS", "1453"}, {"SIGNLIMIT", "900"}}).save();
    hire(employees, "Ali", "Er").enter({{"PASS", "1453"}, {"SIGNLIMIT", "50"}}).save();
    EXPECT_EQ(session().PerOnayLimiti, 0);

    expectMessage("Her Personelin Şifresi Farklı olmalıdır!");
    EXPECT_TRUE(employees.change().enter({{"USERID", userName()}}).save().editing());
    employees.enter({{"PASS", "1923"}}).save().change().save();
    EXPECT_EQ(session().PerOnayLimiti, 50);
    const QString stored = rows("SELECT PASS FROM EMPLOYEE WHERE FIRSTNAME = 'Ali'").value(0);
    EXPECT_TRUE(passwordMatches(stored, "1923"));
    EXPECT_FALSE(passwordMatches(stored, "1453"));
}

TEST_F(Personnel, AWageTypeLeftOutStaysOutAndIsNoPaymentOfADocument) {
    CardDriver employees = openCard("frmPERSONEL", 24);
    hire(employees, "Ayşe", "Kaya").save();
    db().execute("UPDATE EMPLOYEE SET PAYMENTTYPE = NULL");
    employees.change().enter({{"CITY", "Bursa"}}).save();
    EXPECT_THAT(rows("SELECT CITY FROM EMPLOYEE WHERE ISNULL(PAYMENTTYPE, 0) <> 5000"), ElementsAre("Bursa"))
        << "5000 is the payment of a document on account, which no wage type is";
}

TEST_F(Personnel, TheCardWriterFindsNoPasswordOnItsCommandLine) {
    const QString program = GetAppDir() + "DorvCardCreator.exe";
    writeFile(program, "#!/bin/sh\nread secret; printf '%s' \"$*\" > \"$0.args\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    CardDriver employees = openCard("frmPERSONEL", 24);
    hire(employees, "Ayşe", "Kaya").save().click("btnRFIDCreate");
    EXPECT_THAT(QString(readFile(program + ".args")).split('|').mid(1),
                ElementsAre(address().database, address().user, "", "11", employees["EMPLOYEEID"].AsString()));
}

TEST_F(Personnel, ACancelledAccountGivesItsNumberBack) {
    session().EmployeeId = 7;
    CardDriver workers = openCard("frmPersonelKart", 881);
    answer(Yes).to("vazgeç");
    workers.add().cancel();
    hire(workers, "Ayşe", "Kaya").save().screenshot("worker");
    answer(Yes).to("vazgeç");
    workers.change().cancel();
    hire(workers, "Ali", "Er").save();
    EXPECT_THAT(rows("SELECT WORKERNO, WORKERNAME, EMPLOYEEID FROM WORKER"),
                ElementsAre("000001|Ayşe Kaya|0", "000002|Ali Er|0"));
}

TEST_F(Personnel, DepartmentsTasksAndShopsOrganiseEmployees) {
    CardDriver departments = openCard("frmDEPARTMAN", 42);
    departments.add().enter({{"DEPARTMANNAME", "Satış"}, {"APPROVESTEP", "2"}}).save();
    insert("BUDGET", {{"BUDGETID", 1}, {"BUDGETNO", "B1"}, {"DEPARTMANID", departments["DEPARTMANID"].value()}});
    insert("BUDGET", {{"BUDGETID", 2}, {"BUDGETNO", "B2"}, {"DEPARTMANID", 0}});
    EXPECT_THAT(departments.change().rows("grdBudget", {"BUDGETNO"}), ElementsAre("B1"));
    departments.save().screenshot("department");

    CardDriver tasks = openCard("frmGorev", 26);
    tasks.add()
        .enter({{"GLBTASKSNAME", "Plasiyer"}, {"DEPARTMANID2", "Satış"}, {"TAUTHORITY", "Sipariş alır."}})
        .save();
    tasks.screenshot("task");

    CardDriver employees = openCard("frmPERSONEL", 24);
    hire(employees, "Ayşe", "Kaya")
        .enter({{"DEPARTMANID", "Satış"}, {"USERID", userName()}})
        .addRow("grdGorev", {{"GLBTASKSNO", "000001"}})
        .addRow("grdDepartman", {{"DEPARTMANID", "Satış"}, {"SIGNLIMIT", "500"}})
        .save();
    EXPECT_THAT(
        rows(
            "SELECT GLBTASKSNAME, SIGNLIMIT FROM VE_EMPLOYEETASK T JOIN EMPLOYEEDEPT D ON D.EMPLOYEEID = T.EMPLOYEEID"),
        ElementsAre("Plasiyer|500"));
    EXPECT_EQ(session().DepartmanOnaySayisi, 2);

    CardDriver shops = openCard("frmCompShop", 37);
    shops.add().enter({{"COMPSHOPNO", "M1"}, {"COMPSHOPNAME", "Çarşı"}, {"PRMACTNO", "M1-0041"}}).save();
    session().CompShopId = shops["COMPSHOPID"].AsInteger();
    insert("COMPSHOPEMP", {{"COMPSHOPID", session().CompShopId}, {"ITEMNO", 4}, {"EMPLOYEEID", session().EmployeeId}});
    shops.change().addRow("grdPersonel", {{"EMPLOYEEID", "Ayşe Kaya"}}).save().screenshot("shop");
    EXPECT_THAT(rows("SELECT ITEMNO FROM COMPSHOPEMP"), ElementsAre("4", "5"));
    EXPECT_EQ(openCard("frmCARIKART", 401).add()["ACTNO"].AsString(), "M1-0042");
}

using PaymentTerms = CompanyTest;

TEST_F(PaymentTerms, TermsKeepTheirLinesAndHolidaysAreNoPaymentDays) {
    CardDriver terms = openCard("frmOdemeTanimlari", 419);
    terms.add().enter({{"DESCRIPTION", "30-60 gün"}});
    terms.addLine({{"DAY", "30"}, {"RATE", "40"}})
        .addLine({{"DAY", "60"}, {"RATE", "60"}})
        .save()
        .screenshot("payment_terms");
    EXPECT_THAT(
        rows("SELECT ITEMNO, DAY, RATE FROM GLBPAYMENTITEM L JOIN GLBPAYMENT H ON H.GLBPAYMENTID = L.GLBPAYMENTID"),
        ElementsAre("1|30|40", "2|60|60"));

    Screen calendar = openCard("frmOdemeTakvimi", 52);
    calendar.click("BTNYeni").type("29.10.2026\t").click("BTNKaydet").screenshot("payment_calendar");
    EXPECT_EQ(count("NOTWORKDAYS"), 1);
    EXPECT_TRUE(IsNonWorkingDay({2026, 10, 29}));
}

} // namespace
} // namespace kavrel
