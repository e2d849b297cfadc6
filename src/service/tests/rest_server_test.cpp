#include "core/log/log.h"
#include "core/session/database_key.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/os/files.h"
#include "service/tests/service_fixture.h"
#include "service/web/rest_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>

namespace kavrel::service {
namespace {

class RestService : public ServiceTest {
protected:
    RestService() {
        IniWriteString("RestServis", "MobilRestServer", "1");
        IniWriteString("RestServis", "MobilRestServerPort", "0");
        start();
        key = ReportingService::serviceKeyOf(SettingsFilePath());
    }

    RestServer& rest() { return *service->rest(); }

    /// Calls a method in the session, which the first call opens; answers the "result" array.
    QJsonArray call(const QString& method, const QJsonArray& parameters = {}, QString* session = nullptr) {
        HttpRequest request{.method = "POST",
                            .path = "/datasnap/rest/TServerMethods1/" + method,
                            .body = QJsonDocument(parameters).toJson()};
        QString& id = session ? *session : this->session;
        if (!id.isEmpty())
            request.headers.append({"Pragma", ("dssession=" + id).toLatin1()});
        const HttpReply reply = rest().answer(request);
        for (const auto& [name, value] : reply.headers)
            if (name == "Pragma")
                id = QString::fromLatin1(value).section(',', 0, 0).mid(10);
        return QJsonDocument::fromJson(reply.body).object().value("result").toArray();
    }

