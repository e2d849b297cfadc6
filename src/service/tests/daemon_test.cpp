#include "core/log/log.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "service/daemon/service_process.h"
#include "service/tests/service_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace kavrel::service {
namespace {

TEST(ServiceProcess, InstallSwitchesAreFoundInAnyCaseAfterTheirSign) {
    const std::pair<QStringList, std::pair<bool, bool>> cases[] = {
        {{"prog", "-install"}, {true, false}},      {{"prog", "/INSTALL"}, {true, false}},
        {{"prog", "\\Uninstall"}, {false, true}},   {{"prog", "install"}, {false, false}},
        {{"prog", "x", "-INSTALL"}, {true, false}}, {{"prog"}, {false, false}},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(isInstallRun(arguments), expected.first);
        EXPECT_EQ(isUninstallRun(arguments), expected.second);
    }
    EXPECT_EQ(serviceNameOf(""), "ZelvoReportingService");
    EXPECT_EQ(serviceNameOf("B"), "ZelvoReportingServiceB");
}

TEST(ServiceProcess, TheUnitRunsTheProgramOnItsDataAndStartsItAgainWhenAsked) {
    const QString unit =
        systemdUnitText("ZelvoReportingServiceB", "/opt/kavrel/bin/zelvoreportingservice", "/srv/veri/");
    for (const char* line : {"ExecStart=\"/opt/kavrel/bin/zelvoreportingservice\"",
                             "Environment=\"KAVREL_HOME=/srv/veri/\"", "Type=simple", "Restart=on-failure",
                             "LimitNOFILE=8192", "RestartForceExitStatus=75", "WantedBy=default.target"})
        EXPECT_TRUE(unit.split('\n').contains(line)) << line;
    EXPECT_TRUE(unit.startsWith("[Unit]\nDescription=ZelvoReportingServiceB"));
    EXPECT_TRUE(systemdUnitPath("ZelvoReportingService").endsWith("/systemd/user/ZelvoReportingService.service"));
}

TEST(ServiceProcess, OneInstanceHoldsTheLockAndTheFirewallRuleIsOnlyRecorded) {
    const QTemporaryDir folder;
    {
        const InstanceLock first(folder.filePath("a.lock"));
        const InstanceLock second(folder.filePath("a.lock"));
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(second.held());
    }
    EXPECT_TRUE(InstanceLock(folder.filePath("a.lock")).held()) << "the lock goes with its holder";

    const QString record = folder.filePath("FireWall.rules");
    EXPECT_TRUE(recordFirewallRule("ZelvoReportingService", 8938, "/bin/prog", record));
    EXPECT_FALSE(recordFirewallRule("ZelvoReportingService", 8938, "/bin/prog", record));
    EXPECT_TRUE(recordFirewallRule("ZelvoReportingServiceB", 8938, "/bin/prog", record));
    const QString text = readTextFile(record);
    EXPECT_EQ(text.count("name=ZelvoReportingServiceKural\n"), 2) << "inbound and outbound";
    EXPECT_TRUE(text.contains("localport=8938\n"));
}

TEST(ServiceProcess, TheStartUpLogNamesTheProcessorByItsNumbers) {
    const std::pair<int, const char*> architectures[] = {{0, "x86 (0)"},
                                                         {5, "ARM (5)"},
                                                         {6, "Intel Itanium-based (6)"},
                                                         {9, "x64 (AMD or Intel) (9)"},
                                                         {7, "unknown (7)"}};
    for (const auto& [number, text] : architectures)
        EXPECT_EQ(processorArchitectureText(number), text);
    const std::pair<int, const char*> types[] = {{386, "PROCESSOR_INTEL_386"},     {486, "PROCESSOR_INTEL_486"},
                                                 {586, "PROCESSOR_INTEL_PENTIUM"}, {2200, "PROCESSOR_INTEL_IA64"},
                                                 {8664, "PROCESSOR_AMD_X8664"},    {0, "unknown"}};
    for (const auto& [number, text] : types)
        EXPECT_EQ(processorTypeText(number), QString(text) + " (" + QString::number(number) + ")");
}

TEST(ServiceProcess, AvailableMemoryCountsWhatTheKernelCanGiveUp) {
    EXPECT_EQ(availableMemory("MemTotal:       24678068 kB\nMemFree:         1753368 kB\n"
                              "MemAvailable:   20480000 kB\n",
                              1),
              20480000ULL * 1024);
    EXPECT_EQ(availableMemory("MemTotal:       24678068 kB\n", 7), 7u) << "an older kernel tells only the free pages";
}

class StartUpLog : public ServiceTest {};

TEST_F(StartUpLog, TellsTheVersionTheMachineAndTheAccount) {
    logStartUp({"prog"}, 8938);
    logServiceAccount({"prog"});
    logServiceCreation("/veri/SYSTEM.INI", 8938, "B");
    const QString log = readTextFile(LogFileName());
    for (const char* line :
         {"[EXE] SpecialBuild      : ", "[EXE] BuildInfo         : ", "[EXE] Hash              : ",
          "[SYS] -İşlemciTürü : ", "[SYS] -DomainName    : ", "[SYS] -TotalVirtual    : ", "[SYS] -AvailVirtual    : ",
          "[SYS] -ExtendedVirtual : 0 KB", "[COMPARE] ServiceStartName, userName= [", "[SERVICE INSTALL] Başlatıldı ..",
          "[SYSTEM.INI] /veri/SYSTEM.INI", "[AlertSrvPortNo] 8938", "[AlertSrvAppName] B",
          "[SERVICE INSTALL] Bitti .."})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("RAVOV"));
    logServiceAccount({"prog", "RAVOV"});
    EXPECT_TRUE(readTextFile(LogFileName()).contains("[] RAVOV Parametresi İle Çalıştırıldı"));
}

class Foreground : public ServiceTest {
protected:
    /// The log of the program, once it has written one.
    static QString serviceLog() {
        const QStringList files = QDir(dataFolder() + "logs").entryList({"*_zelvoreportingservice.LOG"});
        return files.isEmpty() ? QString() : readTextFile(dataFolder() + "logs/" + files.first());
    }
};

TEST_F(Foreground, TheProgramStartsAnswersTheConsoleAndStopsOnTerm) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelvoreportingservice";
    if (!fileExists(program))
        GTEST_SKIP() << "build the target zelvoreportingservice first";
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    int port = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString log = serviceLog();
            const auto match = QRegularExpression(R"(Sunucu Socket Başlatıldı Port=(\d+))").match(log);
            port = match.hasMatch() ? match.captured(1).toInt() : 0;
            return port > 0 && log.contains("[SERVICE] Başlatıldı ..");
        },
        30000));
    QByteArray said;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return (said += first.readAll()).contains("İleti sunucusu 127.0.0.1:" + QByteArray::number(port));
    })) << "the terminal says where the service listens: "
        << said.constData();

    Console console;
    ASSERT_TRUE(console.logOn(port, "AYSE", AdminPassword)) << console.refusal.toStdString();
    EXPECT_FALSE(GetFieldSmsg(console.ask("GetServerSettings", "serversettings")).isEmpty());

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAll().contains("şu an çalışıyor")) << "one instance a service name";

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(serviceLog().contains("[SERVICE] Durduruldu .."));
}

} // namespace
} // namespace kavrel::service
