#include "platform/os/paths.h"
#include "service/tests/worker_fixture.h"
#include "service/worker/label_job.h"
#include "service/worker/worker.h"
#include "tests/support/printing/printed_pdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace kavrel::service {
namespace {

TEST(WorkerOptions, ExportWordsGiveQualityAndFlags) {
    const std::pair<QStringList, std::tuple<int, bool, bool>> cases[] = {
        {{"EXPORT", "12", "0", "1", "0"}, {10, true, false}},
        {{"EXPORT", "12", "yuksek"}, {100, false, true}},
        {{"EXPORT", "12", "250", "0", "1"}, {100, false, true}},
        {{"EXPORT", "12", "55", "2", "x"}, {55, false, true}},
    };
    for (const auto& [words, expected] : cases) {
        SCOPED_TRACE(words.join(' ').toStdString());
        const ExportOptions options = exportOptionsOf(words);
        EXPECT_EQ(std::tuple(options.quality, options.compressed, options.optimized), expected);
    }
}

class WorkerSettings : public WorkerTest {};

TEST_F(WorkerSettings, WhatTheServiceHasNotWrittenTakesTheWorkersDefaults) {
    const TDMModule& store = workerModule().Module;
    EXPECT_TRUE(store.GetFieldData("MAIL_DontUseEhlo").toBool());
    EXPECT_EQ(store.GetFieldData("Server_IPV4").toString(), "127.0.0.1");
    EXPECT_EQ(store.GetFieldData("Server_ComputerName").toString(), "?");
    IniWriteString("AlertService", "DontUseEhlo", "0");
    IniWriteString("AlertService", "Server_IPV4", "10.0.0.7");
    readWorkerSettings();
    EXPECT_FALSE(store.GetFieldData("MAIL_DontUseEhlo").toBool());
    EXPECT_EQ(store.GetFieldData("Server_IPV4").toString(), "10.0.0.7");
}

TEST(WorkerWatch, EndsTheRunAtItsLimitAfterAMinuteLineEachMinute) {
    std::atomic<bool> killed = false;
    {
        const RunWatch watch({.minutes = 2, .minuteMs = 50, .kill = [&] { killed = true; }});
        ASSERT_TRUE(QTest::qWaitFor([&] { return killed.load(); }, 5000));
    }
    const QString log = readTextFile(LogFileName());
    EXPECT_TRUE(log.contains("[ THREAD ] sayaç = 1 dakika geçti "));
    EXPECT_TRUE(log.contains("[FAIL] *** Terminated by Self AppThread... 2 Dakika beklendi"));
    killed = false;
    {
        const RunWatch finished({.minutes = 2, .minuteMs = 50, .kill = [&] { killed = true; }});
    }
    EXPECT_FALSE(killed) << "a run that ends in time is not ended";
}

class WorkerProgram : public WorkerTest {
protected:
    struct Run {
        int exitCode = -1;
        QString log;
    };
    /// Runs the program as the service starts it, and reads the log file of that run.
    static Run run(const QStringList& words) {
        const QString program = QCoreApplication::applicationDirPath() + "/zelvoprint";
        QProcess worker;
        worker.start(program, words);
        if (!worker.waitForStarted())
            return {};
        const qint64 pid = worker.processId();
        if (!worker.waitForFinished(60'000))
            return {};
        const QString name = QString("_zelvoprint_%1.LOG").arg(pid, 8, 10, QChar('0'));
        const QStringList files = QDir(dataFolder() + "logs").entryList({"*" + name});
        return {worker.exitCode(), files.isEmpty() ? "" : readTextFile(dataFolder() + "logs/" + files.first())};
    }
};

TEST_F(WorkerProgram, EachRunLogsItsJobAndEndsWithACodeThatSaysWhetherItWorked) {
    if (!fileExists(QCoreApplication::applicationDirPath() + "/zelvoprint"))
        GTEST_SKIP() << "build the target zelvoprint first";
    const Run idle = run({});
    EXPECT_EQ(idle.exitCode, WorkerDone);
    EXPECT_TRUE(idle.log.contains("[INFO] First Entry PID = "));
    EXPECT_TRUE(idle.log.contains("ZelvoPrint ConnectToSQL Bağlandı [" + address().database + "]")) << idle.log;
    EXPECT_GE(count("LOGS", "ACTION = 'ZELVOPRINT' AND TAG = 8564"), 2) << "its steps are rows of LOGS too";

    const Run lower = run({"print"});
    EXPECT_EQ(lower.exitCode, WorkerDone);
    EXPECT_FALSE(lower.log.contains("labelprinthistory")) << "the job word is compared exactly";

    const Run missing = run({"EXPORT", "77", "100", "0", "1"});
    EXPECT_EQ(missing.exitCode, WorkerFailed);
    EXPECT_TRUE(missing.log.contains("77 Scheduler Bulunamadı"));

    const Run notANumber = run({"EXPORT", "on iki"});
    EXPECT_EQ(notANumber.exitCode, WorkerFailed);
    EXPECT_TRUE(notANumber.log.contains("ZelvoPrint Çalışmadı. Hata"));
    EXPECT_TRUE(notANumber.log.contains("  ZelvoPrint parametreler =EXPORT on iki"));

    IniWriteString("DataBase", "ServerName", "127.0.0.1:1");
    const Run unreachable = run({"PRINT"});
    EXPECT_EQ(unreachable.exitCode, WorkerFailed);
    EXPECT_TRUE(unreachable.log.contains("SQL Server a bağlanılamadı...(ConnectToSQL) - "));
    EXPECT_TRUE(unreachable.log.contains("[DPR] frmServer.ConnectToSQL NOT Connected. Terminated with fail.."));
}

class LabelPrinting : public WorkerTest {
protected:
    LabelPrinting() {
        writeTemplate("etiket.fr3", "[COMPANYNAME]");
        writeTemplate("etiket-K10.fr3", "Model [MODEL]");
        insert("COMPANY", {{"COMPANYID", 31}, {"COMPANYTYPE", 1}, {"COMPANYNAME", "Ikinci Fabrika"}});
        insert("COMPANY", {{"COMPANYID", 32}, {"COMPANYTYPE", 2}, {"PARENTID", 31}, {"COMPANYNAME", "2026"}});
    }

    QStringList printedPages() const {
        QStringList pages;
        for (int i = 1; i <= prints; ++i)
            pages += pdfPages(printed.filePath(QString::number(i) + ".pdf")).join('|').trimmed();
        return pages;
    }
};

TEST_F(LabelPrinting, EachRequestPrintsOnceWithTheDataOfItsOwnCompany) {
    const QString ownQuery = "SELECT COMPANYNAME FROM COMPANY WHERE COMPANYID = :COMPANYID";
    for (const int company : {CompanyId, 31})
        insert("LABELPRINTHISTORY", {{"COMPANYID", company},
                                     {"RECEIPTID", company * 10},
                                     {"PRINTERNAME", "Etiket"},
                                     {"SQLTEXT", ownQuery},
                                     {"REPORTNAME", "etiket.fr3"},
                                     {"SENDPRINT", false}});
    EXPECT_TRUE(printPendingLabels());
    EXPECT_EQ(printedPages(),
              QStringList(
                  {db().scalar("SELECT COMPANYNAME FROM COMPANY WHERE COMPANYID = 11").toString(), "Ikinci Fabrika"}));
    EXPECT_EQ(count("LABELPRINTHISTORY", "SENDPRINT = 1"), 2);
    EXPECT_EQ(session().CompanyId, 31);
    EXPECT_EQ(session().CPeriodId, 32) << "the period of the last request's company";
    EXPECT_TRUE(log().contains("ZelvoPrint labelprinthistory kayıt sayısı 2"));

    EXPECT_TRUE(printPendingLabels());
    EXPECT_EQ(prints, 2) << "a taken request is not printed again";
    EXPECT_TRUE(log().contains("ZelvoPrint labelprinthistory kayıt sayısı 0"));
}

TEST_F(LabelPrinting, ALabelDefinitionGivesPrinterQueryAndTemplateToTheRequestsAfterIt) {
    insert("LABELPRINT", {{"LABELNO", 4},
                          {"PRINTERNAME", "Etiket"},
                          {"SQLTEXT", "SELECT 'K10' MODEL, :RECEIPTID RECEIPTID"},
                          {"REPORTNAME", "etiket-[MODEL].fr3"}});
    insert("LABELPRINTHISTORY", {{"RECEIPTID", 7}, {"LABELNO", 4}, {"SENDPRINT", false}});
    insert("LABELPRINTHISTORY", {{"RECEIPTID", 8}, {"SQLTEXT", "SELECT 1 X"}, {"SENDPRINT", false}});
    EXPECT_FALSE(printPendingLabels()) << "the second request has neither a template of its own nor a label number";
    EXPECT_EQ(printedPages(), QStringList({"Model K10"}));
    EXPECT_TRUE(log().contains("ZelvoPrintetiket-[MODEL].fr3 Raporu Gönderilecek. ReceiptId = 7"));
    EXPECT_TRUE(log().contains("ZelvoPrint deniyor. Printer : \"Etiket\""));
}

TEST_F(LabelPrinting, ARequestThatCannotPrintStaysTakenAndTheRunSaysSo) {
    insert("LABELPRINTHISTORY", {{"RECEIPTID", 5},
                                 {"PRINTERNAME", "Depo Yazıcısı"},
                                 {"SQLTEXT", "SELECT 1 X"},
                                 {"REPORTNAME", "etiket.fr3"},
                                 {"SENDPRINT", false}});
    insert("LABELPRINTHISTORY", {{"RECEIPTID", 6},
                                 {"PRINTERNAME", "Etiket"},
                                 {"SQLTEXT", "SELECT * FROM YOKTABLO"},
                                 {"REPORTNAME", "etiket.fr3"},
                                 {"SENDPRINT", false}});
    EXPECT_FALSE(printPendingLabels());
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(count("LABELPRINTHISTORY", "SENDPRINT = 1"), 2);
    EXPECT_TRUE(log().contains("Tanımsız YAZICI gönderildi [Depo Yazıcısı]"));
    EXPECT_TRUE(log().contains("0 [Etiket]"));
    EXPECT_TRUE(log().contains("63, qrySorgu.Open.Exception = "));

    workerPrinters().names = [] { return QStringList(); };
    insert("LABELPRINTHISTORY", {{"RECEIPTID", 10},
                                 {"PRINTERNAME", "Etiket"},
                                 {"SQLTEXT", "SELECT 1 X"},
                                 {"REPORTNAME", "etiket.fr3"},
                                 {"SENDPRINT", false}});
    EXPECT_FALSE(printPendingLabels());
    EXPECT_TRUE(log().contains("Bu makinede tanımlı yazıcı yok.")) << "a machine without printers says so";

    insert("LABELPRINTHISTORY", {{"RECEIPTID", 9}, {"SENDPRINT", false}});
    const int id = db().scalar("SELECT MAX(ID) FROM LABELPRINTHISTORY").toInt();
    EXPECT_TRUE(TakeLabelRequest(id));
    EXPECT_FALSE(TakeLabelRequest(id)) << "of two workers, one takes a request";
}

} // namespace
} // namespace kavrel::service
