#include "service/web/report_server.h"

#include "core/log/log.h"
#include "core/session/passwords.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/report/report.h"
#include "reports/library/report_library.h"
#include "reports/screen/run_query.h"
#include "service/server/durations.h"
#include "service/server/service_log.h"
#include "service/worker/worker_reports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace kavrel::service {
namespace {

/// The columns of a table or view, by an empty select.
QStringList columnsOf(const QString& table) {
    QStringList names;
    TupQuery columns("SELECT * FROM " + table + " WHERE 0 = 1");
    for (const Field* field : columns.Fields())
        names << field->FieldName().toUpper();
    return names;
}

/// A stored key that no typed password meets, made as a user's is, so that checking against it costs as much.
const QString& unknownUsersKey() {
    static const QString key =
        userPasswordKeyOf(hashUserPassword(QString::number(QRandomGenerator::system()->generate64(), 36) +
                                           QString::number(QRandomGenerator::system()->generate64(), 36)));
    return key;
}

/// The active user of that code and password; 0 when there is none. An unknown user, or one without a password,
/// costs the same derivation as a known one, so that the time of the answer tells no one which names exist.
int activeUser(const QString& code, const QString& password) {
    const sql::Result user = db().select(R"(
        SELECT USERID, PASS FROM AUTUSERS WHERE USERCODE IN (:CODE, :CAPITALS) AND ISNULL(ROLES, 0) = 0
        AND ISNULL(STATUS, 0) <> 3 ORDER BY CASE WHEN USERCODE = :CODE THEN 0 ELSE 1 END)",
                                         code, code.toUpper());
    if (user.rows.empty() || user.rows.front()[1].toString().isEmpty()) {
        (void)passwordMatches(unknownUsersKey(), password);
        return 0;
    }
    const int id = user.rows.front()[0].toInt();
    return checkUserPassword(id, password) ? id : 0;
}

HttpReply refusal() {
    return {401,
            "text/html; charset=utf-8",
            QString("Yetkisiz istek").toUtf8(),
            {{"WWW-Authenticate", "Basic realm=\"Kvam Report Server\", charset=\"UTF-8\""}}};
}

} // namespace

QString GetTarihFormatli(double seconds, bool withSeconds) {
    return withSeconds ? SecondsToDurationText(seconds) : SecondsToDurationPart(seconds);
}

ReportServer::ReportServer(ReportServerSettings settings) : settings(std::move(settings)) {
    // The ids go into the reports' statements, so they are numbers and nothing else.
    static const QRegularExpression ids(R"(^\s*\d+\s*(,\s*\d+\s*)*$)");
    if (!ids.match(this->settings.companyIds).hasMatch())
        throw Error("server.kvam.COMPANYID bir şirket numarası ya da virgülle ayrılmış numaralar olmalı.");
    if (!this->settings.periodIds.isEmpty() && !ids.match(this->settings.periodIds).hasMatch())
        throw Error("server.kvam.CPERIODID bir dönem numarası ya da virgülle ayrılmış numaralar olmalı.");
    WriteLog("From Create");
}

ReportServer::~ReportServer() {
    stopServing(pool);
    server.reset();
}

void ReportServer::start() {
    auto listening = std::make_unique<WebServer>(
        pool,
        [this](const HttpRequest& request) {
            // Each thread of the pool keeps a connection of its own.
            if (!settings.database.database.isEmpty() && !db().isOpen())
                db().open(settings.database);
            return answer(request);
        },
        settings.limits);
    listening->listen(settings.address, settings.port, settings.certificate, settings.key);
    server = std::move(listening);
    logKind("INFO", "Rapor sunucusu başlatıldı: http://localhost:" + QString::number(port()));
}

int ReportServer::port() const { return server ? server->port() : 0; }

HttpReply ReportServer::answer(const HttpRequest& request) {
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Basic "))
        return refusal();
    if (waiting(request.peer)) {
        WriteLog("Rapor sunucusu: çok fazla hatalı oturum, istek beklemede > [" + request.peer.toString() + "]");
        return {429,
                "text/html; charset=utf-8",
                QString("Çok fazla hatalı deneme; bir süre sonra yeniden deneyiniz.").toUtf8(),
                {{"Retry-After", QByteArray::number(settings.refusalSeconds)}}};
    }
    const QString credentials = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6)));
    const qsizetype colon = credentials.indexOf(':');
    try {
        if (colon <= 0 || activeUser(credentials.left(colon), credentials.mid(colon + 1)) == 0) {
            WriteLog("Rapor sunucusu: oturum reddedildi > [" + request.peer.toString() + "]");
            failed(request.peer);
            return refusal();
        }
        succeeded(request.peer);
    } catch (const std::exception& error) {
        logFailure("Rapor sunucusu: ", error);
        return {503, "text/html; charset=utf-8", QString("Veritabanına ulaşılamıyor").toUtf8()};
    }
    const QString name = QUrlQuery(request.query).queryItemValue("report", QUrl::FullyDecoded);
    if (name.isEmpty())
        return {400, "text/html; charset=utf-8", QString("Rapor adı verilmedi: ?report=").toUtf8()};
    try {
        report::Report prepared;
        ServGetReport(name, prepared);
        prepared.PrepareReport();
        return {200, "application/pdf", report::pagesAsPdf(*prepared.pages())};
    } catch (const std::exception& error) {
        // A report that a client names wrongly, or whose template fails, is the client's or the designer's matter.
        WriteLog("Rapor hazırlanamadı " + name + " : " + QString::fromUtf8(error.what()));
        // As plain text: the name is the client's own and no page of ours.
        return {404, "text/plain; charset=utf-8", ("\"" + name + "\" raporu hazırlanamadı: " + error.what()).toUtf8()};
    }
}

