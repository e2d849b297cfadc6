#include "service/web/rest_server.h"

#include "core/log/log.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/sql/error.h"
#include "service/server/service_log.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <sodium.h>

namespace kavrel::service {
namespace {

const QString MethodsPath = "/datasnap/rest/TServerMethods1/";
const QString EmptySelect = "SELECT '' WHERE 1 = 0";

QJsonValue jsonOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return QJsonValue::Null;
    case Value::Kind::Boolean:
        return value.toBool();
    case Value::Kind::Integer:
        return double(value.toInt64());
    case Value::Kind::Float:
        return value.toDouble();
    case Value::Kind::DateTime:
        return value.toDateTime().toString(Qt::ISODate);
    case Value::Kind::Bytes:
        return QString::fromLatin1(value.toBytes().toBase64());
    default:
        // Decimals as text, so that no kuruş is lost to a double.
        return value.toString();
    }
}

HttpReply json(const QJsonObject& object, int status = 200) {
    return {status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

HttpReply result(const QJsonArray& values) { return json({{"result", values}}); }

HttpReply error(const QString& text, int status) { return json({{"error", text}}, status); }

QString contentTypeOf(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == "HTML" || extension == "HTM")
        return "text/html";
    if (extension == "TXT")
        return "text/html; charset=utf-8";
    if (extension == "PDF")
        return "application/pdf";
    if (extension == "JPG" || extension == "JPEG")
        return "image/jpeg";
    if (extension == "XLS")
        return "application/vnd.ms-excel";
    if (extension == "DOC" || extension == "RTF")
        return "application/msword";
    if (extension == "TIFF")
        return "image/tiff";
    if (extension == "PNG")
        return "image/png";
    if (extension == "BMP")
        return "image/bmp";
    return "application/html";
}

/// The file of that name inside the folder; empty for a name that would lead outside it.
QString fileInside(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.contains("..") || name.startsWith('/') || name.startsWith('\\') || name.contains(':'))
        return {};
    const QString root = QDir(nativePath(folder)).absolutePath();
    const QString path = QDir::cleanPath(root + "/" + QString(name).replace('\\', '/'));
    return path.startsWith(root + "/") ? path : QString();
}

sql::Result selectRows(sql::Connection& connection, const QString& text, const Values& values) {
    sql::Outcome outcome = connection.run(text, values);
    return outcome.results.empty() ? sql::Result{} : std::move(outcome.results.front());
}

/// A client's statement may hold names, numbers and secrets of others: the log keeps only its first words, enough to
/// tell which of its calls failed, and stops before the first one that is no keyword or name.
QString firstWords(const QString& statement) {
    constexpr int Words = 3, Longest = 60;
    static const QRegularExpression name(R"(^[A-Za-z_#@\[][A-Za-z0-9_#@$\[\]\.]*$|^\*$)");
    const QStringList words = statement.simplified().split(' ', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& word : words.mid(0, Words)) {
        if (!name.match(word).hasMatch())
            break;
        kept << word;
    }
    const QString shown = kept.join(' ').left(Longest);
    return kept.size() < words.size() || shown.size() < kept.join(' ').size() ? shown + " …" : shown;
}

/// The server's message about a client's statement may quote the client's values: the log gives its number only.
QString errorOf(const std::exception& failure) {
    if (const auto* sql = dynamic_cast<const sql::SqlError*>(&failure))
        return "Hata No " + QString::number(sql->number);
    return "Hata No -";
}

QString newSessionId() {
    return QString::number(QRandomGenerator::system()->bounded(100'000'000, 999'999'999)) +
           QString::number(QRandomGenerator::system()->bounded(100'000'000, 999'999'999));
}

} // namespace

struct RestServer::Session {
    std::mutex use; ///< a session's requests run one after the other
    std::unique_ptr<sql::Connection> connection;
    QString SessionApiKey;
    std::atomic<bool> keyed = false; ///< whether SetApiKey accepted a key, for the server's thread to read
    QDateTime lastUse = QDateTime::currentDateTimeUtc();

