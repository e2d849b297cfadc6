#pragma once

#include <QString>
#include <QStringList>

namespace kavrel {

class DataSet;

/// Shows the lines of a table, read-only, and lets the user mail them as an HTML list to the addresses: through the
/// workstation's mail client, or through the office's mail server. Without addresses there is nothing to mail.
void ShowChangedPricesForm(DataSet& lines, const QString& caption, const QStringList& addresses,
                           const QString& subject = {});

/// Hands a mail with attachments to the workstation's mail client, which shows it for sending when `dialog` is set;
/// the client is the program of the settings (section AlertService, key MailClient; xdg-email by default). Answers
/// 0 when the client took it, 1 when there is none.
int SendMapiMessage(const QString& subject, const QString& note, const QString& fromName, const QString& fromAddress,
                    bool dialog, const QStringList& attachments, const QString& toName, const QString& toAddress);

} // namespace kavrel
