#include "service/worker/report_alerts.h"

#include "core/log/log.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/mail.h"
#include "service/worker/oee_analysis.h"
#include "service/worker/worker_module.h"
#include "service/worker/worker_reports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

namespace kavrel::service {
namespace {

constexpr int AnalysisAlert = 3;
constexpr int MailAttempts = 4;
constexpr qint64 SmallestReport = 1024;

/// The first row of a result, read by column name; empty values without a row.
struct Record {
    sql::Result result;

    bool exists() const { return !result.rows.empty(); }
    bool has(const QString& column) const {
        return std::ranges::any_of(
            result.columns, [&](const sql::Column& c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
    }
    Value operator[](const QString& column) const {
        return exists() && has(column) ? result.rows.front()[result.indexOf(column)] : Value();
    }
    QString text(const QString& column) const { return (*this)[column].toString(); }
};

Value setting(const QString& field) { return workerModule().Module.GetFieldData(field); }

/// A table or column name that a definition row gives, before it goes into a statement.
bool isPlainName(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    return plain.match(name).hasMatch();
}

/// The e-mail of the current account of the document that the schedule entry was made for.
QString accountMail(int schedulerId) {
    const Record entry{
        db().select("SELECT ROOT, ROOTID, COMPANYID FROM JELTSCHEDULER WHERE JELTSCHEDULERID = :ID", schedulerId)};
    if (entry["ROOT"].toInt() < 1 || entry["ROOTID"].toInt() < 1)
        return {};
    const Record root{
        db().select("SELECT MASTERTABLE, MASTERIDFIELD FROM TRANSROOT WHERE ROOT = :ROOT", entry["ROOT"])};
    const QString table = root.text("MASTERTABLE").trimmed(), idField = root.text("MASTERIDFIELD").trimmed();
    if (!isPlainName(table) || !isPlainName(idField))
        return {};
    const Record document{db().select("SELECT * FROM " + table + " WHERE " + idField + " = :ID AND COMPANYID = :CI",
                                      entry["ROOTID"], entry["COMPANYID"])};
    if (!document.exists() || !document.has("ACTID"))
        return {};
    return Record{db().select("SELECT EMAIL FROM ACT WHERE ACTID = :ACTID AND COMPANYID = :CI", document["ACTID"],
                              entry["COMPANYID"])}
        .text("EMAIL")
        .trimmed();
}

struct Recipients {
    QString list;
    int type, quality;
    bool compressed, optimized;
};

/// The addresses of the alert's rows, each followed by ";". Each row also gives the export settings of the alert.
Recipients recipientsOf(const Record& alert, Recipients found) {
    const sql::Result rows = db().select(R"(
        SELECT D.*, A.EXPORTFORMAT, A.EXPORTQUALITY, A.EXPORTCOMPRESSED, A.EXPORTOPTIMIZED
        FROM GLBALERTSD D JOIN GLBALERTS A ON A.COMPANYID = D.COMPANYID AND A.GLBALERTID = D.GLBALERTID
        WHERE D.COMPANYID = :CI AND D.GLBALERTID = :ALID ORDER BY D.USERID)",
                                         alert["COMPANYID"], alert["GLBALERTID"]);
    for (const Values& values : rows.rows) {
        const Record row{{rows.columns, {values}}};
        QString address = row.text("EMAILADDR").trimmed();
        if (address.isEmpty())
            address = Record{db().select("SELECT EMAILADDR FROM AUTUSERS WHERE USERID = :UID", row["USERID"])}
                          .text("EMAILADDR")
                          .trimmed();
        found.list += address;
        if (!found.list.isEmpty() && !found.list.endsWith(';'))
            found.list += ';';
        found.type = row["EXPORTFORMAT"].isNull() ? setting("EkDosya_Format").toInt() : row["EXPORTFORMAT"].toInt();
        found.quality = row["EXPORTQUALITY"].toInt() & 0xFF;
        found.compressed = row["EXPORTCOMPRESSED"].toBool();
        found.optimized = row["EXPORTOPTIMIZED"].toBool();
    }
    return found;
}

/// Replaces only the first of the placeholder, as alerts have always been written.
QString replacedOnce(QString text, const QString& placeholder, const QString& value) {
    if (const qsizetype at = text.indexOf(placeholder); at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

bool runCondition(const Record& alert) {
    try {
        const Record report{db().select("SELECT * FROM REPORTS WHERE COMPANYID = :CI AND REPORTID = :RID",
                                        alert["COMPANYID"], alert["REPORTID"])};
        const QString condition = report.text("SQLCONTROL").trimmed();
        if (condition.isEmpty())
            return true;
        Values parameters;
        for (const QString& name : sql::parameterNames(condition))
            parameters.push_back(name.compare("COMPANYID", Qt::CaseInsensitive) == 0 ? alert["COMPANYID"] : Value());
        const sql::Outcome outcome = db().run(condition, parameters);
        return outcome.results.empty() || outcome.results.front().rows.empty() ||
               outcome.results.front().rows.front().front().toBool();
    } catch (const std::exception& error) {
        WriteRunLog("ExRunAlrt001 : " + QString::fromUtf8(error.what()));
        return true;
    }
}

} // namespace

int& mailRetryWaitMs() {
    static int wait = 5000;
    return wait;
}

QString exportExtension(int type) {
    // Excel files are written as .xlsx workbooks, so they take that extension.
    static const QStringList extensions{".html", ".xlsx", ".xls",  ".txt",  ".pdf",
                                        ".doc",  ".doc",  ".jpeg", ".TIFF", ".bmp"};
    return type >= 0 && type < extensions.size() ? extensions[type] : QString();
}

void WriteExportInfo(int code) {
    if (code >= -1)
        return;
    const QString text = code == ExportFailed       ? "Export başarısız oldu!"
                         : code == ExportNoTemplate ? "Rapor dosyası bulunamadı!"
                         : code == ExportTimedOut   ? "Rapor 8 daikak beklemeye rağmen 0 sayfa!"
                                                    : "(" + QString::number(code) + ") bilinmeyen hata!";
    WriteTaggedLog("Export", text);
}

QString FileNameSafe(QString text) {
    for (const QChar c : QStringLiteral(" %^.[]/\\:?*<>'"))
        text.replace(c, '-');
    const std::pair<QChar, QChar> letters[] = {{u'Ş', 'S'}, {u'ş', 's'}, {u'İ', 'I'}, {u'ı', 'i'},
                                               {u'ğ', 'g'}, {u'Ğ', 'G'}, {u'ü', 'u'}};
    for (const auto& [from, to] : letters)
        text.replace(from, to);
    return text;
}

QStringList FindExportFiles(const QString& fileName) {
    QStringList files;
    if (fileName.trimmed().isEmpty())
        return files;
    try {
        // The file itself and the further pages of an image export (name.2.jpeg, ...), not a file whose name only
        // begins with the same text.
        const QFileInfo file(fileName);
        const QDir folder(workerModule().exportFolder());
        for (const QString& entry : folder.entryList({file.completeBaseName() + ".*"}, QDir::Files, QDir::Name))
            files << folder.filePath(entry);
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", "ExGtF001 :" + QString::fromUtf8(error.what()));
    }
    return files;
}

QString BuildReportLinkHtml(const QString& address, const QString& port, const QString& fileName,
                            const QString& reportName, const QString& body) {
    QString html = "<html> \r\n  <head> \r\n  </head> \r\n  <body> ";
    for (const QString& line : body.split(QRegularExpression("\r\n|\n|\r")))
        html += "    <p><strong>" + line.toHtmlEscaped() + "</strong></p>\r\n";
    html += "    <ul> \r\n      <li><div><a href=\"http://" + address + ":" + port + "/api/getreport/" + fileName +
            "\">" + reportName.toHtmlEscaped() + "</a></div></li> \r\n    </ul> \r\n  </body> \r\n</html> ";
    return html;
}

QString SendMail(const QString& body, const QString& recipients, const QString& reportName,
                 const QString& attachmentFile, bool attach, int exportType, const QString& subject) {
    WriteRunLog("102, TfrmServer.Send Mail STARTUP");
    WriteRunLog("102.0, TfrmServer.Send Mail Alıcılar : [" + recipients + "]");
    QString result = "Unknown";
    const auto end = qScopeGuard([] { WriteRunLog("102, TfrmServer.SendMail ENDOF"); });
    Mail mail;
    MailServer server;
    try {
        server = mailServerOf(workerModule().Module);
        server.trustedCertificates = IniReadString("Mail", "TrustedCertificates");
        const QStringList files = attachmentFile.isEmpty() ? QStringList()
                                  : exportType != 0        ? FindExportFiles(attachmentFile)
                                                           : QStringList{attachmentFile};
        WriteTaggedLog("INFO", "Attach count " + QString::number(files.size()));
        const QString sender = setting("MAIL_sender").toString();
        mail.from = {sender, sender};
        mail.to = parseMailAddresses(recipients);
        mail.subject = subject.isEmpty() ? setting("MAIL_subject").toString() : subject;
        mail.body = body;
        if (attach && !files.isEmpty()) {
            for (const QString& file : files)
                mail.attachments.push_back({QFileInfo(file).fileName(), readFile(file)});
        } else if (!files.isEmpty()) {
            mail.isHtml = true;
            mail.body = BuildReportLinkHtml(setting("Server_IPV4").toString(), setting("Param_Rest_Port").toString(),
                                            QFileInfo(attachmentFile).fileName(), reportName, body);
        }
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", "SendMail ExSend002:" + recipients + " e-mail gonderilemedi. Konu : " + body +
                                   " Hata : " + QString::fromUtf8(error.what()));
        return "Failed " + QString::fromUtf8(error.what());
    }
    try {
        WriteTaggedLog("INFO", "Try to clSmtp.Send...");
        sendMail(mail, server);
        result = "Ok";
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", "SendMail ExSend001:" + recipients + " e-mail gonderilemedi. > " +
                                   QString::fromUtf8(error.what()));
        result = "Failed " + QString::fromUtf8(error.what());
    }
    return result;
}

AlertOutcome RunAlert(int schedulerId, int quality, bool compressed, bool optimized) {
    const QString id = QString::number(schedulerId);
    const Record alert{db().select(R"(
        SELECT A.* FROM GLBALERTS A
        WHERE A.GLBALERTID = (SELECT B.GLBALERTID FROM JELTSCHEDULER B WHERE B.JELTSCHEDULERID = :JELTSCHEDULERID))",
                                   schedulerId)};
    const QString reportName = alert.text("REPORTNAME");
    if (reportName.trimmed().isEmpty()) {
        WriteRunLog("INFO Anormal durum!");
        WriteRunLog("qryAlerts.REPORTNAME = \"\"");
        WriteRunLog("qryAlerts.Params = JELTSCHEDULERID=" + id);
    }
    const AlertOutcome heldBack, failed{.failed = true};
    const auto finish = [&](AlertOutcome outcome) {
        WriteRunLog("INFO SendMail ID : " + id + " Bitti [" + reportName + "] Result : " + (outcome.sent ? "-1" : "0"));
        return outcome;
    };
    const QString company = FileNameSafe(
        db().scalar("SELECT COMPANYNAME FROM COMPANY WHERE COMPANYID = :CI", alert["COMPANYID"]).toString().trimmed());
    if (!runCondition(alert))
        return heldBack;
    WriteRunLog("INFO RunAlert ID : " + id + " ReportName = \"" + reportName + "\"");
    const QString body = "ALERT ID: \"" + id + "\"\r\nREPORT NAME: \"" + reportName + "\"\r\nDESCRIPTION:\r\n" +
                         alert.text("MESSAGESLONG");
    if (alert.text("SENDEMAIL") != "E")
        return heldBack;

