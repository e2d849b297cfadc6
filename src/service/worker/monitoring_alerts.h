#pragma once

#include <QDateTime>
#include <QString>

/// The production-monitoring messages: the events that the stations record (stops, stop ends, calls for staff), the
/// figures of the shift that has ended, and the current figures every so many hours. They go by SMS, e-mail and push
/// notification to the recipients of the rules of KVAMSMS, each logged in NOTIFYEVENTSLOG.
namespace kavrel::service {

enum class MonitoringKind { Event = 1, ShiftChange = 2, Periodic = 3 };

/// Handles the kind; `ruleId` names the rule of a shift change or a periodic run. False when a message failed.
bool KvamEventSmsUyarilari(MonitoringKind kind, const QString& ruleId);

/// The figures of the shift that ended, once per shift and station, and every so many hours the current ones.
bool ShiftChangeAlerts(const QString& ruleId);
bool PeriodicAlerts(const QString& ruleId);

/// Posts a message to the push service of the settings for the comma-separated player ids. Answers the service's
/// reply, or "ERROR ExPushNotify0001 :" and the reason.
QString SendPushNotification(const QString& applicationId, const QString& playerIds, const QString& message);
/// The JSON body of such a post.
QByteArray pushNotificationBody(const QString& applicationId, const QString& playerIds, const QString& message);

/// The clock of the rules; tests set it.
QDateTime& monitoringNow();

} // namespace kavrel::service
