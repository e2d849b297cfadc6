#pragma once

#include "edocuments/soap/members.h"
#include "platform/data/event.h"
#include "platform/sql/error.h"

namespace kavrel::soap {

enum class Version { Soap11, Soap12 };

struct Binding {
    QString address;
    QString nameSpace;
    Version version = Version::Soap11;
    int timeoutMilliseconds = 200'000;
    /// What the SOAP action puts before the operation's name; empty takes the namespace.
    QString actionPrefix = {};
};

/// A call that gave no result.
class CallError : public Error {
public:
    enum class Kind {
        NotDelivered, ///< the request never left, so it is safe to send again
        Fault,        ///< the service refused it
        Unanswered,   ///< a time-out, a broken connection or garbage: the service may have acted on it
    };

    CallError(Kind kind, const QString& message) : Error(message), kind(kind) {}
    Kind kind;
};

/// Calls the operations of a document/literal service. A request is a record named as its operation, with the
/// type of its result as `Reply`.
class Client {
public:
    explicit Client(Binding binding) : binding(std::move(binding)) {}

    /// Raises `CallError`.
    template <Record Request>
    typename Request::Reply call(const Request& request) {
        typename Request::Reply reply{};
        exchange(
            Request::recordName, [&](XmlNode body) { write(body, request); },
            [&](XmlNode result) {
                // Members that are missing read as their defaults, and a record of nothing else as a success.
                if (Record<typename Request::Reply> && result.children().empty())
                    throw Error(result.name() + " boş.");
                read(result, reply);
            });
        return reply;
    }

    /// With the operation and its request before it is sent. Passwords and tickets are blanked out.
    Event<const QString&, const QByteArray&> OnRequest;

private:
    void exchange(const QString& operation, const std::function<void(XmlNode)>& fill,
                  const std::function<void(XmlNode)>& take);
    QByteArray post(const QString& operation, const QByteArray& envelope) const;

    Binding binding;
};

} // namespace kavrel::soap