    const QString account = alert["USEACTMAIL"].toBool() ? accountMail(schedulerId) : QString();
    Recipients recipients = recipientsOf(alert, {.type = setting("EkDosya_Format").toInt(),
                                                 .quality = quality,
                                                 .compressed = compressed,
                                                 .optimized = optimized});
    if (!account.isEmpty())
        recipients.list = account + ";" + recipients.list;
    if (recipients.list.isEmpty()) {
        WriteRunLog("INFO SendMail ID : " + id + " alicilar YOK !!" + " Result : " + "0");
        return finish(heldBack);
    }

    QString file = workerModule().exportFolder() + company + "_" +
                   QDateTime::currentDateTime().toString("ddMMyyHHmmss") + "_" + alert.text("GLBALERTID") + "_" +
                   alert.text("REPORTID");
    QString templateName = reportName;
    // A failed export leaves nothing to send: a file of the same name from an earlier run must not go out.
    if (alert["ALERTTYPE"].toInt() == AnalysisAlert) {
        file += exportExtension(1);
        try {
            POEEStopAnalizResult analysis;
            analysis.PreparedData(alert["REPORTID"].toInt());
            analysis.POEEStopAnalizResultExportExcel(file);
        } catch (const std::exception& error) {
            WriteRunLog("ExRunAlrt002 : " + QString::fromUtf8(error.what()));
            return finish(failed);
        }
    } else {
        file += exportExtension(recipients.type);
        const Record entry{
            db().select("SELECT * FROM JELTSCHEDULER WHERE JELTSCHEDULERID = :JELTSCHEDULERID", schedulerId)};
        QString statement = alert.text("ALERTSQL");
        if (entry.exists()) {
            statement = replacedOnce(statement, ":SIRKETID", entry.text("COMPANYID"));
            statement = replacedOnce(statement, ":FISID", entry.text("ROOTID"));
            statement = replacedOnce(statement, ":RECEIPTID", entry.text("ROOTID"));
        }
        if (!statement.trimmed().isEmpty()) {
            const Record data{db().select(statement)};
            if (alert["NOTZERO"].toBool() && !data.exists()) {
                WriteRunLog("** Kayıt Bulunamadı. Rapor Çalışmadı. RunAlert Exit Sql \r\n" + statement);
                return heldBack;
            }
            if (data.has("STOCKNO"))
                templateName = replacedOnce(templateName, "[STOCKNO]", data.text("STOCKNO"));
        }
        if (alert["USRDEF"].toBool())
            templateName = "KullaniciRapor/" + templateName;
        const int code = RaporExport(templateName, statement, file, recipients.optimized, recipients.compressed,
                                     recipients.quality, alert["LANGID"].toInt(), recipients.type);
        WriteExportInfo(code);
        if (code < 0)
            return finish(failed);
    }
    if (!fileExists(file)) {
        WriteRunLog("** INFO Dosya Bulunamadı " + file);
        return finish(failed);
    }
    if (const qint64 size = GetFileSize(file); size < SmallestReport) {
        WriteRunLog("** INFO 1 KByte.dan ufak rapor oluştu, gönderilmedi. \"" + reportName + "\" > " + file);
        return finish(heldBack);
    }

    WriteRunLog("INFO SendMail ID : " + id + " Hazırlanıyor > " + templateName);
    QString result;
    int attempts = 0;
    while (attempts < MailAttempts) {
        ++attempts;
        result = SendMail(body, recipients.list, alert.text("GLBALERTNAME"), file, !alert["MAILASLINK"].toBool(),
                          recipients.type, "Z e l v o - [Reporting Service]: \"" + alert.text("GLBALERTNAME") + "\"");
        if (result == "Ok")
            break;
        QThread::msleep(mailRetryWaitMs());
    }
    WriteRunLog("INFO SendMail ID : " + id + " Result " + result);
    WriteRunLog("INFO SendMail Deneme Sayısı = " + QString::number(attempts));
    const bool sent = result == "Ok";
    db().execute(QString("UPDATE JELTSCHEDULER SET %1 = GETDATE() WHERE JELTSCHEDULERID = :ID")
                     .arg(sent ? "SUCCESSDATE" : "FAILDATE"),
                 schedulerId);
    return finish({.sent = sent, .failed = !sent});
}

} // namespace kavrel::service
