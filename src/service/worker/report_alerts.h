#pragma once

#include <QString>

/// Scheduled report alerts: the report of an alert exported into the export folder and mailed, as a file or as a
/// link to it, to the alert's recipients; and the mail routine that production-monitoring messages share.
namespace kavrel::service {

struct AlertOutcome {
    bool sent = false;   ///< the mail went out
    bool failed = false; ///< the export or the mail failed; a condition that holds the alert back is no failure
};

/// Runs the alert of a schedule entry and stamps the entry with the time of the mail's success or failure.
AlertOutcome RunAlert(int schedulerId, int quality, bool compressed, bool optimized);

/// Sends one mail with the settings of the record. `recipients` are separated by ";". Answers "Ok", or "Failed "
/// and the reason. With an attachment file, `attach` sends the exported files, otherwise a link to the first.
QString SendMail(const QString& body, const QString& recipients, const QString& reportName,
                 const QString& attachmentFile, bool attach, int exportType, const QString& subject);

/// The log line of a negative export result.
void WriteExportInfo(int code);
/// The text with the characters that a file name cannot hold, and some Turkish letters, replaced.
QString FileNameSafe(QString text);
/// The file and the pages that an image export wrote beside it.
QStringList FindExportFiles(const QString& fileName);
QString BuildReportLinkHtml(const QString& address, const QString& port, const QString& fileName,
                            const QString& reportName, const QString& body);
/// The extension of an export type, empty for one that does not export.
QString exportExtension(int type);

/// The pause after a mail that failed; tests shorten it.
int& mailRetryWaitMs();

} // namespace kavrel::service
