#include "tests/support/sms/sms_gateway.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <future>

namespace kavrel {

SmsGateway::SmsGateway() {
    std::promise<quint16> listening;
    thread.reset(QThread::create([&] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        while (!QThread::currentThread()->isInterruptionRequested()) {
            if (server.waitForNewConnection(20)) {
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                serve(*socket);
            }
        }
    }));
    thread->start();
    port = listening.get_future().get();
}

SmsGateway::~SmsGateway() {
    thread->requestInterruption();
    thread->wait();
}

QString SmsGateway::host() const { return QString("127.0.0.1:%1").arg(port); }

QString SmsGateway::url() const { return "http://" + host() + "/com.mobilus"; }

void SmsGateway::answer(const Answer& answer) {
    const std::lock_guard lock(mutex);
    answers.push_back(answer);
}

void SmsGateway::answerBy(std::function<Answer(const Request&)> reply) {
    const std::lock_guard lock(mutex);
    replier = std::move(reply);
}

std::vector<SmsGateway::Request> SmsGateway::requests() const {
    const std::lock_guard lock(mutex);
    return received;
}

void SmsGateway::serve(QTcpSocket& socket) {
    QByteArray message;
    qsizetype headerEnd = -1;
    while ((headerEnd = message.indexOf("\r\n\r\n")) < 0) {
        if (!socket.waitForReadyRead(5000))
            return;
        message += socket.readAll();
    }
    const QByteArray headers = message.left(headerEnd);
    qsizetype length = 0;
    for (const QByteArray& line : headers.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    while (message.size() < headerEnd + 4 + length) {
        if (!socket.waitForReadyRead(5000))
            return;
        message += socket.readAll();
    }
    const QList<QByteArray> requestLine = headers.left(headers.indexOf("\r\n")).split(' ');
    Request request{requestLine.value(0), requestLine.value(1), headers,
                    QString::fromUtf8(message.mid(headerEnd + 4, length))};

    Answer reply;
    {
        const std::lock_guard lock(mutex);
        received.push_back(request);
        if (replier) {
            reply = replier(request);
        } else if (!answers.empty()) {
            reply = answers.front();
            answers.pop_front();
        } else {
            reply = {200, "04"};
        }
    }
    if (reply.status == 0) {
        socket.abort();
        return;
    }
    const QByteArray body = reply.body.toUtf8();
    socket.write("HTTP/1.1 " + QByteArray::number(reply.status) +
                 " Answer\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten()) {
    }
    socket.disconnectFromHost();
}

} // namespace kavrel
