#include "service/server/statistics.h"

#include "core/log/log.h"
#include "core/screens/rights.h"
#include "platform/data/database.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace kavrel::service {
namespace {

QString jsonText(QString text) {
    return "\"" + text.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r") + "\"";
}

/// A number as its text, without the zeros that a decimal column's scale adds: 1.50 is "1.5", 2.00 is "2".
QString numberText(const Value& value) {
    QString text = value.toString().replace(',', '.');
    if (text.contains('.') && !text.contains('e', Qt::CaseInsensitive)) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text.isEmpty() ? QString("0") : text;
}

QString member(const sql::Column& column, const Value& value) {
    using sql::DataType;
    QString text;
    switch (column.type) {
    case DataType::Decimal:
    case DataType::Money:
    case DataType::Real:
    case DataType::Float:
        text = numberText(value);
        break;
    case DataType::Date:
    case DataType::SmallDateTime:
    case DataType::DateTime:
        // A date's text has no time of day.
        text = "CONVERT(DATETIME,'" +
               value.toDateTime().toString(column.type == DataType::Date ? "dd.MM.yyyy" : "dd.MM.yyyy hh:mm:ss") +
               "',104)";
        break;
    default:
        text = value.toString();
    }
    return jsonText(column.name) + ":" + jsonText(text);
}

} // namespace

QString installationDigest(const StatisticsSettings& settings) {
    const QByteArray text = (settings.identification + settings.installationNumber.left(10)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex()).toUpper();
}

QString statisticsBody(const sql::Result& rows) {
    QStringList objects;
    for (const Values& row : rows.rows) {
        QStringList members;
        for (size_t i = 0; i < rows.columns.size(); ++i)
            if (!row[i].isNull())
                members << member(rows.columns[i], row[i]);
        objects << "{" + members.join(',') + "}";
    }
    return objects.join(',');
}

bool sendStatistics(const QTime& at, const StatisticsSettings& settings, QNetworkAccessManager& network,
                    const QTime& now) {
    if (!at.isValid() || std::abs(at.secsTo(now)) > 20 || settings.address.isEmpty() ||
        !DBObjectExists("PROC_KVAMSYSTEM_INFO"))
        return false;
    try {
        sql::Outcome outcome =
            db().run("EXEC PROC_KVAMSYSTEM_INFO :COMPANYID, :NUMBER, :NAME",
                     {settings.companyId, settings.installationNumber.toLongLong(), settings.installationName});
        if (outcome.results.empty() || outcome.results.front().rows.empty())
            return false;
        QNetworkRequest request(QUrl(settings.address + "/api/statistics/" + installationDigest(settings)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
        request.setRawHeader("Accept-Charset", "UTF-8, *;q=0.8");
        request.setRawHeader("Accept-Encoding", "identity");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = network.put(request, statisticsBody(outcome.results.front()).toUtf8());
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
            const QString answer = QString::fromUtf8(reply->readAll());
            if (answer.contains("ERROR:"))
                WriteLog("İstatistik uzak dönüş hatası:" + answer);
            reply->deleteLater();
        });
        return true;
    } catch (const std::exception& error) {
        WriteLog("İstatistik yerel gönderim hatası:" + QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace kavrel::service