    ~Session() { close(); }

    /// Rolls back what the client began and never ended, and lets the connection go.
    void close() {
        try {
            if (connection && connection->transactionCount() > 0)
                connection->run("ROLLBACK TRAN");
        } catch (const std::exception& failure) {
            WriteLog("REST Hata:" + errorOf(failure) + "\r SQL : ROLLBACK TRAN");
        }
        connection.reset();
    }
};

QJsonObject datasetJson(const sql::Result& result) {
    QJsonArray columns;
    for (const sql::Column& column : result.columns)
        columns.append(column.name);
    QJsonArray rows;
    for (const Values& row : result.rows) {
        QJsonArray values;
        for (const Value& value : row)
            values.append(jsonOf(value));
        rows.append(values);
    }
    return {{"columns", columns}, {"rows", rows}};
}

RestServer::RestServer(RestSettings settings) : settings(std::move(settings)), sweeper(new QTimer(this)) {
    connect(sweeper, &QTimer::timeout, this, [this] { expire(); });
    sweeper->start(std::max(this->settings.sessionMilliseconds / 10, 100));
}

RestServer::~RestServer() {
    stopServing(pool);
    server.reset();
}

void RestServer::start() {
    server = std::make_unique<WebServer>(
        pool, [this](const HttpRequest& request) { return answer(request); }, settings.limits,
        [this](const HttpRequest& head) { return bodyLimitOf(head); });
    server->listen(settings.address, settings.port, settings.certificate, settings.key);
    listening = settings.port;
    logKind("INFO", "RestServer başlatıldı Port:" + QString::number(settings.port));
}

int RestServer::port() const { return server ? server->port() : 0; }

qsizetype RestServer::bodyLimitOf(const HttpRequest& head) {
    QString id;
    const std::shared_ptr<Session> session = head.path.startsWith(MethodsPath) ? sessionOf(head, id) : nullptr;
    return session && session->keyed ? settings.longestKeyedBody : settings.limits.longestBody;
}

QString RestServer::sessionIds() const {
    const std::lock_guard lock(sessionsGuard);
    QStringList ids;
    for (const auto& [id, session] : sessions)
        ids << id;
    return ids.join(';');
}

HttpReply RestServer::answer(const HttpRequest& request) {
    const QString path = request.path;
    if (path.isEmpty() || path == "/")
        return {200, "text/html; charset=utf-8", QString("Eksik kullanım").toUtf8()};
    if (path == "/js/serverfunctions.js")
        return {200, "text/javascript", readFile(":/service/web/serverfunctions.js")};
    // The page that tries the methods out is for this machine only.
    if (path == "/ServerFunctionInvoker" && request.peer.isLoopback())
        return serverFunctionInvoker(request);
    if (path.startsWith("/api/getreport")) {
        QString id;
        const std::shared_ptr<Session> session =
            request.header("Pragma").contains("dssession=") ? sessionOf(request, id) : nullptr;
        return report(request, session.get());
    }
    if (path.startsWith(MethodsPath)) {
        QStringList segments = path.mid(MethodsPath.size()).split('/');
        const QString name = segments.takeFirst();
        QJsonArray parameters;
        for (const QString& segment : segments)
            parameters.append(QUrl::fromPercentEncoding(segment.toUtf8()));
        if (request.method == "POST" && !request.body.isEmpty()) {
            const QJsonDocument body = QJsonDocument::fromJson(request.body);
            if (body.isArray())
                parameters = body.array();
            else if (body.isObject() && body.object().value("_parameters").isArray())
                parameters = body.object().value("_parameters").toArray();
            else
                return error("İstek gövdesi bir JSON dizisi değil.", 400);
        }
        QString id;
        std::shared_ptr<Session> session = sessionOf(request, id);
        if (!session && name == "SetApiKey")
            session = newSession(parameters.at(0).toVariant().toString(), id);
        std::unique_lock<std::mutex> busy;
        if (session)
            busy = std::unique_lock(session->use);
        HttpReply reply = method(name, parameters, session.get());
        const std::lock_guard lock(sessionsGuard);
        if (session && sessions.count(id))
            reply.headers.append(
                {"Pragma", ("dssession=" + id + ",dssessionexpires=" + QString::number(settings.sessionMilliseconds))
                               .toLatin1()});
        return reply;
    }
    const QString file = settings.staticFolder.isEmpty() ? QString() : fileInside(settings.staticFolder, path.mid(1));
    static const QMap<QString, QByteArray> StaticTypes{
        {"css", "text/css"}, {"js", "text/javascript"}, {"png", "image/x-png"}, {"gif", "image/gif"}};
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!file.isEmpty() && StaticTypes.contains(extension) && !file.contains("/templates/", Qt::CaseInsensitive) &&
        QFileInfo(file).isFile())
        return {200, StaticTypes[extension], readFile(file)};
    return {302, "text/html", {}, {{"Location", "/"}}};
}

