#include "service/server/calculation_thread.h"

#include "core/log/log.h"
#include "core/session/workstation.h"
#include "core/settings/ini_file.h"

#include <QCoreApplication>
#include <QHostInfo>

namespace kavrel::service {

QString ReplaceSqlPlaceholders(QString statement, int companyId) {
    return statement.replace("$$COMPANYID$$", QString::number(companyId))
        .replace("$$PERIODID$$", "")
        .replace("$$THREADID$$", QString::number(QCoreApplication::applicationPid()))
        .replace("$$MACHINENAME$$", QHostInfo::localHostName())
        .replace("$$USERNAME$$", GetWindowsUserName())
        .replace("$$MACHINEHID$$", GetHIDText());
}

CalculationThread::CalculationThread(sql::Address database, QString settingsPath, int pass, int minute)
    : database(std::move(database)), settingsPath(std::move(settingsPath)), pass(unsigned(pass)),
      minute(unsigned(minute)), thread([this] { loop(); }) {}

CalculationThread::~CalculationThread() {
    {
        const std::lock_guard lock(guard);
        ending = true;
    }
    wake.notify_all();
    thread.join();
}

void CalculationThread::loop() {
    unsigned fIncLeft = 0;
    std::unique_ptr<sql::Connection> connection;
    for (;;) {
        {
            std::unique_lock lock(guard);
            if (wake.wait_for(lock, std::chrono::milliseconds(pass), [this] { return ending.load(); }))
                return;
        }
        try {
            const IniFile ini = LoadIniFile(settingsPath);
            const unsigned fInterval =
                std::max(1u, unsigned(ini.ReadInteger("OEE", "KVAMOEETEEP_CALC_Timer", 5)) * minute);
            const bool fEnabled = ini.ReadBool("OEE", "KVAMOEETEEP_CALC");
            const QString statement =
                QString::fromUtf8(QByteArray::fromBase64(ini.ReadString("OEE", "KVAMOEETEEP_CALC_Proc").toLatin1()));
            if (statement.trimmed().isEmpty() || !fEnabled)
                continue;
            fIncLeft += pass;
            // Unsigned, as the interval is: one below a pass never runs.
            if (fIncLeft < fInterval - pass)
                continue;
            if (!connection || !connection->isOpen())
                connection = std::make_unique<sql::Connection>(database);
            connection->run(ReplaceSqlPlaceholders(statement, ini.ReadInteger("Database", "CompanyID", 0)));
            ++runs_;
        } catch (const std::exception& error) {
            WriteLog("ExQvtTrdTimer001 : " + QString::fromUtf8(error.what()));
        }
        fIncLeft = 0;
    }
}

} // namespace kavrel::service