bool ReportServer::waiting(const QHostAddress& peer) {
    const std::lock_guard lock(failuresGuard);
    const auto found = failures.find(peer.toString());
    return found != failures.end() && found->second.count >= settings.failuresBeforeRefusal &&
           QDateTime::currentMSecsSinceEpoch() - found->second.last < settings.refusalSeconds * 1000LL;
}

void ReportServer::failed(const QHostAddress& peer) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::lock_guard lock(failuresGuard);
    // Addresses that have long been quiet are forgotten, so that many of them fill no memory.
    if (failures.size() > 10'000)
        std::erase_if(failures,
                      [&](const auto& entry) { return now - entry.second.last >= settings.refusalSeconds * 1000LL; });
    Failures& of = failures[peer.toString()];
    if (now - of.last >= settings.refusalSeconds * 1000LL)
        of.count = 0;
    ++of.count;
    of.last = now;
}

void ReportServer::succeeded(const QHostAddress& peer) {
    const std::lock_guard lock(failuresGuard);
    failures.erase(peer.toString());
}

void ReportServer::ServGetReport(const QString& reportName, report::Report& report) {
    const QString root = QDir(settings.reportFolder).absolutePath();
    const QString path = QDir::cleanPath(root + "/" + reportName);
    if (!path.startsWith(root + "/") || !QFileInfo(path).isFile())
        throw Error("\"" + reportName + "\" raporu bulunamadı.");
    report.LoadFromFile(path);
    report.setValue("COMPANYID", settings.companyIds);
    report.setValue("CPERIODID", settings.periodIds);
    AddReportFunctions(report);
    replaceWordFunctions(report);
    // No form opens in the service: the functions that open a document's form answer an empty text.
    const auto nothing = [](const Values&) { return Value(QString()); };
    report.addFunction("KaynakAc", 2, nothing);
    report.addFunction("KaynakAc2", 3, nothing);
    report.addFunction("StokAgirlikliOrtalama", 3, [](const Values&) { return Value(0); });
    report.addFunction("GetTarihFormatli", 1,
                       [](const Values& a) { return Value(GetTarihFormatli(a[0].toDouble(), false)); });
    report.addFunction("GetTarihFormatliSn", 1,
                       [](const Values& a) { return Value(GetTarihFormatli(a[0].toDouble(), true)); });

    const report::NamedObject* sqlText = report.FindObject("frxRaporSql");
    if (!sqlText)
        return;
    const QStringList lines = sqlText->value.toString().split('\n');
    QStringList tables;
    for (const QueryTable& table : DNGetTableList(QString(lines.join('\n')).replace("* =", "=")))
        tables << table.name;
    auto& query = report.add<TupQuery>("QRapor");
    query.sql(CompPeriodSec(lines, tables));
    query.Open();
    report.bind("QRapor", query);
}

QString ReportServer::CompPeriodSec(const QStringList& lines, const QStringList& tables) const {
    const auto lastLineWith = [&](const QString& words) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].contains(words))
                return int(i);
        return -1;
    };
    const int groupBy = lastLineWith("GROUP BY"), orderBy = lastLineWith("ORDER BY");

    QString companyColumn, periodColumn;
    for (const QString& table : tables) {
        if (!companyColumn.isEmpty() && !periodColumn.isEmpty())
            break;
        const bool viewOfTable = table.toUpper().startsWith("VT_");
        const QString bare = viewOfTable ? table.mid(3) : table;
        const QString companyName = viewOfTable ? bare + "_SIRKETID" : "COMPANYID";
        const QString periodName = viewOfTable ? bare + "_DONEMID" : "CPERIODID";
        const QStringList columns = columnsOf(table);
        const auto find = [&](const QString& plain, const QString& expected, const QString& part) -> QString {
            if (columns.contains(plain) || columns.contains(expected.toUpper()))
                return table + "." + (columns.contains(expected.toUpper()) || viewOfTable ? expected : plain);
            for (const QString& column : columns)
                if (column.contains(part))
                    return table + "." + column;
            return {};
        };
        if (companyColumn.isEmpty())
            companyColumn = find("COMPANYID", companyName, "_SIRKETID");
        if (periodColumn.isEmpty())
            periodColumn = find("CPERIODID", periodName, "_DONEMID");
    }
    if (companyColumn.isEmpty())
        return lines.join('\n');

    QString condition = settings.companyEquals ? companyColumn + "=" + settings.companyIds
                                               : "ISNULL(" + companyColumn + ", 0) IN (" + settings.companyIds + ")";
    if (!periodColumn.isEmpty() && !settings.periodIds.isEmpty())
        condition += " AND " + (settings.periodEquals ? periodColumn + "=" + settings.periodIds
                                                      : periodColumn + " IN (" + settings.periodIds + ")");
    QStringList result = lines;
    const auto where = std::find_if(result.begin(), result.end(), [](const QString& line) {
        return line.trimmed().compare("WHERE", Qt::CaseInsensitive) == 0;
    });
    if (where != result.end())
        result.insert(where + 1, condition + " AND ");
    else if (groupBy >= 0)
        result.insert(groupBy, "WHERE " + condition);
    else if (orderBy >= 0)
        result.insert(orderBy, "WHERE " + condition);
    else
        result << "WHERE " + condition;
    return result.join('\n');
}

} // namespace kavrel::service
