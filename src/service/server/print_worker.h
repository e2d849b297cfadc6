#pragma once

#include <QDateTime>
#include <QStringList>

/// Starts the print worker for the jobs that the database holds: labels waiting to be printed, and the messages of
/// production monitoring. The worker records what it has done; until then each tick starts it again.
namespace kavrel::service {

class PrintWorker {
public:
    /// `program` is the worker's file.
    explicit PrintWorker(QString program) : program(std::move(program)) {}

    /// The production-alert tick: answers the arguments it started the worker with.
    QStringList productionAlerts(const QDateTime& now);
    /// The print-history tick: "PRINT" when labels wait, and the worker exists.
    QStringList labelPrints();

    /// Starts the worker without waiting; false when it is missing or does not start.
    bool launch(const QString& argument);

private:
    QString program;
};

/// Whether a definition runs at that moment: its weekday is "1" in RUNDAYS (Monday first), and the time of day lies
/// within STARTTIME and ENDTIME where they are set.
bool runsAt(const QString& runDays, const QDateTime& start, const QDateTime& end, const QDateTime& now);

} // namespace kavrel::service
