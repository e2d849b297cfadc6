#pragma once

#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "platform/os/files.h"
#include "service/tests/service_fixture.h"
#include "service/worker/worker_module.h"
#include "service/worker/worker_reports.h"
#include "tests/support/mail/smtp_server.h"

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>

namespace kavrel::service {

/// The worker over the test's database, with its settings read, a template folder and a label printer "Etiket" that
/// writes each print into a PDF file of `printed`.
class WorkerTest : public ServiceTest {
public:
    WorkerTest() {
        readWorkerSettings();
        QDir().mkpath(session().ReportPath);
        QDir().mkpath(workerModule().exportFolder());
        workerPrinters() = {[] { return QStringList{"Etiket"}; },
                            [this](QPrinter& printer, const QString&) {
                                printer.setOutputFormat(QPrinter::PdfFormat);
                                printer.setOutputFileName(printed.filePath(QString::number(++prints) + ".pdf"));
                            }};
    }
    ~WorkerTest() override { workerPrinters() = saved; }

    /// A template that lists the rows of "QRapor" by the expression `row`.
    static void writeTemplate(const QString& name, const QString& row) {
        writeFile(session().ReportPath + name, (R"(<Report title="Deneme"><Memo name="frxRaporSql"></Memo>
            <Page><Data dataset="QRapor"><Row><Text>)" +
                                                row + "</Text></Row></Data></Page></Report>")
                                                   .toUtf8());
    }

    /// Sends the worker's mail through `server`, trusting its certificate.
    static void sendMailThrough(const SmtpServer& server) {
        const MailServer address = server.address();
        IniWriteString("AlertService", "SmtpServerName", address.host);
        IniWriteString("AlertService", "SmtpServerPort", QString::number(address.port));
        IniWriteString("AlertService", "AuthenticationType", "ctExplicit");
        IniWriteString("AlertService", "SmtpServerUser", "uyari");
        IniWriteString("AlertService", "SmtpServerPassword", LibEncryptString(SmtpServer::password));
        IniWriteString("AlertService", "AlertSenderAddr", "rapor@firma.com.tr");
        IniWriteString("Mail", "TrustedCertificates", address.trustedCertificates);
        readWorkerSettings();
    }

    /// The parts of a mail as text: its headers, and the base64 parts decoded.
    static QString mailText(const QByteArray& mime) {
        static const QRegularExpression base64Line("^[A-Za-z0-9+/=]{4,}$");
        QString text;
        QByteArray block;
        for (const QByteArray& line : mime.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (base64Line.match(QString::fromLatin1(trimmed)).hasMatch()) {
                block += trimmed;
                continue;
            }
            text += QString::fromUtf8(QByteArray::fromBase64(block)) + QString::fromUtf8(trimmed) + "\n";
            block.clear();
        }
        return text + QString::fromUtf8(QByteArray::fromBase64(block));
    }

    /// The worker's log of this process.
    static QString log() { return readTextFile(LogFileName()); }

    QTemporaryDir printed;
    int prints = 0;
    WorkerPrinters saved = workerPrinters();
};

} // namespace kavrel::service
