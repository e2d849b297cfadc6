// The manager plans a report alert in Kavrel's alert list; when its time comes the running reporting service has
// the print worker export the report and mail it through the office's mail server.
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "service/tests/worker_fixture.h"
#include "shell/menu/menu_library.h"
#include "tests/support/shell/main_window_driver.h"

#include <QCoreApplication>

namespace kavrel::service {
namespace {

class ScheduledAlerts : public WorkerTest {
protected:
    ScheduledAlerts() {
        sendMailThrough(mail);
        writeTemplate("stok.fr3", "[STOCKNO] [STOCKNAME]");
        for (int i = 1; i <= 40; ++i)
            insert("STOCK", {{"STOCKID", i},
                             {"STOCKNO", QString("S%1").arg(i, 3, 10, QChar('0'))},
                             {"STOCKNAME", "Kurşun kalem " + QString::number(i)}});
        insert("AUTUSERS",
               {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}, {"EMAILADDR", "fatma@firma.test"}});
    }

    SmtpServer mail{MailServer::Security::StartTls};
    Screen window = openMainWindow();
};

TEST_F(ScheduledAlerts, AnAlertPlannedInTheAlertListIsMailedByTheServiceWhenItsTimeComes) {
    if (!fileExists(QCoreApplication::applicationDirPath() + "/zelvoprint"))
        GTEST_SKIP() << "build the target zelvoprint first";
    MenuItem* entry = mnuMenu().find("actfrmUyariListesi");
    ASSERT_TRUE(entry && entry->Enabled);
    ExecuteMenu(*entry);
    Screen list(*dispatcher().lastOpened);
    answerInput("Uyarının adı", "Stok Listesi");
    whenShown("TfrmUyariListesiAyar", [](Screen wizard) {
        wizard.click("edtSENDEMAIL").click("btnIleri");
        wizard.fill("edtREPORTNAME", "stok.fr3").fill("edtALERTSQL", "SELECT STOCKNO, STOCKNAME FROM STOCK");
        wizard.click("btnIleri").fill("edtEXPORTFORMAT", "PDF").click("edtEXPORTOPTIMIZED");
        wizard.click("btnIleri");
        wizard.screenshot("scheduled_alert_recipients");
        wizard.click("btnTumunuSec").click("btnKaydet");
    });
    const QDateTime planned = QDateTime::currentDateTime();
    list.click("btnYeni");
    list.screenshot("scheduled_alert_list");
    ASSERT_EQ(count("JELTSCHEDULER"), 1);
    list.close();

    start();
    // A minute before the alert's time nothing goes; at its time the worker mails it.
    service->setClock([&] { return planned.addSecs(-60); });
    service->alertsTick();
    QTest::qWait(1000);
    EXPECT_TRUE(mail.deliveries().empty());
    service->setClock([&] { return planned.addSecs(1); });
    service->alertsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.deliveries().empty(); }, 60'000)) << log();
    const SmtpServer::Delivery sent = mail.deliveries().front();
    EXPECT_THAT(sent.to, testing::Contains("fatma@firma.test"));
    const QString text = mailText(sent.text);
    EXPECT_TRUE(text.contains("application/pdf"));
    EXPECT_TRUE(text.contains("/Linearized")) << "the alert asked for an optimised PDF";
    EXPECT_TRUE(text.contains("REPORT NAME: \"stok.fr3\""));
    EXPECT_TRUE(QTest::qWaitFor([] { return count("JELTSCHEDULER", "SUCCESSDATE IS NOT NULL") == 1; }, 10'000));
    EXPECT_EQ(count("JELTSCHEDULER", "REMINDERDATE > GETDATE()"), 1) << "it waits for tomorrow";
}

} // namespace
} // namespace kavrel::service
