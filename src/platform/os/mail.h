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
};

/// Reads `a@b.c; "Ad, Soyad" <d@e.f>`: addresses separated by semicolons or commas. Raises for one that is malformed.
std::vector<MailAddress> parseMailAddresses(const QString& list);

/// The mail as MIME text. No value can add a header or a recipient.
QByteArray composeMail(const Mail& mail);
/// The content of an .eml file that mail programs open for editing.
QByteArray composeMailDraft(const Mail& mail);

/// Sends over SMTP, verifying the server's certificate. Raises with the server's answer. Any thread may call it.
void sendMail(const Mail& mail, const MailServer& server);

} // namespace kavrel
