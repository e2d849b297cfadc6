#pragma once

#include <QDate>

#include <span>

namespace kavrel {

class DataSet;

/// One lesson of a training as it counts towards the totals.
struct Lesson {
    QDate date;
    int duration = 0;
    int unit = 0; ///< hours, minutes, or none
};

/// What a training's lessons and participants come to.
struct TrainingTotals {
    double hours = 0;
    int days = 0;
    double currencyTotal = 0;
};

namespace training {
constexpr int Hours = 2630701, Minutes = 2630702;
constexpr int PerHour = 2630401, PerDay = 2630402, PerTraining = 2630403, PerPerson = 2630404;
} // namespace training

/// Hours of the lessons with a unit, the different dates of all lessons, and the cost of the training at its price.
TrainingTotals trainingTotals(std::span<const Lesson> lessons, int participants, double price, int priceType);

/// Brings a training's days, hours and totals up to date from its lesson and participant rows. The local total
/// follows the currency total only at a known rate.
void HRMSureHesapla(DataSet& training, const DataSet& lessons, const DataSet& participants);

} // namespace kavrel
