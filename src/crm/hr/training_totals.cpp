#include "crm/hr/training_totals.h"

#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"

#include <set>
#include <vector>

namespace kavrel {

TrainingTotals trainingTotals(std::span<const Lesson> lessons, int participants, double price, int priceType) {
    long long minutes = 0;
    std::set<QDate> dates;
    for (const Lesson& lesson : lessons) {
        if (lesson.unit == training::Hours)
            minutes += static_cast<long long>(lesson.duration) * 60;
        else if (lesson.unit > 0)
            minutes += lesson.duration;
        if (lesson.date.isValid())
            dates.insert(lesson.date);
    }
    TrainingTotals totals{.hours = minutes / 60.0, .days = static_cast<int>(dates.size())};
    switch (priceType) {
    case training::PerHour:
        totals.currencyTotal = price * totals.hours;
        break;
    case training::PerDay:
        totals.currencyTotal = price * totals.days;
        break;
    case training::PerTraining:
        totals.currencyTotal = price;
        break;
    case training::PerPerson:
        totals.currencyTotal = price * participants;
        break;
    default:
        break;
    }
    return totals;
}

void HRMSureHesapla(DataSet& training, const DataSet& lessons, const DataSet& participants) {
    std::vector<Lesson> rows;
    for (DataRow lesson : lessons.rows())
        rows.push_back({.date = lesson["EDUCDATE"].AsDate(),
                        .duration = lesson["DURATION"].AsInteger(),
                        .unit = lesson["DURATIONTYPE"].AsInteger()});
    const TrainingTotals totals = trainingTotals(rows, participants.RecordCount(), training["PRICE"].AsFloat(),
                                                 training["HRMEDUCPRICETYPE"].AsInteger());
    training["TOTALHOURS"] = totals.hours;
    training["TOTALDAY"] = totals.days;
    training["CURRTOTAL"] = totals.currencyTotal;
    const double rate = training["CURREXC"].AsFloat();
    if (rate > 0)
        training["TOTAL"] = MyRound(totals.currencyTotal * rate, RoundToKurus);
}

} // namespace kavrel