HttpReply RestServer::serverFunctionInvoker(const HttpRequest& request) const {
    QString page = QString::fromUtf8(readFile(":/service/web/server_function_invoker.html"));
    const std::pair<const char*, QString> tags[] = {
        {"urlpath", ""},
        {"port", QString::number(settings.port)},
        {"host", QString::fromUtf8(request.header("Host")).toHtmlEscaped()},
        {"classname", "TServerMethods1"},
        {"loginrequired", "false"},
        {"serverfunctionsjs", "/js/serverfunctions.js"},
        {"servertime", QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss")},
        {"serverfunctioninvoker",
         "<div><a href=\"/ServerFunctionInvoker\" target=\"_blank\">Server Functions</a></div>"},
    };
    for (const auto& [tag, value] : tags) {
        WriteLog("TWebModule1.ServerFunctionInvokerHTMLTag(): TagString:" + QString(tag));
        page.replace("<#" + QString(tag) + ">", value, Qt::CaseInsensitive);
    }
    return {200, "text/html; charset=utf-8", page.toUtf8()};
}

std::shared_ptr<RestServer::Session> RestServer::sessionOf(const HttpRequest& request, QString& id) {
    const QByteArray pragma = request.header("Pragma");
    const qsizetype at = pragma.indexOf("dssession=");
    if (at < 0)
        return nullptr;
    id = QString::fromLatin1(pragma.mid(at + 10)).section(',', 0, 0).trimmed();
    const std::lock_guard lock(sessionsGuard);
    const auto found = sessions.find(id);
    if (found == sessions.end())
        return nullptr;
    found->second->lastUse = QDateTime::currentDateTimeUtc();
    return found->second;
}

std::shared_ptr<RestServer::Session> RestServer::newSession(const QString& key, QString& id) {
    if (!keyAccepted(key))
        return nullptr;
    std::shared_ptr<Session> ended; // ends outside the guard: its rollback may take a while
    const std::lock_guard lock(sessionsGuard);
    if (int(sessions.size()) >= std::max(settings.sessionLimit, 1)) {
        const auto idlest = std::min_element(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) {
            return a.second->lastUse < b.second->lastUse;
        });
        logKind("INFO", "REST oturum sınırı: en uzun bekleyen oturum kapatıldı " + idlest->first);
        ended = std::move(idlest->second);
        sessions.erase(idlest);
    }
    id = newSessionId();
    return sessions.emplace(id, std::make_shared<Session>()).first->second;
}

bool RestServer::keyAccepted(const QString& key) const {
    if (key.isEmpty() || settings.serviceKey.isEmpty() || key.size() != settings.serviceKey.size())
        return false;
    const QByteArray given = key.toUtf8(), expected = settings.serviceKey.toUtf8();
    return given.size() == expected.size() && sodium_memcmp(given.constData(), expected.constData(), given.size()) == 0;
}

