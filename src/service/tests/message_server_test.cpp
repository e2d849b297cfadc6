#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/os/programs.h"
#include "service/tests/service_fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace kavrel::service {
namespace {

/// A peer that speaks raw bytes.
struct Peer {
    QTcpSocket socket;
    QByteArray received;

    explicit Peer(int port, const QString& from = {}) {
        if (!from.isEmpty())
            socket.bind(QHostAddress(from));
        socket.connectToHost("127.0.0.1", quint16(port));
        (void)QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    bool closedByService(int milliseconds = 5000) {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, milliseconds);
    }
};

class MessageService : public ServiceTest {
protected:
    MessageService() { start(); }

    /// The service still answers a console after whatever went before.
    void expectStillAnswering() {
        Console console;
        ASSERT_TRUE(console.logOn(port(), "AYSE", AdminPassword)) << console.refusal.toStdString();
        EXPECT_FALSE(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).isEmpty());
    }
};

TEST_F(MessageService, TheConsoleLogsOnListsItsClientsAndChangesTheSettings) {
    Console console, clerk;
    ASSERT_TRUE(console.logOn(port(), "ayse", AdminPassword)) << console.refusal.toStdString();
    ASSERT_TRUE(clerk.logOn(port(), "MEHMET", ClerkPassword));

    const QStringList rows = GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).split('\\');
    ASSERT_EQ(rows.size(), 2);
    const QStringList first = rows[0].split(';');
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(first[1], "127.0.0.1");
    EXPECT_EQ(first[2], "ayse");
    EXPECT_EQ(first[6], "0");
    EXPECT_EQ(first[7], consoleLoginName());
    EXPECT_EQ(first[8], "1");
    EXPECT_EQ(rows[1].split(';')[2], "MEHMET");

    // The record comes with its secrets enciphered under the session's key, and goes back changed.
    IniWriteString("AlertService", "SmtpServerPassword", LibEncryptString("posta-şifresi"));
    const QString xml = GetFieldSmsg(console.ask("GetServerSettings", "serversettings"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_FALSE(xml.contains("posta-şifresi"));
    TupMemoryData table(TDMModule::fieldDefinitions());
    TDMModule record;
    record.SetMemData(&table);
    takeSettingsXml(record, xml, console.client.sessionKey());
    EXPECT_EQ(record.GetFieldData("MAIL_password").toString(), "posta-şifresi");
    for (const char* key : {"ServerName", "DatabaseName", "SQLUserName"})
        IniWriteString("DataBase", key, "");
    takeSettingsXml(record, GetFieldSmsg(console.ask("GetServerSettings", "serversettings")),
                    console.client.sessionKey());
    EXPECT_EQ(record.GetFieldData("DB_ServerName").toString(), address().host + ":" + QString::number(address().port))
        << "a settings file without a server, as for the private one, shows where the service is connected";
    EXPECT_EQ(record.GetFieldData("DB_DatabaseName").toString(), address().database);
    EXPECT_EQ(record.GetFieldData("DB_SQLUserName").toString(), address().user);
    record.SetFieldData("MAIL_Server", "posta.deneme");
    record.SetFieldData("Param_Rest_Port", 8181);
    console.client.operation("SetServerSettings", settingsXmlFor(record, console.client.sessionKey()));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return LoadIniFile(SettingsFilePath()).ReadString("AlertService", "SmtpServerName") == "posta.deneme"; }));
    const IniFile ini = LoadIniFile(SettingsFilePath());
    EXPECT_EQ(ini.ReadInteger("RestServis", "MobilRestServerPort"), 8181);
    EXPECT_EQ(LibDecryptString(ini.ReadString("AlertService", "SmtpServerPassword")), "posta-şifresi");

    // Neither the settings file nor the log carries a secret.
    EXPECT_FALSE(GetFieldSmsg(console.ask("GetSystemIni", "systemini"))
                     .contains(ini.ReadString("AlertService", "SmtpServerPassword")));
    EXPECT_FALSE(GetFieldSmsg(console.ask("GetSysLog", "getsyslog")).isEmpty());
}

