#include "forms/library/office_mail.h"

#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"

namespace kavrel {

MailServer officeMailServer() {
    constexpr auto Section = "AlertService";
    constexpr int ImplicitTlsPort = 465;
    const IniFile ini = LoadIniFile(SettingsFilePath());
    MailServer server{.host = ini.ReadString(Section, "SmtpServerName"),
                      .port = ini.ReadInteger(Section, "SmtpServerPort", 587),
                      .user = ini.ReadString(Section, "SmtpServerUser"),
                      .password = LibDecryptString(ini.ReadString(Section, "SmtpServerPassword"))};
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

} // namespace kavrel
