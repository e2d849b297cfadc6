#include "core/log/log.h"
#include "core/session/database_key.h"
#include "core/settings/cipher.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "service/daemon/service_process.h"
#include "service/tests/hash_answer.h"
#include "service/tests/service_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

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

    /// The message server's port, once the log tells it and the line `also`; 0 when it does not in time.
    static int portOnceLogged(const QString& also) {
        int port = 0;
        (void)QTest::qWaitFor(
            [&] {
                const QString log = serviceLog();
                const auto match = QRegularExpression(R"(Sunucu Socket Başlatıldı Port=(\d+))").match(log);
                port = match.hasMatch() ? match.captured(1).toInt() : 0;
                return port > 0 && log.contains(also);
            },
            30000);
        return serviceLog().contains(also) ? port : 0;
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
    const int port = portOnceLogged("[SERVICE] Başlatıldı ..");
    ASSERT_GT(port, 0);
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

TEST_F(Foreground, UnderSlowAndGreedyPeersTheServiceStartedAsItsUnitStartsItAnswersTheConsoleAndAKeyedCall) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelvoreportingservice";
    if (!fileExists(program))
        GTEST_SKIP() << "build the target zelvoreportingservice first";
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int restPort = probe.serverPort();
    probe.close();
    IniWriteString("RestServis", "MobilRestServer", "1");
    IniWriteString("RestServis", "MobilRestServerPort", QString::number(restPort));
    const QByteArray key = ReportingService::serviceKeyOf(SettingsFilePath()).toUtf8();

    // As the unit runs it, without the room that the unit gives: the descriptors of a default service.
    QProcess service;
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start("prlimit", {"--nofile=1024:1024", "--", program});
    ASSERT_TRUE(service.waitForStarted());
    const auto stop = qScopeGuard([&] {
        service.terminate();
        if (!service.waitForFinished(30000))
            service.kill();
    });
    const int port = portOnceLogged("RestServer başlatıldı");
    ASSERT_GT(port, 0);

    const auto connected = [](int to, const QString& from) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(from));
        socket->connectToHost(QHostAddress::LocalHost, quint16(to));
        return socket;
    };
    const auto keyedCall = [&] {
        auto client = connected(restPort, "127.0.0.250");
        const QByteArray body = "[\"" + key + "\"]";
        client->write("POST /datasnap/rest/TServerMethods1/SetApiKey HTTP/1.1\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray said;
        (void)QTest::qWaitFor([&] { return (said += client->readAll()).contains("{\"result\":[true]}"); }, 10000);
        return said.contains("{\"result\":[true]}");
    };

    // Half-sent requests from many addresses, connections that never log on, and a keyless body of 4 GB.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 2000; ++i) {
        slow.push_back(connected(i % 2 ? restPort : port, "127.0.1." + QString::number(1 + i % 40)));
        if (i % 2)
            slow.back()->write(
                "POST /datasnap/rest/TServerMethods1/ExecuteSQL HTTP/1.1\r\nContent-Length: 100\r\n\r\n[");
        if (i % 100 == 99)
            QTest::qWait(20);
    }
    // Newcomers take the places of connections that have only waited for a moment.
    QTest::qWait(1200);
    auto greedy = connected(restPort, "127.0.2.1");
    greedy->write("POST /datasnap/rest/TServerMethods1/ExecuteSQL HTTP/1.1\r\nContent-Length: 4294967296\r\n\r\n");
    QByteArray refused;
    for (int sent = 0; sent < 64 && greedy->state() == QAbstractSocket::ConnectedState && refused.isEmpty(); ++sent) {
        greedy->write(QByteArray(64 * 1024, 'x'));
        QTest::qWait(5);
        refused += greedy->readAll();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(refused += greedy->readAll()).isEmpty(); }, 5000));
    EXPECT_TRUE(refused.startsWith("HTTP/1.1 413")) << refused.left(100).constData();

    // A user who is no administrator takes only a few places.
    std::vector<std::unique_ptr<Console>> clerks;
    for (int i = 0; i < 9; ++i) {
        clerks.push_back(std::make_unique<Console>());
        clerks.back()->logOn(port, "MEHMET", ClerkPassword);
    }
    EXPECT_EQ(std::count_if(clerks.begin(), clerks.end(), [](const auto& clerk) { return clerk->loggedOn; }), 8);

    // Throughout, the console and a keyed call are answered.
    Console console;
    EXPECT_TRUE(console.logOn(port, "AYSE", AdminPassword)) << console.refusal.toStdString();
    EXPECT_FALSE(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).isEmpty());
    EXPECT_TRUE(keyedCall());

    // The slow ones are let go within the request's time.
    const auto open = [&] {
        return std::count_if(slow.begin(), slow.end(),
                             [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return open() == 0; }, 15000)) << open() << " still open";
    EXPECT_TRUE(keyedCall());
    EXPECT_EQ(service.state(), QProcess::Running);
}

