#include "forms/library/monitoring_messages.h"

#include "core/data/keys.h"
#include "core/messages/translation.h"
#include "core/numbers/dates.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/ui/edits/edits.h"

#include <QLocale>

namespace kavrel {
namespace {

constexpr int MessageStatus = 2;

QString quantityText(double quantity) { return QLocale(QLocale::Turkish).toString(qint64(std::llround(quantity))); }

/// The one or two latest shifts of the company's last station that began within the day before now.
std::optional<std::pair<QDateTime, QDateTime>> latestShifts(int count) {
    const sql::Result shifts = db().select(R"(
        SELECT TOP (:COUNT) STARTTIME, FINISHTIME FROM PSHIFTSCHEDULER
        WHERE COMPANYID = :CI AND STARTTIME BETWEEN :FROM AND :NOW
         AND PWORKSTATIONID = (SELECT MAX(PWORKSTATIONID) FROM KVAMCEWS WHERE COMPANYID = :CI)
        ORDER BY STARTTIME DESC)",
                                           count, session().CompanyId, ServerNow().addDays(-1), ServerNow());
    if (shifts.rows.empty())
        return {};
    QDateTime start = shifts.rows.front()[0].toDateTime(), end = shifts.rows.front()[1].toDateTime();
    for (const Values& row : shifts.rows) {
        start = std::min(start, row[0].toDateTime());
        end = std::max(end, row[1].toDateTime());
    }
    return std::pair{start, end};
}

} // namespace

void PanellereMesajGonder(int PWorkStationId, int IslemYapilacakPID, double EskiIsMiktar, double NewIsMiktar) {
    // The first "%s" takes the old quantity and the second the new one.
    QString message = TranslateText("Çalıştığınız İşin %s Olan Üretim Miktarınız %s Olarak Değiştirildi.",
                                    "frmUser1lib", 0, -1, "PanellereMesajGonder");
    for (const QString& value : {quantityText(EskiIsMiktar), quantityText(NewIsMiktar)})
        if (const qsizetype at = message.indexOf("%s"); at >= 0)
            message.replace(at, 2, value);
    const sql::Result planned = db().select(
        "SELECT PWORKSTATIONID FROM PPROPLANWSCYCLE WHERE COMPANYID = :CI AND PID = :PID ORDER BY PWORKSTATIONID",
        session().CompanyId, IslemYapilacakPID);
    if (planned.rows.empty())
        return KvamMesajKaydet(PWorkStationId, IslemYapilacakPID, message, true);
    for (const Values& station : planned.rows)
        KvamMesajKaydet(station[0].toInt(), IslemYapilacakPID, message, true);
}

void KvamMesajKaydet(int PworkStationId, int Pid, const QString& Mesaj, bool PidRefresh) {
    (void)Pid; // the panel reloads its own job when PIDREFRESH says so
    const Value device =
        db().scalar("SELECT TOP 1 DEVICEID FROM KVAMCEWS WHERE COMPANYID = :CI AND PWORKSTATIONID = :WS",
                    session().CompanyId, PworkStationId);
    if (device.isNull())
        return;
    const int id = GetMaxId("VE_KVAMMSG", "KVAMMSGID");
    const QDateTime now = ServerNow();
    Transaction save{db()};
    db().execute(R"(
        INSERT INTO KVAMMSG (KVAMMSGID, COMPANYID, MESSAGE, MESSAGETYPE, STATUS, PWORKSTATIONID, INSERTUSERID,
                             INSERTDATE, GLBALERTID)
        VALUES (:ID, :CI, :MESSAGE, 0, :STATUS, :WS, :USER, :NOW, 0))",
                 id, session().CompanyId, Mesaj, MessageStatus, PworkStationId, session().UserId, now);
    db().execute(R"(
        INSERT INTO KVAMMSGDET (COMPANYID, KVAMMSGID, DEVICEID, STATUS, PID, PIDREFRESH, INSERTUSERID, INSERTDATE)
        VALUES (:CI, :ID, :DEVICE, :STATUS, 0, :REFRESH, :USER, :NOW))",
                 session().CompanyId, id, device, MessageStatus, PidRefresh, session().UserId, now);
    save.commit();
}

void KvamScrZamanFiltresiEkle(TupImageComboBox& cb, bool Gun) {
    static const char* const captions[] = {"Son 1 Saat",    "Son 4 Saat", "Son 8 Saat", "Son 24 Saat", "Son Vardiya",
                                           "Son 2 Vardiya", "Bugün",      "Dün",        "Bu Hafta",    "Geçen Hafta",
                                           "Bu Ay",         "Geçen Ay",   "Bu Yıl",     "Geçen Yıl"};
    constexpr int FirstDay = 7;
    ChoiceItems items;
    for (int value = Gun ? FirstDay : 1; value <= std::ssize(captions); ++value)
        items.push_back({value, TranslateText(captions[value - 1], "frmUser1lib")});
    cb.Properties.setItems(std::move(items));
}

void KvamScrBasBitSaat(int Tip, Field& StartFld, Field& EndFld) {
    const QDateTime now = ServerNow();
    const QDate today = ServerDate();
    const auto dayStart = [](const QDate& day) { return QDateTime(day, QTime(0, 0)); };
    const auto dayEnd = [](const QDate& day) { return QDateTime(day, QTime(23, 59, 59)); };
    const QDate monday = today.addDays(1 - today.dayOfWeek()), firstOfMonth(today.year(), today.month(), 1),
                firstOfYear(today.year(), 1, 1);
    std::optional<std::pair<QDateTime, QDateTime>> period;
    switch (Tip) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const int hours[] = {1, 4, 8, 24};
        period = {now.addSecs(-3600LL * hours[Tip - 1]), now};
        break;
    }
    case 5:
    case 6:
        period = latestShifts(Tip - 4);
        break;
    case 7:
        period = {dayStart(today), dayEnd(today)};
        break;
    case 8:
        period = {dayStart(today.addDays(-1)), dayEnd(today.addDays(-1))};
        break;
    case 9:
        period = {dayStart(monday), dayEnd(today)};
        break;
    case 10:
        period = {dayStart(monday.addDays(-7)), dayStart(monday).addSecs(-1)};
        break;
    case 11:
        period = {dayStart(firstOfMonth), dayEnd(today)};
        break;
    case 12:
        period = {dayStart(firstOfMonth.addMonths(-1)), dayStart(firstOfMonth).addSecs(-1)};
        break;
    case 13:
        period = {dayStart(firstOfYear), dayEnd(today)};
        break;
    case 14:
        period = {dayStart(firstOfYear.addYears(-1)), dayStart(firstOfYear).addSecs(-1)};
        break;
    default:
        break;
    }
    if (!period)
        return;
    DataSet& data = StartFld.dataSet();
    if (data.State() == dsBrowse)
        data.Edit();
    StartFld = period->first;
    EndFld = period->second;
}

double GetSpeedDuration(double Speed, int CycleUnit) { return Speed == 0 ? 0 : DurationUnitSeconds(CycleUnit) / Speed; }

} // namespace kavrel
