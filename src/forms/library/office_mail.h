#pragma once

#include "platform/os/mail.h"

namespace kavrel {

/// The office's mail server, from the section AlertService of the settings file. The connection is encrypted unless
/// SmtpUseTLSSSL is 0.
MailServer officeMailServer();

/// Sends an HTML mail through it, or raises. The content of `bodyFile`, when one is given, replaces the body.
void SendMail(const QString& BodyText, const QString& Alicilar, const QString& Subject, const QString& bodyFile = {});

} // namespace kavrel
