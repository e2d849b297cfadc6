#pragma once

#include "platform/data/memory_data.h"
#include "service/settings/service_settings.h"

#include <QString>

#include <atomic>

/// The worker's central data module: its settings, its connection, the run's company and its log routines.
namespace kavrel::service {

struct WorkerModule {
    TupMemoryData configTable;
    TDMModule Module; ///< the settings record that the worker shares with the service
    ConnectionValues values;
    QString RootPath; ///< the installation's folder, ending in "/"
    QString varReport_Output_Path = "Export";
    bool detailedPrintLog = true;      ///< off with ZELVOPRINT NoPrintLog=1
    std::atomic<int> preparedPages{0}; ///< of the report being laid out, for the status thread

    WorkerModule();
    /// The export folder: the root folder and the export folder's name, ending in "/".
    QString exportFolder() const { return RootPath + varReport_Output_Path + "/"; }
};
WorkerModule& workerModule();

/// "[" + kind + "] " + text in the log file.
void WriteTaggedLog(const QString& kind, const QString& text);
/// A step of the run: a log line and, while connected, a LOGS row.
void WriteRunLog(const QString& text);
/// A line of the detailed print log, which the setting NoPrintLog switches off.
void WriteDebugLog(const QString& text);

/// Reads the settings file into the record and the session (ParametreAyarlari); errors are logged.
void readWorkerSettings();
/// Connects with the settings; false, with the reason in the log, when the server cannot be reached.
bool ConnectToSQL();
/// Connects again, logging the outcome.
void ReconnectToSQL();

/// Sets the run's company and takes its first period (the first COMPANY row whose parent it is; 0 without one).
void setRunCompany(int companyId);

/// Where the worker's templates are: the report folder of the installation.
QString GetReportsFolder();

/// The size of a file, -1 when it cannot be read.
qint64 GetFileSize(const QString& fileName);

} // namespace kavrel::service
