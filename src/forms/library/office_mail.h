#pragma once

#include "platform/os/mail.h"

namespace kavrel {

/// The office's mail server, from the section AlertService of the settings file. The connection is encrypted unless
/// SmtpUseTLSSSL is 0. Its certificate is checked against the system's authorities, or those of the file that
/// `TrustedCertificates` of the section `Mail` names, as for the users' own accounts.
MailServer officeMailServer();

/// Sends an HTML mail through it, or raises. The content of `bodyFile`, when one is given, replaces the body.
void SendMail(const QString& BodyText, const QString& Alicilar, const QString& Subject, const QString& bodyFile = {});

/// Sends a plain notification mail through the office's server on a thread of its own, and returns at once.
/// `GondermeSekli` 0 sends one mail to all the recipients, 1 one mail to each. A failure is logged.
///
/// The server logs on when `SmtpAuthentication` of the section is "E", as it is by default. The key
/// `AuthenticationType` names the reporting service's kind of encryption; only an older file that holds the switch
/// there ("E" or "H") is still read from it.
void SendMailAsync(const QString& cCC, const QString& bCC, const QString& AttFileName, int GondermeSekli,
                   const QString& Aciklama, const QString& Konu, const QString& Kime);

} // namespace kavrel
