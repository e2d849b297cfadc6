#pragma once

#include <QString>
#include <vector>

namespace kavrel {

struct TSMTPSettings {
    QString DisplayName;
    QString UserName; ///< also the sender's address
    QString Password;
    QString Host;
    int Port = 0;
};

struct TAttachments {
    QString FileName;
    QString DisplayName = {}; ///< the name that the recipient sees; empty for the file's own
};

/// The sender type that hands the mail to the desktop's mail program, as a draft.
inline constexpr auto DesktopMailSender = "MSOUT";

struct TMailForm {
    /// `DesktopMailSender`, or a provider whose account the user has stored: "pmHOTMAIL", "pmGMAIL", "pmYAHOO",
    /// "pmYANDEX". Anything else sends with `SMTPSettings` as given.
    QString SenderType;
    QString Receiver;
    QString Subject;
    QString Body;
    bool isHTML = false;
    /// Asked for a mail that goes without the form. The desktop's mail program is still handed a draft, because
    /// it cannot be made to send one by itself.
    bool MSODirectSend = false;
    TSMTPSettings SMTPSettings;
    std::vector<TAttachments> Attachments;
    bool NoSendedAlert = false; ///< the user is not told the outcome

    void Clear() { *this = {}; }
};

/// Sends a mail for the user, and answers whether it was sent or handed over. It asks for the provider's account the
/// first time, and with `AskSettings`. Attachments are only read.
///
/// The section `Mail` of the settings file can replace a provider's server (`pmGMAILHost`, `pmGMAILPort`) and name a
/// file of `TrustedCertificates`.
bool SendMailForm(const TMailForm& form, bool AskSettings);

} // namespace kavrel
