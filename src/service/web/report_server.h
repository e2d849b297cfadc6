#pragma once

#include "platform/sql/connection.h"
#include "service/web/http_reply.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <map>
#include <memory>
#include <mutex>

namespace kavrel {
namespace report {
class Report;
}

namespace service {

struct ReportServerSettings {
    QString address = "127.0.0.1";
    int port = 8097;
    QString certificate, key;
    QString reportFolder; ///< the templates, ending in "/"
    QString companyIds;   ///< one id, or several separated by commas
    QString periodIds;
    bool companyEquals = true; ///< the company filter by equality; off: by a list
    bool periodEquals = true;
    sql::Address database = {}; ///< where the threads that prepare reports connect; empty: the caller's connection
    HttpLimits limits = {};
    int failuresBeforeRefusal = 5; ///< failed log-ons of an address in a row, after which it waits
    int refusalSeconds = 60;       ///< how long it waits, from its last failure
};

/// Prepares a report of the report folder for a browser or a mobile client, kept to the configured company and
/// period, and answers it as PDF. Only an active user of the suite gets one.
class ReportServer : public QObject {
public:
    explicit ReportServer(ReportServerSettings settings);
    ~ReportServer() override;

    void start();
    bool isActive() const { return server != nullptr; }
    int port() const;

    HttpReply answer(const HttpRequest& request);

    /// Loads the template and makes its main query keep to the company and period. Raises for a missing one.
    void ServGetReport(const QString& reportName, report::Report& report);
    /// The statement's lines with the company and period conditions put in.
    QString CompPeriodSec(const QStringList& lines, const QStringList& tables) const;

private:
    /// Whether the address failed to log on too often of late, and must wait.
    bool waiting(const QHostAddress& peer);
    void failed(const QHostAddress& peer);
    void succeeded(const QHostAddress& peer);

    struct Failures {
        int count = 0;
        qint64 last = 0; ///< milliseconds since the epoch
    };

    ReportServerSettings settings;
    std::mutex failuresGuard;
    std::map<QString, Failures> failures;
    QThreadPool pool;
    std::unique_ptr<WebServer> server;
};

/// Seconds as "1 g 1 sa 1 dk", and with seconds "... 1 sn"; 0 is empty.
QString GetTarihFormatli(double seconds, bool withSeconds);

} // namespace service
} // namespace kavrel
