#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "crm/calendar/work_calendar.h"
#include "documents/items/item_ports.h"
#include "forms/printing/named_reports.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/scheduler/scheduler.h"
#include "reports/library/report_ports.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class WorkCalendar : public TradingTest {
protected:
    WorkCalendar() {
        setSwitch("YESNO_SCHEDULERENABLED");
        setSwitch("YESNO_SCHEDULER_101");
    }

    static QStringList entries() {
        return rows("SELECT ROOT, CONVERT(VARCHAR(16), STARTDATE, 120), CONVERT(VARCHAR(16), ACTUALSTART, 120), "
                    "CONVERT(VARCHAR(16), REMINDERDATE, 120), REMINDERMINUTES, USERID FROM JELTSCHEDULER ORDER BY "
                    "JELTSCHEDULERID");
    }

    static QString at(const QDate& date, const char* time) { return date.toString("yyyy-MM-dd") + " " + time; }

    /// The calendar windows alive, shown or hidden.
    static std::vector<Form*> calendars() {
        std::vector<Form*> found;
        for (Form* form : allForms())
            if (form->Name.startsWith("frmJeltScheduler"))
                found.push_back(form);
        return found;
    }
};

TEST_F(WorkCalendar, AnInvoiceDueDateRemindsOnceAndASecondSaveKeepsOneEntry) {
    const QDate due = QDate::currentDate().addDays(10);
    auto invoice = sell("120.001", {{"KALEM", 1, 10}}, {{"DUEDATE", due.toString("dd.MM.yyyy")}});
    EXPECT_THAT(entries(),
                ElementsAre(QString("101|%1|%2|%3|1440|21").arg(at(due, "09:00"), at(due, "09:00"), at(due, "00:00"))));
    // The document's entries went to one hidden calendar, which a second save reuses.
    ASSERT_EQ(calendars().size(), 1u);
    Form* hidden = calendars().front();
    EXPECT_FALSE(hidden->Showing());
    invoice.change().enter({{"DESCRIPTION", "İkinci kayıt"}}).save();
    EXPECT_EQ(count("JELTSCHEDULER"), 1);
    EXPECT_THAT(calendars(), ElementsAre(hidden));

    EXPECT_EQ(remindDueEntries(QDateTime(due.addDays(-1), QTime(23, 0))), nullptr);
    Form* window = remindDueEntries(QDateTime(due, QTime(0, 1)));
    ASSERT_NE(window, nullptr);
    Screen shown(*window);
    const QStringList captions = shown.rows("grdDue", {"CAPTION"});
    ASSERT_EQ(captions.size(), 1);
    EXPECT_TRUE(captions.first().startsWith("Satış Faturası: ")) << captions.first().toStdString();
    shown.screenshot("calendar_reminders");
    shown.click("btnKapat");
    // It reminded once.
    EXPECT_EQ(remindDueEntries(QDateTime(due, QTime(0, 2))), nullptr);

    // Put off by a quarter of an hour, it comes again then, and once more it is done with.
    db().execute("UPDATE JELTSCHEDULER SET REMINDERDATE = GETDATE()");
    Screen again(*remindDueEntries(QDateTime::currentDateTime().addSecs(1)));
    again.fill("cmbErtele", "15 dakika").click("btnErtele");
    EXPECT_FALSE(again.as<Form>().Showing()) << "the window goes with its last reminder";
    EXPECT_EQ(count("JELTSCHEDULER", "DATEDIFF(MINUTE, GETDATE(), REMINDERDATE) BETWEEN 14 AND 15"), 1);
    EXPECT_EQ(remindDueEntries(QDateTime::currentDateTime().addSecs(10 * 60)), nullptr);
    ASSERT_NE(remindDueEntries(QDateTime::currentDateTime().addSecs(16 * 60)), nullptr);
    EXPECT_EQ(count("JELTSCHEDULER", "REMINDERDATE IS NULL"), 1);

    invoice.close();
}