TEST_F(MessageService, APasswordTypedIntoTheTableInTheClearIsHashedAtTheFirstLogOn) {
    insert("AUTUSERS", {{"USERID", 24}, {"USERCODE", "YENI"}, {"ROLES", false}, {"PASS", "Acik1!"}, {"CODE", false}});
    Console newcomer;
    ASSERT_TRUE(newcomer.logOn(port(), "YENI", "acik1!")) << newcomer.refusal.toStdString();
    EXPECT_EQ(rows("SELECT CODE FROM AUTUSERS WHERE USERID = 24"), QStringList{"1"});
    EXPECT_TRUE(isPasswordHash(rows("SELECT PASS FROM AUTUSERS WHERE USERID = 24").at(0)));
}

TEST_F(MessageService, AUsersStoredRowAloneLogsOnNowhere) {
    // A clerk whose password earlier programs stored as a plain hash: the service's start converted it, and whoever
    // holds that hash could answer for the converted key, so the console waits until the password is typed.
    db().execute("UPDATE AUTUSERS SET PASS = :PASS WHERE USERID = 22", hashPassword(ClerkPassword));
    service.reset();
    start();
    EXPECT_TRUE(isConvertedPasswordKey(rows("SELECT PASS FROM AUTUSERS WHERE USERID = 22").at(0)));
    Console early;
    EXPECT_FALSE(early.logOn(port(), "MEHMET", ClerkPassword));
    ASSERT_TRUE(checkUserPassword(22, ClerkPassword)) << "the password typed at a desktop's log-on";
    const QString row = rows("SELECT PASS FROM AUTUSERS WHERE USERID = 22").at(0);
    EXPECT_TRUE(isUserPasswordKey(row));
    Console clerk;
    ASSERT_TRUE(clerk.logOn(port(), "MEHMET", ClerkPassword)) << clerk.refusal.toStdString();

    Console withTheRow;
    EXPECT_FALSE(withTheRow.logOn(port(), "MEHMET", row));
    EXPECT_FALSE(checkUserPassword(22, row)) << "nor on the desktop";
    {
        SCOPED_TRACE("the row's key as the answer");
        Peer peer(port());
        peer.send(encodeMessage({{"req", "C"}, {"usr", "MEHMET"}, {"sysusr", "x@y"}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.contains("auth"); }));
        peer.send(encodeMessage({{"req", "auth"}, {"usr", "MEHMET"}, {"pwd", row.section('$', -1) + "="}}));
        EXPECT_TRUE(peer.closedByService());
    }
    expectStillAnswering();
}

TEST_F(MessageService, CommandsReachTheClientsThatTheyName) {
    Console console, clerk;
    ASSERT_TRUE(console.logOn(port(), "AYSE", AdminPassword));
    ASSERT_TRUE(clerk.logOn(port(), "MEHMET", ClerkPassword));
    const QString clerkRow = GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).split('\\')[1];

    console.client.operation("SendUserMsg", "Toplantı 15.00'te", clerkRow.split(';')[6]);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(clerk.replies.begin(), clerk.replies.end(),
                           [](const QString& reply) { return GetFieldSmsg(reply) == "Toplantı 15.00'te"; });
    }));

    console.client.operation("Logout", clerkRow.split(';')[5]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clerk.disconnected; }));
    EXPECT_TRUE(std::any_of(clerk.replies.begin(), clerk.replies.end(),
                            [](const QString& reply) { return GetFieldCmd(reply) == "ssdwn"; }));
    EXPECT_EQ(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).split('\\').size(), 1)
        << "the watchdog drops the row of the closed connection";

    console.client.operation("ServerRestart");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, Ending::Restart);
}

