#pragma once

#include "platform/os/error.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace kavrel {

struct MailAddress {
    QString address;
    QString name = {};
};

struct MailAttachment {
    QString name; ///< as the recipient sees it
    QByteArray content;
};

struct Mail {
    MailAddress from;
    std::vector<MailAddress> to;
    QString subject;
    QString body;
    bool isHtml = false;
    std::vector<MailAttachment> attachments = {};
    bool urgent = false;
    std::vector<MailAddress> cc = {};
    std::vector<MailAddress> bcc = {}; ///< receive the mail without any header naming them
    QString charset = {};              ///< of the body; empty for UTF-8
    QString contentType = {};          ///< of the body, in place of text/plain or text/html
    bool quotedPrintable = false;      ///< the body's transfer encoding; base64 otherwise
};

/// A SOCKS proxy that the mail goes through.
struct MailProxy {
    enum class Kind { None, Socks4, Socks5 };

    Kind kind = Kind::None;
    QString host = {};
    int port = 1080;
    QString user = {};
    QString password = {}; ///< SOCKS 5 only; SOCKS 4 sends the user alone
};

struct MailServer {
    enum class Security {
        StartTls, ///< the mail is not sent when the server offers no encryption
        Tls,      ///< encrypted from the first byte, as on port 465
        None,
    };

    QString host;
    int port = 587;
    Security security = Security::StartTls;
    QString user = {}; ///< empty for a server without log-on
    QString password = {};
    QString trustedCertificates = {}; ///< a PEM file that replaces the system's authorities
    bool helo = false;                ///< greets with HELO rather than EHLO, and so learns none of its extensions
    MailProxy proxy = {};
    QStringList acceptedCertificates = {}; ///< SHA-256 digests of certificates taken although they do not verify
};

/// A server certificate that did not verify: `status` says why; the user may take it by its `digest`.
class UnverifiedCertificate : public Error {
public:
    UnverifiedCertificate(const QString& status, const QString& digest)
        : Error(status), status(status), digest(digest) {}

    QString status;
    QString digest;
};

/// Reads `a@b.c; "Ad, Soyad" <d@e.f>`: addresses separated by semicolons or commas. Raises for one that is malformed.
std::vector<MailAddress> parseMailAddresses(const QString& list);

/// The mail as MIME text. No value can add a header or a recipient.
QByteArray composeMail(const Mail& mail);
/// The content of an .eml file that mail programs open for editing.
QByteArray composeMailDraft(const Mail& mail);

/// Sends over SMTP, verifying the server's certificate (UnverifiedCertificate when it fails). Raises with the
/// server's answer. Any thread may call it.
void sendMail(const Mail& mail, const MailServer& server);

} // namespace kavrel
