#include "service/tests/worker_fixture.h"
#include "service/worker/report_alerts.h"
#include "tests/support/mail/socks_proxy.h"

namespace kavrel::service {
namespace {

class ReportAlerts : public WorkerTest {
protected:
    ReportAlerts() {
        sendMailThrough(mail);
        mailRetryWaitMs() = 10;
        // Enough rows that even a small export passes the size under which nothing is sent.
        writeTemplate("satis.fr3", "[STOCKNO] [STOCKNAME] satışı");
        for (int i = 1; i <= 40; ++i)
            insert("STOCK", {{"STOCKID", i},
                             {"STOCKNO", QString("S%1").arg(i, 3, 10, QChar('0'))},
                             {"STOCKNAME", "Kurşun kalem " + QString::number(i)}});
        alert({});
        insert("GLBALERTSD", {{"GLBALERTID", 5}, {"USERID", 21}, {"EMAILADDR", "a@firma.com.tr"}});
        insert("GLBALERTSD", {{"GLBALERTID", 5}, {"USERID", 22}, {"EMAILADDR", "b@firma.com.tr"}});
        insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 9}, {"GLBALERTID", 5}});
    }
    ~ReportAlerts() override { mailRetryWaitMs() = 5000; }

    /// The alert of the schedule entry, with what the case changes.
    static void alert(Row changes) {
        db().execute("DELETE FROM GLBALERTS");
        Row row{{"GLBALERTID", 5},
                {"GLBALERTNAME", "Günlük Satış"},
                {"REPORTID", 3},
                {"REPORTNAME", "satis.fr3"},
                {"SENDEMAIL", "E"},
                {"ALERTSQL", "SELECT STOCKNO, STOCKNAME FROM STOCK WHERE COMPANYID = :SIRKETID ORDER BY STOCKNO"},
                {"EXPORTFORMAT", 4},
                {"MESSAGESLONG", "Dünkü satışlar"}};
        for (auto& change : changes)
            std::erase_if(row, [&](const auto& field) { return field.first == change.first; });
        row.insert(row.end(), changes.begin(), changes.end());
        insert("GLBALERTS", row);
    }

    QStringList stamps() const {
        return rows(
            "SELECT CASE WHEN SUCCESSDATE IS NULL THEN 0 ELSE 1 END, CASE WHEN FAILDATE IS NULL THEN 0 ELSE 1 END "
            "FROM JELTSCHEDULER");
    }

    SmtpServer mail{MailServer::Security::StartTls};
};

TEST_F(ReportAlerts, TheReportGoesOutAsAPdfOrAWorkbookAndStampsTheEntry) {
    for (const auto& [type, extension, kind] :
         {std::tuple{4, ".pdf", "application/pdf"}, {1, ".xlsx", "spreadsheetml"}}) {
        SCOPED_TRACE(extension);
        alert({{"EXPORTFORMAT", type}});
        db().execute("UPDATE JELTSCHEDULER SET SUCCESSDATE = NULL");
        const size_t before = mail.deliveries().size();
        const AlertOutcome outcome = RunAlert(9, 100, false, true);
        EXPECT_TRUE(outcome.sent);
        EXPECT_FALSE(outcome.failed);
        ASSERT_EQ(mail.deliveries().size(), before + 1);
        const SmtpServer::Delivery sent = mail.deliveries().back();
        EXPECT_EQ(sent.to, QStringList({"a@firma.com.tr", "b@firma.com.tr"}));
        EXPECT_TRUE(sent.text.contains(kind));
        EXPECT_TRUE(sent.text.contains(extension));
        EXPECT_THAT(stamps(), testing::ElementsAre("1|0"));
        const QStringList files = QDir(workerModule().exportFolder()).entryList({"*" + QString(extension)});
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files.first().endsWith("_5_3" + QString(extension))) << files.first();
    }
    EXPECT_TRUE(log().contains("INFO SendMail Deneme Sayısı = 1"));
}

TEST_F(ReportAlerts, TheMailGreetsAndGoesThroughTheFirewallAsTheSettingsSay) {
    const SocksProxy proxy;
    IniWriteString("AlertService", "DontUseEhlo", "1");
    IniWriteString("FireWall", "FWUseFireWall", "1");
    IniWriteString("FireWall", "FWAddress", "127.0.0.1");
    IniWriteString("FireWall", "FWPort", QString::number(proxy.port()));
    IniWriteString("FireWall", "FWSockType", "0");
    IniWriteString("FireWall", "FWUser", "rapor");
    readWorkerSettings();
    alert({});
    ASSERT_TRUE(RunAlert(9, 100, false, true).sent);
    EXPECT_EQ(mail.deliveries().back().greeting, "HELO");
    ASSERT_EQ(proxy.connections().size(), 1u);
    EXPECT_EQ(proxy.connections()[0].version, 4);
    EXPECT_EQ(proxy.connections()[0].user, "rapor");
}

