// The calendar's own window for one entry, shared by the work calendar and the alert list.

#include "forms/library/calendar_entry.h"

#include "core/messages/dialogs.h"
#include "forms/library/calendar_views.h"
#include "platform/data/dataset.h"
#include "platform/ui/screen.h"

#include <array>

namespace kavrel {
namespace {

/// Label colours that an entry can take, as stored: red + 256 * green + 65536 * blue.
const ChoiceItems labelColours{{DefaultLabelColour, "Varsayılan"},
                               {0x5c5ce0, "Kırmızı"},
                               {0xd9a04a, "Mavi"},
                               {0x5fb04c, "Yeşil"},
                               {0x5ccdf4, "Sarı"},
                               {0x3d99f2, "Turuncu"},
                               {0xb86d9b, "Mor"}};

constexpr int SimpleEvent = 0, RecurrencePattern = 1; // the entry's TYPEID
constexpr int LongestRecurrence = 3660;

/// An entry of the calendar as the user adds or changes it.
class TfrmJeltSchedulerEvent final : public Form {
public:
    TfrmJeltSchedulerEvent(DataSet& entry, bool remindsAtStart) : entry(entry), remindsAtStart(remindsAtStart) {}

private:
    DataSet& entry;
    const bool remindsAtStart;
    TupTextEdit& edtTekrar = add<TupTextEdit>("edtTekrar");
    TupImageComboBox& cmbTekrarBirimi = add<TupImageComboBox>("cmbTekrarBirimi");
    std::array<TupCheckBox*, 7> weekdays{};

    void define() override {
        Caption = "Takvim Kaydı";
        WindowSize = {640, 440};
        layout({
            Fields{
                Edit{"CAPTION", "Konu"}.required(), Edit{"LOCATION", "Yer"},
                Inline{DateEdit{"STARTDATE", "Başlangıç"}.kind(EditKind::DateTime).required(),
                       DateEdit{"FINISHDATE", "Bitiş"}.kind(EditKind::DateTime)},
                Inline{Number{"REMINDERMINUTES", "Hatırlatma"}.width(8), Label{"dakika önce"}.style(TextStyle::Muted)},
                Inline{Number{edtTekrar, "Tekrar"}.width(8),
                       Choice{cmbTekrarBirimi,
                              "Birim",
                              {{int(Recurrence::Unit::Days), "günde bir"},
                               {int(Recurrence::Unit::Weeks), "haftada bir"},
                               {int(Recurrence::Unit::Months), "ayda bir"}}}
                           .onChange([this] { enableWeekdays(); }),
                       Label{"(boş ya da 0: tekrarlanmaz)"}.style(TextStyle::Muted)},
                weekdayChecks(), Choice{"LABELCOLOR", "Etiket", labelColours}, Memo{"MESSAGE", "İleti"}}
                .on(entry),
            Buttons{OkButton{[this] { check(); }}, CancelButton{}},
        });
    }

    void check() {
        commit();
        if (entry["CAPTION"].AsString().trimmed().isEmpty())
            MessageAbort("Konuyu giriniz.");
        const QDateTime start = entry["STARTDATE"].AsDateTime();
        if (!start.isValid())
            MessageAbort("Başlangıç zamanını giriniz.");
        if (entry["FINISHDATE"].IsNull() || entry["FINISHDATE"].AsDateTime() < start)
            entry["FINISHDATE"] = start;
        storeRecurrence();
        // The reminder comes the chosen minutes before the start; none without minutes, unless the entry always
        // reminds.
        if (entry["STARTDATE"].value() != startBefore || entry["REMINDERMINUTES"].value() != minutesBefore) {
            if (entry["REMINDERMINUTES"].AsInteger() > 0 || remindsAtStart)
                entry["REMINDERDATE"] = start.addSecs(-60 * entry["REMINDERMINUTES"].AsInteger());
            else
                entry["REMINDERDATE"].Clear();
        }
    }

    /// The weekdays of a weekly entry, Monday first.
    Inline weekdayChecks() {
        static const char* const names[] = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
        Inline days{Label{"Günler"}};
        for (int day = 0; day < 7; ++day) {
            weekdays[day] = &add<TupCheckBox>("chkGun" + QString::number(day + 1));
            days.add(Check{*weekdays[day], names[day]});
        }
        return days;
    }

    void enableWeekdays() {
        const bool weekly = cmbTekrarBirimi.EditValue().toInt() == int(Recurrence::Unit::Weeks);
        for (TupCheckBox* day : weekdays)
            day->Enabled = weekly;
    }

    /// The pattern: the number of days, weeks (on the ticked weekdays) or months between two occurrences; an entry
    /// that does not recur keeps none.
    void storeRecurrence() {
        const QString typed = edtTekrar.EditValue().toString().trimmed();
        bool whole = true;
        const int every = typed.isEmpty() ? 0 : typed.toInt(&whole);
        if (!whole || every < 0 || every > LongestRecurrence)
            MessageAbort(QString("Tekrar için 0 ile %1 arasında bir sayı giriniz.").arg(LongestRecurrence));
        Recurrence recurrence{.unit = Recurrence::Unit(cmbTekrarBirimi.EditValue().toInt()), .every = every};
        if (recurrence.unit == Recurrence::Unit::Weeks) {
            for (int day = 0; day < 7; ++day)
                recurrence.weekdays[day] = weekdays[day]->Checked() ? '1' : '0';
            if (every > 0 && !recurrence.weekdays.contains('1'))
                MessageAbort("Haftanın hangi günlerinde tekrarlanacağını seçiniz.");
        }
        // A changed occurrence stays one of its pattern unless it recurs on its own.
        const int parent = entry["PARENTID"].AsInteger();
        if (recurrence.recurs() || parent <= 0 || parent == entry["JELTSCHEDULERID"].AsInteger()) {
            entry["PARENTID"] = 0;
            entry["RECURRENCEINDEX"] = -1;
        }
        if (recurrence.recurs()) {
            entry["TYPEID"] = RecurrencePattern;
            entry["RECURRENCEINFO"] = recurrence.stored();
        } else {
            entry["TYPEID"] = SimpleEvent;
            entry["RECURRENCEINFO"].Clear();
        }
    }

    void FormShow() override {
        Form::FormShow();
        startBefore = entry["STARTDATE"].value();
        minutesBefore = entry["REMINDERMINUTES"].value();
        const Recurrence recurrence = recurrenceOf(entry["RECURRENCEINFO"].value());
        cmbTekrarBirimi.setEditValue(int(recurrence.recurs() ? recurrence.unit : Recurrence::Unit::Days));
        if (recurrence.recurs())
            edtTekrar.setEditValue(recurrence.every);
        // A new weekly pattern stands on the weekday of its start.
        const int startDay = entry["STARTDATE"].AsDateTime().date().dayOfWeek();
        for (int day = 0; day < 7; ++day)
            weekdays[day]->setChecked(recurrence.unit == Recurrence::Unit::Weeks ? recurrence.weekdays[day] == '1'
                                                                                 : day + 1 == startDay);
        enableWeekdays();
    }

    Value startBefore, minutesBefore;
};

} // namespace

bool editCalendarEntry(Form* owner, DataSet& entry, bool remindsAtStart) {
    return makeForm<TfrmJeltSchedulerEvent>(owner, entry, remindsAtStart)->ShowModal() == mrOk;
}

} // namespace kavrel
