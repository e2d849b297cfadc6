#pragma once

#include "platform/sql/connection.h"

#include <QTime>

class QNetworkAccessManager;

namespace kavrel::service {

/// Where and as whom the installation reports its figures; all of it are settings of the section AlertService.
struct StatisticsSettings {
    QString address;        ///< the endpoint, as "http://host:8081"; empty sends nothing
    QString identification; ///< the fixed text that the endpoint expects before the installation number
    QString installationNumber;
    QString installationName;
    int companyId = 0;
};

/// The path's last part: the MD5 of the identification and the first ten digits of the installation number, as
/// 32 capital hexadecimal digits.
QString installationDigest(const StatisticsSettings& settings);
/// The rows as JSON objects separated by commas, without brackets; nulls are left out, decimals have a point.
QString statisticsBody(const sql::Result& rows);

/// Once a day, within 20 seconds of the configured time, sends what PROC_KVAMSYSTEM_INFO gathers. Answers whether
/// it sent; the endpoint's answer arrives later and only a refusal is logged.
bool sendStatistics(const QTime& at, const StatisticsSettings& settings, QNetworkAccessManager& network,
                    const QTime& now = QTime::currentTime());

} // namespace kavrel::service
