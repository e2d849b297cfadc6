#include "core/log/log.h"
#include "platform/os/files.h"
#include "service/server/production_timers.h"
#include "service/tests/service_fixture.h"

namespace kavrel::service {
namespace {

class OeeTimer : public ServiceTest {
protected:
    /// The days for which the analyses were run, as the database notes them.
    static int preparedDays() { return count("KVAMANLCONTROL", "ANLID = 1"); }

    OeePreparation timer;
    const QDate day{2026, 3, 9};
};

TEST_F(OeeTimer, AtItsTimeOfDayThePreparationRunsOnceAndCoversTheLastWeekOfAnEmptyTable) {
    const OeePreparation::Settings settings{.mode = OeePreparation::AtTimeOfDay, .timeOfDay = QTime(12, 0)};
    EXPECT_EQ(timer.OEEAnalizleriHazirla(settings, QDateTime(day, QTime(11, 59, 57))), OeePreparation::Tick);
    EXPECT_EQ(preparedDays(), 0);
    EXPECT_EQ(timer.OEEAnalizleriHazirla(settings, QDateTime(day, QTime(12, 0, 7))), OeePreparation::AfterPreparation);
    EXPECT_EQ(preparedDays(), 8) << "from seven days before to the day itself";
    EXPECT_EQ(timer.OEEAnalizleriHazirla(settings, QDateTime(day, QTime(12, 2, 7))), OeePreparation::Tick);
}

TEST_F(OeeTimer, EveryFewHoursOrAfterEachShift) {
    const OeePreparation::Settings hourly{.mode = OeePreparation::EveryHours, .hours = 2};
    timer.OEEAnalizleriHazirla(hourly, QDateTime(day, QTime(8, 0)));
    EXPECT_EQ(timer.lastPreparation, QDateTime(day, QTime(8, 0))) << "the first tick after a start prepares";
    timer.OEEAnalizleriHazirla(hourly, QDateTime(day, QTime(9, 59)));
    EXPECT_EQ(timer.lastPreparation, QDateTime(day, QTime(8, 0)));
    timer.OEEAnalizleriHazirla(hourly, QDateTime(day, QTime(10, 0)));
    EXPECT_EQ(timer.lastPreparation, QDateTime(day, QTime(10, 0)));

    OeePreparation shifts;
    const OeePreparation::Settings afterShifts{.mode = OeePreparation::AfterEachShift};
    insert("PSHIFTTIME", {{"PSHIFTTIMEID", 1},
                          {"STARTTIME", QDateTime(QDate(1899, 12, 30), QTime(22, 0))},
                          {"FINISHTIME", QDateTime(QDate(1899, 12, 31), QTime(6, 0))}});
    shifts.OEEAnalizleriHazirla(afterShifts, QDateTime(day, QTime(23, 0)));
    shifts.OEEAnalizleriHazirla(afterShifts, QDateTime(day.addDays(1), QTime(5, 59)));
    EXPECT_FALSE(shifts.lastPreparation.isValid()) << "the night shift runs until six";
    shifts.OEEAnalizleriHazirla(afterShifts, QDateTime(day.addDays(1), QTime(6, 0, 10)));
    EXPECT_EQ(shifts.lastPreparation, QDateTime(day.addDays(1), QTime(6, 0, 10)));
    shifts.OEEAnalizleriHazirla(afterShifts, QDateTime(day.addDays(1), QTime(6, 0, 20)));
    EXPECT_EQ(shifts.lastPreparation, QDateTime(day.addDays(1), QTime(6, 0, 10))) << "once a shift";
}

TEST_F(OeeTimer, TheMaintenanceRequestsComeAboutAMinuteBeforeAndAfterTheirTime) {
    const std::pair<QTime, bool> cases[] = {
        {QTime(11, 58, 50), true}, {QTime(11, 59, 30), false}, {QTime(12, 1, 10), true}, {QTime(12, 2, 0), false}};
    for (const auto& [now, due] : cases)
        EXPECT_EQ(maintenanceDue(QTime(12, 0), now), due) << now.toString();
    BakimVerisiniHazirla(day, 3);
    EXPECT_TRUE(readTextFile(LogFileName()).contains("Bakım Servisi Çalıştı."));
}

} // namespace
} // namespace kavrel::service
