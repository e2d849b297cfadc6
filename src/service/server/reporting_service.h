#pragma once

#include "service/backup/backup_timer.h"
#include "service/server/alert_reminders.h"
#include "service/server/message_server.h"
#include "service/settings/service_settings.h"

#include "service/server/production_notices.h"
#include "service/server/production_timers.h"
#include <QNetworkAccessManager>
#include <QObject>

#include <QTimer>
#include <memory>

namespace kavrel {
class IniFile;
}

namespace kavrel::service {

class RestServer;
class ReportServer;
class CalculationThread;

/// How the process ends when asked to go.
enum class Ending { Stop, Restart };

/// The working object of the service: it reads the settings, holds the database connection, the message server,
/// the REST and report web servers and the timers, and answers the console's operations.
class ReportingService : public QObject {
public:
    /// `settingsPath` is the settings file; `ending` hears a stop or restart that the console asked for.
    ReportingService(const QString& settingsPath, std::function<void(Ending)> ending);
    ~ReportingService() override;

    /// Reads the settings, connects, listens. Raises when the message server cannot listen.
    void Initialize();
    bool ConnectToSQL();

    MessageServer& messages() { return *messageServer; }
    RestServer* rest() const { return restServer.get(); }
    ReportServer* reports() const { return reportServer.get(); }
    TDMModule& settings() { return Module; }
    const ConnectionValues& connectionValues() const { return values; }
    BackupTimer& backup() { return backupTimer; }
    /// Where its servers listen, a line each: the message server's, and the REST and report servers' when they run.
    QStringList listeningAddresses() const;

    /// The backup settings as the settings file gives them now.
    BackupSettings backupSettings() const;
    /// One tick of the minute timer of the backup.
    BackupTimer::Outcome backupTick(const QDateTime& now);

    /// One tick of the alert timer: keeps the message server and the database connection up, and raises the
    /// reminders of the scheduled alerts that have come.
    void alertsTick();
    /// Starts the print worker for the alert of a schedule entry; it mails the report on its own.
    bool RunAlert(int schedulerId);
    /// Mails an HTML alert through the service's mail server with the configured subject and sender; the
    /// production notices send theirs by it.
    bool SendMailAlert(const QString& body, const QString& receivers, const QString& subject);
    /// The time that the alerts' reminders are measured by; tests set it.
    void setClock(std::function<QDateTime()> now) { clock = std::move(now); }

    /// Writes the company's offset from UTC, in hours, from its time zone: when forced, and between 04:00 and 04:05.
    void setTimeZonefromRestService(bool force, const QTime& now = QTime::currentTime());

    /// The key that REST clients present; made at random when the settings have none.
    static QString serviceKeyOf(const QString& settingsPath);

private:
    void ParametreAyarlari();
    void showConnection();
    void applyRestSwitch();
    sql::Address restRole(const IniFile& ini) const;
    void startReportServer();
    void connectionWatch();
    void uploadStatistics();
    void alertReminder(const AlertEntry& entry);
    ServiceHooks hooks();
    QString settingsFileText() const;
    QString compressedLog() const;

    QString settingsPath;
    std::function<void(Ending)> ending;
    ConnectionValues values;
    TupMemoryData FD_Config_Table;
    TDMModule Module;
    std::unique_ptr<MessageServer> messageServer;
    std::unique_ptr<RestServer> restServer;
    std::unique_ptr<ReportServer> reportServer;
    std::unique_ptr<CalculationThread> calculation;
    BackupTimer backupTimer;
    QTimer tmrBackup, tmrAlerts, connectionTimer, tmrEmailSmsUyarilari, tmrPrintHistory;
    QTimer tmrOEEAnalizVeriHazirla, tmrBakimServisi, tmrSmsGonder;
    std::unique_ptr<ProductionNotices> notices;
    OeePreparation oeePreparation;
    AlertReminders reminders;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    /// Set while a reminder is handled, and while the service starts: the alert timer and other reminders wait.
    bool InAlertReminder = true;
    int TrySocketCount = 0;
    bool birkezTimeOffset = true;
    int lostWatch = 0;
    QNetworkAccessManager network;
    int fIncLeft = 0;
};

} // namespace kavrel::service