TEST_F(ReportAlerts, AnAlertAsALinkCarriesTheAddressOfTheServiceAndNoFile) {
    IniWriteString("AlertService", "Server_IPV4", "10.0.0.5");
    IniWriteString("RestServis", "MobilRestServerPort", "8090");
    readWorkerSettings();
    alert({{"MAILASLINK", true}});
    ASSERT_TRUE(RunAlert(9, 100, false, true).sent);
    const QString text = mailText(mail.deliveries().back().text);
    EXPECT_TRUE(text.contains("<a href=\"http://10.0.0.5:8090/api/getreport/")) << text;
    EXPECT_TRUE(text.contains("<p><strong>REPORT NAME: &quot;satis.fr3&quot;</strong></p>"));
    EXPECT_FALSE(text.contains("application/pdf"));
}

TEST_F(ReportAlerts, AnExportThatFailsSendsNothingAndLeavesTheEntryUnstamped) {
    // Files of an entry of the same alert that ran a moment before lie in the export folder under the names that
    // this run takes.
    const QString company =
        FileNameSafe(db().scalar("SELECT COMPANYNAME FROM COMPANY WHERE COMPANYID = 11").toString());
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 5; ++second)
        writeFile(workerModule().exportFolder() + company + "_" + now.addSecs(second).toString("ddMMyyHHmmss") + "_5_3",
                  QByteArray(4096, 'x'));
    for (const auto& [change, logged] :
         {std::pair{Row{{"EXPORTFORMAT", 11}}, "** Bilinmeyen \"Export Type\" format 11"},
          {Row{{"REPORTNAME", "yok.fr3"}}, "[Export] Rapor dosyası bulunamadı!"}}) {
        alert(change);
        const AlertOutcome outcome = RunAlert(9, 100, false, true);
        EXPECT_FALSE(outcome.sent);
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(log().contains(logged)) << logged;
    }
    EXPECT_TRUE(mail.deliveries().empty());
    EXPECT_THAT(stamps(), testing::ElementsAre("0|0"));
}

TEST_F(ReportAlerts, ConditionsHoldAnAlertBackWithoutAFailure) {
    alert({{"SENDEMAIL", "H"}});
    EXPECT_FALSE(RunAlert(9, 100, false, true).sent);
    alert({{"NOTZERO", true}, {"ALERTSQL", "SELECT STOCKNO FROM STOCK WHERE STOCKID < 0"}});
    const AlertOutcome empty = RunAlert(9, 100, false, true);
    EXPECT_FALSE(empty.sent || empty.failed);
    EXPECT_TRUE(log().contains("** Kayıt Bulunamadı. Rapor Çalışmadı. RunAlert Exit Sql "));
    alert({});
    insert("REPORTS", {{"REPORTID", 3}, {"SQLCONTROL", "SELECT CASE WHEN :COMPANYID = 99 THEN 1 ELSE 0 END"}});
    EXPECT_FALSE(RunAlert(9, 100, false, true).sent);
    EXPECT_TRUE(mail.deliveries().empty());
    EXPECT_TRUE(QDir(workerModule().exportFolder()).isEmpty()) << "nothing was exported";
    EXPECT_THAT(stamps(), testing::ElementsAre("0|0"));
}

TEST_F(ReportAlerts, TheAccountOfTheDocumentComesFirstAndAMailThatFailsIsTriedFourTimes) {
    insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"EMAIL", "c@musteri.com"}});
    insert("INVOICE", {{"RECEIPTID", 44}, {"ACTID", 70}, {"TRANSTYPE", 101}});
    db().execute("UPDATE JELTSCHEDULER SET ROOT = 101, ROOTID = 44");
    alert({{"USEACTMAIL", true}});
    db().execute("UPDATE GLBALERTSD SET EMAILADDR = 'nobody@firma.com.tr' WHERE USERID = 22");
    const AlertOutcome outcome = RunAlert(9, 100, false, true);
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(
        log().contains("102.0, TfrmServer.Send Mail Alıcılar : [c@musteri.com;a@firma.com.tr;nobody@firma.com.tr;]"));
    EXPECT_TRUE(log().contains("INFO SendMail Deneme Sayısı = 4"));
    EXPECT_THAT(stamps(), testing::ElementsAre("0|1"));
}

TEST(ReportAlertTexts, FileNamesAndExportInfo) {
    EXPECT_EQ(FileNameSafe("Şen Ltd. Şti."), "Sen-Ltd--Sti-");
    EXPECT_EQ(FileNameSafe("Öz/Çağ:İş"), "Öz-Çag-Is");
    EXPECT_EQ(exportExtension(5), exportExtension(6));
    EXPECT_EQ(exportExtension(10), "");
    const QString html = BuildReportLinkHtml("10.0.0.5", "8080", "a_1.pdf", "Satış", "Bir\r\nİki");
    EXPECT_TRUE(html.contains("    <p><strong>Bir</strong></p>\r\n    <p><strong>İki</strong></p>\r\n"));
    EXPECT_TRUE(html.contains("<a href=\"http://10.0.0.5:8080/api/getreport/a_1.pdf\">Satış</a>"));
}

} // namespace
} // namespace kavrel::service
