#include "service/server/alert_reminders.h"

#include "forms/library/calendar_views.h"
#include "platform/data/database.h"

namespace kavrel::service {

QString exportArguments(int schedulerId, int quality, bool compressed, bool optimized) {
    return "EXPORT " + QString::number(schedulerId) + " " + QString::number(quality) + " " + (compressed ? "1" : "0") +
           " " + (optimized ? "1" : "0");
}

void AlertReminders::load() {
    const sql::Result rows = db().select(R"(
        SELECT A.* FROM JELTSCHEDULER A WHERE A.GLBALERTID IN (SELECT B.GLBALERTID FROM GLBALERTS B
        WHERE B.SENDEMAIL = 'E' AND (ISNULL(B.TRIGTYPE, 0) = 0
        OR (B.TRIGTYPE = 1 AND A.ROOT > 0 AND A.REMINDERDATE > DATEADD(HOUR, -1, GETDATE())))))");
    const auto column = [&](const Values& row, const char* name) { return row[rows.indexOf(name)]; };
    loaded.clear();
    for (const Values& row : rows.rows)
        loaded.push_back({.id = column(row, "JELTSCHEDULERID").toInt(),
                          .caption = column(row, "CAPTION").toString(),
                          .reminder = column(row, "REMINDERDATE").toDateTime(),
                          .start = column(row, "STARTDATE").toDateTime(),
                          .finish = column(row, "FINISHDATE").toDateTime(),
                          .minutesBefore = column(row, "REMINDERMINUTES").toInt(),
                          .recurrence = column(row, "RECURRENCEINFO").toBytes()});
}

std::vector<AlertEntry> AlertReminders::due(const QDateTime& now) const {
    std::vector<AlertEntry> found;
    for (const AlertEntry& entry : loaded)
        if (entry.reminder.isValid() && entry.reminder <= now)
            found.push_back(entry);
    return found;
}

void AlertReminders::dismiss(const AlertEntry& entry, const QDateTime& now) {
    const auto next = nextOccurrence(Value(entry.recurrence), entry.start, entry.minutesBefore, now);
    if (!next) {
        db().execute("UPDATE JELTSCHEDULER SET REMINDERDATE = NULL WHERE JELTSCHEDULERID = :ID", entry.id);
        return;
    }
    const QDateTime finish = entry.finish.isValid() ? entry.finish.addSecs(entry.start.secsTo(*next)) : QDateTime();
    db().execute(R"(
        UPDATE JELTSCHEDULER SET REMINDERDATE = :REMINDER, STARTDATE = :START, FINISHDATE = :FINISH
        WHERE JELTSCHEDULERID = :ID)",
                 next->addSecs(-60 * qint64(entry.minutesBefore)), *next, finish.isValid() ? Value(finish) : Value(),
                 entry.id);
}

} // namespace kavrel::service
