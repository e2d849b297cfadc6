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

    /// Debit less credit of each account that has a balance, at every level of the chart, in kuruş.
    static std::map<QString, qint64> balances() {
        TupQuery query;
        trialBalance({}, {.hidesSettled = true}).openIn(query);
        std::map<QString, qint64> net;
        for (DataSet& row : query)
            net[row["HESAPNO"].AsString().trimmed()] =
                qRound64((row["BORCBAKIYE"].AsFloat() - row["ALACAKBAKIYE"].AsFloat()) * 100);
        return net;
    }

    static bool ofIncomeStatement(const QString& account) { return account.startsWith('6') || account.startsWith('7'); }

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

TEST_F(SampleYearEnd, TheYearIsClosedIntoItsResultAndTheNextStartsFromItsBalanceSheet) {
    const std::map<QString, qint64> closedYear = balances();
    // Cash, bank, customers, suppliers, goods, VAT, capital, sales and returns, at every level of the chart.
    ASSERT_GE(closedYear.size(), 10u);
    // The year's profit, or a loss below 0: the credit surplus of the main accounts of the income statement.
    qint64 profit = 0;
    for (const auto& [account, net] : closedYear)
        if (account.size() == 3 && ofIncomeStatement(account))
            profit -= net;
    ASSERT_NE(profit, 0);
    const int oldPeriod = session().CPeriodId;

    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    closing.fill("DESCRIPTION", "Yıl sonu kapanışı");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    const int balanceSheetClosing = closing.edit("RECEIPTID").EditValue().toInt();
    closing.screenshot("sample_closing_voucher");
    closing.close();
    EXPECT_THAT(balances(), testing::IsEmpty()) << "the income statement and then every account come back to nothing";
    // Before the balance sheet was closed, the result stood in 590 or 591, and the income statement was empty.
    const QString resultLines = "SELECT ISNULL(SUM(I.CREDIT - I.DEBIT), 0) FROM ACCRECEIPTITEM I JOIN ACCRECEIPT H "
                                "ON H.COMPANYID = I.COMPANYID AND H.CPERIODID = I.CPERIODID AND H.RECEIPTID = "
                                "I.RECEIPTID JOIN ACC C ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND "
                                "C.ACCID = I.ACCID WHERE H.CPERIODID = :PERIOD AND H.RECEIPTID <> :CLOSING AND ";
    EXPECT_EQ(
        qRound64(db().scalar(resultLines + "C.ACCNO LIKE '59%'", oldPeriod, balanceSheetClosing).toDouble() * 100),
        profit);
    EXPECT_EQ(db().scalar(resultLines + "LEFT(C.ACCNO, 1) IN ('6', '7')", oldPeriod, balanceSheetClosing).toDouble(),
              0);

    // The accountant logs on to the new year, as the log-on window offers it.
    const PeriodKey next = openNextYear();
    startSession(identifiedUser(sample::UserCode, sample::Password), next.companyId, next.periodId);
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
    EXPECT_EQ(opening.edit("RECEIPTID").EditValue().toInt(), balanceSheetClosing);
    opening.screenshot("sample_opening_voucher");
    opening.close();

    // The balance sheet's accounts as the year ended, with its profit in 590 as a credit, or its loss in 591.
    std::map<QString, qint64> opened;
    for (const auto& [account, net] : closedYear)
        if (!ofIncomeStatement(account))
            opened[account] = net;
    for (const QString account : {"5", "59", profit > 0 ? "590" : "591"})
        if ((opened[account] -= profit) == 0)
            opened.erase(account);
    EXPECT_EQ(balances(), opened) << "the new year starts from the balance sheet of the old one, to the kuruş";
}

} // namespace
} // namespace kavrel