    QString key, session;
};

TEST_F(RestService, AnswersOnlyASessionThatGaveTheServiceKey) {
    ASSERT_NE(service->rest(), nullptr);
    EXPECT_EQ(key.size(), 32);
    EXPECT_NE(LoadIniFile(SettingsFilePath()).ReadString("RestServis", "ServiceKey"), key) << "stored enciphered";

    EXPECT_EQ(call("ExecuteSQL", {"UPDATE COMPANY SET COMPANYNAME = 'X'"}), QJsonArray{false});
    const QJsonObject empty = call("GetDataJSON", {"SELECT * FROM AUTUSERS"})[0].toObject();
    EXPECT_TRUE(empty["rows"].toArray().isEmpty());
    EXPECT_EQ(call("SetApiKey", {""}), QJsonArray{false});
    const QString wrongLast = key.endsWith(u'x') ? "y" : "x"; // the random key may itself end in x
    EXPECT_EQ(call("SetApiKey", {key.chopped(1) + wrongLast}), QJsonArray{false});
    EXPECT_EQ(call("SetApiKey", {QString::number(CompanyId)}), QJsonArray{false});

    ASSERT_EQ(call("SetApiKey", {key}), QJsonArray{true});
    const QJsonObject users =
        call("GetDataJSON", {"SELECT USERCODE, USERID FROM AUTUSERS WHERE USERID = 21"})[0].toObject();
    EXPECT_EQ(users["columns"].toArray(), (QJsonArray{"USERCODE", "USERID"}));
    EXPECT_EQ(users["rows"].toArray()[0].toArray(), (QJsonArray{"AYSE", UserId}));
    EXPECT_TRUE(call("GetDataJSON", {""})[0].isNull());
    const QJsonObject list = call("GetQueryResult", {"SELECT COUNT(*) N FROM AUTUSERS"})[0].toObject();
    EXPECT_EQ(list["datasets"].toArray()[0].toObject()["rows"].toArray()[0].toArray()[0].toDouble(), count("AUTUSERS"));

    // A transaction of the session, and the rights of its role: rows yes, the schema no.
    call("StartTrans");
    EXPECT_EQ(call("ExecuteSQL", {"UPDATE COMPANY SET COMPANYNAME = 'Değişti' WHERE COMPANYID = 11"}),
              QJsonArray{true});
    call("RollBackTrans");
    EXPECT_EQ(count("COMPANY", "COMPANYNAME = 'Değişti'"), 0);
    EXPECT_EQ(call("ExecuteSQL", {"CREATE TABLE YABANCI (A INT)"}), QJsonArray{false});
    EXPECT_EQ(call("ExecuteSQL", {"DROP TABLE COMPANY"}), QJsonArray{false});
    EXPECT_EQ(count("COMPANY"), 2);
    // Of the users' table the role reads who a user is, and nothing that proves a password.
    EXPECT_TRUE(call("GetDataJSON", {"SELECT PASS FROM AUTUSERS"})[0].isNull());
    EXPECT_EQ(call("ExecuteSQL", {"UPDATE AUTUSERS SET ADMIN = 1, PASS = ''"}), QJsonArray{false});
    EXPECT_EQ(count("AUTUSERS", "USERID = 22 AND ADMIN = 1"), 0);
    // A failed statement is logged by its first words only: the rest may be anyone's data.
    EXPECT_EQ(call("ExecuteSQL", {"UPDATE YOKTABLO SET SIFRE = 'Gizli123' WHERE A = 1"}), QJsonArray{false});
    const QString log = QString::fromUtf8(readFile(LogFileName()));
    EXPECT_TRUE(log.contains("SQL : UPDATE YOKTABLO SET …")) << log.right(300).toStdString();
    EXPECT_FALSE(log.contains("Gizli123"));
    // Nor does the server's message quote them: the line gives its number.
    const std::pair<const char*, const char*> failures[] = {
        {"UPDATE COMPANY SET COMPANYNAME = CONVERT(INT, 'Gizli456')", "Hata No 245\r SQL : UPDATE COMPANY SET …"},
        {"SELECT 'Gizli456' + 1", "Hata No 245\r SQL : SELECT …"},
        {"EXEC Gizli456", "\r SQL : EXEC Gizli456"},
    };
    for (const auto& [statement, line] : failures) {
        SCOPED_TRACE(statement);
        EXPECT_EQ(call("ExecuteSQL", {statement}), QJsonArray{false});
        const QString logged = QString::fromUtf8(readFile(LogFileName()));
        EXPECT_TRUE(logged.contains(line)) << logged.right(200).toStdString();
        EXPECT_FALSE(logged.contains("'Gizli456'")) << logged.right(200).toStdString();
    }

    // Another session starts without the key.
    QString other;
    EXPECT_EQ(call("ExecuteSQL", {"DELETE FROM COMPANY"}, &other), QJsonArray{false});
    EXPECT_NE(other, session);
    EXPECT_TRUE(rest().sessionIds().contains(session));
    call("CloseSessionByClient", {session});
    EXPECT_FALSE(rest().sessionIds().contains(session));
}

TEST_F(RestService, NeitherReadsNorChangesTheSettingsSecretsOrTheRights) {
    // The database's key, which the workstations read at their connection.
    insert("INSTALLATIONKEY", {{"KEYNAME", "SECRETS"}, {"KEYVALUE", "veritabaninin-anahtari"}});
    readDatabaseKey();
    const auto forget = qScopeGuard([] { useDatabaseKey({}); });
    insert("EINVENTEGRATOR", {{"UNIID", 1},
                              {"ENTEGRATORCODE", "ENT"},
                              {"USERNAME", "efatura"},
                              {"PASSWORD", LibEncryptString("entegrator-şifresi")},
                              {"WSURL", "https://x/?k=1"}});
    insert("EDEFTERINTEGRATOR", {{"UNIID", 1}, {"HOTFOLDERPASSWORD", LibEncryptString("klasör-şifresi")}});
    ASSERT_EQ(call("SetApiKey", {key}), QJsonArray{true});
    const QJsonObject row =
        call("GetDataJSON", {"SELECT ENTEGRATORCODE, USERNAME FROM EINVENTEGRATOR WHERE UNIID = 1"})[0].toObject();
    EXPECT_EQ(row["rows"].toArray()[0].toArray(), (QJsonArray{"ENT", "efatura"})) << "the rest of the row is its own";
    EXPECT_EQ(call("ExecuteSQL", {"UPDATE EINVENTEGRATOR SET USERNAME = 'yeni' WHERE UNIID = 1"}), QJsonArray{true});
    EXPECT_TRUE(call("GetDataJSON", {"SELECT * FROM EINVENTEGRATOR"})[0].isNull());

    const std::pair<const char*, const char*> secrets[] = {
        {"EINVENTEGRATOR", "PASSWORD"},
        {"EINVENTEGRATOR", "WSURL"},
        {"EDEFTERINTEGRATOR", "SERVICEPASSWORD"},
        {"SMSSETTING", "PASS"},
        {"WEBAUTUSERS", "PASS"},
        {"YAZARKASA", "SQLPASS"},
        {"ACT", "WEBPASS"},
        {"EMPLOYEE", "PASS"},
        {"AUTACCESS", "BUTTONID"},
        {"AUTUSERSROLES", "ROLEID"},
        {"INSTALLATIONKEY", "KEYVALUE"},
        {"INSTALLATIONKEY", "KEYNAME"},
    };
    for (const auto& [table, column] : secrets) {
        SCOPED_TRACE(QString("%1.%2").arg(table, column).toStdString());
        EXPECT_TRUE(call("GetDataJSON", {QString("SELECT %1 FROM %2").arg(column, table)})[0].isNull());
        EXPECT_EQ(call("ExecuteSQL", {QString("UPDATE %1 SET %2 = NULL").arg(table, column)}), QJsonArray{false});
    }
    EXPECT_EQ(call("ExecuteSQL", {"INSERT INTO AUTACCESS (COMPANYID, USERID, FORMID, BUTTONID) VALUES (11, 22, 1, 0)"}),
              QJsonArray{false});
    EXPECT_EQ(call("ExecuteSQL", {"DELETE FROM AUTACCESS"}), QJsonArray{false});
    // A secret that the role reads is enciphered under the key that it may not read, which no copy of the program
    // ships with.
    const QJsonObject folder = call("GetDataJSON", {"SELECT HOTFOLDERPASSWORD FROM EDEFTERINTEGRATOR"})[0].toObject();
    const QString read = folder["rows"].toArray()[0].toArray()[0].toString();
    ASSERT_FALSE(read.isEmpty());
    EXPECT_THROW(AesDecryptString(read, shippedKey()), Error);
    EXPECT_THROW(AesDecryptString(read, passwordKey()), Error);
    EXPECT_EQ(LibDecryptString(read), "klasör-şifresi");
    EXPECT_EQ(LibDecryptString(db().scalar("SELECT PASSWORD FROM EINVENTEGRATOR WHERE UNIID = 1").toString()),
              "entegrator-şifresi");
    EXPECT_EQ(db().scalar("SELECT USERNAME FROM EINVENTEGRATOR WHERE UNIID = 1").toString(), "yeni");
}

TEST_F(RestService, LocksADocumentForOneWorkstationAtATime) {
    QString tablet, stranger;
    insert("USERSTCONN", {{"SPID", 1}, {"ROOT", 5}, {"ROOTID", 77}, {"INSERTUSERID", UserId}, {"HID", "EL-9"}});
    EXPECT_EQ(call("IsLockedRecord", {"5", "77", true, "", "", "X", "MOBIL", UserId}, &stranger),
              (QJsonArray{false, "", "", "X"}))
        << "without the key nothing is told";
    db().execute("DELETE FROM USERSTCONN");
    ASSERT_EQ(call("SetApiKey", {key}), QJsonArray{true});
    ASSERT_EQ(call("SetApiKey", {key}, &tablet), QJsonArray{true});
    const auto lock = [&](QString& who, bool add, const QString& hid) {
        return call("IsLockedRecord", {"5", "77", add, "", "", hid, "MOBIL", UserId}, &who);
    };
    EXPECT_EQ(lock(session, true, "EL-1"), (QJsonArray{false, "", "", "EL-1"}));
    EXPECT_EQ(lock(session, true, "EL-1"), (QJsonArray{false, "", "", "EL-1"})) << "its own lock is renewed";
    EXPECT_EQ(count("USERSTCONN", "ROOT = 5 AND ROOTID = 77"), 1);
    EXPECT_EQ(lock(tablet, true, "EL-2"), (QJsonArray{true, "MOBIL", "AYSE", "EL-1"}));
    EXPECT_EQ(lock(tablet, false, "EL-2"), (QJsonArray{false, "", "", "EL-2"}));
    EXPECT_EQ(count("USERSTCONN", "ROOT = 5 AND ROOTID = 77"), 0);
    EXPECT_EQ(lock(tablet, true, ""), (QJsonArray{false, "", "", ""}));
    call("ClearLockedRecord", {"MOBIL", QString::number(UserId), "", "5"}, &tablet);
    EXPECT_EQ(count("USERSTCONN"), 0);
}

TEST_F(RestService, GivesFinishedReportsToKeyHoldersOnly) {
    const QString folder = GetAppDir() + "ExportPath/";
    writeFile(folder + "satis.pdf", "%PDF-1.4 deneme");
    writeFile(GetAppDir() + "gizli.txt", "gizli");
    const auto get = [&](const QString& path, const QByteArray& authorization = {}) {
        HttpRequest request{.path = path};
        if (!authorization.isEmpty())
            request.headers.append({"Authorization", authorization});
        return rest().answer(request);
    };
    EXPECT_EQ(get("/api/getreport/satis.pdf").status, 401);
    EXPECT_EQ(get("/api/getreport/satis.pdf", "Bearer yanlis").status, 401);
    const HttpReply report = get("/api/getreport/satis.pdf", "Bearer " + key.toLatin1());
    EXPECT_EQ(report.contentType, "application/pdf");
    EXPECT_EQ(report.body, "%PDF-1.4 deneme");
    EXPECT_EQ(QString::fromUtf8(get("/api/getreport/../gizli.txt", "Bearer " + key.toLatin1()).body),
              "\"../gizli.txt\"  dosyası bulunamadı");
    EXPECT_EQ(QString::fromUtf8(get("/api/getreport/<script>alert(1)</script>.pdf", "Bearer " + key.toLatin1()).body),
              "\"&lt;script&gt;alert(1)&lt;/script&gt;.pdf\"  dosyası bulunamadı");
    EXPECT_EQ(QString::fromUtf8(get("/").body), "Eksik kullanım");
    EXPECT_EQ(get("/baska").status, 302);
    EXPECT_TRUE(get("/ServerFunctionInvoker").body.contains("Server Functions"));
    HttpRequest fromElsewhere{.path = "/ServerFunctionInvoker", .peer = QHostAddress("192.168.1.20")};
    EXPECT_EQ(rest().answer(fromElsewhere).status, 302) << "the test page is for this machine only";
    EXPECT_TRUE(get("/js/serverfunctions.js").body.contains("TServerMethods1"));

    // And over the network, as a client would ask.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl("http://127.0.0.1:" + QString::number(rest().port()) + "/api/getreport/satis.pdf"));
    request.setRawHeader("Authorization", "Bearer " + key.toLatin1());
    QNetworkReply* reply = network.get(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->readAll(), "%PDF-1.4 deneme");
    reply->deleteLater();
}

TEST_F(RestService, ALongStatementHoldsUpNeitherOtherClientsNorTheConsole) {
    QNetworkAccessManager network;
    const auto post = [&](const QString& method, const QJsonArray& parameters, const QByteArray& session) {
        QNetworkRequest request(
            QUrl("http://127.0.0.1:" + QString::number(rest().port()) + "/datasnap/rest/TServerMethods1/" + method));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!session.isEmpty())
            request.setRawHeader("Pragma", "dssession=" + session);
        return network.post(request, QJsonDocument(parameters).toJson());
    };
    QNetworkReply* keyed = post("SetApiKey", {key}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyed->isFinished(); }, 10000));
    const QByteArray session = keyed->rawHeader("Pragma").split(',').first().mid(10);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* slow = post("ExecuteSQL", {"WAITFOR DELAY '00:00:03'"}, session);

    Console console;
    ASSERT_TRUE(console.logOn(port(), "AYSE", AdminPassword));
    EXPECT_FALSE(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).isEmpty());
    EXPECT_EQ(call("SetApiKey", {key}), QJsonArray{true});
    EXPECT_LT(clock.elapsed(), 2500) << "answered while the statement still ran";
    EXPECT_FALSE(slow->isFinished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->isFinished(); }, 10000));
    EXPECT_EQ(QJsonDocument::fromJson(slow->readAll()).object()["result"].toArray(), QJsonArray{true});
}