bool RestServer::keyChecked(const Session* session) const {
    if (session && keyAccepted(session->SessionApiKey))
        return true;
    WriteLog("REST ApiKey Uygun Değil :" + (session ? session->SessionApiKey : QString()));
    return false;
}

sql::Connection& RestServer::connectionOf(Session& session) {
    if (!session.connection)
        session.connection = std::make_unique<sql::Connection>(settings.database);
    return *session.connection;
}

HttpReply RestServer::method(const QString& name, const QJsonArray& parameters, Session* session) {
    const auto text = [&](int index) { return parameters.at(index).toVariant().toString(); };
    const auto logError = [](const std::exception& failure, const QString& statement) {
        WriteLog("REST Hata:" + errorOf(failure) + "\r SQL : " + firstWords(statement));
    };
    const auto ExecuteSQL = [&](const QString& statement, const Values& values = {}) {
        if (!keyChecked(session))
            return false;
        try {
            connectionOf(*session).run(statement, values);
            return true;
        } catch (const std::exception& failure) {
            logError(failure, statement);
            return false;
        }
    };

    if (name == "SetApiKey") {
        const QString key = text(0);
        if (!session || !keyAccepted(key))
            return result({false});
        session->SessionApiKey = key;
        session->keyed = true;
        return result({true});
    }
    if (name == "ExecuteSQL")
        return result({ExecuteSQL(text(0))});
    if (name == "GetDataJSON" || name == "GetQueryResult") {
        const bool list = name == "GetQueryResult";
        const QString statement = text(0);
        try {
            if (!keyChecked(session)) {
                const QJsonObject empty{{"columns", QJsonArray{""}}, {"rows", QJsonArray{}}};
                return result({list ? QJsonValue(QJsonObject{{"datasets", QJsonArray{empty}}}) : QJsonValue(empty)});
            }
            if (statement.trimmed().isEmpty() && !list)
                return result({QJsonValue::Null});
            const QJsonObject data = datasetJson(connectionOf(*session).select(statement));
            return result({list ? QJsonValue(QJsonObject{{"datasets", QJsonArray{data}}}) : QJsonValue(data)});
        } catch (const std::exception& failure) {
            logError(failure, statement);
            return result({QJsonValue::Null});
        }
    }
    if (name == "IsLockedRecord") {
        const QString root = text(0), rootId = text(1);
        const bool add = parameters.at(2).toVariant().toBool();
        QString exeName = text(3), userName = text(4), hid = text(5);
        const QString program = text(6);
        const int userId = parameters.at(7).toVariant().toInt();
        if (rootId.trimmed().isEmpty())
            return result({false, exeName, userName, hid});
        // Who holds a document is no one's business before the key.
        if (!keyChecked(session))
            return result({false, exeName, userName, hid});
        const QString record = "COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID";
        const Values keys{settings.companyId, root.toInt(), rootId.toInt()};
        bool lockedElsewhere = false;
        try {
            sql::Connection& connection = connectionOf(*session);
            if (!selectRows(connection, "SELECT 1 FROM USERSTCONN WHERE " + record, keys).rows.empty()) {
                const sql::Result holders =
                    selectRows(connection,
                               "SELECT U.USERCODE, L.EXENAME, L.HID FROM USERSTCONN L JOIN AUTUSERS U ON U.USERID = "
                               "L.INSERTUSERID WHERE L." +
                                   QString(record).replace(" AND ", " AND L.") + " AND ISNULL(L.HID, '') <> :HID",
                               {settings.companyId, root.toInt(), rootId.toInt(), hid});
                if (!holders.rows.empty()) {
                    lockedElsewhere = true;
                    if (add) {
                        userName = holders.rows.front()[0].toString();
                        exeName = holders.rows.front()[1].toString();
                        hid = holders.rows.front()[2].toString();
                    }
                } else {
                    ExecuteSQL("DELETE FROM USERSTCONN WHERE " + record, keys);
                }
            }
        } catch (const std::exception& failure) {
            WriteLog("REST Hata ExecuteFetchSQL:" + errorOf(failure) + "\r SQL : " + record);
        }
        if (add && !lockedElsewhere)
            ExecuteSQL(R"(INSERT INTO USERSTCONN (COMPANYID, SPID, ROOT, ROOTID, INSERTDATE, INSERTUSERID, EDITDATE,
                                                    EXENAME, HID)
                          SELECT :COMPANYID, @@SPID, :ROOT, :ROOTID, GETDATE(), :USERID,
                                 (SELECT login_time FROM master.dbo.sysprocesses WHERE spid = @@SPID), :EXENAME, :HID)",
                       {settings.companyId, root.toInt(), rootId.toInt(), userId, program, hid});
        if (!add)
            ExecuteSQL("DELETE FROM USERSTCONN WHERE " + record, keys);
        return result({add && lockedElsewhere, exeName, userName, hid});
    }
    if (name == "ClearLockedRecord") {
        ExecuteSQL("DELETE FROM USERSTCONN WHERE ROOT = :ROOT AND INSERTUSERID = :USERID AND EXENAME = :EXENAME AND "
                   "HID = :HID",
                   {text(3).toInt(), text(1).toInt(), text(0), text(2)});
        return result({});
    }
    if (name == "CloseSessionByClient") {
        // Only a session that gave the key ends one, its own or another that it knows the id of.
        if (!keyChecked(session))
            return result({});
        std::shared_ptr<Session> ended;
        {
            const std::lock_guard lock(sessionsGuard);
            if (const auto found = sessions.find(text(0)); found != sessions.end()) {
                ended = std::move(found->second);
                sessions.erase(found);
            }
        }
        // Its own connection goes now, not when the request lets go of the session.
        session->close();
        return result({});
    }
    if (name == "StartTrans" || name == "CommitTrans" || name == "RollBackTrans") {
        if (!keyChecked(session))
            return result({});
        try {
            sql::Connection& connection = connectionOf(*session);
            if (name == "StartTrans" && connection.transactionCount() == 0)
                connection.run("BEGIN TRAN");
            else if (name == "CommitTrans" && connection.transactionCount() > 0)
                connection.run("COMMIT TRAN");
            else if (name == "RollBackTrans" && connection.transactionCount() > 0)
                connection.run("ROLLBACK TRAN");
        } catch (const std::exception& failure) {
            logError(failure, name);
        }
        return result({});
    }
    return error(name + " diye bir yöntem yok.", 404);
}

