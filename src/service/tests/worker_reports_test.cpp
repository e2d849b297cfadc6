#include "service/tests/worker_fixture.h"
#include "service/worker/worker_reports.h"

namespace kavrel::service {
namespace {

class WorkerReports : public WorkerTest {
protected:
    WorkerReports() {
        writeTemplate("stok.fr3", "[STOCKNO]");
        for (int i = 1; i <= 3; ++i)
            insert("STOCK", {{"STOCKID", i}, {"STOCKNO", QString("S00%1").arg(i)}, {"STOCKNAME", "Kalem"}});
    }
    ~WorkerReports() override { exportClock() = savedClock; }

    static QString exported(const QString& name) { return workerModule().exportFolder() + name; }

    std::function<QDateTime()> savedClock = exportClock();
};

TEST_F(WorkerReports, AnExportWaitsTwentyTwoWholeMinutesForItsFirstPage) {
    struct Case {
        int secondsToFirstPage;
        int answer;
    };
    const QDateTime start(QDate(2026, 12, 31), QTime(3, 0));
    for (const Case& test : {Case{22 * 60 + 50, 4}, Case{23 * 60, ExportTimedOut}}) {
        // The clock is read once as the export starts; every later look finds the first page just begun.
        int looks = 0;
        exportClock() = [&] { return looks++ == 0 ? start : start.addSecs(test.secondsToFirstPage); };
        const QString target = exported(QString("bekle%1.pdf").arg(test.secondsToFirstPage));
        EXPECT_EQ(RaporExport("stok.fr3", "SELECT STOCKNO FROM STOCK", target, false, false, 0, 1, 4), test.answer)
            << test.secondsToFirstPage;
        EXPECT_EQ(fileExists(target), test.answer == 4);
    }
    EXPECT_TRUE(log().contains("! ! frmReportLib.frxRapor.PreviewPages.Count = 0; *** Break 22 dakika beklendi"));
    EXPECT_TRUE(log().contains("** TimePast Minute 2026-12-31 03:00:00 > 2026-12-31 03:22:50 PageCount = 1"));
}

TEST_F(WorkerReports, ATemplateWithoutAStatementOfItsOwnRunsThatOfTheLastExport) {
    writeFile(session().ReportPath + "bos.fr3",
              R"(<Report><Page><Data dataset="QRapor"><Row><Text>[STOCKNO] [Rakam2Yazi(12)]</Text></Row></Data>
                 </Page></Report>)");
    ASSERT_EQ(RaporExport("stok.fr3", "SELECT STOCKNO FROM STOCK WHERE STOCKID = 2", exported("a.txt"), false, false, 0,
                          1, 3),
              3);
    ASSERT_EQ(RaporExport("bos.fr3", "", exported("b.txt"), false, false, 0, 1, 3), 3);
    const QString text = readTextFile(exported("b.txt"));
    EXPECT_TRUE(text.contains("S002")) << text;
    EXPECT_FALSE(text.contains("S001")) << text;
    EXPECT_TRUE(log().contains("ExportFilter Class Text(frxSimpleTextExport1)"));
    EXPECT_TRUE(log().contains(".. frxReport.frxRaporUserFunction : RAKAM2YAZI"));
}

TEST_F(WorkerReports, APrintWhosePagesFailSaysSoAtEachStepAndPrintsNothing) {
    writeTemplate("bozuk.fr3", "[StokFifo(1)]");
    TupQuery data;
    data.sql("SELECT STOCKNO FROM STOCK");
    EXPECT_FALSE(PrintReportWithDataset(data, "bozuk.fr3", "Etiket", false, false));
    EXPECT_TRUE(QDir(printed.path()).entryList(QDir::Files).isEmpty());
    const QString text = log();
    qsizetype at = 0;
    for (const char* line :
         {"[RETURN] frxRapor.PrintOptions.Printer=Etiket", "  [DEBUG] Try to PrepareReport...",
          "ExRapYazWtDtst001 : ", "frxRapor.PrepareReport = FALSE.", "  [DEBUG] PrepareReport passed...",
          "frxRapor.Print = FALSE.", "  [DEBUG] frxReport.Print passed..."}) {
        at = text.indexOf(line, at);
        EXPECT_GE(at, 0) << line << "\n" << text.toStdString();
    }
}

} // namespace
} // namespace kavrel::service
