#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>

/// The notices that employees subscribe to per work station (VE_SMSKVAM): a stop that lasts too long and its end,
/// the change of a shift, the start and the result of a job, and a periodic report. Each is a template whose
/// ":NAME" placeholders take the station's live figures, sent by SMS and, when asked, by e-mail.
namespace kavrel::service {

class ProductionNotices {
public:
    /// Sends an e-mail of the service: body, recipients, subject.
    using Mail = std::function<void(const QString&, const QString&, const QString&)>;
    explicit ProductionNotices(Mail mail) : mail(std::move(mail)) {}

    /// One check of every subscription; answers the interval of the next one.
    int check(const QDateTime& now);

    static constexpr int Tick = 10'000, AfterShiftChange = 100'000;

private:
    struct Subscriber {
        QDateTime pendingStop;  ///< the start of the stop that was reported
        QDateTime lastPeriodic; ///< of the last periodic notice
        int lastJob = 0;
        bool hasJob = false, resultSent = false;
    };
    struct Row;

    void send(const Row& row, const QString& text, const QString& subject, const QString& logLine);
    QString notice(const Row& row, const QString& kind, Subscriber& subscriber,
                   const std::map<QString, QString>& figures, const QDateTime& now);

    Mail mail;
    std::map<QString, Subscriber> subscribers; ///< by "P_" + EMPLOYEEID, whatever the station
    int nextTick = Tick;
};

/// Fills the ":NAME" placeholders of a template; a name that begins with another is filled first.
QString fillNotice(QString text, const std::map<QString, QString>& values);

} // namespace kavrel::service
