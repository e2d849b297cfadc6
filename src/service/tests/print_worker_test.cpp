#include "core/log/log.h"
#include "platform/os/files.h"
#include "service/server/print_worker.h"
#include "service/tests/service_fixture.h"

#include <QFile>

namespace kavrel::service {
namespace {

class PrintWorkerLaunches : public ServiceTest {
protected:
    PrintWorkerLaunches() {
        // A worker that writes down what it was started with.
        writeFile(program, ("#!/bin/sh\necho \"$@\" >> " + calls + "\n").toUtf8());
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /// What the worker was started with, once it has been started `times` times: it runs on its own, and a
    /// loaded machine may start it late.
    QStringList started(int times) const {
        QStringList lines;
        (void)QTest::qWaitFor(
            [&] {
                lines = fileExists(calls) ? readTextFile(calls).split('\n', Qt::SkipEmptyParts) : QStringList();
                return lines.size() >= times;
            },
            10000);
        return lines;
    }

    QString program = GetAppDir() + "zelvoprint", calls = GetAppDir() + "calls.txt";
    const QDateTime sunday{QDate(2026, 3, 8), QTime(10, 0)}, monday{QDate(2026, 3, 9), QTime(10, 0)};
};

TEST_F(PrintWorkerLaunches, ShiftAndPeriodicMessagesStartTheWorkerOnTheirDays) {
    insert("KVAMSMS", {{"KVAMSMSID", 1}, {"SMSTYPE", 1}, {"RUNDAYS", "0000001"}});
    insert("KVAMSMS", {{"KVAMSMSID", 2},
                       {"SMSTYPE", 1},
                       {"RUNDAYS", "1111100"},
                       {"STARTTIME", QDateTime(QDate(1900, 1, 1), QTime(11, 0))}});
    PrintWorker worker(program);
    EXPECT_EQ(worker.productionAlerts(sunday), QStringList{"VARDIYADEGISIMI 1"});
    EXPECT_EQ(worker.productionAlerts(monday), QStringList{}) << "before its start time";
    EXPECT_EQ(worker.productionAlerts(monday.addSecs(3600)), QStringList{"VARDIYADEGISIMI 2"});
    EXPECT_EQ(started(2), QStringList({"VARDIYADEGISIMI 1", "VARDIYADEGISIMI 2"}));

    db().execute("DELETE FROM KVAMSMS");
    insert("KVAMSMS", {{"KVAMSMSID", 3}, {"SMSTYPE", 4}, {"RUNDAYS", "1111111"}, {"CYCLEPRIOD", 2}});
    insert("PWORKSTATION", {{"PWORKSTATIONID", 5}, {"PWORKSTATIONNO", "T1"}});
    EXPECT_EQ(worker.productionAlerts(monday), QStringList{}) << "a station without history";
    insert("SMSSENDHISTORY", {{"PWORKSTATIONID", 5}, {"LASTSENDDATE", monday.addSecs(-3 * 3600)}});
    EXPECT_EQ(worker.productionAlerts(monday), QStringList{"PERIYODIK 3"});
    EXPECT_EQ(started(3).last(), "PERIYODIK 3") << "the worker is started with the rule it must run";
}

TEST_F(PrintWorkerLaunches, WaitingLabelsStartTheWorkerWhenItExists) {
    PrintWorker worker(program);
    EXPECT_EQ(worker.labelPrints(), QStringList{});
    insert("LABELPRINTHISTORY", {{"SENDPRINT", false}, {"STOCKID", 1}});
    EXPECT_EQ(worker.labelPrints(), QStringList{"PRINT"});
    EXPECT_EQ(started(1), QStringList{"PRINT"});
    EXPECT_EQ(PrintWorker(GetAppDir() + "yok").labelPrints(), QStringList{});
    EXPECT_TRUE(readTextFile(LogFileName()).contains("** ZelvoPrint.exe NOT found !"));

    db().execute("DROP VIEW VE_LABELPRINTHISTORY");
    EXPECT_EQ(worker.labelPrints(), QStringList{});
    const QString log = readTextFile(LogFileName());
    EXPECT_TRUE(log.contains("[HATA] ExPHT0001 Label Print Timer Hata 69 : "));
    EXPECT_FALSE(log.contains("ExEmlSmsUyrTm002")) << "the production alerts' line is theirs";
}

TEST(PrintWorkerDays, RunDaysBeginOnMonday) {
    const QDateTime sunday(QDate(2026, 3, 8), QTime(10, 0));
    EXPECT_TRUE(runsAt("0000001", {}, {}, sunday));
    EXPECT_FALSE(runsAt("1111100", {}, {}, sunday));
    EXPECT_FALSE(runsAt("0000001", {}, QDateTime(QDate(1900, 1, 1), QTime(9, 0)), sunday));
}

} // namespace
} // namespace kavrel::service
