#pragma once

#include <QString>
#include <QStringList>

/// The process frame of the reporting service: its name, one running instance per name, the log of its start,
/// the firewall step, and the systemd unit that runs it as a daemon.
namespace kavrel::service {

/// "ZelvoReportingService" and the instance's name right after it.
QString serviceNameOf(const QString& alertServerName);

/// "INSTALL" or "UNINSTALL" after "-", "/" or "\", in any case, anywhere on the command line.
bool isInstallRun(const QStringList& arguments);
bool isUninstallRun(const QStringList& arguments);

/// Holds the lock of one service name while it lives; a second holder of the same name is refused.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();
    bool held() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

/// The user unit of systemd that runs the program with that data folder.
QString systemdUnitText(const QString& serviceName, const QString& program, const QString& dataFolder);
/// Where the user's units lie: ~/.config/systemd/user/, or under XDG_CONFIG_HOME.
QString systemdUnitPath(const QString& serviceName);
/// Whether systemd started this process.
bool startedBySystemd();

/// The firewall is not changed: the rule that the service would open is recorded in the data folder instead, and
/// a recorded rule counts as present. Answers whether it recorded one now.
bool recordFirewallRule(const QString& serviceName, int port, const QString& program, const QString& recordFile);

/// Appends "dd.MM.yy hh:mm:ss->" and the text to "srvmgr.txt" of the data folder; failures are swallowed.
void WriteSrvMgrLog(const QString& text);

/// The processor's architecture and type by their numbers, as the start-up log names them: "x86 (0)", "unknown (7)".
QString processorArchitectureText(int architecture);
QString processorTypeText(int type);

/// The memory that programs may still take, in bytes, from the kernel's account of it; `otherwise` without one.
unsigned long long availableMemory(const QString& meminfo, unsigned long long otherwise);

/// Writes the lines of the start-up that tell the program, the machine and the port.
void logStartUp(const QStringList& arguments, int port);

/// Writes the lines of the service object's making: the settings file it read, its port and its instance's name.
void logServiceCreation(const QString& settingsFile, int port, const QString& alertServerName);

/// Writes the line that compares the account the service runs under with the user; a first argument "RAVOV"
/// writes a line of its own instead.
void logServiceAccount(const QStringList& arguments);

} // namespace kavrel::service
