#include "edocuments/soap/client.h"

#include "core/settings/proxy.h"
#include <QRegularExpression>
#include <QUuid>

#include <libxml/tree.h>

#include <curl/curl.h>

namespace kavrel::soap {
namespace {

using Kind = CallError::Kind;

constexpr qsizetype LargestReply = 512 * 1024 * 1024;

const QString Security = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const QString SecurityUtility = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const QString PlainPassword =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

XmlDocument emptyEnvelope(const Binding& binding, const QString& operation) {
    const QString soap = binding.version == Version::Soap12 ? "http://www.w3.org/2003/05/soap-envelope"
                                                            : "http://schemas.xmlsoap.org/soap/envelope/";
    // A prefix keeps the members of a bare request out of the service's namespace.
    const bool qualified = binding.style == Style::Wrapped || binding.style == Style::BareQualified;
    const QString element = !qualified ? QString("<ns:%1 xmlns:ns=\"%2\"/>") : QString("<%1 xmlns=\"%2\"/>");
    return XmlDocument(
        QString(R"(<soap:Envelope xmlns:soap="%1"><soap:Header/><soap:Body>%2</soap:Body></soap:Envelope>)")
            .arg(soap, element.arg(operation, binding.nameSpace.toHtmlEscaped()))
            .toUtf8());
}

void writeToken(XmlNode header, const UsernameToken& token) {
    const XmlNode security = header.add("Security");
    xmlNs* wsse = xmlNewNs(security.raw(), reinterpret_cast<const xmlChar*>(Security.toUtf8().constData()),
                           reinterpret_cast<const xmlChar*>("wsse"));
    xmlSetNs(security.raw(), wsse);
    xmlNs* wsu = xmlNewNs(security.raw(), reinterpret_cast<const xmlChar*>(SecurityUtility.toUtf8().constData()),
                          reinterpret_cast<const xmlChar*>("wsu"));
    const XmlNode usernameToken = security.add("wsse:UsernameToken");
    xmlSetNsProp(usernameToken.raw(), wsu, reinterpret_cast<const xmlChar*>("Id"),
                 reinterpret_cast<const xmlChar*>(
                     ("SecurityToken-" + QUuid::createUuid().toString(QUuid::WithoutBraces)).toUtf8().constData()));
    usernameToken.add("wsse:Username", token.user);
    usernameToken.add("wsse:Password", token.password).setAttribute("Type", PlainPassword);
}

void blankSecrets(XmlNode element) {
    static const QRegularExpression secret("PASSW|TICKET|TOKEN|SESSION", QRegularExpression::CaseInsensitiveOption);
    const auto children = element.children();
    if (children.empty() && secret.match(element.name()).hasMatch())
        element.setText("*****");
    for (const XmlNode child : children)
        blankSecrets(child);
}

/// The parameters, the operation's children, into `parameters`; what they hold stays in no namespace.
void qualifyParameters(XmlNode wrapper, const QString& parameters) {
    xmlNode* element = wrapper.raw();
    xmlNs* nameSpace = element->ns;
    if (!nameSpace || QString::fromUtf8(reinterpret_cast<const char*>(nameSpace->href)) != parameters)
        nameSpace = xmlNewNs(element, reinterpret_cast<const xmlChar*>(parameters.toUtf8().constData()),
                             reinterpret_cast<const xmlChar*>("p"));
    for (const XmlNode child : wrapper.children())
        xmlSetNs(child.raw(), nameSpace);
}

size_t collect(char* bytes, size_t, size_t count, void* target) {
    auto& reply = *static_cast<QByteArray*>(target);
    return reply.append(bytes, static_cast<qsizetype>(count)).size() > LargestReply ? 0 : count;
}

} // namespace

void Client::exchange(const QString& operation, const QString& actionName, const QString& replyName,
                      const QString& parameters, bool mayBeEmpty, const std::function<void(XmlNode)>& fill,
                      const std::function<void(XmlNode)>& take) {
    const XmlDocument request = emptyEnvelope(binding, operation);
    if (usernameToken)
        writeToken(request.root()["Header"], *usernameToken);
    else
        request.root()["Header"].remove();
    const XmlNode wrapper = request.root()["Body"][operation];
    fill(wrapper);
    if (binding.style == Style::QualifiedParameters)
        qualifyParameters(wrapper, parameters);
    const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + request.toBytes();
    if (OnRequest.assigned()) {
        blankSecrets(request.root());
        OnRequest(operation, request.toBytes());
    }

    const QByteArray answer = post(actionName, envelope);
    if (OnReply.assigned())
        OnReply(operation, answer);
    try {
        const XmlDocument reply(answer);
        const XmlNode body = reply.root()["Body"];
        if (const XmlNode fault = body["Fault"]) {
            const QString reason = (fault["faultstring"].text() + fault["Reason/Text"].text()).trimmed();
            throw CallError(Kind::Fault, reason.isEmpty() ? fault["detail"].text().trimmed() : reason);
        }
        const bool bare = binding.style == Style::Bare || binding.style == Style::BareQualified;
        const QString name = bare ? replyName : operation + "Response";
        const XmlNode result = bare ? body[name] : body[name][operation + "Result"];
        if (!result && mayBeEmpty && body[name])
            return;
        if (!result || (bare && !body.children().empty() && body.children().front().name() != name))
            throw Error((bare ? name : operation + "Result") + " yok.");
        take(result);
    } catch (const CallError&) {
        throw;
    } catch (const Error& error) {
        throw CallError(Kind::Unanswered, "Servisin yanıtı anlaşılamadı. " + error.message());
    }
}

QByteArray Client::post(const QString& operation, const QByteArray& envelope) const {
    const QString prefix = binding.actionPrefix.isEmpty() ? binding.nameSpace : binding.actionPrefix;
    const QString named = binding.action == Action::None        ? QString()
                          : binding.action == Action::Operation ? operation
                                                                : (prefix + operation).simplified();
    const QByteArray action = '"' + named.toUtf8() + '"';
    const QByteArrayList lines =
        binding.version == Version::Soap12
            ? QByteArrayList{"Content-Type: application/soap+xml; charset=utf-8; action=" + action}
            : QByteArrayList{"Content-Type: text/xml; charset=utf-8", "SOAPAction: " + action};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, "Expect:"),
                                                                        &curl_slist_free_all);
    for (const QByteArray& line : lines + headerLines)
        curl_slist_append(headers.get(), line);

    QByteArray reply;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    curl_easy_setopt(curl.get(), CURLOPT_URL, binding.address.toUtf8().constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "localhost,127.0.0.1");
    if (const ProxySettings proxy = LoadProxySettings(); proxy.useProxy) {
        curl_easy_setopt(curl.get(), CURLOPT_PROXY, proxy.server.toUtf8().constData());
        curl_easy_setopt(curl.get(), CURLOPT_PROXYPORT, long(proxy.port));
        if (!proxy.user.isEmpty()) {
            curl_easy_setopt(curl.get(), CURLOPT_PROXYUSERNAME, proxy.user.toUtf8().constData());
            curl_easy_setopt(curl.get(), CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
        }
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(envelope.size()));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(binding.timeoutMilliseconds));
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);

    const CURLcode outcome = curl_easy_perform(curl.get());
    long sent = 0, status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_REQUEST_SIZE, &sent);
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (outcome != CURLE_OK) {
        throw CallError(sent > 0 ? Kind::Unanswered : Kind::NotDelivered,
                        QString(sent > 0 ? "Servisten yanıt alınamadı: %1" : "Servise bağlanılamadı: %1")
                            .arg(curl_easy_strerror(outcome)));
    }
    // A fault comes with an error status too, and says more than the status does.
    if (status / 100 != 2 && !reply.contains("Fault"))
        throw CallError(status / 100 == 5 ? Kind::Unanswered : Kind::Fault,
                        QString("Servis HTTP %1 hatası verdi.").arg(status));
    return reply;
}

} // namespace kavrel::soap
