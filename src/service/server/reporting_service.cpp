#include "service/server/reporting_service.h"

#include "core/log/log.h"
#include "core/session/connection.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/mail.h"
#include "platform/os/paths.h"
#include "service/server/calculation_thread.h"
#include "service/server/print_worker.h"
#include "service/server/production_notices.h"
#include "service/server/service_log.h"
#include "service/server/statistics.h"
#include "service/web/report_server.h"
#include "service/web/rest_role.h"
#include "service/web/rest_server.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <zlib.h>

namespace kavrel::service {
namespace {

constexpr auto RestSection = "RestServis";
constexpr int AlertTickMs = 10'000;

/// The print worker lies beside the service.
QString workerProgram() { return QCoreApplication::applicationDirPath() + "/zelvoprint"; }

/// A date and time as the reminder's log shows it.
QString logged(const QDateTime& moment) { return moment.toString("dd.MM.yyyy HH:mm:ss"); }

QString randomKey() {
    static const QString letters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString key;
    for (int i = 0; i < 32; ++i)
        key += letters[QRandomGenerator::system()->bounded(int(letters.size()))];
    return key;
}

/// Keys whose values are secrets, enciphered or not; they are left out of the settings file that the console sees.
bool holdsSecret(const QString& key) {
    static const QRegularExpression secret("(password|psw|pwd|parola|sifre|key)$",
                                           QRegularExpression::CaseInsensitiveOption);
    return key.contains(secret);
}

} // namespace

ReportingService::ReportingService(const QString& settingsPath, std::function<void(Ending)> ending)
    : settingsPath(settingsPath), ending(std::move(ending)), FD_Config_Table(TDMModule::fieldDefinitions()) {
    Module.SetMemData(&FD_Config_Table);
    messageServer = std::make_unique<MessageServer>(hooks());
    connect(&tmrBackup, &QTimer::timeout, this, [this] { backupTick(QDateTime::currentDateTime()); });
    connect(&tmrAlerts, &QTimer::timeout, this, [this] { alertsTick(); });
    connect(&connectionTimer, &QTimer::timeout, this, [this] { connectionWatch(); });
    // The print worker lies beside the service.
    const auto worker = [] { return PrintWorker(workerProgram()); };
    connect(&tmrEmailSmsUyarilari, &QTimer::timeout, this,
            [worker] { worker().productionAlerts(QDateTime::currentDateTime()); });
    connect(&tmrPrintHistory, &QTimer::timeout, this, [worker] { worker().labelPrints(); });
    // The OEE rows and the maintenance requests, each tick deciding when the next one comes.
    connect(&tmrOEEAnalizVeriHazirla, &QTimer::timeout, this, [this] {
        tmrOEEAnalizVeriHazirla.stop();
        int next = OeePreparation::Tick;
        if (db().isOpen())
            next = oeePreparation.OEEAnalizleriHazirla(
                {.mode = Module.GetFieldData("OEE_workStyle").toInt(),
                 .timeOfDay = Module.GetFieldData("OEE_WorkTime").toDateTime().time(),
                 .hours = Module.GetFieldData("OEE_WorkDay").toInt()},
                QDateTime::currentDateTime());
        tmrOEEAnalizVeriHazirla.start(next);
    });
    // The notices that employees subscribe to per station, by SMS and the service's mail.
    notices = std::make_unique<ProductionNotices>(
        [this](const QString& body, const QString& to, const QString& subject) { SendMailAlert(body, to, subject); });
    connect(&tmrSmsGonder, &QTimer::timeout, this, [this] {
        tmrSmsGonder.stop();
        tmrSmsGonder.start(notices->check(QDateTime::currentDateTime()));
    });
    connect(&tmrBakimServisi, &QTimer::timeout, this, [this] {
        tmrBakimServisi.stop();
        int next = OeePreparation::Tick;
        const QTime now = QTime::currentTime();
        if (db().isOpen() && maintenanceDue(Module.GetFieldData("Bakim_WorkTime").toDateTime().time(), now)) {
            next = OeePreparation::AfterPreparation;
            try {
                BakimVerisiniHazirla(QDate::currentDate(), Module.GetFieldData("Bakim_WorkDay").toInt());
            } catch (const std::exception& error) {
                logFailure("Bakım Servisi Çalışmadı : ", error);
            }
        }
        tmrBakimServisi.start(next);
    });
    lostWatch = connectionLostEvent() += [] {
        WriteLog("ExDNDBReq001 : \"Bağlantı Sorunu\" algılandı!");
        WriteLog("                Ağ sorunu olabilir Network / ip değişikliği / Sunucu durumu");
        WriteLog("                Veritabanı erişimi hatalı olabilir Login / Database Offline");
        WriteLog("*NetW00010   : Connection.Connected \"False\" olarak güncellendi!");
    };
}

ReportingService::~ReportingService() { connectionLostEvent() -= lostWatch; }

void ReportingService::ParametreAyarlari() {
    service::ParametreAyarlari(settingsPath, values, Module);
    showConnection();
    applyRestSwitch();
}

void ReportingService::showConnection() {
    // The settings file names no server for the private one: the page shows where the service is connected.
    if (!db().isOpen())
        return;
    const sql::Address& address = db().address();
    Module.SetFieldData("DB_ServerName", (address.host + ":" + QString::number(address.port)).left(64));
    Module.SetFieldData("DB_DatabaseName", address.database.left(48));
    Module.SetFieldData("DB_SQLUserName", address.user.left(32));
}

void ReportingService::Initialize() {
    WriteLog("40, TfrmServer.Initialize() Startup");
    ParametreAyarlari();
    SettingToINI(settingsPath, Module);
    messageServer->setIdleSeconds(values.idleMinutes * 60);
    messageServer->listen(values.listenAddress, values.port, values.certificate, values.key);
    messageServer->setWatchdogInterval(60'000);
    WriteLog("43, TfrmServer.Initialize() ConnectToSSQL");
    ConnectToSQL();
    tmrAlerts.start(AlertTickMs);
    connectionTimer.start(3'000);
    tmrOEEAnalizVeriHazirla.start(OeePreparation::FirstTick);
    if (Module.GetFieldData("Bakim_Isemri_Olustur").toBool())
        tmrBakimServisi.start(OeePreparation::Tick);
    startReportServer();
    InAlertReminder = false;
}

void ReportingService::alertsTick() {
    if (InAlertReminder)
        return;
    tmrAlerts.stop();
    const auto again = qScopeGuard([this] { tmrAlerts.start(AlertTickMs); });
    try {
        // Keeps the message server listening; after three failures the service starts again.
        if (!messageServer->isListening()) {
            if (TrySocketCount > 3) {
                logKind("SOCKET", "**** Socket 3. kez denenmesine rağmen başlatılamadı... ");
                logKind("SOCKET", "**** Hizmet Yeniden başlatılıyor. ");
                TrySocketCount = 0;
                return ending(Ending::Restart);
            }
            logKind("PASSIVE",
                    "Sunucu Socket Durdurulmuş Tekrar denenecek (Port=" + QString::number(values.port) + ")");
            ++TrySocketCount;
            try {
                messageServer->listen(values.listenAddress, values.port, values.certificate, values.key);
            } catch (const std::exception& error) {
                logFailure(" ServerSocket1.Active := True olamadı ex494 :", error);
            }
        }
        if (!db().isOpen()) {
            logKind("HATA", "Database Bağlantısı Yok. [" + values.serverName + "] DataBase : " + values.databaseName);
            ConnectToSQL();
            if (!db().isOpen())
                return;
        }
        setTimeZonefromRestService(birkezTimeOffset);
        birkezTimeOffset = false;
        // The schedule is read again at every tick, so that alerts planned or changed since come in.
        try {
            reminders.load();
        } catch (const std::exception& error) {
            logFailure("SCHEDULER Ex4903 : ", error);
        }
        for (const AlertEntry& entry : reminders.due(clock()))
            alertReminder(entry);
        if (Module.GetFieldData("Param_KVAM_LogChecked").toBool())
            uploadStatistics();
    } catch (const std::exception& error) {
        logFailure("AlertsTimer Çıktı Hata E49.9 ", error);
    }
}

void ReportingService::alertReminder(const AlertEntry& entry) {
    if (InAlertReminder)
        return;
    const QString id = QString::number(entry.id);
    WriteLog("   --- AlertReminder Girdi TRID : " + id);
    const QString dashes(60, '-');
    WriteLog(dashes);
    WriteLog("  CAPTION      : [" + entry.caption + "]");
    WriteLog("  ReminderDate : [" + logged(entry.reminder) + "]");
    WriteLog("  Duration     : [" + QTime(0, 0).addSecs(int(entry.start.secsTo(entry.finish))).toString("HH:mm:ss") +
             "]");
    WriteLog("  Start        : [" + logged(entry.start) + "]");
    WriteLog("  Finish       : [" + logged(entry.finish) + "]");
    WriteLog("  BeforeStart  : [" + QString::number(entry.minutesBefore) + "]");
    WriteLog(dashes);
    // The other jobs of the service wait while the worker is started.
    const bool preparing = tmrOEEAnalizVeriHazirla.isActive();
    const auto resume = qScopeGuard([&] {
        if (preparing)
            tmrOEEAnalizVeriHazirla.start(OeePreparation::Tick);
        tmrSmsGonder.start(ProductionNotices::Tick);
        tmrBackup.start(60'000);
        InAlertReminder = false;
        WriteLog("       AlertReminder Çıktı : AReminder.Event.ID = " + id);
    });
    tmrOEEAnalizVeriHazirla.stop();
    tmrSmsGonder.stop();
    tmrBackup.stop();
    InAlertReminder = true;
    RunAlert(entry.id);
    try {
        AlertReminders::dismiss(entry, clock());
        WriteLog("      RunAlert( TRUE )");
    } catch (const std::exception& error) {
        WriteLog("ExRemDisms001 : " + QString::fromUtf8(error.what()));
    }
}

bool ReportingService::RunAlert(int schedulerId) {
    PrintWorker(workerProgram())
        .launch(exportArguments(schedulerId, Module.GetFieldData("EkDosya_Kalite").toInt(),
                                Module.GetFieldData("EkDosya_PDFCompressed").toBool(),
                                Module.GetFieldData("EkDosya_PDFOptimized").toBool()));
    return true;
}

bool ReportingService::SendMailAlert(const QString& body, const QString& receivers, const QString&) {
    WriteLog("103, TfrmServer.SendMailAlert STARTUP");
    const auto end = qScopeGuard([] { WriteLog("103, TfrmServer.SendMailAlert ENDOF"); });
    if (receivers.trimmed().isEmpty()) {
        WriteLog("103, TfrmServer.SendMailAlert Alicilar=null EXIT");
        return true;
    }
    Mail mail;
    MailServer server;
    try {
        server = mailServerOf(Module);
        server.trustedCertificates = IniReadString("Mail", "TrustedCertificates");
        if (server.host.trimmed().isEmpty())
            throw Error("E-posta sunucusu tanımlı değil.");
        // The mail carries the configured subject whatever its caller names.
        mail = {.from = {Module.GetFieldData("MAIL_sender").toString(), "RuvaZiva Uyarı Hizmeti"},
                .to = parseMailAddresses(receivers),
                .subject = Module.GetFieldData("MAIL_subject").toString(),
                .body = body,
                .isHtml = true,
                .urgent = true,
                .charset = "utf-8",
                .quotedPrintable = true};
    } catch (const std::exception& error) {
        logKind("HATA", "SendMail E:" + receivers + " e-mail gonderilemedi. Konu : " + body +
                            " Hata : " + QString::fromUtf8(error.what()));
        return false;
    }
    try {
        sendMail(mail, server);
        return true;
    } catch (const std::exception& error) {
        logKind("HATA",
                "SendMailAlert Ex1:" + receivers + " e-mail gonderilemedi. > " + QString::fromUtf8(error.what()));
        return false;
    }
}

bool ReportingService::ConnectToSQL() {
    try {
        if (!db().isOpen()) {
            SystemIniOku();
            connectTo(configuredAddress());
        }
        WriteLog("*NetW00005 : Bağlantı Kuruldu ! (Connection established) SID=" + QString::number(db().processId()));
        WriteLog("ConnectToSQL info dbname=" + db().address().database + " , timeout=0");
        showConnection();
        try {
            // What earlier programs stored of a password becomes a key that no log-on can be made from.
            upgradeStoredPasswords();
        } catch (const std::exception& error) {
            logFailure("ExC0009: Şifreler güncellenemedi - ", error);
        }
        // After each connect: the backup timer and the watchdog at its configured pace.
        backupTimer.setEnabled(true);
        tmrBackup.start(60'000);
        messageServer->setWatchdogInterval(values.watchdogSeconds * 1000);
        applyRestSwitch();
        if (!calculation)
            calculation = std::make_unique<CalculationThread>(db().address(), settingsPath);
        tmrEmailSmsUyarilari.start(10'000);
        tmrPrintHistory.start(5'000);
        tmrSmsGonder.start(ProductionNotices::Tick);
        return true;
    } catch (const std::exception& error) {
        logFailure("ExC0008: SQL Sunucu bağlantı kurulamadı..(ConnectToSQL) - ", error);
        return false;
    }
}

void ReportingService::connectionWatch() {
    if (db().isOpen())
        return void(fIncLeft = 0);
    ++fIncLeft;
    if (ConnectToSQL())
        WriteLog("*NetW00001 : Kopan bağlantı sorunu giderildi!");
    else
        WriteLog("*NetW00002 : 6 Saniye beklendi, Kopan bağlantı sorunu giderilemedi!");
    if (fIncLeft > 1)
        WriteLog("*NetW00003 : Veritabanı bağlantısı olmaksızın geçen süre = " + QString::number(fIncLeft * 6) +
                 " saniye");
    if (db().isOpen())
        fIncLeft = 0;
}

void ReportingService::setTimeZonefromRestService(bool force, const QTime& now) {
    if (!force && (now < QTime(4, 0) || now > QTime(4, 5)))
        return;
    try {
        WriteLog("31, setTimeZonefromRestService frmfinansLib.ExecuteTempSQL()");
        const QString zone =
            db().scalar("SELECT ZONENAME FROM COMPANY WHERE COMPANYID = :ID", values.companyId).toString().trimmed();
        if (zone.isEmpty())
            return;
        const QTimeZone timeZone(zone.toLatin1());
        if (!timeZone.isValid())
            throw Error(zone + " diye bir saat dilimi yok.");
        db().execute("UPDATE COMPANY SET TIMEOFFSET = :OFFSET WHERE COMPANYID = :ID",
                     timeZone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600, values.companyId);
    } catch (const std::exception& error) {
        logFailure("** Hata E330.0: Lokasyon için timeoffset web servisten alınamadı.:", error);
    }
}

void ReportingService::uploadStatistics() {
    const IniFile ini = LoadIniFile(settingsPath);
    const StatisticsSettings statistics{.address = ini.ReadString("AlertService", "StatisticsAddress"),
                                        .identification = ini.ReadString("AlertService", "StatisticsIdentification"),
                                        .installationNumber = ini.ReadString("AlertService", "InstallationNumber"),
                                        .installationName = ini.ReadString("AlertService", "InstallationName"),
                                        .companyId = values.companyId};
    sendStatistics(Module.GetFieldData("Param_KVAM_LogSendTime").toDateTime().time(), statistics, network);
}

QString ReportingService::serviceKeyOf(const QString& settingsPath) {
    IniFile ini = LoadIniFile(settingsPath);
    QString key = LibDecryptString(ini.ReadString(RestSection, "ServiceKey"), passwordKey());
    if (key.isEmpty()) {
        key = randomKey();
        ini.WriteString(RestSection, "ServiceKey", LibEncryptString(key, passwordKey()));
        SaveIniFile(ini, settingsPath);
    }
    return key;
}

void ReportingService::applyRestSwitch() {
    const bool wanted = Module.GetFieldData("Param_Rest_server").toBool();
    if (!wanted) {
        if (restServer)
            logKind("INFO", "RestServer durduruldu.");
        restServer.reset();
        return;
    }
    if (restServer || !db().isOpen())
        return;
    try {
        const IniFile ini = LoadIniFile(settingsPath);
        RestSettings rest{.address = ini.ReadString(RestSection, "ListenAddress", "127.0.0.1"),
                          .port = Module.GetFieldData("Param_Rest_Port").toInt(),
                          .certificate = ini.ReadString(RestSection, "CertificateFile"),
                          .key = ini.ReadString(RestSection, "KeyFile"),
                          .serviceKey = serviceKeyOf(settingsPath),
                          .database = restRole(ini),
                          .companyId = values.companyId,
                          .reportFolder = GetAppDir() + Module.GetFieldData("Report_Output_Path").toString(),
                          .staticFolder = GetAppDir() + "Web"};
        restServer = std::make_unique<RestServer>(rest);
        restServer->start();
    } catch (const std::exception& error) {
        restServer.reset();
        logFailure("RestServer başlatılamadı : ", error);
    }
}

QStringList ReportingService::listeningAddresses() const {
    const IniFile ini = LoadIniFile(settingsPath);
    QStringList lines{"İleti sunucusu " + values.listenAddress + ":" + QString::number(messageServer->port())};
    if (restServer)
        lines << "REST sunucusu " + ini.ReadString(RestSection, "ListenAddress", "127.0.0.1") + ":" +
                     QString::number(restServer->port());
    if (reportServer)
        lines << "Rapor sunucusu " + ini.ReadString("ReportServer", "ListenAddress", "127.0.0.1") + ":" +
                     QString::number(reportServer->port());
    return lines;
}

sql::Address ReportingService::restRole(const IniFile& ini) const {
    // A role that the office prepared itself, or else the service's own, which it makes.
    const QString user = ini.ReadString(RestSection, "SQLUserName");
    if (user.isEmpty())
        return ensureRestRole(db().address());
    sql::Address role = db().address();
    role.user = user;
    role.password = LibDecryptString(ini.ReadString(RestSection, "SQLPassword"), passwordKey());
    return role;
}

void ReportingService::startReportServer() {
    const QString folder = GetAppDir() + "FastServer";
    if (!folderExists(folder) || reportServer)
        return;
    try {
        const IniFile ini = LoadIniFile(settingsPath);
        reportServer = std::make_unique<ReportServer>(ReportServerSettings{
            .address = ini.ReadString("ReportServer", "ListenAddress", "127.0.0.1"),
            .port = ini.ReadInteger("ReportServer", "server.http.port", 8097),
            .certificate = ini.ReadString("ReportServer", "CertificateFile"),
            .key = ini.ReadString("ReportServer", "KeyFile"),
            .reportFolder = folder + "/Reports/",
            .companyIds = ini.ReadString("ReportServer", "server.kvam.COMPANYID", QString::number(values.companyId)),
            .periodIds = ini.ReadString("ReportServer", "server.kvam.CPERIODID"),
            .database = db().isOpen() ? db().address() : sql::Address{},
        });
        if (db().isOpen())
            reportServer->start();
        logKind("STARTUP", "ZelvoReportingService FastReport Server Başladı ");
    } catch (const std::exception& error) {
        logFailure("Rapor sunucusu başlatılamadı : ", error);
    }
}

BackupSettings ReportingService::backupSettings() const {
    const IniFile ini = LoadIniFile(settingsPath);
    const QString programFolder = folderOf(settingsPath);
    return {.folder = ini.ReadString("Backup", "BackupPath", programFolder + "Yedek/"),
            .copyFolder = ini.ReadString("Backup", "BackupCopyPath"),
            .time = ini.ReadString("Backup", "BackupTime", "00:00"),
            .mainMachine = values.backupMachine,
            .databaseServer = values.serverName,
            .programFolder = programFolder,
            .reportFolder = programFolder + "Reports/",
            .compressed = ini.ReadBool("Backup", "Backup_Zip")};
}

BackupTimer::Outcome ReportingService::backupTick(const QDateTime& now) {
    if (!db().isOpen()) {
        tmrBackup.stop();
        return backupTimer.tick(backupSettings(), {}, now, QHostInfo::localHostName());
    }
    const auto outcome = backupTimer.tick(backupSettings(), db().address(), now, QHostInfo::localHostName());
    if (!backupTimer.enabled())
        tmrBackup.stop();
    return outcome;
}

ServiceHooks ReportingService::hooks() {
    return {
        .settingsXml =
            [this](const QString& key) {
                ParametreAyarlari();
                return settingsXmlFor(Module, key);
            },
        .takeSettings =
            [this](const QString& xml, const QString& key) {
                try {
                    takeSettingsXml(Module, xml, key);
                    SettingToINI(settingsPath, Module);
                } catch (const std::exception& error) {
                    logFailure("SetServerSettings : ", error);
                }
                ParametreAyarlari();
            },
        .restSessions = [this] { return restServer ? restServer->sessionIds() : QString(); },
        .settingsFileText = [this] { return settingsFileText(); },
        .logFile = [this] { return compressedLog(); },
        .adminInfo = [this] { return LoadIniFile(settingsPath).ReadString("AlertService", "AdminUser", "rozivuved"); },
        .setAdminInfo =
            [this](const QString& value) {
                IniFile ini = LoadIniFile(settingsPath);
                ini.WriteString("AlertService", "AdminUser", value);
                SaveIniFile(ini, settingsPath);
            },
        .stop =
            [this] {
                restServer.reset();
                ending(Ending::Stop);
            },
        .restart =
            [this] {
                TrySocketCount = 0;
                logKind("SERVICE", QString(64, '=') + "\n\nHizmet Uzaktan durduruldu..\n\n" + QString(64, '='));
                ending(Ending::Restart);
            },
    };
}

QString ReportingService::settingsFileText() const {
    const IniFile ini = LoadIniFile(settingsPath);
    QString text;
    for (const QString& section : ini.sections()) {
        text += "[" + section + "]\r\n";
        for (const QString& key : ini.keys(section))
            text += key + "=" + (holdsSecret(key) ? QString() : ini.ReadString(section, key)) + "\r\n";
    }
    return text;
}

QString ReportingService::compressedLog() const {
    QByteArray log;
    try {
        log = readFile(LogFileName());
    } catch (const Error&) {
        return {};
    }
    uLongf size = compressBound(log.size());
    QByteArray packed(int(size), 0);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(log.constData()),
                  log.size(), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(int(size));
    // Compressed bytes may hold the byte that ends a field, so they travel as Base64.
    return QString::fromLatin1(packed.toBase64());
}

} // namespace kavrel::service
