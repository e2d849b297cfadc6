#pragma once

#include "edocuments/soap/members.h"
#include "platform/data/event.h"
#include "platform/sql/error.h"

#include <map>
#include <optional>

namespace kavrel::soap {

enum class Version { Soap11, Soap12 };

/// How a request and its reply stand in the body.
enum class Style {
    /// An element named as the operation, in the service's namespace, holds the members; the reply's
    /// `<operation>Response/<operation>Result` holds the result.
    Wrapped,
    /// The request record is the body's element, named as the record, and the reply is the element named as its
    /// type; only these two are in the service's namespace, their members are in none.
    Bare,
    /// As `Wrapped`, but only the operation's element and its parameters are qualified: a request that names
    /// `SOAP_PARAMETERS_IN` puts its parameters into that namespace of the binding, and what they hold is in none.
    QualifiedParameters,
    /// As `Bare`, but the members too, at every depth, are in the service's namespace.
    BareQualified,
};

/// What the SOAP action names.
enum class Action {
    NamespaceAndOperation, ///< `actionPrefix`, or else the namespace, followed by the operation
    Operation,             ///< the request's element name alone
    // A request that declares its action with `SOAP_ACTION` puts that name in place of the operation.
    None, ///< an empty action
};

struct Binding {
    QString address;
    QString nameSpace;
    Version version = Version::Soap11;
    int timeoutMilliseconds = 200'000;
    /// What the SOAP action puts before the operation's name; empty takes the namespace.
    QString actionPrefix = {};
    Style style = Style::Wrapped;
    Action action = Action::NamespaceAndOperation;
    /// The namespaces that requests name for their parameters, by the role that they give them.
    std::map<QString, QString> namespaces = {};
};

/// A user name token of WS-Security in the header of every request, for services that log in by request.
struct UsernameToken {
    QString user, password;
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
        using Reply = typename Request::Reply;
        Reply reply{};
        QString replyName;
        if constexpr (Record<Reply>)
            replyName = Reply::recordName;
        QString action = Request::recordName;
        if constexpr (requires { Request::actionName; })
            action = Request::actionName;
        QString parameters = binding.nameSpace;
        if constexpr (requires { Request::parametersRole; })
            parameters = binding.namespaces.contains(Request::parametersRole)
                             ? binding.namespaces.at(Request::parametersRole)
                             : throw Error(QString("%1 ad alanı tanımlı değil.").arg(Request::parametersRole));
        constexpr bool mayBeEmpty = requires { Reply::mayBeEmpty; };
        exchange(
            Request::recordName, action, replyName, parameters, mayBeEmpty, [&](XmlNode body) { write(body, request); },
            [&](XmlNode result) {
                // Members that are missing read as their defaults, and a record of nothing else as a success.
                if (binding.style != Style::Bare && binding.style != Style::BareQualified && Record<Reply> &&
                    !mayBeEmpty && result.children().empty())
                    throw Error(result.name() + " boş.");
                read(result, reply);
            });
        return reply;
    }

    /// Every request carries it from now on.
    void useToken(UsernameToken token) { usernameToken = std::move(token); }
    /// Every request carries this HTTP header from now on, such as "Authorization: Basic ...". It is never captured.
    void useHeader(const QByteArray& line) { headerLines.push_back(line); }

    /// With the operation and its request before it is sent. Passwords and tickets are blanked out.
    Event<const QString&, const QByteArray&> OnRequest;
    /// With the operation and the answer as it came, whatever it holds.
    Event<const QString&, const QByteArray&> OnReply;

private:
    /// `parameters` is the namespace of the parameters of a `QualifiedParameters` request. A reply that `mayBeEmpty`
    /// may also be missing.
    void exchange(const QString& operation, const QString& action, const QString& replyName, const QString& parameters,
                  bool mayBeEmpty, const std::function<void(XmlNode)>& fill, const std::function<void(XmlNode)>& take);
    /// `operation` names the action: the request's element name unless the request declares another.
    QByteArray post(const QString& operation, const QByteArray& envelope) const;

    Binding binding;
    std::optional<UsernameToken> usernameToken;
    QByteArrayList headerLines;
};

} // namespace kavrel::soap
