#include "core/session/clock.h"
#include "forms/library/monitoring_messages.h"
#include "platform/data/memory_data.h"
#include "platform/ui/edits/edits.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class PanelMessages : public CompanyTest {
protected:
    PanelMessages() {
        for (const auto& [station, device] : {std::pair{5, 50}, {6, 60}})
            insert("KVAMCEWS", {{"PWORKSTATIONID", station}, {"DEVICEID", device}});
    }
};

TEST_F(PanelMessages, AChangedQuantityReachesThePanelsOfThePlannedStations) {
    PanellereMesajGonder(5, 70, 1200, 1500);
    EXPECT_THAT(
        rows("SELECT M.PWORKSTATIONID, D.DEVICEID, M.MESSAGE, M.STATUS, D.STATUS, D.PIDREFRESH FROM KVAMMSG M "
             "JOIN KVAMMSGDET D ON D.COMPANYID = M.COMPANYID AND D.KVAMMSGID = M.KVAMMSGID"),
        testing::ElementsAre("5|50|Çalıştığınız İşin 1.200 Olan Üretim Miktarınız 1.500 Olarak Değiştirildi.|2|2|1"))
        << "a job without planned stations tells the given one";

    db().execute("DELETE FROM KVAMMSGDET");
    db().execute("DELETE FROM KVAMMSG");
    for (const int station : {6, 7})
        insert("PPROPLANWSCYCLE", {{"PID", 71}, {"PWORKSTATIONID", station}});
    PanellereMesajGonder(5, 71, 10, 20);
    EXPECT_THAT(rows("SELECT PWORKSTATIONID FROM KVAMMSG"), testing::ElementsAre("6")) << "station 7 has no panel";
    KvamMesajKaydet(6, 71, "Kalıbı değiştir", false);
    EXPECT_THAT(rows("SELECT MESSAGE, PIDREFRESH, PID FROM KVAMMSG M JOIN KVAMMSGDET D ON D.KVAMMSGID = M.KVAMMSGID "
                     "WHERE MESSAGE = 'Kalıbı değiştir'"),
                testing::ElementsAre("Kalıbı değiştir|0|0"));
}

TEST_F(PanelMessages, PeriodsOfTheScreensAndTheDurationOfACycle) {
    TupMemoryData range({{"START", ftDateTime}, {"FINISH", ftDateTime}});
    range.Open();
    range.Append();
    range.Post();
    const auto period = [&](int choice) {
        KvamScrBasBitSaat(choice, range["START"], range["FINISH"]);
        return range["START"].AsDateTime().toString("dd.MM.yyyy HH:mm:ss") + " - " +
               range["FINISH"].AsDateTime().toString("dd.MM.yyyy HH:mm:ss");
    };
    const QDate today = ServerDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek()), first(today.year(), today.month(), 1);
    const auto text = [](const QDate& from, const QString& fromTime, const QDate& to, const QString& toTime) {
        return from.toString("dd.MM.yyyy ") + fromTime + " - " + to.toString("dd.MM.yyyy ") + toTime;
    };
    EXPECT_EQ(period(8), text(today.addDays(-1), "00:00:00", today.addDays(-1), "23:59:59"));
    EXPECT_EQ(period(10), text(monday.addDays(-7), "00:00:00", monday.addDays(-1), "23:59:59"));
    EXPECT_EQ(period(12), text(first.addMonths(-1), "00:00:00", first.addDays(-1), "23:59:59"));
    EXPECT_EQ(period(14), text(QDate(today.year() - 1, 1, 1), "00:00:00", QDate(today.year() - 1, 12, 31), "23:59:59"));
    const QString before = period(14);
    EXPECT_EQ(period(5), before) << "no shift in the last day leaves the fields";

    TupImageComboBox choices;
    KvamScrZamanFiltresiEkle(choices, true);
    EXPECT_EQ(choices.Properties.Items().size(), 8u);
    EXPECT_EQ(choices.Properties.Items().front().description, "Bugün");
    KvamScrZamanFiltresiEkle(choices, false);
    EXPECT_EQ(choices.Properties.Items().size(), 14u);

    EXPECT_EQ(GetSpeedDuration(2, 7601), 30);
    EXPECT_EQ(GetSpeedDuration(4, 7605), 0.25);
    EXPECT_EQ(GetSpeedDuration(2, 7700), 1800);
    EXPECT_EQ(GetSpeedDuration(0, 7601), 0);
}

} // namespace
} // namespace kavrel
