#include "service/daemon/service_process.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "service/server/service_log.h"

#include <QDateTime>
#include <QFile>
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

/// The numbers by which the start-up log names this machine's processor.
struct Processor {
    int architecture, type;
};

Processor thisProcessor() {
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == "x86_64")
        return {9, 8664};
    if (cpu == "i386")
        return {0, 586};
    if (cpu == "ia64")
        return {6, 2200};
    if (cpu.startsWith("arm"))
        return {5, 0};
    return {-1, 0};
}

/// Size of the process's address space and how much of it is not yet taken, from the kernel's account of it.
std::pair<unsigned long long, unsigned long long> virtualMemory() {
    unsigned long long used = 0;
    QFile file("/proc/self/status");
    const QString status = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    static const QRegularExpression size("^VmSize:\\s+(\\d+) kB", QRegularExpression::MultilineOption);
    if (const auto match = size.match(status); match.hasMatch())
        used = match.captured(1).toULongLong() * 1024;
    // The user half of a 64-bit address space is 128 TB, of a 32-bit one 2 GB.
    const unsigned long long total = sizeof(void*) == 8 ? (1ULL << 47) : (1ULL << 31);
    return {total, total > used ? total - used : 0};
}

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
                   // Every client, report and database connection is a descriptor; the servers' own caps stay below
                   // the usual 1,024 too, so this is room rather than the guard.
                   "LimitNOFILE=8192\n"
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

unsigned long long availableMemory(const QString& meminfo, unsigned long long otherwise) {
    static const QRegularExpression available("^MemAvailable:\\s+(\\d+) kB", QRegularExpression::MultilineOption);
    const auto match = available.match(meminfo);
    return match.hasMatch() ? match.captured(1).toULongLong() * 1024 : otherwise;
}

QString processorArchitectureText(int architecture) {
    const char* text = architecture == 0   ? "x86"
                       : architecture == 5 ? "ARM"
                       : architecture == 6 ? "Intel Itanium-based"
                       : architecture == 9 ? "x64 (AMD or Intel)"
                                           : "unknown";
    return QString(text) + " (" + QString::number(architecture) + ")";
}

QString processorTypeText(int type) {
    const char* text = type == 386    ? "PROCESSOR_INTEL_386"
                       : type == 486  ? "PROCESSOR_INTEL_486"
                       : type == 586  ? "PROCESSOR_INTEL_PENTIUM"
                       : type == 2200 ? "PROCESSOR_INTEL_IA64"
                       : type == 8664 ? "PROCESSOR_AMD_X8664"
                                      : "unknown";
    return QString(text) + " (" + QString::number(type) + ")";
}

void logStartUp(const QStringList& arguments, int port) {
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
    // The build records no special build, build information or hash: their lines stay empty.
    logKind("EXE", "SpecialBuild      : ");
    logKind("EXE", "BuildInfo         : ");
    logKind("EXE", "Hash              : ");
    WriteLog("");
    struct sysinfo memory {};
    ::sysinfo(&memory);
    const unsigned long long unit = memory.mem_unit ? memory.mem_unit : 1;
    const unsigned long long total = memory.totalram * unit;
    // What programs can still have, with the cache that the kernel gives up; the free pages alone are far fewer.
    QFile meminfo("/proc/meminfo");
    const unsigned long long free = availableMemory(
        meminfo.open(QIODevice::ReadOnly) ? QString::fromLatin1(meminfo.readAll()) : QString(), memory.freeram * unit);
    const Processor processor = thisProcessor();
    logKind("SYS", "-İşlemci     : " + processorArchitectureText(processor.architecture));
    logKind("SYS", "-PageSize    : " + QString::number(::sysconf(_SC_PAGESIZE)));
    logKind("SYS", "-İşlemciAdet : " + QString::number(QThread::idealThreadCount()));
    logKind("SYS", "-İşlemciTürü : " + processorTypeText(processor.type));
    logKind("SYS", "-AppModuleName : " + module);
    logKind("SYS", "-ProgramPath   : " + dataFolder());
    logKind("SYS", "-WinUserName   : " + GetWindowsUserName());
    logKind("SYS", "-DomainName    : " + QHostInfo::localDomainName());
    logKind("SYS", "-HostName      : " + QHostInfo::localHostName());
    logKind("SYS", "-MemoryLoad      : " + QString::number(total ? 100 - free * 100 / total : 0) + "%");
    logKind("SYS", "-TotalPhys       : " + kilobytes(total));
    logKind("SYS", "-AvailPhys       : " + kilobytes(free));
    logKind("SYS", "-TotalPageFile   : " + kilobytes(memory.totalswap * unit));
    logKind("SYS", "-AvailPageFile   : " + kilobytes(memory.freeswap * unit));
    const auto [totalVirtual, availVirtual] = virtualMemory();
    logKind("SYS", "-TotalVirtual    : " + kilobytes(totalVirtual));
    logKind("SYS", "-AvailVirtual    : " + kilobytes(availVirtual));
    logKind("SYS", "-ExtendedVirtual : " + kilobytes(0));
    if (QSysInfo::kernelVersion().isEmpty())
        logKind("SYS", "-OS version : ?");
    else
        logKind("SYS", "-WinVer          : " + QSysInfo::kernelVersion() + "." + QSysInfo::productType());
}

void logServiceCreation(const QString& settingsFile, int port, const QString& alertServerName) {
    logKind("SERVICE INSTALL", "Başlatıldı ..");
    logKind("SYSTEM.INI", settingsFile);
    logKind("AlertSrvPortNo", QString::number(port));
    logKind("AlertSrvAppName", alertServerName);
    logKind("SERVICE INSTALL", "Bitti ..");
}

void logServiceAccount(const QStringList& arguments) {
    if (arguments.size() > 1 && arguments[1] == "RAVOV") {
        logKind("", "RAVOV Parametresi İle Çalıştırıldı");
        return;
    }
    // A user unit of systemd, like the foreground, runs under the account of the user who installed it.
    logKind("COMPARE", "ServiceStartName, userName= [" + GetWindowsUserName() + "] [" + GetWindowsUserName() + "]");
}

} // namespace kavrel::service
