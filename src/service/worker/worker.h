#pragma once

#include <QStringList>

#include <functional>
#include <memory>

/// ZelvoPrint, the one-shot worker that the reporting service starts for one job: the pending labels ("PRINT"), one
/// scheduled report alert ("EXPORT"), or the production-monitoring messages ("KVAMEVENTMSG", "VARDIYADEGISIMI",
/// "PERIYODIK"). It never asks anything: every outcome goes to its own log file and to LOGS.
namespace kavrel::service {

/// The exit codes of a run. The service reads nothing back, so a failure is told by the code and the log.
enum WorkerExit { WorkerDone = 0, WorkerFailed = 1, WorkerTimedOut = 9 };

/// The options of "EXPORT": its words 3 to 5.
struct ExportOptions {
    int quality = 100;
    bool compressed = false;
    bool optimized = true;
};
ExportOptions exportOptionsOf(const QStringList& words);

/// How long a run may last before the status thread ends the process.
struct RunLimit {
    int minutes = 24;
    int minuteMs = 60'000;
    /// What ends the process; by default an immediate exit with WorkerTimedOut.
    std::function<void()> kill;
};

/// The status thread: from its making it writes a line each minute, and ends the process once the limit is reached.
/// Its end stops the thread without waiting for the rest of a minute.
class RunWatch {
public:
    explicit RunWatch(const RunLimit& limit);
    ~RunWatch();

private:
    std::unique_ptr<class StatusThread> thread;
};

/// Runs the job of the words (the command line without the program) and answers the exit code.
int runWorker(const QStringList& words, const RunLimit& limit = {});

/// The job dispatch, on a connection that is open: false when the job failed.
bool Acilis(const QStringList& words);

} // namespace kavrel::service