TEST_F(Foreground, AfterTheUpgradeAnOldHashLogsOnNowhereAndARestClientReadsNeitherTheKeyNorASecretInTheClear) {
    const QString folder = QCoreApplication::applicationDirPath();
    if (!fileExists(folder + "/zelvoreportingservice") || !fileExists(folder + "/kaydex"))
        GTEST_SKIP() << "build the targets zelvoreportingservice and kaydex first";
    // Earlier builds made of a clerk's old hash a stored key of the very form that a typed password gives.
    const QString oldHash = hashPassword(ClerkPassword);
    const QString earlierKey = "$argon2id-scram$" + userPasswordKeyOf(oldHash).section('$', 2);
    ASSERT_TRUE(isUserPasswordKey(earlierKey));
    db().execute("UPDATE AUTUSERS SET PASS = :PASS WHERE USERID = 22", earlierKey);
    const auto row = [&] { return db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = 22").toString(); };
    ASSERT_TRUE(consoleTakesOldHash("MEHMET", row(), oldHash)) << "what a database that is not upgraded still lets in";

    QProcess kaydex;
    kaydex.setProcessChannelMode(QProcess::MergedChannels);
    kaydex.start(folder + "/kaydex", {"Dorv"});
    ASSERT_TRUE(kaydex.waitForFinished(300000));
    ASSERT_EQ(kaydex.exitCode(), 0) << kaydex.readAll().constData();
    EXPECT_TRUE(isConvertedPasswordKey(row()));
    EXPECT_FALSE(consoleTakesOldHash("MEHMET", row(), oldHash));
    readDatabaseKey();
    const auto forget = qScopeGuard([] { useDatabaseKey({}); });
    ASSERT_FALSE(storedDatabaseKey().isEmpty());
    insert("EDEFTERINTEGRATOR", {{"UNIID", 1}, {"HOTFOLDERPASSWORD", LibEncryptString("klasör-şifresi")}});

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int restPort = probe.serverPort();
    probe.close();
    IniWriteString("RestServis", "MobilRestServer", "1");
    IniWriteString("RestServis", "MobilRestServerPort", QString::number(restPort));
    const QString restKey = ReportingService::serviceKeyOf(SettingsFilePath());
    QProcess service;
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start(folder + "/zelvoreportingservice", {});
    ASSERT_TRUE(service.waitForStarted());
    const auto stop = qScopeGuard([&] {
        service.terminate();
        if (!service.waitForFinished(30000))
            service.kill();
    });
    const int port = portOnceLogged("RestServer başlatıldı");
    ASSERT_GT(port, 0);

    QByteArray restSession;
    const auto rest = [&](const QString& method, const QJsonArray& parameters) -> QJsonValue {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(restPort));
        const QByteArray body = QJsonDocument(parameters).toJson(QJsonDocument::Compact);
        client.write("POST /datasnap/rest/TServerMethods1/" + method.toLatin1() +
                     " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                     (restSession.isEmpty() ? QByteArray() : "\r\nPragma: dssession=" + restSession) + "\r\n\r\n" +
                     body);
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] {
                said += client.readAll();
                const qsizetype head = said.indexOf("\r\n\r\n");
                const auto length = QRegularExpression(R"(Content-Length: (\d+))").match(QString::fromLatin1(said));
                return head > 0 && length.hasMatch() && said.size() >= head + 4 + length.captured(1).toInt();
            },
            10000);
        if (const auto pragma = QRegularExpression(R"(Pragma: dssession=([^,\r]+))").match(QString::fromLatin1(said));
            pragma.hasMatch())
            restSession = pragma.captured(1).toLatin1();
        return QJsonDocument::fromJson(said.mid(said.indexOf("\r\n\r\n") + 4)).object()["result"].toArray()[0];
    };
    ASSERT_EQ(rest("SetApiKey", {restKey}), QJsonValue(true));
    EXPECT_TRUE(rest("GetDataJSON", {"SELECT KEYVALUE FROM INSTALLATIONKEY"}).isNull()) << "no key";
    const QString read = rest("GetDataJSON", {"SELECT HOTFOLDERPASSWORD FROM EDEFTERINTEGRATOR"})
                             .toObject()["rows"]
                             .toArray()[0]
                             .toArray()[0]
                             .toString();
    ASSERT_FALSE(read.isEmpty());
    EXPECT_THROW(AesDecryptString(read, shippedKey()), Error) << "no secret that the shipped key opens";

    Console early;
    EXPECT_FALSE(early.logOn(port, "MEHMET", ClerkPassword)) << "nor with the password, until it is typed at a desktop";
    EXPECT_EQ(early.refusal, "Kullanıcı adı veya şifre hatalı.") << "as for any wrong password";

    ASSERT_TRUE(checkUserPassword(22, ClerkPassword)) << "the clerk's log-on at a desktop program";
    EXPECT_TRUE(isUserPasswordKey(row()));
    Console clerk;
    EXPECT_TRUE(clerk.logOn(port, "MEHMET", ClerkPassword)) << clerk.refusal.toStdString();
    EXPECT_FALSE(consoleTakesOldHash("MEHMET", row(), oldHash));
}

} // namespace
} // namespace kavrel::service
