#pragma once

#include "platform/sql/connection.h"
#include "service/web/http_reply.h"

#include <QDateTime>
#include <QObject>
#include <QThreadPool>
#include <map>
#include <memory>
#include <mutex>

class QTimer;

namespace kavrel::service {

struct RestSettings {
    QString address = "127.0.0.1";
    int port = 8080;
    QString certificate, key; ///< PEM files; required for an address other than the loopback one
    QString serviceKey;       ///< the one API key; empty refuses every key
    sql::Address database;    ///< as the sessions log on: a role with only the rights that the methods need
    int companyId = 0;
    QString reportFolder;              ///< finished reports, served under /api/getreport
    QString staticFolder;              ///< style sheets, scripts and pictures, served by their extension
    int sessionMilliseconds = 120'000; ///< a session without requests for this long ends
    int sessionLimit = 32;             ///< at most this many sessions; a new one ends the one idle longest
    HttpLimits limits = {};            ///< its body limit is that of a request from a session without the key
    qsizetype longestKeyedBody = 4 * 1024 * 1024; ///< the longest body of a session that gave the key
};

/// The service's remote database interface for mobile and web clients, and its report download. docs/service.md
/// describes the routes and the JSON.
class RestServer : public QObject {
public:
    explicit RestServer(RestSettings settings);
    ~RestServer() override;

    /// Raises when it cannot listen.
    void start();
    int port() const;
    /// The ids of the open sessions, joined by ";".
    QString sessionIds() const;

    HttpReply answer(const HttpRequest& request);
    /// The longest body that the request may carry, told by its head: only a session that gave the key sends
    /// statements; without one a request carries a key or a few values.
    qsizetype bodyLimitOf(const HttpRequest& head);

private:
    struct Session;

    HttpReply method(const QString& name, const QJsonArray& parameters, Session* session);
    HttpReply report(const HttpRequest& request, Session* session);
    HttpReply serverFunctionInvoker(const HttpRequest& request) const;
    /// The open session that the request names; none for a request without one or with an unknown one.
    std::shared_ptr<Session> sessionOf(const HttpRequest& request, QString& id);
    /// Only a client that gave an accepted key gets a session.
    std::shared_ptr<Session> newSession(const QString& key, QString& id);
    bool keyAccepted(const QString& key) const;
    bool keyChecked(const Session* session) const;
    sql::Connection& connectionOf(Session& session);
    void expire();

    RestSettings settings;
    QThreadPool pool;
    std::unique_ptr<WebServer> server;
    mutable std::mutex sessionsGuard;
    std::map<QString, std::shared_ptr<Session>> sessions;
    QTimer* sweeper;
    int listening = 0;
};

/// The dataset JSON of a result: {"columns": [...], "rows": [[...], ...]}.
QJsonObject datasetJson(const sql::Result& result);

} // namespace kavrel::service