TEST_F(WorkCalendar, KindsAndSwitchesDecideWhatIsWritten) {
    const QDateTime midnight(QDate(2026, 3, 5), QTime(0, 0));
    TupMemoryData header({{"PAYMENTTYPE", ftInteger}});
    header.Append();
    header["PAYMENTTYPE"] = 5001;
    // A new document paid at once has nothing to remind of.
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 101, .rootId = 1, .date = midnight});
    header.Post();
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 401, .rootId = 2, .date = midnight});
    EXPECT_THAT(entries(), ElementsAre("401|2026-03-05 00:00|2026-03-05 09:00|2026-03-05 00:00|1440|21"));
    // An edited one loses its entry.
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 101, .rootId = 3, .date = midnight});
    EXPECT_EQ(count("JELTSCHEDULER", "ROOTID = 3"), 1);
    header.Edit();
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 101, .rootId = 3, .date = midnight});
    EXPECT_EQ(count("JELTSCHEDULER", "ROOTID = 3"), 0);

    setSwitch("YESNO_SCHEDULER_101", false);
    header.Cancel();
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 101, .rootId = 4, .date = midnight});
    documentCalendar->SaveDocSchedulerEvent(header, {.root = 202, .rootId = 5, .date = midnight});
    EXPECT_EQ(count("JELTSCHEDULER", "ROOTID IN (4, 5)"), 0);
    setSwitch("YESNO_SCHEDULERENABLED", false);
    documentCalendar->DeleteDocSchedulerEvents(401, 2, 0);
    EXPECT_EQ(count("JELTSCHEDULER", "ROOTID = 2"), 1);
}

TEST_F(WorkCalendar, AlertEntriesRunTheirReportOrShowTheirRowsEachDay) {
    struct Reports final : NamedReports {
        QStringList* runs;
        explicit Reports(QStringList* runs) : runs(runs) {}
        void RunReportByName(const ReportRun& run) override { *runs << run.fileName + "|" + run.sql; }
    };
    struct Analysis final : DynamicAnalysis {
        QStringList* runs;
        explicit Analysis(QStringList* runs) : runs(runs) {}
        void ShowFreeFrom(const QString& sql, const QString& title) override { *runs << title + "|" + sql; }
    };
    QStringList runs;
    const auto reports = namedReports.connectFor<Reports>(&runs);
    const auto analysis = dynamicAnalysis.connectFor<Analysis>(&runs);
    const QString none = "SELECT * FROM ACT WHERE 1 = 0", accounts = "SELECT ACTNO FROM ACT";
    insert("GLBALERTS",
           {{"GLBALERTID", 1}, {"ALERTTYPE", 1}, {"REPORTNAME", "Bos.fr3"}, {"ALERTSQL", none}, {"NOTZERO", true}});
    insert(
        "GLBALERTS",
        {{"GLBALERTID", 2}, {"ALERTTYPE", 1}, {"REPORTNAME", "Cariler.fr3"}, {"USRDEF", true}, {"ALERTSQL", accounts}});
    insert("GLBALERTS", {{"GLBALERTID", 3}, {"ALERTTYPE", 2}, {"ALERTSQL", accounts}});
    insert("GLBALERTS", {{"GLBALERTID", 4}, {"ALERTTYPE", 2}, {"ALERTSQL", accounts}, {"SENDEMAIL", "E"}});
    const QDateTime start(QDate(2026, 3, 5), QTime(8, 0));
    for (int alert = 1; alert <= 4; ++alert)
        insert("JELTSCHEDULER", {{"JELTSCHEDULERID", alert},
                                 {"GLBALERTID", alert},
                                 {"USERID", UserId},
                                 {"STARTDATE", start},
                                 {"REMINDERDATE", start},
                                 {"RECURRENCEINFO", QByteArray("D1")}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 5}, {"USERID", 5}, {"REMINDERDATE", start}, {"CAPTION", "Başkası"}});
    // A document set this one off: its condition names the company and the document.
    const QString ofDocument = "SELECT ACTNO FROM ACT WHERE COMPANYID = :SIRKETID AND ACTID = :FISID";
    insert("GLBALERTS", {{"GLBALERTID", 6}, {"ALERTTYPE", 2}, {"ALERTSQL", ofDocument}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 6},
                             {"GLBALERTID", 6},
                             {"ROOT", 101},
                             {"ROOTID", 44},
                             {"REMINDERDATE", start.addSecs(30)}});

    EXPECT_EQ(remindDueEntries(start.addSecs(60)), nullptr);
    // The empty report did not run, and the mailed alert is the service's.
    EXPECT_THAT(runs, ElementsAre("KullaniciRapor/Cariler.fr3|" + accounts, "Uyarı Servisi|" + accounts,
                                  "Uyarı Servisi|SELECT ACTNO FROM ACT WHERE COMPANYID = 11 AND ACTID = 44"));
    EXPECT_THAT(rows("SELECT SQLNAME FROM SQLQUERY ORDER BY 1"), ElementsAre("800003", "800006"));
    // Each moved on to its next day; another user's entry and the service's alert did not remind here.
    EXPECT_THAT(rows("SELECT JELTSCHEDULERID, CONVERT(VARCHAR(16), REMINDERDATE, 120) FROM JELTSCHEDULER ORDER BY 1"),
                ElementsAre("1|2026-03-06 08:00", "2|2026-03-06 08:00", "3|2026-03-06 08:00", "4|2026-03-05 08:00",
                            "5|2026-03-05 08:00", "6|"));
    runs.clear();
    EXPECT_EQ(remindDueEntries(start.addSecs(120)), nullptr);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(WorkCalendar, OnlyTheFirstCalendarAliveCarriesTheAlertsEntries) {
    insert("GLBALERTS", {{"GLBALERTID", 1}, {"ALERTTYPE", 2}, {"ALERTSQL", "SELECT ACTNO FROM ACT"}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 1},
                             {"GLBALERTID", 1},
                             {"USERID", UserId},
                             {"CAPTION", "Uyarı"},
                             {"STARTDATE", QDateTime(QDate::currentDate(), QTime(8, 0))}});
    Screen first = open("TfrmJeltScheduler");
    EXPECT_THAT(first.rows("dbgSorgula", {"CAPTION"}), ElementsAre("Uyarı"));
    // A closed calendar lives on hidden, so it is still the first.
    first.close();
    Screen second = open("TfrmJeltScheduler");
    EXPECT_TRUE(second.rows("dbgSorgula", {"CAPTION"}).isEmpty());
    EXPECT_EQ(calendars().size(), 2u);
}

