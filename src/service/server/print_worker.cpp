#include "service/server/print_worker.h"

#include "core/log/log.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "service/server/service_log.h"

#include <QCoreApplication>
#include <QProcess>

namespace kavrel::service {
namespace {

/// A time of day that is set: a value after day zero, or any time but midnight.
bool isBound(const QDateTime& moment) {
    return moment.isValid() && (moment.date() > QDate(1900, 1, 1) || moment.time() != QTime(0, 0));
}

sql::Result run(const QString& statement, const Values& values = {}) {
    sql::Outcome outcome = db().run(statement, values);
    return outcome.results.empty() ? sql::Result{} : std::move(outcome.results.front());
}

/// A statement of the production-alert tick, whose failure the tick logs with the statement.
sql::Result opened(const QString& name, const QString& statement, const Values& values = {}) {
    try {
        return run(statement, values);
    } catch (const std::exception& error) {
        logKind("HATA", "ExEmlSmsUyrTm002 :" + QString::fromUtf8(error.what()));
        WriteLog("[" + name + "] " + statement);
        throw;
    }
}

} // namespace

bool runsAt(const QString& runDays, const QDateTime& start, const QDateTime& end, const QDateTime& now) {
    const int day = now.date().dayOfWeek() - 1;
    if (runDays.size() <= day || runDays[day] != '1')
        return false;
    if (isBound(start) && now.time() < start.time())
        return false;
    return !(isBound(end) && now.time() > end.time());
}

bool PrintWorker::launch(const QString& argument) {
    WriteLog(QString::number(QCoreApplication::applicationPid()) + " " + program + " " + argument);
    if (!fileExists(program))
        return false;
    return QProcess::startDetached(program, argument.split(' ', Qt::SkipEmptyParts));
}

QStringList PrintWorker::productionAlerts(const QDateTime& now) {
    QStringList launched;
    if (!db().isOpen())
        return launched;
    try {
        const sql::Result definitions = opened("qryKvamSms", "SELECT TOP 100 * FROM KVAMSMS (NOLOCK)");
        const sql::Result events = opened("qryKvamMsgEv", R"(
            SELECT TOP 100 A.* FROM VE_KVAMMSGEVENT A WHERE ISNULL(A.STATUS, 0) = 0)");
        const auto startWith = [&](const QString& argument) {
            if (launch(argument))
                launched << argument;
        };
        if (!events.rows.empty())
            startWith("KVAMEVENTMSG");
        const auto at = [&](const Values& row, const char* column) { return row[definitions.indexOf(column)]; };
        for (const Values& row : definitions.rows) {
            if (!runsAt(at(row, "RUNDAYS").toString(), at(row, "STARTTIME").toDateTime(),
                        at(row, "ENDTIME").toDateTime(), now))
                continue;
            const int kind = at(row, "SMSTYPE").toInt();
            if (kind == 1) {
                startWith("VARDIYADEGISIMI " + QString::number(at(row, "KVAMSMSID").toInt()));
            } else if (kind == 4) {
                const sql::Result stations =
                    opened("qryWorkStations", R"(
                    SELECT PWORKSTATIONID FROM PWORKSTATION WHERE COMPANYID = :COMPANYID
                    AND (:CENTER = 0 OR PWORKCENTERID = :CENTER) AND (:STATION = 0 OR PWORKSTATIONID = :STATION))",
                           {at(row, "COMPANYID"), at(row, "PWORKCENTERID").toInt(), at(row, "PWORKSTATIONID").toInt()});
                for (const Values& station : stations.rows) {
                    const Value last = db().scalar(
                        "SELECT MAX(LASTSENDDATE) FROM SMSSENDHISTORY WHERE COMPANYID = :C AND PWORKSTATIONID = :S",
                        at(row, "COMPANYID"), station[0]);
                    // A station that has no history never starts the periodic messages; the worker is told the
                    // rule whose messages are due.
                    if (!last.isNull() && last.toDateTime().secsTo(now) / 3600 >= at(row, "CYCLEPRIOD").toInt()) {
                        startWith("PERIYODIK " + QString::number(at(row, "KVAMSMSID").toInt()));
                        return launched;
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        logKind("HATA", "EMail Sms Uyarılarında Hata :" + QString::fromUtf8(error.what()));
    }
    return launched;
}

QStringList PrintWorker::labelPrints() {
    try {
        const sql::Result labels = run(R"(
            SELECT A.*, (SELECT TOP 1 B.SUBENO FROM SUBE B WHERE A.COMPANYID = B.COMPANYID AND A.SUBEID = B.SUBEID) SUBENO
            FROM VE_LABELPRINTHISTORY A WHERE ISNULL(A.SENDPRINT, 0) = 0)");
        if (labels.rows.empty())
            return {};
        if (!fileExists(program)) {
            WriteLog("** ZelvoPrint.exe NOT found !");
            return {};
        }
        return launch("PRINT") ? QStringList{"PRINT"} : QStringList{};
    } catch (const std::exception& error) {
        logKind("HATA", "ExPHT0001 Label Print Timer Hata 69 : " + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace kavrel::service