TEST_F(RestService, OnlyASessionThatGaveTheKeySendsALongStatementAndAnAnnouncedBodyIsRefusedBeforeItIsRead) {
    ASSERT_EQ(call("SetApiKey", {key}), QJsonArray{true});
    const auto ask = [&](const QByteArray& head, const QByteArray& body) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(rest().port()));
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(head);
        // What a refusal says comes before the body is sent.
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] { return !(said += socket.readAll()).isEmpty() || socket.state() != QAbstractSocket::ConnectedState; },
            400);
        if (said.isEmpty()) {
            socket.write(body);
            (void)QTest::qWaitFor([&] { return (said += socket.readAll()).contains("\r\n\r\n{"); }, 10000);
        }
        return said;
    };
    const QByteArray statement =
        QJsonDocument(QJsonArray{"SELECT '" + QString(100'000, u'a') + "' AS UZUN"}).toJson(QJsonDocument::Compact);
    const auto head = [&](const QString& session, qint64 length) {
        return "POST /datasnap/rest/TServerMethods1/GetDataJSON HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
               (session.isEmpty() ? QByteArray() : "Pragma: dssession=" + session.toLatin1() + "\r\n") +
               "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    };
    EXPECT_TRUE(ask(head(session, statement.size()), statement).contains(QString(100'000, u'a').toLatin1()));
    EXPECT_TRUE(ask(head({}, statement.size()), statement).startsWith("HTTP/1.1 413")) << "without a session";
    EXPECT_TRUE(ask(head("123456789", statement.size()), statement).startsWith("HTTP/1.1 413"))
        << "with a session that is no one's";
    EXPECT_TRUE(ask(head(session, 4'294'967'296), {}).startsWith("HTTP/1.1 413")) << "4 GB even with the key";
    // A keyless call of a few values is still answered as the method answers it.
    const QByteArray few = QJsonDocument(QJsonArray{"DELETE FROM COMPANY"}).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(ask(head({}, few.size()), few).contains("{\"result\":[{\"columns\""));
    EXPECT_EQ(count("COMPANY"), 2);
}

/// A server of its own, with room for two sessions that end after half a second without requests.
class RestSessions : public CompanyTest {
protected:
    QJsonArray call(const QString& method, const QJsonArray& parameters, QString& id) {
        HttpRequest request{.method = "POST",
                            .path = "/datasnap/rest/TServerMethods1/" + method,
                            .body = QJsonDocument(parameters).toJson()};
        if (!id.isEmpty())
            request.headers.append({"Pragma", ("dssession=" + id).toLatin1()});
        const HttpReply reply = rest.answer(request);
        for (const auto& [name, value] : reply.headers)
            if (name == "Pragma")
                id = QString::fromLatin1(value).section(',', 0, 0).mid(10);
        return QJsonDocument::fromJson(reply.body).object().value("result").toArray();
    }

    /// Opens a session and leaves a change in it uncommitted.
    QString halfDone(int document) {
        QString id;
        EXPECT_EQ(call("SetApiKey", {"ANAHTAR1234"}, id), QJsonArray{true});
        call("StartTrans", {}, id);
        EXPECT_EQ(call("ExecuteSQL",
                       {"INSERT INTO USERSTCONN (COMPANYID, SPID, ROOT, ROOTID) VALUES (11, 1, 5, " +
                        QString::number(document) + ")"},
                       id),
                  QJsonArray{true});
        return id;
    }

    /// Beyond those that were open before.
    int openTransactions() const { return countOpen() - before; }

    static int countOpen() {
        return db()
            .scalar(
                "SELECT COUNT(*) FROM master.dbo.sysprocesses WHERE open_tran = 1 AND spid <> @@SPID AND dbid = DB_ID()")
            .toInt();
    }

    int before = 0;

    RestServer rest{
        {.serviceKey = "ANAHTAR1234", .database = address(), .sessionMilliseconds = 3000, .sessionLimit = 2}};
};

TEST_F(RestSessions, NothingHappensBeforeTheKeyAndWhatASessionLeftOpenIsRolledBackWhenItEnds) {
    QString keyless;
    for (const QString& method : {"StartTrans", "CommitTrans", "RollBackTrans", "CloseSessionByClient"})
        EXPECT_EQ(call(method, {}, keyless), QJsonArray{});
    EXPECT_EQ(call("SetApiKey", {"yanlis"}, keyless), QJsonArray{false});
    EXPECT_TRUE(keyless.isEmpty()) << "no session without the key";
    EXPECT_TRUE(rest.sessionIds().isEmpty());
    before = countOpen(); // the keyless calls made no connection to count; the service's log keeps one of its own

    // The third session ends the one idle longest, and three seconds without requests end the others.
    const QString first = halfDone(1);
    QTest::qWait(20);
    const QString second = halfDone(2);
    EXPECT_EQ(openTransactions(), 2);
    const QString third = halfDone(3);
    EXPECT_FALSE(rest.sessionIds().contains(first));
    EXPECT_EQ(rest.sessionIds().split(';').size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.sessionIds().isEmpty(); }, 20000));
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_EQ(count("USERSTCONN"), 0);

    // A client that ends its own session rolls back too.
    QString own = halfDone(4);
    call("CloseSessionByClient", {own}, own);
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_TRUE(rest.sessionIds().isEmpty());
    EXPECT_EQ(count("USERSTCONN"), 0);
}

TEST(RestServerAddress, AnAddressBeyondThisMachineNeedsACertificate) {
    RestServer open({.address = "0.0.0.0", .port = 0});
    EXPECT_THROW(open.start(), Error);
    RestServer local({.address = "127.0.0.1", .port = 0});
    local.start();
    EXPECT_GT(local.port(), 0);
}

} // namespace
} // namespace kavrel::service