HttpReply RestServer::report(const HttpRequest& request, Session* session) {
    const QByteArray authorization = request.header("Authorization");
    const bool allowed = (session && keyAccepted(session->SessionApiKey)) ||
                         (authorization.startsWith("Bearer ") && keyAccepted(QString::fromUtf8(authorization.mid(7))));
    if (!allowed) {
        WriteLog("[API] getreport reddedildi > [" + request.peer.toString() + "]");
        return {401, "text/html; charset=utf-8", QString("Yetkisiz istek").toUtf8(), {{"WWW-Authenticate", "Bearer"}}};
    }
    const QString name = request.path.mid(15).left(2048);
    const QString path = fileInside(settings.reportFolder, name);
    WriteLog("[API] ReportFullPath = " + path);
    WriteLog("[API] getreport/" + name + " > [" + request.peer.toString() + "]");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {200, "text/html; charset=utf-8", ("\"" + name.toHtmlEscaped() + "\"  dosyası bulunamadı").toUtf8()};
    const QByteArray content = readFile(path);
    WriteLog("             Length = " + QString::number(content.size()));
    return {200, contentTypeOf(name).toLatin1(), content};
}

void RestServer::expire() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::lock_guard lock(sessionsGuard);
    std::erase_if(sessions,
                  [&](const auto& entry) { return entry.second->lastUse.msecsTo(now) > settings.sessionMilliseconds; });
}

} // namespace kavrel::service
