#include "service/server/alert_reminders.h"
#include "service/tests/worker_fixture.h"
#include "service/worker/pdf_options.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace kavrel::service {
namespace {

TEST(AlertArguments, TheWorkerIsToldTheEntryTheQualityAndTheTwoFlags) {
    EXPECT_EQ(exportArguments(9, 80, true, false), "EXPORT 9 80 1 0");
    EXPECT_EQ(exportArguments(12, 0, false, true), "EXPORT 12 0 0 1");
}

/// The running service over the test's database, with one alert that mails the stock list as a PDF.
class ScheduledAlerts : public WorkerTest {
protected:
    ScheduledAlerts() {
        sendMailThrough(mail);
        writeTemplate("stok.fr3", "[STOCKNO] [STOCKNAME]");
        for (int i = 1; i <= 40; ++i)
            insert("STOCK", {{"STOCKID", i},
                             {"STOCKNO", QString("S%1").arg(i, 3, 10, QChar('0'))},
                             {"STOCKNAME", "Kurşun kalem " + QString::number(i)}});
        insert("GLBALERTS", {{"GLBALERTID", 5},
                             {"GLBALERTNAME", "Stok Listesi"},
                             {"REPORTID", 3},
                             {"REPORTNAME", "stok.fr3"},
                             {"ALERTTYPE", 1},
                             {"SENDEMAIL", "E"},
                             {"ALERTSQL", "SELECT STOCKNO, STOCKNAME FROM STOCK ORDER BY STOCKNO"},
                             {"EXPORTFORMAT", 4},
                             {"EXPORTQUALITY", 80},
                             {"EXPORTCOMPRESSED", true},
                             {"EXPORTOPTIMIZED", true}});
        insert("GLBALERTSD", {{"GLBALERTID", 5}, {"USERID", 21}, {"EMAILADDR", "mudur@firma.com.tr"}});
    }

    /// A daily entry of the alert whose first reminder comes at `at`.
    static void plan(int id, const QDateTime& at, Row changes = {}) {
        Row row{
            {"JELTSCHEDULERID", id}, {"GLBALERTID", 5},       {"CAPTION", "Stok Listesi"},         {"TYPEID", 1},
            {"OPTIONS", 6},          {"STARTDATE", at},       {"FINISHDATE", at.addSecs(45 * 60)}, {"REMINDERDATE", at},
            {"REMINDERMINUTES", 0},  {"RECURRENCEINDEX", -1}, {"RECURRENCEINFO", QByteArray("D1")}};
        for (auto& change : changes)
            std::erase_if(row, [&](const auto& field) { return field.first == change.first; });
        row.insert(row.end(), changes.begin(), changes.end());
        insert("JELTSCHEDULER", row);
    }

    /// Now, to the second, as the database keeps it.
    static QDateTime wholeSecond() {
        const QDateTime now = QDateTime::currentDateTime();
        return now.addMSecs(-now.time().msec());
    }

