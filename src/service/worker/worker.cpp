#include "service/worker/worker.h"

#include "core/log/log.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "service/worker/label_job.h"
#include "service/worker/monitoring_alerts.h"
#include "service/worker/report_alerts.h"
#include "service/worker/worker_module.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>

#include <unistd.h>

namespace kavrel::service {

/// Watches the run from beside the main thread, and ends the process when a job has run too long, whatever it is
/// doing then.
class StatusThread final : public QThread {
public:
    explicit StatusThread(RunLimit limit) : limit(std::move(limit)) {
        WriteLog("** [DEBUG] TApplicationThread " + QString::number(this->limit.minutes) + " dakika için oluşturuldu ");
    }

    void run() override {
        while (!isInterruptionRequested()) {
            for (int slept = 0; slept < limit.minuteMs; slept += SleepSlice) {
                QThread::msleep(std::min(SleepSlice, limit.minuteMs - slept));
                if (isInterruptionRequested())
                    return;
            }
            ++minutesPassed;
            WriteLog("[ THREAD ] sayaç = " + QString::number(minutesPassed) + " dakika geçti " +
                     QString::number(workerModule().preparedPages) + " Sayfa Hazırlandı ");
            if (minutesPassed >= limit.minutes) {
                WriteLog("  [FAIL] *** Terminated by Self AppThread... " + QString::number(limit.minutes) +
                         " Dakika beklendi");
                if (limit.kill)
                    return limit.kill();
                ::_exit(WorkerTimedOut);
            }
        }
    }

private:
    // Short enough that a finished run does not wait for the rest of a minute.
    static constexpr int SleepSlice = 100;
    RunLimit limit;
    int minutesPassed = 0;
};

RunWatch::RunWatch(const RunLimit& limit) : thread(std::make_unique<StatusThread>(limit)) { thread->start(); }

RunWatch::~RunWatch() {
    thread->requestInterruption();
    thread->wait();
}

namespace {

QString word(const QStringList& words, int position) { return position < words.size() ? words[position] : ""; }

bool runExport(const QStringList& words) {
    const ExportOptions options = exportOptionsOf(words);
    WriteRunLog("EXPORT TRSId: " + word(words, 1) + " Quality: " + word(words, 2) + " Compressed: " + word(words, 3) +
                " Optimized: " + word(words, 4));
    bool isNumber = false;
    const int id = word(words, 1).toInt(&isNumber);
    if (!isNumber)
        throw Error("'" + word(words, 1) + "' is not a valid integer value");
    const sql::Result entry = db().select("SELECT * FROM JELTSCHEDULER WHERE JELTSCHEDULERID = :JELTSCHEDULERID", id);
    if (entry.rows.empty()) {
        WriteRunLog(word(words, 1) + " Scheduler Bulunamadı");
        return false;
    }
    setRunCompany(entry.rows.front()[entry.indexOf("COMPANYID")].toInt());
    WriteRunLog("ZelvoPrint Rapor Oluşturulmaya Başlandı");
    const AlertOutcome outcome = RunAlert(id, options.quality, options.compressed, options.optimized);
    WriteRunLog(outcome.sent ? "ZelvoPrint Rapor Gönderildi" : "** ZelvoPrint Rapor Gönderilemedi !");
    return !outcome.failed;
}

} // namespace

ExportOptions exportOptionsOf(const QStringList& words) {
    ExportOptions options;
    bool isNumber = false;
    const int quality = word(words, 2).toInt(&isNumber);
    options.quality = !isNumber ? 100 : quality < 1 ? 10 : quality > 100 ? 100 : quality;
    options.compressed = word(words, 3) == "1";
    options.optimized = word(words, 4) != "0";
    return options;
}

bool Acilis(const QStringList& words) {
    try {
        readWorkerSettings();
        const QString folder = workerModule().exportFolder();
        QDir().mkpath(folder);
        ReconnectToSQL();
        WriteRunLog("ZelvoPrint ConnectToSQL Bağlandı [" + db().address().database + "]");
        WriteRunLog("ZelvoPrint ReportExportPath [" + folder + "]");
        if (words.isEmpty())
            return true;
        WriteRunLog("Gelen Parametre " + words.join(' '));
        const QString& job = words.first();
        if (job == "PRINT") {
            WriteRunLog("CompanyId (" + word(words, 1) + ") CPeriodId (" + word(words, 2) + ")");
            return printPendingLabels();
        }
        if (job == "EXPORT")
            return runExport(words);
        if (job == "KVAMEVENTMSG")
            return KvamEventSmsUyarilari(MonitoringKind::Event, {});
        if (job == "VARDIYADEGISIMI")
            return KvamEventSmsUyarilari(MonitoringKind::ShiftChange, word(words, 1));
        if (job == "PERIYODIK")
            return KvamEventSmsUyarilari(MonitoringKind::Periodic, word(words, 1));
        return true;
    } catch (const std::exception& error) {
        WriteLog("ZelvoPrint Çalışmadı. Hata" + QString::fromUtf8(error.what()));
        WriteLog("  ZelvoPrint parametreler =" + words.join(' '));
        return false;
    }
}

int runWorker(const QStringList& words, const RunLimit& limit) {
    setLogProcessId(QCoreApplication::applicationPid());
    WriteLog("[INFO] First Entry PID = " + QString::number(QCoreApplication::applicationPid()));
    const RunWatch status(limit);
    int exitCode = WorkerDone;
    if (!ConnectToSQL()) {
        WriteTaggedLog("DPR", "frmServer.ConnectToSQL NOT Connected. Terminated with fail..");
        exitCode = WorkerFailed;
    } else {
        try {
            if (!Acilis(words))
                exitCode = WorkerFailed;
        } catch (const std::exception& error) {
            WriteTaggedLog("DPR", "ExServAcilis001 : " + QString::fromUtf8(error.what()));
            exitCode = WorkerFailed;
        }
        db().close();
    }
    return exitCode;
}

} // namespace kavrel::service
