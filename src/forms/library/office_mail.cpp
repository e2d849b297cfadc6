#include "forms/library/office_mail.h"

#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <thread>

namespace kavrel {

namespace {

constexpr auto Section = "AlertService";

/// "E" unless the file says otherwise. A kind of encryption ("ctAutomatic") is the service's, and no switch.
bool logsOn(const IniFile& ini) {
    QString value = ini.ReadString(Section, "SmtpAuthentication").trimmed();
    if (value.isEmpty()) {
        const QString older = ini.ReadString(Section, "AuthenticationType").trimmed();
        value = older == "E" || older == "H" ? older : QString("E");
    }
    return value == "E";
}

struct AlertMail {
    Mail mail;
    MailServer server;
    bool eachAlone = false;
    QString attachment;
};

/// Runs on its own thread with its own copies; a failure goes to the log from the main thread.
void sendAlert(const AlertMail& alert) {
    try {
        Mail mail = alert.mail;
        if (!alert.attachment.isEmpty())
            mail.attachments.push_back({QFileInfo(alert.attachment).fileName(), readFile(alert.attachment)});
        if (!alert.eachAlone) {
            sendMail(mail, alert.server);
            return;
        }
        for (const MailAddress& recipient : alert.mail.to) {
            mail.to = {recipient};
            sendMail(mail, alert.server);
        }
    } catch (const std::exception& error) {
        const QString text = "Uyarı epostası " + alert.mail.subject + " gönderilemedi : ";
        const Error failure(QString::fromUtf8(error.what()));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text, failure] { logFailure(text, failure); }, Qt::QueuedConnection);
    }
}

} // namespace

MailServer officeMailServer() {
    constexpr int ImplicitTlsPort = 465;
    const IniFile ini = LoadIniFile(SettingsFilePath());
    MailServer server{.host = ini.ReadString(Section, "SmtpServerName"),
                      .port = ini.ReadInteger(Section, "SmtpServerPort", 587),
                      .user = ini.ReadString(Section, "SmtpServerUser"),
                      .password = LibDecryptString(ini.ReadString(Section, "SmtpServerPassword"), passwordKey()),
                      .trustedCertificates = ini.ReadString("Mail", "TrustedCertificates")};
    if (!ini.ReadBool(Section, "SmtpUseTLSSSL", true))
        server.security = MailServer::Security::None;
    else if (server.port == ImplicitTlsPort)
        server.security = MailServer::Security::Tls;
    return server;
}

void SendMail(const QString& BodyText, const QString& Alicilar, const QString& Subject, const QString& bodyFile) {
    try {
        const MailServer server = officeMailServer();
        sendMail({.from = {server.user},
                  .to = parseMailAddresses(Alicilar),
                  .subject = Subject,
                  .body = bodyFile.isEmpty() ? BodyText : readTextFile(bodyFile),
                  .isHtml = true,
                  .urgent = true},
                 server);
    } catch (const Error& error) {
        throw Error(Alicilar + " - adrese e-mail gonderilemedi -" + error.message());
    }
}

void SendMailAsync(const QString& cCC, const QString& bCC, const QString& AttFileName, int GondermeSekli,
                   const QString& Aciklama, const QString& Konu, const QString& Kime) {
    AlertMail alert{.eachAlone = GondermeSekli == 1, .attachment = AttFileName};
    try {
        const IniFile ini = LoadIniFile(SettingsFilePath());
        const QString port = ini.ReadString(Section, "SmtpServerPort").trimmed();
        bool numeric = false;
        port.toInt(&numeric);
        if (!numeric)
            throw Error("SmtpServerPort \"" + port + "\" bir port numarası değil.");
        alert.server = officeMailServer();
        if (!logsOn(ini))
            alert.server.user.clear();
        alert.mail = {.from = {ini.ReadString(Section, "AlertServerEmailAddr").trimmed()},
                      .to = parseMailAddresses(Kime),
                      .subject = Konu,
                      .body = Aciklama,
                      .urgent = true,
                      .cc = parseMailAddresses(cCC),
                      .bcc = parseMailAddresses(bCC)};
    } catch (const Error& error) {
        logFailure("Uyarı epostası " + Konu + " gönderilemedi : ", error);
        return;
    }
    std::thread(sendAlert, std::move(alert)).detach();
}

} // namespace kavrel
