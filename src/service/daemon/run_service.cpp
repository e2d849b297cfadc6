#include "service/daemon/run_service.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "service/daemon/service_process.h"
#include "service/server/reporting_service.h"
#include "service/server/service_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace kavrel::service {
namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

/// SIGTERM from systemd and SIGINT from a terminal end the service as a stop does.
void stopOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        logKind("SERVICE", "Durduruldu ..");
        QCoreApplication::exit(0);
    });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

int installUnit(const QString& serviceName, bool install) {
    const QString unit = systemdUnitPath(serviceName);
    const QString name = QFileInfo(unit).fileName();
    if (install) {
        writeFile(unit, systemdUnitText(serviceName, GetModulePath(), dataFolder()).toUtf8());
        logKind("SERVICE INSTALL", unit);
        say("Yazıldı: " + unit);
        // Whoever installs the service configures its REST clients with this key; the log never holds it.
        say("REST hizmet anahtarı: " + ReportingService::serviceKeyOf(SettingsFilePath()));
    } else {
        QProcess::execute("systemctl", {"--user", "disable", "--now", name});
        QFile::remove(unit);
        logKind("SERVICE INSTALL", "Kaldırıldı " + unit);
        say("Kaldırıldı: " + unit);
    }
    // Where no systemd of the user runs, the unit waits until one does.
    if (QProcess::execute("systemctl", {"--user", "daemon-reload"}) != 0) {
        say("systemd'ye ulaşılamadı; birim dosyası bir sonraki oturumda geçerli olur.");
        return 0;
    }
    if (install && QProcess::execute("systemctl", {"--user", "enable", "--now", name}) != 0)
        say("systemctl --user enable --now " + name + " başarısız oldu.");
    return 0;
}

} // namespace

int runService(const QStringList& arguments) {
    setLogSuffix(0);
    const IniFile ini = LoadIniFile(SettingsFilePath());
    const int port = ini.ReadInteger("AlertService", "AlertServerPortNo", 8938);
    const QString alertServerName = ini.ReadString("AlertService", "AlertServerName");
    logStartUp(arguments, port);
    const QString serviceName = serviceNameOf(alertServerName);

    if (isInstallRun(arguments) || isUninstallRun(arguments))
        return installUnit(serviceName, isInstallRun(arguments));

    const InstanceLock lock(dataFolder() + serviceName + ".lock");
    if (!lock.held()) {
        logKind("STARTUP", "'Z e l v o | Rapor Servisi' şu an çalışıyor.");
        say("'Z e l v o | Rapor Servisi' şu an çalışıyor.");
        return 1;
    }
    recordFirewallRule(serviceName, port, GetModulePath(), dataFolder() + "FireWall.rules");
    logServiceAccount(arguments);
    logKind("COMPARE",
            startedBySystemd() ? serviceName + " systemd altında çalışıyor." : serviceName + " ön planda çalışıyor.");
    stopOnSignals();
    logServiceCreation(SettingsFilePath(), port, alertServerName);

    Ending ending = Ending::Stop;
    WriteLog("[DEBUG] SvcMgr.Application.CreateForm(TfrmServer, frmServer)");
    ReportingService service(SettingsFilePath(), [&](Ending asked) {
        ending = asked;
        QCoreApplication::exit(0);
    });
    try {
        service.Initialize();
    } catch (const std::exception& error) {
        logFailure("Sunucu Socket Başlatılamadı :\n", error);
        say(QString::fromUtf8(error.what()));
        return 1;
    }
    if (!startedBySystemd())
        for (const QString& line : service.listeningAddresses())
            say(line + " adresinde dinliyor.");
    logKind("STARTUP", "frmServer.Initialize(true)");
    logKind("SERVICE", "Başlatıldı ..");
    logKind("STARTUP", "SvcMgr.Application.Run");
    const int code = QCoreApplication::exec();
    if (ending != Ending::Restart)
        return code;
    if (startedBySystemd())
        return ExitRestart;
    // In the foreground the service starts itself again once this one has let go of its port and lock.
    service.messages().close();
    QProcess::startDetached(GetModulePath(), arguments.mid(1));
    return 0;
}

} // namespace kavrel::service
