#pragma once

#include "platform/data/port.h"

#include <QString>
#include <array>
#include <functional>

namespace kavrel {

/// The lists from which the mail form takes addresses.
enum TMailAddressList { pctmpCariEPosta, pctmpKulEposta, pcNone };

/// A screen's request to mail a document through the mail form.
struct TMailProperties {
    QString SQLText, TableName, SelectFields, WhereCondition;
    QString MailBody, Subject, FileDisPlayName;
    bool MSODirectSend = false;
    bool isHTML = false;
    std::array<QString, 3> PlusSQLCondition; ///< by `TMailAddressList`
    bool AddOwnerRecevier = true;
    bool NoSendedAlert = false;
    bool SkipACTAccounts = false;
    /// For a report of letters, each of which goes to its own addresses: mails them in place of the mail form.
    std::function<void()> MailEach = {};
};

class ReportMailer {
public:
    virtual ~ReportMailer() = default;
    /// Opens the mail form with a file attached, offering the addresses of the accounts that the query names.
    virtual void ShowSendMailForm(const QString& file, const TMailProperties& properties) = 0;
};
inline Port<ReportMailer> reportMailer{"E-posta ile gönderme"};

} // namespace kavrel
