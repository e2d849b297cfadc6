#include "service/server/production_timers.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "service/server/service_log.h"

namespace kavrel::service {
namespace {

constexpr int CompanyType = 1;

/// A shift runs from its start (exclusive) to its finish (inclusive), over midnight when it finishes before it starts.
bool runs(const OeePreparation::Shift& shift, const QTime& now) {
    if (shift.finish > shift.start)
        return now > shift.start && now <= shift.finish;
    return now > shift.start || now <= shift.finish;
}

} // namespace

void OeeVerisiHazirla(int companyId, const QDate& start, const QDate& end) {
    db().execute("EXEC PROC_ANL_ANLCONTROL :COMPANYID, :STARTDATE, :ENDDATE, 0", companyId, start, end);
}

void prepareAllCompanies(const QDate& today) {
    const sql::Result prepared =
        db().select("SELECT COMPANYID, MAX(TRANSDATE) FROM KVAMOEETEEP GROUP BY COMPANYID ORDER BY COMPANYID");
    if (!prepared.rows.empty()) {
        for (const Values& company : prepared.rows)
            OeeVerisiHazirla(company[0].toInt(), company[1].toDate(), today);
        return;
    }
    for (const Values& company :
         db().select("SELECT COMPANYID FROM COMPANY WHERE COMPANYTYPE = :TYPE ORDER BY COMPANYID", CompanyType).rows)
        OeeVerisiHazirla(company[0].toInt(), today.addDays(-7), today);
}

void OeeVerisiKontrol(QDateTime& lastOeeRunDate, const QDateTime& now) {
    const Value newest =
        db().scalar("SELECT MAX(TRANSDATE) TARIH FROM KVAMOEETEEP WHERE COMPANYID = :COMPANYID", session().CompanyId);
    if (!newest.isNull() && (!lastOeeRunDate.isValid() || newest.toDateTime() > lastOeeRunDate))
        lastOeeRunDate = newest.toDateTime();
    const QDateTime from = lastOeeRunDate.isValid() ? lastOeeRunDate : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    if (from.secsTo(now) / 60 <= 15)
        return;
    OeeVerisiHazirla(session().CompanyId, from.date(), now.date());
    lastOeeRunDate = now;
}

int OeePreparation::OEEAnalizleriHazirla(const Settings& settings, const QDateTime& now) {
    int next = Tick;
    try {
        bool due = false;
        QString done = "OEE Analizleri Hazirlandı.";
        if (settings.mode == AtTimeOfDay) {
            due = now.time().hour() == settings.timeOfDay.hour() && now.time().minute() == settings.timeOfDay.minute();
            // The next check comes after the minute, so that the time is not prepared twice.
            if (due)
                next = AfterPreparation;
        } else if (settings.mode == EveryHours) {
            due = !lastPreparation.isValid() || lastPreparation.secsTo(now) / 3600 >= settings.hours;
            done = "OEE Analizleri " + QString::number(settings.hours) + " Saat Ara İle Hazirlandı.";
        } else if (settings.mode == AfterEachShift) {
            if (shifts.empty())
                for (const Values& row :
                     db().select("SELECT DISTINCT STARTTIME, FINISHTIME FROM PSHIFTTIME ORDER BY STARTTIME").rows)
                    shifts.push_back({row[0].toDateTime().time(), row[1].toDateTime().time()});
            for (Shift& shift : shifts) {
                const bool over = !runs(shift, now.time());
                due = due || (over && !shift.handled);
                shift.handled = over;
            }
        }
        if (due) {
            logKind("INFO", "OEE Analizleri Hazırlamaya Başladı.");
            prepareAllCompanies(now.date());
            lastPreparation = now;
            logKind("INFO", done);
        }
    } catch (const std::exception& error) {
        logKind("HATA", "OEEAnalizleriHAzirla Hata Oluştu. Tekrar deneyiniz : " + QString::fromUtf8(error.what()));
    }
    return next;
}

bool maintenanceDue(const QTime& configured, const QTime& now) { return std::abs(configured.secsTo(now)) / 60 == 1; }

void BakimVerisiniHazirla(const QDate& today, int days) {
    for (const Values& company :
         db().select("SELECT COMPANYID FROM COMPANY WHERE COMPANYTYPE = :TYPE ORDER BY COMPANYID", CompanyType).rows)
        db().execute("EXEC PROC_MAINTENANCEPLAN_REQUESTER :COMPANYID, :STARTDATE, :ENDDATE", company[0], today,
                     today.addDays(days));
    logKind("INFO", "Bakım Servisi Çalıştı.");
}

} // namespace kavrel::service
