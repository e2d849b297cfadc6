#include "platform/os/files.h"
#include "service/tests/service_fixture.h"
#include "service/web/report_server.h"
#include "service/web/rest_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kavrel::service {
namespace {

/// A client over one kept-alive connection that asks its requests one after the other, as a browser or a tablet
/// would, and keeps what came back. It connects again when the server closes the connection.
class HttpClient : public QObject {
public:
    struct Answer {
        int status = 0;
        QByteArray body, pragma;
    };

    HttpClient(int port, std::function<QByteArray(int index, HttpClient&)> request, int count)
        : port(port), requestAt(std::move(request)), count(count) {
        connect(&socket, &QTcpSocket::connected, this, [this] { sendNext(); });
        connect(&socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&socket, &QTcpSocket::disconnected, this, [this] {
            buffer.clear();
            if (!done())
                QTimer::singleShot(0, this, [this] { open(); });
        });
    }

    ~HttpClient() override { socket.disconnect(this); }

    void open() {
        if (++connections > count + 10)
            return; // a server that closes every connection is failed by the count of answers
        socket.abort();
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    }

    bool done() const { return int(answers.size()) == count; }

    std::vector<Answer> answers;
    QByteArray session; ///< the REST session that the first answer opened
    int connections = 0;

private:
    void sendNext() {
        if (!done())
            socket.write(requestAt(int(answers.size()), *this));
    }

    void read() {
        buffer += socket.readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            Answer answer{.status = lines.first().split(' ').value(1).toInt()};
            qsizetype length = 0;
            for (const QByteArray& line : lines.mid(1)) {
                const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
                const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
                if (name == "content-length")
                    length = value.toLongLong();
                else if (name == "pragma")
                    answer.pragma = value;
            }
            if (buffer.size() < end + 4 + length)
                return;
            answer.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            if (answers.empty() && answer.pragma.startsWith("dssession="))
                session = answer.pragma.split(',').first().mid(10);
            answers.push_back(std::move(answer));
            sendNext();
        }
    }

    int port;
    std::function<QByteArray(int, HttpClient&)> requestAt;
    int count;
    QTcpSocket socket;
    QByteArray buffer;
};

QByteArray get(const QByteArray& path, const QByteArray& headers = {}) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

