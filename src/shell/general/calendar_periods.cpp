#include "shell/general/calendar_periods.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/translation.h"
#include "core/session/clock.h"
#include "forms/cards/card_form.h"
#include "platform/data/formats.h"

namespace kavrel {
namespace {

const QString formClass = "TfrmGlbPeriod";

struct CalendarPeriod {
    QString number, name;
    QDate start, finish;
};
using CalendarPeriods = std::vector<CalendarPeriod>;

CalendarPeriods monthsOf(int year) {
    CalendarPeriods months;
    for (QDate first(year, 1, 1); first.year() == year; first = first.addMonths(1)) {
        const QString name =
            TranslateText(formatDate(first.startOfDay(), "mmmm"), formClass, 0, -1, QString("Ay%1").arg(first.month()));
        months.push_back(
            {first.toString("yyyy.MM"), first.toString("yyyy ") + name, first, first.addMonths(1).addDays(-1)});
    }
    return months;
}

/// A week ends on a Sunday, but not on the first day of the year.
CalendarPeriods weeksOf(int year) {
    const QString word = TranslateText("Hafta", formClass, 0, -1, "Hafta");
    CalendarPeriods weeks;
    QDate start(year, 1, 1);
    for (QDate day(year, 1, 2); day <= QDate(year + 1, 1, 1); day = day.addDays(1)) {
        if (day.dayOfWeek() != Qt::Sunday)
            continue;
        const QString name = QString("%1.%2. %3").arg(year).arg(weeks.size() + 1, 2, 10, QChar(u'0')).arg(word);
        weeks.push_back({name, name, std::exchange(start, day.addDays(1)), day});
    }
    return weeks;
}

CalendarPeriods daysOf(int year) {
    CalendarPeriods days;
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1))
        days.push_back({day.toString("yyyy.MM.dd"), day.toString("dd.MM.yyyy"), day, day});
    return days;
}

class TfrmGlbPeriod final : public TfrmUpKartForm {
    void define() override {
        Caption = "Dönem Tanımları";
        master({.table = "VE_GLBPERIOD", .key = "GLBPERIODID"});
        list({{"GLBPERIODNO", "Dönem No"},
              {"GLBPERIODNAME", "Dönem Adı"},
              {"GLBPERIODTYPE", "Dönem Tipi"},
              {"STARTDATE", "Başlangıç"},
              {"FINISHDATE", "Bitiş"}});
        group("Dönem", Edit{"GLBPERIODNO", "Dönem No"}.required(), Edit{"GLBPERIODNAME", "Dönem Adı"},
              Choice{"GLBPERIODTYPE",
                     "Dönem Tipi",
                     {{MonthlyPeriod, "Aylık"}, {WeeklyPeriod, "Haftalık"}, {DailyPeriod, "Günlük"}}},
              Choice{"STATUS", "Durum"});
        group(" Tarih Aralığı", DateEdit{"STARTDATE", "Başlangıç"}, DateEdit{"FINISHDATE", "Bitiş"});
        group("Diğer Bilgiler", Lookup{"GROUPCODE", "Grup Kodu"}, Lookup{"SPECCODE1", "Özel Kod 1"},
              Lookup{"SPECCODE2", "Özel Kod 2"}, Edit{"DESCRIPTION", "Açıklama"});

        MenuItem& commands = pmIslemler.item("miDonemOlustur", "Dönem Oluştur").icon("calendar");
        commands.item("miAylikDonem", "Aylık Dönem", [this] { generate(MonthlyPeriod); });
        commands.item("miHaftalikDonem", "Haftalık Dönem", [this] { generate(WeeklyPeriod); });
        commands.item("miGunlukDonem", "Günlük Dönem", [this] { generate(DailyPeriod); });

        qryMaster["STARTDATE"].OnChange += [this](Field& start) {
            if (qryMaster.State() == dsInsert && start.editedByUser())
                qryMaster["FINISHDATE"] = start;
        };
    }

    void generate(CalendarPeriodType type) {
        YetkiKontrol(*this, BTNYeni, true);
        const BusyCursor busy;
        generateCalendarPeriods(type, ServerDate().year());
        qryMasterListReOpen();
    }
};

const RegisterForm<TfrmGlbPeriod> registration{"TfrmGlbPeriod"};

} // namespace

void generateCalendarPeriods(CalendarPeriodType type, int year) {
    const CalendarPeriods periods = type == MonthlyPeriod  ? monthsOf(year)
                                    : type == WeeklyPeriod ? weeksOf(year)
                                                           : daysOf(year);
    inTransaction([&] {
        lockUntilCommit("calendar periods");
        TupQuery stored("SELECT * FROM GLBPERIOD WHERE " + CompanyPeriodCond());
        for (const CalendarPeriod& period : periods) {
            const bool exists = stored.Locate("GLBPERIODNO", period.number);
            if (exists && type != WeeklyPeriod)
                continue;
            exists ? stored.Edit() : stored.Append();
            TableMaxValue(stored, "GLBPERIOD", "GLBPERIODID");
            if (!exists)
                stored["STATUS"] = StatusOpen;
            stored["GLBPERIODNO"] = period.number;
            stored["GLBPERIODNAME"] = period.name;
            stored["GLBPERIODTYPE"] = type;
            stored["STARTDATE"] = period.start;
            stored["FINISHDATE"] = period.finish;
            DNTableBeforePostEvent(stored);
            stored.Post();
        }
    });
}

} // namespace kavrel