    SmtpServer mail{MailServer::Security::StartTls};
};

TEST_F(ScheduledAlerts, AnAlertPlannedAMinuteAheadIsMailedWithItsExportWhenItsTimeComes) {
    if (!fileExists(QCoreApplication::applicationDirPath() + "/zelvoprint"))
        GTEST_SKIP() << "build the target zelvoprint first";
    start();
    const QDateTime now = wholeSecond(), planned = now.addSecs(60);
    plan(9, planned);
    service->setClock([&] { return now; });
    service->alertsTick();
    QTest::qWait(2000);
    EXPECT_TRUE(mail.deliveries().empty()) << "its time has not come";

    service->setClock([&] { return planned.addSecs(1); });
    service->alertsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.deliveries().empty(); }, 60'000)) << log();
    const SmtpServer::Delivery sent = mail.deliveries().front();
    EXPECT_EQ(sent.to, QStringList{"mudur@firma.com.tr"});
    const QString text = mailText(sent.text);
    EXPECT_TRUE(text.contains("ALERT ID: \"9\""));
    EXPECT_TRUE(text.contains("application/pdf"));
    EXPECT_TRUE(text.contains("_5_3.pdf"));
    EXPECT_TRUE(text.contains("/Linearized")) << "the alert asks for an optimised PDF";
    EXPECT_TRUE(QTest::qWaitFor([] { return count("JELTSCHEDULER", "SUCCESSDATE IS NOT NULL") == 1; }, 10'000));

    // The reminder was dismissed: the entry waits for tomorrow and is not mailed again at the next tick.
    EXPECT_THAT(rows("SELECT REMINDERDATE, STARTDATE FROM JELTSCHEDULER WHERE JELTSCHEDULERID = 9"),
                testing::ElementsAre(rows("SELECT :A, :A", {planned.addDays(1)}).front()));
    service->alertsTick();
    QTest::qWait(2000);
    EXPECT_EQ(mail.deliveries().size(), 1u);
    EXPECT_TRUE(readTextFile(LogFileName()).contains("   --- AlertReminder Girdi TRID : 9"));
    EXPECT_TRUE(readTextFile(LogFileName()).contains("zelvoprint EXPORT 9 100 0 0"));
}

TEST_F(ScheduledAlerts, OnlyAlertsThatMailAreScheduledAndThoseOfDocumentsOnlyWithinTheHour) {
    const QDateTime now = wholeSecond();
    insert("GLBALERTS", {{"GLBALERTID", 6}, {"SENDEMAIL", "H"}});
    insert("GLBALERTS", {{"GLBALERTID", 7}, {"SENDEMAIL", "E"}, {"TRIGTYPE", true}});
    plan(1, now);
    plan(2, now, {{"GLBALERTID", 6}});
    plan(3, now.addSecs(-30 * 60), {{"GLBALERTID", 7}, {"ROOT", 101}, {"ROOTID", 4}});
    plan(4, now.addSecs(-2 * 3600), {{"GLBALERTID", 7}, {"ROOT", 101}, {"ROOTID", 5}});
    plan(5, now, {{"GLBALERTID", 7}});
    plan(6, now.addSecs(3600));
    plan(7, now.addSecs(-3 * 86400), {{"RECURRENCEINFO", Value()}, {"GLBALERTID", 5}});
    AlertReminders reminders;
    reminders.load();
    std::vector<int> loaded, due;
    for (const AlertEntry& entry : reminders.entries())
        loaded.push_back(entry.id);
    for (const AlertEntry& entry : reminders.due(now))
        due.push_back(entry.id);
    std::ranges::sort(loaded);
    std::ranges::sort(due);
    EXPECT_THAT(loaded, testing::ElementsAre(1, 3, 6, 7));
    EXPECT_THAT(due, testing::ElementsAre(1, 3, 7));

    // A daily entry that missed three days reminds once and moves on past now; one that does not recur is done.
    for (const AlertEntry& entry : reminders.due(now))
        AlertReminders::dismiss(entry, now);
    EXPECT_THAT(rows("SELECT JELTSCHEDULERID FROM JELTSCHEDULER WHERE REMINDERDATE IS NULL"),
                testing::ElementsAre("7"));
    reminders.load();
    EXPECT_TRUE(reminders.due(now).empty());
    EXPECT_EQ(rows("SELECT REMINDERDATE FROM JELTSCHEDULER WHERE JELTSCHEDULERID = 1"),
              rows("SELECT :A", {now.addDays(1)}));
}

TEST_F(ScheduledAlerts, AnImageExportKeepsItsOwnQualityWhateverTheAlertAsks) {
    const QString sql = "SELECT STOCKNO, STOCKNAME FROM STOCK ORDER BY STOCKNO";
    const QString low = workerModule().exportFolder() + "dusuk.jpeg", high = workerModule().exportFolder() + "iyi.jpeg";
    ASSERT_EQ(RaporExport("stok.fr3", sql, low, false, false, 10, 1, 7), 7);
    ASSERT_EQ(RaporExport("stok.fr3", sql, high, false, false, 100, 1, 7), 7);
    EXPECT_EQ(GetFileSize(low), GetFileSize(high)) << "only a PDF takes the quality";
}

TEST(PdfOptions, ThePdfIsWrittenCompressedOrPlainAndLinearisedWhenOptimised) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.pdf");
    QPdfWriter writer(path);
    {
        QPainter painter(&writer);
        for (int line = 0; line < 40; ++line)
            painter.drawText(100, 200 + line * 200, "Kurşun kalem " + QString::number(line));
    }
    applyPdfOptions(path, false, false);
    QByteArray bytes = readFile(path);
    EXPECT_FALSE(bytes.contains("/Linearized"));
    EXPECT_FALSE(bytes.contains("/FlateDecode"));
    EXPECT_TRUE(bytes.contains(" Tf")) << "the drawing of the page stands plain";
    const qsizetype plain = bytes.size();
    applyPdfOptions(path, true, true);
    bytes = readFile(path);
    EXPECT_TRUE(bytes.contains("/Linearized"));
    EXPECT_TRUE(bytes.contains("/FlateDecode"));
    EXPECT_LT(bytes.size(), plain);

    writeFile(path, "PDF değil");
    EXPECT_THROW(applyPdfOptions(path, true, true), Error);
}

} // namespace
} // namespace kavrel::service
