#include "platform/ui/scheduler/scheduler.h"
#include "platform/ui/screen.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QMouseEvent>

namespace kavrel {
namespace {

const QDate monday(2026, 3, 2);

class TfrmAgenda final : public Form {
public:
    TupScheduler& schAgenda = add<TupScheduler>("schAgenda");
    std::vector<QString> opened;

private:
    void define() override {
        Caption = "Ajanda";
        WindowSize = {1300, 700};
        layout({schAgenda});
        schAgenda.setEntries({
            {1, "Haftalık toplantı", QDateTime(monday, QTime(10, 0)), QDateTime(monday, QTime(11, 30)),
             QColor(0xf4, 0xc7, 0x5c)},
            {2,
             "Kasa sayımı",
             QDateTime(monday.addDays(-40), QTime(8, 0)),
             QDateTime(monday.addDays(-40), QTime(8, 45)),
             {},
             {.unit = Recurrence::Unit::Days, .every = 1}},
            {3, "Gece bakımı", QDateTime(monday.addDays(-1), QTime(23, 0)), QDateTime(monday, QTime(1, 0)),
             QColor(0x2e, 0x7d, 0x32)},
            {4, "Gelecek ay", QDateTime(monday.addMonths(1), QTime(9, 0)),
             QDateTime(monday.addMonths(1), QTime(10, 0))},
            {5,
             "İki günde bir",
             QDateTime(monday.addDays(1), QTime(14, 0)),
             QDateTime(monday.addDays(1), QTime(15, 0)),
             {},
             {.unit = Recurrence::Unit::Days, .every = 2}},
        });
        schAgenda.setDate(monday.addDays(2));
        schAgenda.OnOpenEntry += [this](TupScheduler&, const SchedulerOccurrence& entry) {
            opened.push_back(QString("%1 %2").arg(entry.id).arg(entry.start.toString("dd.MM HH:mm")));
        };
        schAgenda.OnNewEntry +=
            [this](TupScheduler&, const QDateTime& at) { opened.push_back("yeni " + at.toString("dd.MM HH:mm")); };
    }
};

/// The ids of the occurrences in the view, with their days.
QStringList shown(const TupScheduler& scheduler) {
    QStringList ids;
    for (const SchedulerOccurrence& occurrence : scheduler.occurrences())
        ids << QString("%1@%2").arg(occurrence.id).arg(occurrence.start.toString("dd.MM"));
    return ids;
}

void doubleClick(QWidget& widget, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &twice);
}

TEST_F(ScreenTest, TheSchedulerShowsEachOccurrenceOfItsViewAndOnlyThat) {
    Screen screen = open<TfrmAgenda>();
    auto& scheduler = screen.as<TfrmAgenda>().schAgenda;
    using testing::ElementsAre;
    // The week: a daily entry from weeks ago stands on every day, one that ends after midnight on Monday too.
    EXPECT_THAT(shown(scheduler), ElementsAre("3@01.03", "2@02.03", "1@02.03", "2@03.03", "5@03.03", "2@04.03",
                                              "2@05.03", "5@05.03", "2@06.03", "2@07.03", "5@07.03", "2@08.03"));
    screen.screenshot("scheduler_week");
    scheduler.setView(SchedulerView::Day);
    EXPECT_THAT(shown(scheduler), ElementsAre("2@04.03"));
    scheduler.setDate(monday);
    EXPECT_THAT(shown(scheduler), ElementsAre("3@01.03", "2@02.03", "1@02.03"));
    screen.screenshot("scheduler_day");
    scheduler.setView(SchedulerView::Month);
    EXPECT_EQ(shown(scheduler).count(), 1 + 1 + 31 + 15); // 5 recurs from the 3rd on, every other day
    EXPECT_FALSE(shown(scheduler).join(",").contains("4@"));
    screen.screenshot("scheduler_month");
    scheduler.setView(SchedulerView::Year);
    EXPECT_TRUE(shown(scheduler).contains("4@02.04"));
    EXPECT_TRUE(shown(scheduler).contains("2@31.12"));
    EXPECT_FALSE(shown(scheduler).contains("2@20.01")); // before its start
    screen.screenshot("scheduler_year");
}

TEST_F(ScreenTest, WeeklyAndMonthlyEntriesStandOnTheirWeekdaysAndTheirDayOfTheMonth) {
    Screen screen = open<TfrmAgenda>();
    auto& scheduler = screen.as<TfrmAgenda>().schAgenda;
    const QDate monday(2026, 3, 2);
    scheduler.setEntries({
        {6,
         "Bordro",
         QDateTime(QDate(2026, 1, 31), QTime(9, 0)),
         QDateTime(QDate(2026, 1, 31), QTime(10, 0)),
         {},
         {.unit = Recurrence::Unit::Months, .every = 1}},
        {7,
         "Sayım",
         QDateTime(monday.addDays(-14), QTime(8, 0)),
         QDateTime(monday.addDays(-14), QTime(9, 0)),
         {},
         {.unit = Recurrence::Unit::Weeks, .every = 2, .weekdays = "0101000"}},
    });
    scheduler.setView(SchedulerView::Month);
    scheduler.setDate(QDate(2026, 3, 10));
    // Every other week on Tuesday and Thursday; the 31st of the month, which March has.
    EXPECT_THAT(shown(scheduler),
                testing::ElementsAre("7@03.03", "7@05.03", "7@17.03", "7@19.03", "7@31.03", "6@31.03"));
    scheduler.setDate(QDate(2026, 4, 10));
    EXPECT_TRUE(shown(scheduler).contains("6@30.04")) << "a month without the 31st takes its last day";
}

TEST(Recurrences, TheNextOccurrenceAfterAMoment) {
    const QDateTime start(QDate(2026, 1, 31), QTime(9, 0)); // a Saturday
    using enum Recurrence::Unit;
    const std::tuple<QByteArray, QDateTime, QDateTime> cases[] = {
        {"D3", QDateTime(QDate(2026, 2, 2), QTime(9, 0)), QDateTime(QDate(2026, 2, 3), QTime(9, 0))},
        {"D3", QDateTime(QDate(2026, 2, 3), QTime(9, 0)), QDateTime(QDate(2026, 2, 6), QTime(9, 0))},
        {"M1", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), QTime(9, 0))},
        {"M1", QDateTime(QDate(2026, 2, 28), QTime(9, 0)), QDateTime(QDate(2026, 3, 31), QTime(9, 0))},
        {"M3", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 30), QTime(9, 0))},
        {"W1:1000001", QDateTime(QDate(2026, 1, 31), QTime(9, 0)), QDateTime(QDate(2026, 2, 1), QTime(9, 0))},
        {"W2:1000000", QDateTime(QDate(2026, 2, 1), QTime(9, 0)), QDateTime(QDate(2026, 2, 9), QTime(9, 0))},
        {"W2:1000000", QDateTime(QDate(2026, 2, 9), QTime(9, 0)), QDateTime(QDate(2026, 2, 23), QTime(9, 0))},
        {"", QDateTime(QDate(2026, 1, 30), QTime(0, 0)), start},
        {"", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime()},
        {"W1:0000000", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime()},
    };
    for (const auto& [stored, moment, next] : cases) {
        SCOPED_TRACE((stored + " " + moment.toString("dd.MM.yyyy HH:mm").toLatin1()).toStdString());
        EXPECT_EQ(Recurrence::parse(stored).after(start, moment), next);
    }
    EXPECT_EQ(Recurrence::parse("W2:0101000").stored(), "W2:0101000");
    EXPECT_EQ((Recurrence{.unit = Months, .every = 1}).stored(), "M1");
    EXPECT_FALSE(Recurrence::parse("X4").recurs());
}