TEST_F(MessageService, RefusesEveryHostileClientAndGoesOnAnswering) {
    {
        SCOPED_TRACE("a request before any log-on");
        Peer peer(port());
        peer.send(encodeMessage({{"cmd", "zelvoconfig"}, {"smsg", "GetServerSettings"}}));
        EXPECT_TRUE(peer.closedByService());
        EXPECT_FALSE(peer.received.contains("serversettings"));
    }
    for (const auto& [user, password] : {std::pair("AYSE", "yanlış"), {"PASIF", AdminPassword}, {"YOK", "x"}}) {
        SCOPED_TRACE(user);
        Console intruder;
        EXPECT_FALSE(intruder.logOn(port(), user, password));
        EXPECT_TRUE(intruder.refused);
        EXPECT_EQ(intruder.refusal, "Kullanıcı adı veya şifre hatalı.");
    }
    {
        SCOPED_TRACE("an answer that guesses, after the challenge");
        Peer peer(port());
        peer.send(encodeMessage({{"req", "C"}, {"usr", "AYSE"}, {"sysusr", "x@y"}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.contains("auth"); }));
        EXPECT_FALSE(peer.received.contains(AdminPassword));
        peer.send(encodeMessage({{"req", "auth"}, {"usr", "AYSE"}, {"pwd", QString(AdminPassword)}}));
        EXPECT_TRUE(peer.closedByService());
    }
    {
        SCOPED_TRACE("a command without the right");
        Console clerk;
        ASSERT_TRUE(clerk.logOn(port(), "MEHMET", ClerkPassword));
        const QString answer = clerk.ask("GetServerSettings", "refused");
        EXPECT_EQ(GetFieldSmsg(answer), "Bu işlem için yönetici olmalısınız.");
        clerk.client.operation("ServerStop");
        QTest::qWait(300);
        EXPECT_FALSE(ended.has_value());
        EXPECT_TRUE(clerk.client.isConnected());
    }
    for (const QByteArray& frame : {QByteArray("GET / HTTP/1.1\r\n\r\n"), encodeMessage({}).replace("dorv_v2", "v9"),
                                    QByteArray(5 * 1024 * 1024, '\x03')}) {
        SCOPED_TRACE("a malformed frame");
        Peer peer(port());
        peer.send(frame);
        EXPECT_TRUE(peer.closedByService());
    }
    {
        SCOPED_TRACE("a flood of connections");
        std::vector<std::unique_ptr<Peer>> flood;
        for (int i = 0; i < 40; ++i)
            flood.push_back(std::make_unique<Peer>(port()));
        const auto closed = [&] {
            return std::count_if(flood.begin(), flood.end(), [](const auto& peer) {
                return peer->socket.state() == QAbstractSocket::UnconnectedState;
            });
        };
        // Beyond a few, at once; those few when they have not logged on in time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed() >= 36; }, 1000)) << closed() << " closed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed() == 40; }, 10000)) << closed() << " closed";
    }
    expectStillAnswering();
}

TEST_F(MessageService, AFloodOfConnectionsThatNeverLogOnKeepsNoAdministratorOut) {
    const auto open = [](const std::vector<std::unique_ptr<Peer>>& peers) {
        return std::count_if(peers.begin(), peers.end(),
                             [](const auto& peer) { return peer->socket.state() == QAbstractSocket::ConnectedState; });
    };
    {
        SCOPED_TRACE("new connections from the same address while the administrator logs on");
        Console console;
        console.client.open("127.0.0.1", port(), "AYSE", AdminPassword);
        std::vector<std::unique_ptr<Peer>> flood;
        for (int i = 0; i < 30; ++i)
            flood.push_back(std::make_unique<Peer>(port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return console.loggedOn || console.refused || console.disconnected; }));
        EXPECT_TRUE(console.loggedOn) << console.refusal.toStdString();
        QTest::qWait(200);
        EXPECT_LE(open(flood), 4) << "one address waits on a few connections only";
    }
    {
        SCOPED_TRACE("every place taken from other loopback addresses");
        std::vector<std::unique_ptr<Peer>> flood;
        for (int address = 2; address < 2 + 300 / 4; ++address)
            for (int i = 0; i < 4; ++i)
                flood.push_back(std::make_unique<Peer>(port(), "127.0.0." + QString::number(address)));
        QTest::qWait(200);
        EXPECT_EQ(open(flood), 256);
        expectStillAnswering();
        // Whoever has not logged on within a few seconds is closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return open(flood) == 0; }, 8000)) << open(flood) << " still open";
    }
}

/// A client from a loopback address of its own that logs on as a user and then says what it is told to.
struct Client : Peer {
    bool loggedOn = false;
    QString refusal;

