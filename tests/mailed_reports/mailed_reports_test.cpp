// The accountant mails a reconciliation letter and an account report, both from Kavrel's menu, through the office's
// mail server.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "shell/menu/menu_library.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/shell/main_window_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class MailedReports : public CompanyTest {
protected:
    MailedReports() {
        useMailServer(server.address());
        storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
        insert("ACT", {{"ACTID", 801},
                       {"ACTNO", "120.801"},
                       {"ACTNAME", "Anadolu Gıda"},
                       {"TAXNO", "1234500001"},
                       {"TAXOFFICE", "Kadıköy"},
                       {"CURRCODE", "TL"},
                       {"STATUS", 2}});
        insert("ACTCONTACTS",
               {{"ACTID", 801}, {"ACTCONTACTID", 1}, {"EMAIL", "muhasebe@anadolu.example"}, {"SEND_EXTRE", true}});
        insert("ACTTRANS", {{"ACTID", 801},
                            {"TRANSDATE", QDate(2026, 3, 5).startOfDay()},
                            {"ITEMNO", 1},
                            {"DEBIT", 1500},
                            {"CREDIT", 0},
                            {"CURRCODE", "TL"},
                            {"CURREXC", 1},
                            {"CURRDEBIT", 1500},
                            {"CURRCREDIT", 0}});
        db().execute("UPDATE AUTUSERS SET EMAILADDR = 'patron@firma.test', STATUS = 2 WHERE USERCODE = :CODE",
                     session().UserCode);
    }

    static CardDriver fromMenu(const QString& entryName) {
        MenuItem* entry = mnuMenu().find(entryName);
        EXPECT_TRUE(entry && entry->Enabled) << entryName.toStdString();
        ExecuteMenu(*entry);
        return Screen(*dispatcher().lastOpened);
    }

    const SmtpServer server;
    Screen window = openMainWindow();
};

TEST_F(MailedReports, AReconciliationLetterAndAnAccountReportGoToTheOfficeMailServer) {
    CardDriver reconciliations = fromMenu("actfrmCariMutabakat");
    reconciliations.add()
        .enter({{"BEGINDATE", "01.03.2026"}, {"FINISHDATE", "31.03.2026"}, {"RECONCILEDATE", "02.04.2026"}})
        .click("btnHazirla");
    reconciliations.save();
    expectMenuChoice("Gönderilmeyenlere Gönder");
    answer(Yes).to("gönderilsin mi");
    expectMessage("Eposta gönderimi tamamlandı.");
    reconciliations.click("btnMutabakat");
    Screen(*findForm("TfrmReportPreview")).click("btnEposta").close();
    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries()[0].to, ElementsAre("muhasebe@anadolu.example"));
    EXPECT_THAT(rows("SELECT SENDED FROM ACTRECONCILEITEM WHERE ACTID = 801"), ElementsAre("1"));
    reconciliations.close();

    // A list covers many accounts, so its mail goes to users.
    Screen reports = fromMenu("actfrmReportClassFast_413");
    reports.click("btnEkran");
    whenShown("TfrmSendMail", [](Screen form) {
        EXPECT_THAT(form.rows("grdKulEposta", {"EPOSTA"}), ElementsAre("patron@firma.test"));
        form.click("btnTumunuSec").click("Gönder");
    });
    answer(Yes).to("gönderilsin mi");
    expectMessage("Epostanız gönderildi.");
    Screen(*findForm("TfrmReportPreview")).click("btnEposta").close();
    ASSERT_EQ(server.deliveries().size(), 2);
    const SmtpServer::Delivery mail = server.deliveries()[1];
    EXPECT_THAT(mail.to, ElementsAre("patron@firma.test"));
    EXPECT_TRUE(mail.text.contains(".pdf")) << mail.text.left(2000).toStdString();
    reports.close();
}

} // namespace
} // namespace kavrel
