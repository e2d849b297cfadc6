#include "service/daemon/service_process.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "service/server/service_log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace kavrel::service {
namespace {

bool hasSwitch(const QStringList& arguments, const QString& word) {
    static const QString leaders = "-/\\";
    return std::any_of(arguments.begin(), arguments.end(), [&](const QString& argument) {
        for (qsizetype at = argument.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = argument.indexOf(word, at + 1, Qt::CaseInsensitive))
            if (at > 0 && leaders.contains(argument[at - 1]) &&
                // "UNINSTALL" holds "INSTALL", which then does not count on its own.
                !(word.compare("INSTALL", Qt::CaseInsensitive) == 0 && at >= 2 &&
                  argument.mid(at - 2, 2).compare("UN", Qt::CaseInsensitive) == 0))
                return true;
        return false;
    });
}

QString kilobytes(unsigned long long bytes) { return QLocale(QLocale::Turkish).toString(bytes / 1024) + " KB"; }

} // namespace

QString serviceNameOf(const QString& alertServerName) { return "ZelvoReportingService" + alertServerName; }

bool isInstallRun(const QStringList& arguments) { return hasSwitch(arguments, "INSTALL"); }

bool isUninstallRun(const QStringList& arguments) { return hasSwitch(arguments, "UNINSTALL"); }

InstanceLock::InstanceLock(const QString& path) {
    descriptor = ::open(QFile::encodeName(nativePath(path)), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (descriptor >= 0)
        ::close(descriptor);
}

QString systemdUnitText(const QString& serviceName, const QString& program, const QString& dataFolder) {
    const auto quoted = [](QString text) { return "\"" + text.replace('\\', "\\\\").replace('"', "\\\"") + "\""; };
    return QString("[Unit]\n"
                   "Description=%1 - Kavrel ileti ve uyarı hizmeti\n"
                   "After=network-online.target postgresql.service\n"
                   "Wants=network-online.target\n"
                   "\n"
                   "[Service]\n"
                   "Type=simple\n"
                   "ExecStart=%2\n"
                   "Environment=%3\n"
                   "Environment=QT_QPA_PLATFORM=offscreen\n"
                   "Restart=on-failure\n"
                   "RestartForceExitStatus=75\n"
                   "RestartSec=5\n"
                   "\n"
                   "[Install]\n"
                   "WantedBy=default.target\n")
        .arg(serviceName, quoted(program), quoted("KAVREL_HOME=" + dataFolder));
}

QString systemdUnitPath(const QString& serviceName) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + "/systemd/user/" + serviceName + ".service";
}

bool startedBySystemd() { return !qEnvironmentVariableIsEmpty("INVOCATION_ID"); }

bool recordFirewallRule(const QString& serviceName, int port, const QString& program, const QString& recordFile) {
    const QString rule = serviceName + "Kural";
    QString recorded;
    if (fileExists(recordFile))
        recorded = readTextFile(recordFile);
    if (recorded.split('\n').contains("name=" + rule)) {
        logKind("FIREWALL", serviceName + "Kural adlı FireWall kuralı var görünüyor.");
        return false;
    }
    logKind("FIREWALL", serviceName + " için, Güvenlik duvarı istisnası sağlancak?");
    QString text = recorded;
    for (const char* direction : {"in", "out"}) {
        text += QString("name=%1\ndescription=%2 Firewall Kuralı\napplication=%3\nservice=%2\nprotocol=TCP\n"
                        "localport=%4\ngrouping=Dorv\ndirection=%5\naction=allow\n\n")
                    .arg(rule, serviceName, program)
                    .arg(port)
                    .arg(direction);
        // Nothing is opened: the rule is only recorded for the administrator, who opens the port if needed.
        logKind("FIREWALL", QString(direction == QString("in") ? "IN...Code:" : "OUT..Code:") +
                                "0 ResB:-1 Msg:Kaydedildi, güvenlik duvarı değiştirilmedi");
    }
    writeFile(recordFile, text.toUtf8());
    logKind("FIREWALL", serviceName + " Kural adında FireWall Kuralı Eklendi.");
    return true;
}

void WriteSrvMgrLog(const QString& text) {
    try {
        appendToFile(dataFolder() + "srvmgr.txt",
                     (QDateTime::currentDateTime().toString("dd.MM.yy hh:mm:ss") + "->" + text + "\n").toUtf8());
    } catch (const std::exception&) {
        // The manager's log is a convenience; it never stops the service.
    }
}

void logStartUp(const QStringList& arguments, int port, const QString& alertServerName) {
    for (int i = 1; i < arguments.size(); ++i)
        logKind("", "Params " + QString::number(i) + " : " + arguments[i]);
    logKind("STARTUP", "DoLogAp=True");
    logKind("STARTUP", FileVersionString());
    const QString module = QFileInfo(GetModulePath()).fileName();
    logKind("STARTUP", "ZelvoReportingService Entry, (" + module + ")");
    logKind("STARTUP", "ZelvoReportingService Port (" + QString::number(port) + ")");
    logKind("EXE", "Version Info");
    logKind("EXE", "FileVersion       : " + FileVersionString());
    logKind("EXE", "OriginalFilename  : " + module);
    logKind("EXE", "ProductVersion    : " + FileVersionString());
    WriteLog("");
    struct sysinfo memory {};
    ::sysinfo(&memory);
    const unsigned long long unit = memory.mem_unit ? memory.mem_unit : 1;
    const unsigned long long total = memory.totalram * unit, free = memory.freeram * unit;
    logKind("SYS", "-İşlemci     : " + QSysInfo::currentCpuArchitecture());
    logKind("SYS", "-PageSize    : " + QString::number(::sysconf(_SC_PAGESIZE)));
    logKind("SYS", "-İşlemciAdet : " + QString::number(QThread::idealThreadCount()));
    logKind("SYS", "-AppModuleName : " + module);
    logKind("SYS", "-ProgramPath   : " + dataFolder());
    logKind("SYS", "-WinUserName   : " + GetWindowsUserName());
    logKind("SYS", "-HostName      : " + QHostInfo::localHostName());
    logKind("SYS", "-MemoryLoad      : " + QString::number(total ? 100 - free * 100 / total : 0) + "%");
    logKind("SYS", "-TotalPhys       : " + kilobytes(total));
    logKind("SYS", "-AvailPhys       : " + kilobytes(free));
    logKind("SYS", "-TotalPageFile   : " + kilobytes(memory.totalswap * unit));
    logKind("SYS", "-AvailPageFile   : " + kilobytes(memory.freeswap * unit));
    logKind("SYS", "-WinVer          : " + QSysInfo::kernelVersion() + "." + QSysInfo::productType());
    logKind("AlertSrvAppName", alertServerName);
}

} // namespace kavrel::service