    Client(int port, const QString& from, const QString& user, const QString& password) : Peer(port, from) {
        send(encodeMessage({{"req", "C"}, {"usr", user}, {"sysusr", "kasa@" + from}}));
        // A log-on derives keys on both sides, which a machine under load may take seconds for.
        if (!QTest::qWaitFor([&] { return received.contains("auth/req"); }, 30000))
            return;
        const Proof proof = answerChallenge(Challenge::fromText(GetFieldSmsg(QString::fromLatin1(received))), password);
        received.clear();
        send(encodeMessage({{"req", "auth"}, {"usr", user}, {"pwd", proof.answer}}));
        (void)QTest::qWaitFor([&] { return received.contains("L/cmd") || received.contains("refused"); }, 30000);
        loggedOn = received.contains("L/cmd");
        refusal = GetFieldSmsg(decodeMessage(received));
    }
};

/// A server of its own with a few places, so that they can be filled. Its clients stay while they say nothing for as
/// long as a test takes, however slowly its log-ons go.
class MessagePlaces : public ServiceTest {
protected:
    explicit MessagePlaces(int idleSeconds = 600)
        : server{{},
                 {.connections = 10,
                  .loggedOnPerUser = 6,
                  .loggedOnPerAddress = 4,
                  .keptForAdministrators = 2,
                  .idleSeconds = idleSeconds}} {
        insert("AUTUSERS", {{"USERID", 24}, {"USERCODE", "ZEYNEP"}, {"ROLES", false}, {"ADMIN", false}, {"STATUS", 2}});
        setUserPassword(24, ClerkPassword);
        server.listen("127.0.0.1", 0);
    }

    std::unique_ptr<Client> logOn(const QString& from, const QString& user, const QString& password = ClerkPassword) {
        return std::make_unique<Client>(server.port(), from, user, password);
    }

    MessageServer server;
};

/// The same server, whose clients are ended after two quiet seconds.
class QuietMessageClients : public MessagePlaces {
protected:
    QuietMessageClients() : MessagePlaces(2) {}
};

TEST_F(MessagePlaces, NoUserTakesEveryPlaceAndAnAdministratorAlwaysFindsOne) {
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(logOn("127.0.0.2", "MEHMET"));
    const auto fifth = logOn("127.0.0.2", "ZEYNEP");
    EXPECT_FALSE(fifth->loggedOn);
    EXPECT_EQ(fifth->refusal, "bu adresten en çok 4 bağlantıyla oturum açılabilir.");
    EXPECT_TRUE(fifth->closedByService());
    for (int i = 0; i < 2; ++i)
        clients.push_back(logOn("127.0.0.3", "MEHMET"));
    const auto seventh = logOn("127.0.0.4", "mehmet");
    EXPECT_EQ(seventh->refusal, "bu kullanıcı en çok 6 bağlantıyla oturum açabilir.");
    for (int i = 0; i < 2; ++i)
        clients.push_back(logOn("127.0.0.5", "ZEYNEP"));
    EXPECT_TRUE(std::all_of(clients.begin(), clients.end(), [](const auto& client) { return client->loggedOn; }));
    const auto beyond = logOn("127.0.0.6", "ZEYNEP");
    EXPECT_EQ(beyond->refusal, "hizmetin bağlantı yerleri dolu, kalanlar yöneticiler için ayrılmıştır.");

    // The administrator takes the places kept, from any address.
    for (const char* from : {"127.0.0.2", "127.0.0.1"}) {
        const auto administrator = logOn(from, "AYSE", AdminPassword);
        EXPECT_TRUE(administrator->loggedOn) << from << ": " << administrator->refusal.toStdString();
        clients.push_back(std::move(const_cast<std::unique_ptr<Client>&>(administrator)));
    }
    EXPECT_EQ(server.clients().size(), 10u);
}

