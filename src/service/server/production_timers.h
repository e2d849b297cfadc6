#pragma once

#include <QDateTime>
#include <QTime>

#include <vector>

/// What the service keeps up to date on the production floor without a user: the prepared OEE and stop rows of
/// every company, at a time of day, every few hours or after each shift, and the work requests of the maintenance
/// plans for the coming days. The database computes both; these rules say when and for which days.
namespace kavrel::service {

/// Has the database prepare the analyses of a company's days (PROC_ANL_ANLCONTROL).
void OeeVerisiHazirla(int companyId, const QDate& start, const QDate& end);

/// Prepares every company that has OEE rows from its newest day up to today; when there are none at all, every
/// company's last seven days.
void prepareAllCompanies(const QDate& today);

/// Prepares the current company's rows again when the newest of them is more than 15 minutes old.
void OeeVerisiKontrol(QDateTime& lastOeeRunDate, const QDateTime& now);

class OeePreparation {
public:
    enum Mode { AtTimeOfDay = 0, EveryHours = 1, AfterEachShift = 2 };
    struct Settings {
        int mode = AtTimeOfDay;
        QTime timeOfDay{12, 0};
        int hours = 1;
    };
    /// A shift of the shift times, and whether it is over and was prepared.
    struct Shift {
        QTime start, finish;
        bool handled = false;
    };

    /// One tick: prepares when the mode says so and answers the interval of the next tick.
    int OEEAnalizleriHazirla(const Settings& settings, const QDateTime& now);

    std::vector<Shift> shifts; ///< mode 2: filled from PSHIFTTIME at the first tick
    QDateTime lastPreparation;

    static constexpr int FirstTick = 5'000, Tick = 10'000, AfterPreparation = 120'000, AfterShiftWork = 10'000;
};

/// The maintenance requests of every company for today and the given number of days after it.
void BakimVerisiniHazirla(const QDate& today, int days);
/// Whether a maintenance tick creates the requests: one whole minute lies between the time of day and now.
bool maintenanceDue(const QTime& configured, const QTime& now);

} // namespace kavrel::service