QByteArray post(const QByteArray& method, const QJsonArray& parameters, const QByteArray& session = {}) {
    const QByteArray body = QJsonDocument(parameters).toJson(QJsonDocument::Compact);
    return "POST /datasnap/rest/TServerMethods1/" + method + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (session.isEmpty() ? QByteArray() : "Pragma: dssession=" + session + "\r\n") +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class HttpLoad : public ServiceTest {
protected:
    HttpLoad() {
        IniWriteString("RestServis", "MobilRestServer", "1");
        IniWriteString("RestServis", "MobilRestServerPort", "0");
        start();
        key = ReportingService::serviceKeyOf(SettingsFilePath()).toUtf8();
        writeFile(GetAppDir() + "ExportPath/satis.pdf", "%PDF-1.4 deneme");
        writeFile(reportFolder + "sirketler.fr3", R"(<Report title="Şirketler">
  <Memo name="frxRaporSql">SELECT COMPANYNO, COMPANYNAME FROM COMPANY</Memo>
  <Page><Data dataset="QRapor"><Column caption="No">[COMPANYNO]</Column></Data></Page>
</Report>)");
        reports.start();
    }

    /// Every route of the REST server, without the key, with a wrong one and with the right one; the right one in
    /// the client's own session, which its first request opens.
    QByteArray requestAt(int index, HttpClient& client) {
        const QByteArray bearer = "Authorization: Bearer " + key + "\r\n";
        if (index == 0)
            return post("SetApiKey", {QString(key)});
        const QByteArray& session = client.session;
        switch (index % 20) {
        case 1:
            return post("SetApiKey", {"yanlis"});
        case 2:
            return post("GetDataJSON", {"SELECT COUNT(*) FROM COMPANY"});
        case 3:
            return post("ExecuteSQL", {"DELETE FROM COMPANY"});
        case 4:
            return post("GetQueryResult", {"SELECT 1"});
        case 5:
            return post(QList<QByteArray>{"StartTrans", "CommitTrans", "RollBackTrans"}[index / 20 % 3], {});
        case 6:
            return post("IsLockedRecord", {"5", "77", true, "", "", "EL", "MOBIL", UserId});
        case 7:
            return get("/api/getreport/satis.pdf", index % 40 == 7 ? bearer : "Authorization: Bearer yanlis\r\n");
        case 8:
            return get(
                QList<QByteArray>{"/", "/js/serverfunctions.js", "/ServerFunctionInvoker", "/baska"}[index / 20 % 4]);
        case 9:
            return post("GetDataJSON", {"SELECT COUNT(*) FROM COMPANY"}, session);
        case 10:
            return post("StartTrans", {}, session);
        case 11:
            return post("ExecuteSQL", {"UPDATE COMPANY SET COMPANYNAME = COMPANYNAME WHERE 1 = 0"}, session);
        case 12:
            return post(index % 40 == 12 ? "RollBackTrans" : "CommitTrans", {}, session);
        case 13:
            return post("SetApiKey", {"yanlis"}, session);
        case 14:
            return post("IsLockedRecord", {"5", "77", false, "", "", "EL", "MOBIL", UserId}, session);
        case 15:
            return post("ClearLockedRecord", {"MOBIL", QString::number(UserId), "EL", "5"}, session);
        case 16:
            return post("ClearLockedRecord", {"MOBIL", QString::number(UserId), "EL", "5"});
        case 17:
            return post("CloseSessionByClient", {QString(client.session)});
        case 18:
            return post("GetQueryResult", {"SELECT COUNT(*) FROM COMPANY"}, session);
        default:
            return post("GetDataJSON", {"SELECT 1"}, session);
        }
    }

    /// The report server: one in a hundred with a user's password, which is expensive to check by design.
    static QByteArray reportRequestAt(int index) {
        const QByteArray credentials = index % 100 == 50   ? "AYSE:" + QByteArray(AdminPassword)
                                       : index % 100 == 99 ? QByteArray("AYSE:yanlis")
                                                           : QByteArray();
        return get("/?report=sirketler.fr3",
                   credentials.isEmpty() ? QByteArray() : "Authorization: Basic " + credentials.toBase64() + "\r\n");
    }

    QByteArray key;
    QString reportFolder = GetAppDir() + "FastServer/Reports/";
    // Its clients all come from one address and guess wrong now and then: they do not wait for it here.
    ReportServer reports{{.port = 0,
                          .reportFolder = reportFolder,
                          .companyIds = "11",
                          .database = address(),
                          .failuresBeforeRefusal = 1'000'000}};
};

TEST_F(HttpLoad, ManyClientsAtOnceWithAndWithoutCredentialsAreAllAnsweredAndTheServiceGoesOn) {
    constexpr int Clients = 50, Requests = 200;
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int c = 0; c < Clients; ++c) {
        // Every other client asks the report server; the first request of each REST client opens its session.
        const bool reportServer = c % 2 == 1;
        const int port = reportServer ? reports.port() : service->rest()->port();
        clients.push_back(std::make_unique<HttpClient>(
            port,
            [this, reportServer](int index, HttpClient& client) {
                return reportServer ? reportRequestAt(index) : requestAt(index, client);
            },
            Requests));
    }
    QElapsedTimer clock;
    clock.start();
    for (auto& client : clients)
        client->open();
    const bool answered = QTest::qWaitFor(
        [&] { return std::all_of(clients.begin(), clients.end(), [](auto& client) { return client->done(); }); },
        240'000);
    const qint64 took = clock.elapsed();
    int total = 0, serverErrors = 0, connections = 0;
    std::map<int, int> statuses;
    for (auto& client : clients) {
        total += int(client->answers.size());
        connections += client->connections;
        for (const HttpClient::Answer& answer : client->answers)
            ++statuses[answer.status];
    }
    serverErrors = statuses[500];
    std::cout << "[ load     ] " << total << " answers in " << took << " ms over " << connections << " connections;";
    for (const auto& [status, times] : statuses)
        std::cout << " " << status << ": " << times;
    std::cout << std::endl;
    ASSERT_TRUE(answered) << total << " of " << Clients * Requests;
    EXPECT_EQ(serverErrors, 0);

    // The keyed answers are the database's, and the keyless ones told nothing.
    const HttpClient& rest = *clients[0];
    const auto rows = [&](int index) {
        return QJsonDocument::fromJson(rest.answers[index].body)["result"][0]["rows"].toArray();
    };
    EXPECT_EQ(rows(9)[0][0].toInt(), count("COMPANY")) << QJsonDocument(rows(9)).toJson().toStdString();
    EXPECT_TRUE(rows(2).isEmpty());
    EXPECT_EQ(rows(199)[0][0].toInt(), 1) << "a keyless CloseSessionByClient ended no one's session";
    EXPECT_EQ(clients[1]->answers[0].status, 401);
    EXPECT_TRUE(clients[1]->answers[50].body.startsWith("%PDF"));
    EXPECT_EQ(count("COMPANY"), 2);

    // The service still serves the console and REST.
    Console console;
    ASSERT_TRUE(console.logOn(port(), "AYSE", AdminPassword));
    EXPECT_FALSE(GetFieldAusrs(console.ask("GetZelvoUsers", "gtusrs")).isEmpty());
    HttpClient after(
        service->rest()->port(), [this](int, HttpClient&) { return post("SetApiKey", {QString(key)}); }, 1);
    after.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.done(); }, 10000));
    EXPECT_EQ(QJsonDocument::fromJson(after.answers[0].body).object()["result"].toArray(), QJsonArray{true});
}

TEST_F(HttpLoad, KeylessRequestsLeaveNoSessionNorConnectionOnTheServer) {
    constexpr int Requests = 200;
    const QList<QByteArray> requests{post("StartTrans", {}),
                                     post("CommitTrans", {}),
                                     post("RollBackTrans", {}),
                                     post("GetDataJSON", {"SELECT 1"}),
                                     post("GetQueryResult", {"SELECT 1"}),
                                     post("ExecuteSQL", {"SELECT 1"}),
                                     post("IsLockedRecord", {"5", "77", true, "", "", "EL", "MOBIL", UserId}),
                                     post("SetApiKey", {"yanlis"}),
                                     post("StartTrans", {}, "123456789012345678")};
    HttpClient client(
        service->rest()->port(), [&](int index, HttpClient&) { return requests[index % requests.size()]; }, Requests);
    client.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.done(); }, 60000));
    EXPECT_TRUE(std::all_of(client.answers.begin(), client.answers.end(),
                            [](const HttpClient::Answer& answer) { return answer.pragma.isEmpty(); }));
    EXPECT_TRUE(service->rest()->sessionIds().isEmpty());
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM master.dbo.sysprocesses WHERE loginame LIKE '%[_]rest' AND dbid = DB_ID()")
            .toInt(),
        0);
}

} // namespace
} // namespace kavrel::service
