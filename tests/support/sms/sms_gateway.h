#pragma once

#include <QString>
#include <QThread>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTcpSocket;

namespace kavrel {

/// An SMS gateway on the loopback address, in a thread of its own: it takes any document by HTTP and answers what
/// the test gives it, in turn; after the last one it answers code "04".
class SmsGateway {
public:
    struct Request {
        QByteArray method, path, headers;
        QString body;
    };
    struct Answer {
        int status = 200; ///< 0 hangs up without an answer
        QString body;
    };

    SmsGateway();
    ~SmsGateway();

    /// Host and port, as the settings file names the gateway; `url()` is the address that the settings screen makes.
    QString host() const;
    QString url() const;
    void answer(const Answer& answer);
    void answer(const QString& body) { answer(Answer{200, body}); }
    /// An answer made from each request, in place of the queue.
    void answerBy(std::function<Answer(const Request&)> reply);

    std::vector<Request> requests() const;

private:
    void serve(QTcpSocket& socket);

    std::unique_ptr<QThread> thread;
    quint16 port = 0;
    mutable std::mutex mutex;
    std::deque<Answer> answers;
    std::function<Answer(const Request&)> replier;
    std::vector<Request> received;
};

} // namespace kavrel
