#include "tests/support/soap/soap_server.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <future>

namespace kavrel {
namespace {

QByteArray envelope(const QString& body) {
    return (R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + body +
            "</s:Body></s:Envelope>")
        .toUtf8();
}

} // namespace

SoapServer::SoapServer() {
    std::promise<quint16> listening;
    thread.reset(QThread::create([&] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        while (!QThread::currentThread()->isInterruptionRequested()) {
            if (server.waitForNewConnection(20))
                serve(*server.nextPendingConnection());
        }
    }));
    thread->start();
    port = listening.get_future().get();
}

SoapServer::~SoapServer() {
    thread->requestInterruption();
    thread->wait();
}

soap::Binding SoapServer::binding(soap::Version version) const {
    return {QString("http://127.0.0.1:%1/service").arg(port), "urn:test/", version};
}

void SoapServer::handle(const QString& operation, std::function<Answer(XmlNode)> handler) {
    const std::lock_guard lock(mutex);
    handlers[operation] = std::move(handler);
}

void SoapServer::answerWith(const QString& operation, const Answer& answer) {
    handle(operation, [answer](XmlNode) { return answer; });
}

SoapServer::Answer SoapServer::result(const QString& operation, const QString& content) {
    return {
        200,
        envelope(
            QString(R"(<%1Response xmlns="urn:test/"><%1Result>%2</%1Result></%1Response>)").arg(operation, content))};
}

SoapServer::Answer SoapServer::bare(const QString& name, const QString& content) {
    return {200, envelope(QString(R"(<ns2:%1 xmlns:ns2="urn:test/">%2</ns2:%1>)").arg(name, content))};
}

SoapServer::Answer SoapServer::fault(const QString& reason) {
    return {500, envelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>" + reason.toHtmlEscaped() +
                          "</faultstring></s:Fault>")};
}

std::vector<SoapServer::Request> SoapServer::requests(const QString& operation) const {
    const std::lock_guard lock(mutex);
    auto chosen = received;
    std::erase_if(chosen,
                  [&](const Request& request) { return !operation.isEmpty() && request.operation != operation; });
    return chosen;
}

void SoapServer::serve(QTcpSocket& socket) {
    QByteArray message;
    while (!message.trimmed().endsWith("Envelope>")) {
        if (!socket.waitForReadyRead())
            return;
        message += socket.readAll();
        // A plain request, as a check whether the service can be reached sends it, is refused as a service does.
        if (message.startsWith("GET ") && message.contains("\r\n\r\n")) {
            socket.write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten()) {
            }
            return;
        }
    }
    const qsizetype bodyStart = message.indexOf("\r\n\r\n") + 4;
    const XmlDocument request(message.mid(bodyStart));
    const XmlNode operation = request.root()["Body"].children().at(0);

    const std::lock_guard lock(mutex);
    received.push_back({operation.name(), message.left(bodyStart), message.mid(bodyStart)});
    const auto handler = handlers.find(operation.name());
    const Answer answer =
        handler == handlers.end() ? fault("Unknown operation " + operation.name()) : handler->second(operation);
    if (answer.status == 0)
        return;
    socket.write("HTTP/1.1 " + QByteArray::number(answer.status) +
                 " Answer\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + answer.body);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten()) {
    }
}

} // namespace kavrel