TEST_F(WorkCalendar, TheWindowListsTheUsersEntriesOfTheChosenWeekAndAddsEntriesForAll) {
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 1},
                             {"USERID", UserId},
                             {"CAPTION", "Toplantı"},
                             {"STARTDATE", QDateTime(monday, QTime(10, 0))}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 2},
                             {"USERID", 0},
                             {"CAPTION", "Bayram"},
                             {"STARTDATE", QDateTime(monday.addDays(2), QTime(0, 0))}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 3},
                             {"USERID", 6},
                             {"CAPTION", "Başkasının"},
                             {"STARTDATE", QDateTime(monday, QTime(11, 0))}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 4},
                             {"USERID", UserId},
                             {"CAPTION", "Gelecek hafta"},
                             {"STARTDATE", QDateTime(monday.addDays(7), QTime(10, 0))}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 5},
                             {"USERID", UserId},
                             {"CAPTION", "Her gün"},
                             {"STARTDATE", QDateTime(monday.addDays(-40), QTime(8, 0))},
                             {"RECURRENCEINFO", QByteArray("D1")}});
    // From the menu it opens as a window of its own that stays over the others.
    Form* opened = ExecuteForm(nullptr, "frmJeltScheduler", 41);
    ASSERT_NE(opened, nullptr);
    Screen calendar(*opened);
    EXPECT_FALSE(opened->isChild());
    EXPECT_TRUE(opened->widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_THAT(calendar.rows("dbgSorgula", {"CAPTION"}), ElementsAre("Her gün", "Toplantı", "Bayram"));
    calendar.fill("cmbGorunum", "Aylık");
    EXPECT_EQ(calendar.rows("dbgSorgula", {"CAPTION"}).contains("Gelecek hafta"),
              monday.addDays(7).month() == QDate::currentDate().month());
    calendar.fill("edtTarih", monday.addDays(7).toString("dd.MM.yyyy"));
    EXPECT_THAT(calendar.rows("dbgSorgula", {"CAPTION"}), testing::Contains("Gelecek hafta"))
        << "the chosen day's month";
    calendar.fill("edtTarih", QDate::currentDate().toString("dd.MM.yyyy"));
    calendar.fill("cmbGorunum", "Haftalık");

    // The calendar draws the same entries, the recurring one on each day of the week.
    auto& scheduler = calendar.as<Form>().get<TupScheduler>("schEntries");
    EXPECT_EQ(scheduler.view(), SchedulerView::Week);
    EXPECT_EQ(scheduler.occurrences().size(), 7u + 2u);
    calendar.screenshot("work_calendar");
    for (const auto& [view, name] : {std::pair{"Günlük", "work_calendar_day"},
                                     {"Aylık", "work_calendar_month"},
                                     {"Yıllık", "work_calendar_year"}}) {
        calendar.fill("cmbGorunum", view);
        calendar.screenshot(name);
    }
    calendar.fill("cmbGorunum", "Haftalık");

    // A double click on a free time adds an entry there; one on an entry changes it.
    calendar.click("chkHerkes");
    whenShown("TfrmJeltSchedulerEvent", [this](Screen entry) {
        EXPECT_EQ(entry.text("STARTDATE").right(5), "14:00");
        entry.fill("CAPTION", "Sayım").fill("REMINDERMINUTES", "30").fill("edtTekrar", "-2");
        expectMessage("Tekrar için 0 ile 3660 arasında");
        entry.click("btnOk");
        entry.fill("edtTekrar", "7");
        entry.screenshot("work_calendar_entry");
        entry.click("btnOk");
    });
    scheduler.activate(QDateTime(monday.addDays(3), QTime(14, 0)));
    EXPECT_THAT(rows("SELECT CAPTION, USERID, COMPANYID, CONVERT(VARCHAR(16), REMINDERDATE, 120) FROM JELTSCHEDULER "
                     "WHERE JELTSCHEDULERID > 5"),
                ElementsAre("Sayım|0|11|" + monday.addDays(3).toString("yyyy-MM-dd") + " 13:30"));
    // It recurs weekly: the pattern is stored, and the next week shows it on the same day.
    const auto pattern = [](const QString& caption) {
        const TupQuery entry("SELECT TYPEID, RECURRENCEINFO FROM JELTSCHEDULER WHERE CAPTION = :CAPTION", caption);
        return QString::number(entry["TYPEID"].AsInteger()) + "|" +
               QString::fromLatin1(entry["RECURRENCEINFO"].value().toBytes());
    };
    EXPECT_EQ(pattern("Sayım"), "1|D7");
    calendar.fill("edtTarih", monday.addDays(7).toString("dd.MM.yyyy"));
    EXPECT_EQ(scheduler.occurrenceAt(QDateTime(monday.addDays(10), QTime(14, 0))).caption, "Sayım");
    // Weekly on chosen weekdays: its own Thursday is ticked, Monday is added; with none it is refused.
    whenShown("TfrmJeltSchedulerEvent", [this](Screen entry) {
        EXPECT_FALSE(entry.control("chkGun1").Enabled());
        entry.fill("edtTekrar", "1").fill("cmbTekrarBirimi", "haftada bir");
        EXPECT_TRUE(entry.control("chkGun1").Enabled());
        entry.click("chkGun4");
        expectMessage("Haftanın hangi günlerinde tekrarlanacağını seçiniz.");
        entry.click("btnOk");
        entry.click("chkGun4").click("chkGun1");
        entry.screenshot("work_calendar_weekly_entry");
        entry.click("btnOk");
    });
    scheduler.activate(QDateTime(monday.addDays(10), QTime(14, 0)));
    EXPECT_EQ(pattern("Sayım"), "1|W1:1001000");
    EXPECT_EQ(scheduler.occurrenceAt(QDateTime(monday.addDays(7), QTime(14, 0))).caption, "Sayım");
    calendar.fill("edtTarih", monday.toString("dd.MM.yyyy"));
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) {
        EXPECT_EQ(entry.text("CAPTION"), "Toplantı");
        EXPECT_EQ(entry.text("edtTekrar"), "");
        entry.fill("CAPTION", "Bütçe toplantısı").click("btnOk");
    });
    scheduler.activate(QDateTime(monday, QTime(10, 0)));
    // The daily entry shows its pattern, and stops recurring at 0.
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) {
        EXPECT_EQ(entry.text("edtTekrar"), "1");
        entry.fill("edtTekrar", "0").click("btnOk");
    });
    scheduler.activate(QDateTime(monday.addDays(1), QTime(8, 0)));
    EXPECT_EQ(pattern("Her gün"), "0|");
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) { entry.fill("CAPTION", "").click("btnCancel"); });
    scheduler.activate(QDateTime(monday, QTime(10, 0)));
    EXPECT_THAT(rows("SELECT CAPTION FROM JELTSCHEDULER WHERE JELTSCHEDULERID = 1"), ElementsAre("Bütçe toplantısı"));
    EXPECT_EQ(scheduler.occurrenceAt(QDateTime(monday, QTime(10, 0))).caption, "Bütçe toplantısı");
    // Sil, of the toolbar or the calendar's menu, takes the entry chosen in the calendar.
    scheduler.selectAt(QDateTime(monday.addDays(2), QTime(0, 0)));
    answer(Yes).to("Silmek İstediğinize");
    calendar.chooseFromMenu("schEntries", "Sil");
    EXPECT_EQ(count("JELTSCHEDULER", "CAPTION = 'Bayram'"), 0);
    EXPECT_EQ(count("JELTSCHEDULER"), 5);

    // Closing only hides it, and its reminders go on.
    calendar.close();
    EXPECT_THAT(calendars(), ElementsAre(opened));
    EXPECT_FALSE(opened->Showing());
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 9},
                             {"USERID", UserId},
                             {"CAPTION", "Kapalıyken"},
                             {"REMINDERDATE", QDateTime(monday, QTime(7, 0))}});
    Form* reminder = remindDueEntries(QDateTime(monday, QTime(7, 1)));
    ASSERT_NE(reminder, nullptr);
    EXPECT_THAT(Screen(*reminder).rows("grdDue", {"CAPTION"}), ElementsAre("Kapalıyken"));
}

} // namespace
} // namespace kavrel
