#pragma once

#include "edocuments/soap/client.h"

#include <QThread>
#include <map>
#include <mutex>

class QTcpSocket;

namespace kavrel {

/// A SOAP service on the loopback address, in a thread of its own. An operation without an answer gets a fault.
class SoapServer {
public:
    struct Request {
        QString operation;
        QByteArray headers, body;
    };
    struct Answer {
        int status = 200; ///< 0 keeps the caller waiting
        QByteArray body;
    };

    SoapServer();
    ~SoapServer();

    soap::Binding binding(soap::Version version = soap::Version::Soap11) const;

    /// Answers an operation by a function of its request, which runs in the server's thread.
    template <class Operation>
    void on(std::function<typename Operation::Reply(const Operation&)> reply) {
        handle(Operation::recordName, [reply](XmlNode element) {
            Operation request;
            soap::read(element, request);
            const QString name = Operation::recordName;
            const XmlDocument answer(result(name, {}).body);
            soap::write(answer.root()["Body"][name + "Response"][name + "Result"], reply(request));
            return Answer{200, answer.toBytes()};
        });
    }
    /// The same for a service whose request and reply are the body's elements themselves.
    template <class Operation>
    void onBare(std::function<typename Operation::Reply(const Operation&)> reply) {
        handle(Operation::recordName, [reply](XmlNode element) {
            Operation request;
            soap::read(element, request);
            const QString name = Operation::Reply::recordName;
            const XmlDocument answer(bare(name, {}).body);
            soap::write(answer.root()["Body"][name], reply(request));
            return Answer{200, answer.toBytes()};
        });
    }
    void answerWith(const QString& operation, const Answer& answer);
    /// Answers each request by a function of it, which runs in the server's thread.
    void answerWith(const QString& operation, std::function<Answer(XmlNode)> answer) {
        handle(operation, std::move(answer));
    }

    static Answer result(const QString& operation, const QString& content);
    /// A bare reply: `content` inside the element `name`.
    static Answer bare(const QString& name, const QString& content);
    static Answer fault(const QString& reason);
    static Answer silence() { return {0, {}}; }

    /// Those of one operation, or all.
    std::vector<Request> requests(const QString& operation = {}) const;

private:
    void handle(const QString& operation, std::function<Answer(XmlNode)> handler);
    void serve(QTcpSocket& socket);

    std::unique_ptr<QThread> thread;
    quint16 port = 0;
    mutable std::mutex mutex;
    std::map<QString, std::function<Answer(XmlNode)>> handlers;
    std::vector<Request> received;
};

} // namespace kavrel