TEST_F(ScreenTest, ADoubleClickOpensTheEntryUnderItOrAsksForANewOneThere) {
    Screen screen = open<TfrmAgenda>();
    auto& agenda = screen.as<TfrmAgenda>();
    QWidget& canvas = *agenda.schAgenda.widget();
    screen.screenshot("scheduler_clicks");
    // Monday 10:00 to 11:30 lies in the first column, between five and six twelfths of the way down.
    const auto at = [&](int column, double hour) {
        const int left = 64, top = 26;
        return QPoint(left + int((canvas.width() - left) * (column + 0.5) / 7),
                      top + int((canvas.height() - top) * hour / 24));
    };
    doubleClick(canvas, at(0, 10.5));
    doubleClick(canvas, at(3, 16.1));
    agenda.schAgenda.setView(SchedulerView::Month);
    agenda.schAgenda.activate(QDateTime(QDate(2026, 3, 17), QTime(8, 20)));
    agenda.schAgenda.activate(QDateTime(QDate(2026, 3, 17), QTime(12, 0)));
    EXPECT_THAT(agenda.opened,
                testing::ElementsAre("1 02.03 10:00", "yeni 05.03 16:00", "2 17.03 08:00", "yeni 17.03 12:00"));
    agenda.schAgenda.select(5, QDateTime(QDate(2026, 3, 9), QTime(14, 0)));
    EXPECT_EQ(agenda.schAgenda.selected().start, QDateTime(QDate(2026, 3, 9), QTime(14, 0)));
}

} // namespace
} // namespace kavrel