TEST_F(QuietMessageClients, AQuietClientIsEndedAfterItsIdleTimeAndATalkingOneStays) {
    // The clock starts before the quiet client logs on, so that it cannot count less than the idle time that the
    // server counts from its log-on, however long the log-ons take.
    QElapsedTimer clock;
    clock.start();
    const auto quiet = logOn("127.0.0.2", "MEHMET");
    const auto talking = logOn("127.0.0.3", "ZEYNEP");
    ASSERT_TRUE(quiet->loggedOn && talking->loggedOn);
    while (clock.elapsed() < 15000 && quiet->socket.state() == QAbstractSocket::ConnectedState) {
        talking->send(encodeMessage({{"req", "gtusrs"}}));
        QTest::qWait(300);
    }
    EXPECT_EQ(quiet->socket.state(), QAbstractSocket::UnconnectedState);
    EXPECT_GE(clock.elapsed(), 2000) << "not before its time";
    EXPECT_TRUE(quiet->received.contains("R/cmd")) << "told that it is reset";
    EXPECT_EQ(talking->socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(MessagePlaces, ConnectionsHeldOpenFromTheConsolesAddressKeepItsLogOnNoLongerOut) {
    std::vector<std::unique_ptr<Peer>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(std::make_unique<Peer>(server.port(), "127.0.0.1"));
    held.front()->send(encodeMessage({{"req", "C"}, {"usr", "AYSE"}, {"sysusr", "x@y"}}));
    QTest::qWait(1200);
    Console console;
    EXPECT_TRUE(console.logOn(server.port(), "AYSE", AdminPassword)) << console.refusal.toStdString();
    // A log-on under way is not displaced at once: right after the console, the address is full again.
    const Peer next(server.port(), "127.0.0.1");
    EXPECT_EQ(std::count_if(held.begin(), held.end(),
                            [](const auto& peer) { return peer->socket.state() == QAbstractSocket::ConnectedState; }),
              3);
}

TEST_F(MessagePlaces, AMessageAfterTheLogOnSpeaksForItsSessionOnly) {
    Console console;
    ASSERT_TRUE(console.logOn(server.port(), "AYSE", AdminPassword));
    const auto clerk = logOn("127.0.0.2", "MEHMET");
    ASSERT_TRUE(clerk->loggedOn);
    clerk->received.clear();
    const QString index = server.clients().back().id >= 0 ? QString::number(server.clients().back().id) : "1";
    console.client.sendRaw(encodeMessage({{"cmd", "zelvoconfig"},
                                          {"smsg", "SendUserMsg"},
                                          {"usr", "PATRON"},
                                          {"pwd", "Kasayı kapat"},
                                          {"susri", index}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clerk->received.contains("/smsg"); }, 5000));
    EXPECT_EQ(GetFieldSusr(decodeMessage(clerk->received)), "AYSE") << "the sender is the one who logged on";
}

/// A message server under TLS, with a certificate of its own.
class SecureMessages : public ServiceTest {
protected:
    SecureMessages() {
        for (const char* name : {"hizmet", "baska"})
            runProgram({"openssl",
                        splitArguments(QString("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "
                                               "/CN=hizmet -days 2 -keyout %1.key -out %1.pem")
                                           .arg(name)),
                        folder.path()});
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    MessageServer server{{}};
};

TEST_F(SecureMessages, BeyondThisMachineTheServerListensOnlyUnderTlsAndTheConsoleTrustsOnlyItsCertificate) {
    EXPECT_THROW(server.listen("0.0.0.0", 0), Error) << "keys and passwords would cross the network in the clear";
    server.listen("127.0.0.1", 0, file("hizmet.pem"), file("hizmet.key"));

    Console console;
    console.client.open("127.0.0.1", server.port(), "AYSE", AdminPassword, file("hizmet.pem"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.loggedOn || console.disconnected; }, 10000));
    EXPECT_TRUE(console.loggedOn);
    EXPECT_FALSE(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).isEmpty());

    // Another certificate is no proof of this service, and a client in the clear is not understood.
    Console misled;
    QStringList errors;
    misled.client.onError = [&](const QString& text) { errors << text; };
    misled.client.open("127.0.0.1", server.port(), "AYSE", AdminPassword, file("baska.pem"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return misled.disconnected || misled.loggedOn; }, 10000));
    EXPECT_FALSE(misled.loggedOn);
    EXPECT_TRUE(errors.filter("Hizmetin sertifikası doğrulanamadı").size() == 1) << errors.join('\n').toStdString();
    Console plain;
    plain.client.open("127.0.0.1", server.port(), "AYSE", AdminPassword);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plain.disconnected || plain.loggedOn; }, 10000));
    EXPECT_FALSE(plain.loggedOn);
}

} // namespace
} // namespace kavrel::service
