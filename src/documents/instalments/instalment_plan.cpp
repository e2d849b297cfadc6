#include "documents/instalments/instalment_plan.h"

#include "core/numbers/rounding.h"

namespace kavrel {
namespace {

/// 1 Sunday ... 7 Saturday.
int sundayFirst(QDate day) { return day.dayOfWeek() % 7 + 1; }

} // namespace

std::vector<QDate> noteDueDates(const NoteRhythm& rhythm) {
    std::vector<QDate> dates;
    QDate day = rhythm.start.addMonths(-1);
    for (int note = 1; note <= rhythm.count; ++note) {
        if (rhythm.weekly)
            day = note == 1 ? day.addDays(rhythm.weekday - sundayFirst(day)) : day.addDays(7);
        else if (rhythm.monthDay == 0)
            day = day.addMonths(1);
        else // a day beyond the month's end runs into the next month
            day = QDate(day.year(), day.month(), 1).addMonths(1).addDays(rhythm.monthDay - 1);
        dates.push_back(day);
    }
    return dates;
}

std::vector<double> noteAmounts(double total, int count, bool remainderOnFirst) {
    if (count <= 0)
        return {};
    const double each = MyRound(total / count, RoundToKurus);
    std::vector<double> amounts(count, each);
    double& taker = remainderOnFirst ? amounts.front() : amounts.back();
    taker = MyRound(each + total - each * count, RoundToKurus);
    return amounts;
}

double noteDueDifference(double open, QDate due, QDate today, double monthlyRate) {
    if (!due.isValid() || today <= due)
        return 0;
    return open * due.daysTo(today) * (monthlyRate / 30) / 100;
}

double spreadCollection(std::vector<OpenNote>& notes, double amount) {
    for (OpenNote& note : notes)
        note.newPayment = 0;
    for (OpenNote& note : notes) {
        const double owed = note.remaining();
        if (owed <= 0 || amount <= 0)
            continue;
        note.newPayment = std::min(owed, amount);
        amount -= note.newPayment;
    }
    return amount;
}

} // namespace kavrel
