#include "admin/companies/companies.h"
#include "admin/companies/period_definitions.h"
#include "admin/users/users.h"
#include "core/data/queries.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "finance/books/book_statements.h"
#include "shell/login/credentials.h"
#include "shell/login/login.h"
#include "shell/login/session_start.h"
#include "tests/support/screens/screen_test.h"
#include "tools/sample/company/sample_company.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// The sample company's accountant at work on a copy of its books.
class SampleYearEnd : public testing::Test, public ScreenScript {
protected:
    sample::Database database;

    SampleYearEnd() {
        session().ProgramName = "KAVREL";
        SystemIniOku();
        connectTo(database.address());
        SetLanguage();
        logOn();
    }
    ~SampleYearEnd() override {
        closeAllForms();
        disconnectDatabase();
        session() = {};
    }

    static void logOn() {
        EXPECT_TRUE(logOnAutomatically({sample::UserCode, sample::Password}));
        loadSession();
    }

    /// The balances of the accounts that have one, at every level of the chart.
    static QStringList balances() {
        TupQuery query;
        trialBalance({}, {.hidesSettled = true}).openIn(query);
        QStringList lines;
        for (DataSet& row : query)
            lines << row["HESAPNO"].AsString().trimmed() + ' ' + QString::number(row["BORCBAKIYE"].AsFloat(), 'f', 2) +
                         ' ' + QString::number(row["ALACAKBAKIYE"].AsFloat(), 'f', 2);
        return lines;
    }

    /// The next year, made as the administration program makes it: with the definitions and chart of this one, for
    /// the accountant.
    static PeriodKey openNextYear() {
        const PeriodKey old{session().CompanyId, session().CPeriodId};
        const QDate first = session().glbPeriodFinish.date().addDays(1);
        const PeriodKey next{old.companyId, newCompanyId()};
        db().execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, COMPANYNO, PARENTID, STARTDATE, FINISHDATE, STATUS) "
                     "VALUES (:ID, 2, :NO, :COMPANY, :START, :FINISH, 2)",
                     next.periodId, QString::number(first.year()), old.companyId, first.startOfDay(),
                     first.addYears(1).addDays(-1).startOfDay());
        TanimlariAl({.period = old}, next);
        assignPeriod(next, SqlSelectInt("SELECT USERID FROM AUTUSERS WHERE USERCODE = :CODE", {sample::UserCode}));
        return next;
    }
};

TEST_F(SampleYearEnd, TheYearIsClosedAndTheNextStartsFromItsTrialBalance) {
    const QStringList closedYear = balances();
    // Cash, bank, customers, suppliers, goods, VAT, capital, sales and costs, at every level of the chart.
    ASSERT_GE(closedYear.size(), 10) << closedYear.join('\n').toStdString();
    const int oldPeriod = session().CPeriodId;

    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    closing.fill("DESCRIPTION", "Yıl sonu kapanışı");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    closing.close();
    EXPECT_THAT(balances(), testing::IsEmpty()) << "the closing voucher brings every account back to nothing";

    // The accountant logs on to the new year, as the log-on window offers it.
    const PeriodKey next = openNextYear();
    ASSERT_TRUE(startSession(identifiedUser(sample::UserCode, sample::Password), next.companyId, next.periodId));
    loadSession();
    ASSERT_EQ(session().CPeriodId, next.periodId);
    ExecuteForm(nullptr, "frmMuhAcilis", 923);
    Screen opening = *dispatcher().lastOpened.get();
    expectMessage("Bu Şirket & Döneme ait Kapanış fişi bulunamadı.");
    opening.click("BTNSec");
    opening.edit("COMPANYID").setEditValue(session().CompanyId);
    opening.edit("CPERIODID").setEditValue(oldPeriod);
    opening.fill("DESCRIPTION", "Açılış");
    expectMessage("İşlem Başarıyla Tamamlandı");
    opening.click("BTNSec");
    opening.screenshot("sample_opening_voucher");
    opening.close();
    EXPECT_EQ(balances(), closedYear) << "the new year starts where the old one ended, to the kuruş";
}

} // namespace
} // namespace kavrel
