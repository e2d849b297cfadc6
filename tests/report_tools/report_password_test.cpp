// The tools of the menu reports that other windows serve: a report becomes a daily alert in the alert list, and gets a
// password through the password dialog of the log-on, after which only those who know it run it.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class ReportTools : public CompanyTest {
protected:
    ReportTools() {
        insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık Ltd"}, {"DEBIT", 100}, {"CREDIT", 0}});
        ExecuteForm(nullptr, "frmReportClassFast_413", 413);
        screen = *findForm("TfrmReportClassFast");
        file = session().ReportPath + screen->form().get<TupQuery>("qryStdReports")["REPORTNAME"].AsString();
    }

    /// Types the old password and the new one twice into the dialog that "Şifrele" opens.
    void changePassword(const QString& old, const QString& typed) {
        whenShown("TfrmSifreDegistir", [=](Screen dialog) { dialog.type(old + "\n" + typed + "\n" + typed + "\n"); });
        screen->chooseFromMenu("grdRapor", "Şifrele");
    }

    bool previewOpens() {
        screen->click("btnEkran");
        Form* preview = findForm("TfrmReportPreview");
        if (preview)
            Screen(*preview).close();
        return preview != nullptr;
    }

    std::optional<Screen> screen;
    QString file;
};

TEST_F(ReportTools, AStandardReportGetsItsPasswordInItsOwnCopyAsAHashAndAsksForItBeforeItRuns) {
    EXPECT_FALSE(fileExists(file));
    changePassword("", "gizli");
    const QString saved = readTextFile(file);
    EXPECT_TRUE(saved.contains("password=") && !saved.contains("gizli")) << saved.left(300).toStdString();

    answerInput("Rapor Şifresini Giriniz", "yanlış");
    expectMessage("Hatalı Şifre! Lütfen tekrar deneyiniz.");
    EXPECT_FALSE(previewOpens());
    answerInput("Rapor Şifresini Giriniz", "gizli");
    EXPECT_TRUE(previewOpens());

    // Only who knows the password changes it; an empty one takes it away.
    whenShown("TfrmSifreDegistir", [](Screen dialog) {
        dialog.screenshot("report_password");
        dialog.type("bilmem\nyeni\nyeni\n");
        dialog.close();
    });
    expectMessage("Eski şifre yanlış");
    screen->chooseFromMenu("grdRapor", "Şifrele");
    EXPECT_TRUE(readTextFile(file).contains("password="));
    // The report keeps its password as the upper-cased text, which the old password must give exactly.
    changePassword("GIZLI", "");
    EXPECT_FALSE(readTextFile(file).contains("password="));
    EXPECT_TRUE(previewOpens());
}

TEST_F(ReportTools, TheChosenReportWithItsFilterBecomesADailyAlertOfTheAlertList) {
    const QString title = screen->form().get<TupQuery>("qryStdReports")["REPORTTITLE"].AsString();
    whenShown("TfrmUyariListesi", [&](Screen list) {
        EXPECT_EQ(list.rows("grdEvents", {"CAPTION"}), QStringList{title});
        list.screenshot("report_alert_list");
        list.close();
    });
    screen->chooseFromMenu("grdRapor", "Seçili Rapor İçin Uyarı Oluştur..!");
    EXPECT_EQ(rows("SELECT A.GLBALERTNAME, A.USRDEF, A.ALERTTYPE, CAST(S.RECURRENCEINFO AS VARCHAR(10)) FROM GLBALERTS "
                   "A JOIN JELTSCHEDULER S ON S.GLBALERTID = A.GLBALERTID AND S.COMPANYID = A.COMPANYID"),
              QStringList{title + "|0|1|D1"});
    EXPECT_TRUE(db().scalar("SELECT ALERTSQL FROM GLBALERTS").toString().contains("COMPANYID", Qt::CaseInsensitive));
}

} // namespace
} // namespace kavrel
