#include "service/web/http_reply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

namespace kavrel::service {
namespace {

/// A server whose answer only counts, with limits short enough for a test.
class WebPeers : public ::testing::Test {
protected:
    explicit WebPeers(HttpLimits limits = {.requestSeconds = 1, .idleSeconds = 1})
        : server(
              pool,
              [this](const HttpRequest& request) {
                  ++answered;
                  return HttpReply{200, "text/plain", "tamam " + request.body};
              },
              limits) {
        server.listen("127.0.0.1", 0, {}, {});
    }
    ~WebPeers() override { stopServing(pool); }

    /// A connection from that loopback address, connected.
    std::unique_ptr<QTcpSocket> peer(const QString& from = "127.0.0.1") {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(from));
        socket->connectToHost(QHostAddress::LocalHost, quint16(server.port()));
        EXPECT_TRUE(socket->waitForConnected(5000));
        return socket;
    }

    /// What the server said before it closed the connection, or within the time.
    static QByteArray heard(QTcpSocket& socket, int milliseconds = 5000) {
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] {
                said += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            milliseconds);
        return said + socket.readAll();
    }

    static int statusOf(const QByteArray& said) { return said.split(' ').value(1).toInt(); }

    QThreadPool pool;
    std::atomic<int> answered = 0;
    WebServer server;
};

TEST_F(WebPeers, OversizedAndUnfinishedRequestsAreRefusedBeforeTheyAreReadAndTheConnectionEnds) {
    const QByteArray longLine = "GET /" + QByteArray(10'000, 'a') + " HTTP/1.1\r\n\r\n";
    const QByteArray longHeaders = "GET / HTTP/1.1\r\nX-A: " + QByteArray(40'000, 'a') + "\r\n\r\n";
    const struct {
        const char* what;
        QByteArray sent;
        int status;
    } cases[] = {
        {"a body of 4 GB announced", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4294967296\r\n\r\nabc", 413},
        {"a body just above the limit", "POST / HTTP/1.1\r\nContent-Length: 4097\r\n\r\n", 413},
        {"a request line of 10 kB", longLine, 414},
        {"headers of 40 kB", longHeaders, 431},
        {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n", 501},
        {"a length that is no number", "POST / HTTP/1.1\r\nContent-Length: 12a\r\n\r\n", 400},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"headers that never end", "GET / HTTP/1.1\r\nHost: a\r\n", 408},
        {"a body that never ends", "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", 408},
    };
    for (const auto& [what, sent, status] : cases) {
        SCOPED_TRACE(what);
        auto socket = peer();
        socket->write(sent);
        QElapsedTimer clock;
        clock.start();
        const QByteArray said = heard(*socket);
        EXPECT_EQ(statusOf(said), status) << said.left(200).constData();
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState) << "the connection ends";
        EXPECT_LT(clock.elapsed(), 3000);
    }
    EXPECT_EQ(answered, 0) << "none of them reached the service";

    // At the limits, a request is read and answered.
    const QByteArray lineAtLimit = "GET /" + QByteArray(8192 - 14, 'a') + " HTTP/1.1";
    const QByteArray headAtLimit = "GET / HTTP/1.1\r\nX-A: " + QByteArray(32 * 1024 - 21, 'a');
    ASSERT_EQ(lineAtLimit.size(), 8192);
    ASSERT_EQ(headAtLimit.size(), 32 * 1024);
    const QByteArray longerLine = QByteArray(lineAtLimit).replace("GET /", "GET /a");
    for (const auto& [head, status] :
         {std::pair(lineAtLimit, 200), {headAtLimit, 200}, {longerLine, 414}, {headAtLimit + "a", 431}}) {
        SCOPED_TRACE(head.size());
        auto socket = peer();
        socket->write(head + "\r\n\r\n");
        QByteArray said;
        (void)QTest::qWaitFor([&] { return (said += socket->readAll()).contains("\r\n\r\n"); }, 5000);
        EXPECT_EQ(statusOf(said), status);
    }

    // A body at the limit is read and answered, and the connection is kept for the next request.
    auto socket = peer();
    socket->write("POST / HTTP/1.1\r\nContent-Length: 4096\r\n\r\n" + QByteArray(4096, 'b'));
    socket->write("GET / HTTP/1.1\r\n\r\n");
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += socket->readAll()).count("HTTP/1.1 200") == 2; }, 5000));
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(answered, 2 + 2);
}

TEST_F(WebPeers, APeerThatDripsItsRequestGetsNoMoreThanTheRequestsTime) {
    auto socket = peer();
    const QByteArray request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Yavas: " + QByteArray(100, 'a') + "\r\n\r\n";
    QElapsedTimer clock;
    clock.start();
    for (qsizetype sent = 0;
         sent < request.size() && socket->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000;
         ++sent) {
        socket->write(request.mid(sent, 1));
        socket->flush();
        QTest::qWait(50);
    }
    const QByteArray said = heard(*socket);
    EXPECT_EQ(statusOf(said), 408);
    EXPECT_LT(clock.elapsed(), 2500) << "each byte does not buy more time";
    EXPECT_EQ(answered, 0);

    // A kept connection that says nothing more is let go after its idle time.
    auto quiet = peer();
    quiet->write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(heard(*quiet, 4000)), 200);
    EXPECT_EQ(quiet->state(), QAbstractSocket::UnconnectedState);
}

class GreedyPeers : public WebPeers {
protected:
    GreedyPeers() : WebPeers({.connectionsPerPeer = 4, .connections = 6}) {}
};

TEST_F(GreedyPeers, APeerHoldsOnlyItsShareOfConnectionsAndOthersAreStillServed) {
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(peer("127.0.0.1"));
    QTest::qWait(100);
    auto fifth = peer("127.0.0.1");
    EXPECT_EQ(statusOf(heard(*fifth)), 503) << "beyond its share";

    auto other = peer("127.0.0.2");
    other->write("GET / HTTP/1.1\r\n\r\n");
    QByteArray said;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (said += other->readAll()).startsWith("HTTP/1.1 200"); }, 5000))
        << said.constData();
    auto third = peer("127.0.0.3");
    QTest::qWait(100);
    auto beyondAll = peer("127.0.0.4");
    EXPECT_EQ(statusOf(heard(*beyondAll)), 503) << "beyond the server's connections";

    // A place given up is a place again.
    held.front()->abort();
    held.erase(held.begin());
    QTest::qWait(200);
    auto again = peer("127.0.0.1");
    again->write("GET / HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(heard(*again)), 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 5; }, 2000))
        << server.connectionCount() << ": the closed ones are counted no more";

    // Connections that have only waited for a while give their places: to their own address's newcomer, and when
    // the server is full, the address that holds the most gives one to a newcomer from elsewhere.
    QTest::qWait(1100);
    const auto open = [&] {
        return std::count_if(held.begin(), held.end(),
                             [](const auto& socket) { return socket->state() == QAbstractSocket::ConnectedState; });
    };
    for (const char* from : {"127.0.0.1", "127.0.0.7"}) {
        SCOPED_TRACE(from);
        held.push_back(peer("127.0.0.1")); // the address holds its share, and the server is full
        QTest::qWait(100);
        ASSERT_EQ(server.connectionCount(), 6);
        const auto before = open();
        auto newcomer = peer(from);
        newcomer->write("GET / HTTP/1.1\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(statusOf(heard(*newcomer)), 200);
        EXPECT_TRUE(QTest::qWaitFor([&] { return open() == before - 1; }, 2000)) << open();
    }
}

} // namespace
} // namespace kavrel::service
