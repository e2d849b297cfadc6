#include "forms/library/event_alerts.h"

#include "core/data/field_copy.h"
#include "core/data/kept_select.h"
#include "core/data/keys.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int FiredByCardEvent = 1;

void schedule(DataSet& pattern, int root, int recordId) {
    TupQuery entry("SELECT * FROM JELTSCHEDULER WHERE 0 = 1");
    entry.Append();
    KarsilikliAlanYaz(pattern, entry);
    const QDateTime now = ServerNow();
    for (const char* moment : {"STARTDATE", "FINISHDATE", "REMINDERDATE", "ACTUALSTART", "ACTUALFINISH"})
        entry[moment] = now;
    entry["REMINDERMINUTES"] = 0;
    entry["TYPEID"] = 0;
    entry["JELTSCHEDULERID"] = GetMaxId("JELTSCHEDULER", "JELTSCHEDULERID");
    entry["ROOT"] = root;
    entry["ROOTID"] = recordId;
    entry.Post();
}

} // namespace

void EventToAlert(int Root, RecordEvent EventType, int ReceiptId) {
    // Most kinds have no alert for the event. The alerts are kept until their rows change; only their patterns are read
    // each time, as firing an alert adds entries.
    thread_local KeptSelect alerts({"GLBALERTS"}, R"(SELECT TOP 1 1 FROM GLBALERTS
        WHERE COMPANYID = :CI AND TRANSROOT = :ROOT AND EVENTTYPE = :EVENT AND TRIGTYPE = :TRIGTYPE)");
    if (alerts.rows({session().CompanyId, Root, int(EventType), FiredByCardEvent}).rows.empty())
        return;
    // An alert's first entry that belongs to no record is its pattern.
    for (DataSet& pattern : TupQuery(R"(
            SELECT * FROM JELTSCHEDULER WHERE COMPANYID = :CI AND JELTSCHEDULERID IN (
                SELECT MIN(S.JELTSCHEDULERID)
                FROM GLBALERTS A JOIN JELTSCHEDULER S ON S.COMPANYID = A.COMPANYID AND S.GLBALERTID = A.GLBALERTID
                WHERE A.COMPANYID = :CI AND A.TRANSROOT = :ROOT AND A.EVENTTYPE = :EVENT AND A.TRIGTYPE = :TRIGTYPE
                  AND ISNULL(S.ROOT, 0) = 0
                GROUP BY A.GLBALERTID))",
                                     session().CompanyId, Root, EventType, FiredByCardEvent))
        schedule(pattern, Root, ReceiptId);
}

} // namespace kavrel
