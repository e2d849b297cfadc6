#include "platform/os/mail.h"

#include "platform/os/paths.h"

#include <QBuffer>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace kavrel {
namespace {

constexpr long connectSeconds = 30;
constexpr long stalledSeconds = 120;

using Transfer = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

size_t readMessage(char* target, size_t size, size_t count, void* message) {
    return static_cast<size_t>(static_cast<QBuffer*>(message)->read(target, static_cast<qint64>(size * count)));
}

/// Keeps the last reply that refused something: it says more than the library's summary does.
size_t noteReply(char* line, size_t size, size_t count, void* refusal) {
    if (size * count > 0 && (line[0] == '4' || line[0] == '5'))
        *static_cast<QByteArray*>(refusal) = QByteArray(line, static_cast<qsizetype>(size * count)).trimmed();
    return size * count;
}

QByteArray serverUrl(const MailServer& server) {
    QUrl url;
    url.setScheme(server.security == MailServer::Security::Tls ? "smtps" : "smtp");
    url.setHost(server.host.trimmed());
    url.setPort(server.port);
    if (!url.isValid() || url.host().isEmpty())
        throw Error(QString("\"%1\" geçerli bir sunucu adı değil.").arg(server.host));
    return url.toEncoded();
}

void setServer(CURL* transfer, const MailServer& server) {
    curl_easy_setopt(transfer, CURLOPT_URL, serverUrl(server).constData());
    curl_easy_setopt(transfer, CURLOPT_PROXY, ""); // the web proxy of the environment does not carry mail
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(transfer, CURLOPT_SERVER_RESPONSE_TIMEOUT, stalledSeconds);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, stalledSeconds);
    if (server.security != MailServer::Security::None)
        curl_easy_setopt(transfer, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!server.trustedCertificates.isEmpty()) {
        curl_easy_setopt(transfer, CURLOPT_CAINFO, nativePath(server.trustedCertificates).toUtf8().constData());
        curl_easy_setopt(transfer, CURLOPT_CAPATH, nullptr);
    }
    if (!server.user.isEmpty()) {
        curl_easy_setopt(transfer, CURLOPT_USERNAME, server.user.toUtf8().constData());
        curl_easy_setopt(transfer, CURLOPT_PASSWORD, server.password.toUtf8().constData());
    }
}

TextList recipientsOf(const Mail& mail) {
    TextList list(nullptr, curl_slist_free_all);
    for (const auto* group : {&mail.to, &mail.cc, &mail.bcc}) {
        for (const MailAddress& recipient : *group) {
            parseMailAddresses(recipient.address); // raises for one that could speak to the server itself
            const QByteArray path = '<' + recipient.address.toLatin1() + '>';
            if (curl_slist* longer = curl_slist_append(list.get(), path.constData())) {
                list.release();
                list.reset(longer);
            }
        }
    }
    return list;
}

} // namespace

void sendMail(const Mail& mail, const MailServer& server) {
    if (mail.to.empty() && mail.cc.empty() && mail.bcc.empty())
        throw Error("Epostanın alıcısı yok.");
    QBuffer message;
    message.setData(composeMail(mail));
    message.open(QIODevice::ReadOnly);
    const TextList recipients = recipientsOf(mail);
    QByteArray refusal;
    char detail[CURL_ERROR_SIZE] = {};

    const Transfer transfer(curl_easy_init(), curl_easy_cleanup);
    setServer(transfer.get(), server);
    curl_easy_setopt(transfer.get(), CURLOPT_MAIL_FROM, ('<' + mail.from.address.toLatin1() + '>').constData());
    curl_easy_setopt(transfer.get(), CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(transfer.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(transfer.get(), CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(transfer.get(), CURLOPT_READDATA, &message);
    curl_easy_setopt(transfer.get(), CURLOPT_HEADERFUNCTION, noteReply);
    curl_easy_setopt(transfer.get(), CURLOPT_HEADERDATA, &refusal);
    curl_easy_setopt(transfer.get(), CURLOPT_ERRORBUFFER, detail);

    const CURLcode outcome = curl_easy_perform(transfer.get());
    if (outcome == CURLE_OK)
        return;
    if (!refusal.isEmpty())
        throw Error(QString::fromUtf8(refusal));
    throw Error(QString::fromUtf8(detail[0] != '\0' ? detail : curl_easy_strerror(outcome)));
}

} // namespace kavrel
