#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "forms/library/report_alerts.h"
#include "platform/ui/scheduler/scheduler.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class AlertLists : public CompanyTest {
protected:
    AlertLists() {
        insert("AUTUSERS",
               {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}, {"EMAILADDR", "fatma@firma.test"}});
        insert("AUTUSERS", {{"USERID", 32}, {"USERCODE", "MEHMET"}, {"USERNAME", "Mehmet"}});
    }

    static Screen openList() {
        ExecuteForm(nullptr, "frmUyariListesi", 75);
        return *dispatcher().lastOpened.get();
    }

    /// A new alert of the list, defined in the wizard by `define`.
    void addAlert(Screen& list, const QString& name, std::function<void(Screen&)> define) {
        answerInput("Uyarının adı", name);
        whenShown("TfrmUyariListesiAyar", [define](Screen wizard) {
            define(wizard);
            wizard.click("btnKaydet");
        });
        list.click("btnYeni");
    }
};

TEST_F(AlertLists, AQueryAlertIsADailyEntryWithItsDefinitionAndRecipients) {
    Screen list = openList();
    addAlert(list, "Açık Siparişler", [this](Screen& wizard) {
        wizard.click("edtSENDEMAIL").fill("edtALERTTYPE", "Sql Sonucu Alınacak");
        // A query is not mailed.
        EXPECT_FALSE(wizard.control("edtSENDEMAIL").Enabled());
        wizard.click("btnIleri");
        wizard.fill("edtALERTSQL2", "SELECT ACTNO FROM ACTT");
        expectMessage("Sorgu Yazım Hatası");
        wizard.click("btnSqlTest2");
        wizard.fill("edtALERTSQL2", "SELECT ACTNO FROM ACT");
        expectMessage("Sorgunuz başarıyla çalıştı. Çalışma süresi: ");
        wizard.click("btnSqlTest2");
        wizard.click("btnIleri");
        EXPECT_FALSE(wizard.control("edtTRANSROOT").Enabled());
        wizard.click("edtNOTZERO").fill("edtEXPORTFORMAT", "PDF");
        wizard.click("btnIleri").click("btnTumunuSec");
        wizard.screenshot("alert_wizard_recipients");
        EXPECT_FALSE(wizard.control("btnIleri").Enabled());
        wizard.click("btnGeri").click("btnGeri").click("btnGeri");
        EXPECT_FALSE(wizard.control("btnGeri").Enabled());
    });
    EXPECT_THAT(
        rows("SELECT GLBALERTNAME, ALERTTYPE, SENDEMAIL, CAST(ALERTSQL AS NVARCHAR(100)), NOTZERO, EXPORTFORMAT, "
             "SHOWREPORT, RUNONCE FROM GLBALERTS"),
        ElementsAre("Açık Siparişler|2|H|SELECT ACTNO FROM ACT|1|4|E|H"));
    EXPECT_THAT(rows("SELECT USERID, EMAILADDR FROM GLBALERTSD ORDER BY USERID"),
                ElementsAre("1|", "21|", "31|fatma@firma.test", "32|"));
    EXPECT_THAT(rows("SELECT S.CAPTION, DATEDIFF(MINUTE, S.STARTDATE, S.FINISHDATE), CAST(S.RECURRENCEINFO AS "
                     "VARCHAR(10)), S.USERID FROM JELTSCHEDULER S JOIN GLBALERTS A ON A.GLBALERTID = S.GLBALERTID"),
                ElementsAre("Açık Siparişler|45|D1|21"));
    EXPECT_THAT(list.rows("grdEvents", {"CAPTION"}), ElementsAre("Açık Siparişler"));
    list.screenshot("alert_list");
    // It recurs from today on: a month of last year has none of it.
    list.fill("cmbGorunum", "Aylık").fill("edtTarih", QDate::currentDate().addYears(-1).toString("dd.MM.yyyy"));
    EXPECT_TRUE(list.rows("grdEvents").isEmpty());
    list.close();
}

TEST_F(AlertLists, AReportWithoutMailGoesIntoTheOthersCalendarsAndTheLastEntryTakesItsAlertAlong) {
    Screen list = openList();
    addAlert(list, "Günlük Satış", [](Screen& wizard) {
        wizard.click("btnIleri");
        wizard.fill("edtREPORTNAME", "GunlukSatis.fr3");
        wizard.click("btnIleri");
        wizard.click("edtTRIGTYPE");
        EXPECT_TRUE(wizard.control("edtEVENTTYPE").Enabled());
        EXPECT_FALSE(wizard.control("edtUSEACTMAIL").Enabled());
        wizard.fill("edtTRANSROOT", "101-Satış Faturaları");
        EXPECT_TRUE(wizard.control("edtUSEACTMAIL").Enabled());
        wizard.screenshot("alert_wizard_trigger");
        wizard.click("btnIleri").click("btnTumunuSec");
    });
    const QString alert = rows("SELECT GLBALERTID FROM GLBALERTS").first();
    EXPECT_EQ(count("GLBALERTSD"), 4);
    EXPECT_THAT(rows("SELECT USERID, CAPTION FROM JELTSCHEDULER ORDER BY USERID"),
                ElementsAre("1|Günlük Satış", "21|Günlük Satış", "31|Günlük Satış", "32|Günlük Satış"));
    insert("FIELDDISPLAY", {{"TABLENAME", QString::number(800000 + alert.toInt())}});

    // The others' copies are theirs; one of them going keeps the alert.
    db().execute("DELETE FROM JELTSCHEDULER WHERE USERID IN (1, 32)");
    answer(Yes).to("Kayıt Silinsin mi?");
    list.click("btnSil");
    EXPECT_EQ(count("GLBALERTS"), 1);
    EXPECT_EQ(count("GLBALERTSD"), 4);
    db().execute("DELETE FROM JELTSCHEDULER WHERE USERID = 31");
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 90},
                             {"USERID", UserId},
                             {"GLBALERTID", alert.toInt()},
                             {"CAPTION", "Son"},
                             {"STARTDATE", QDateTime::currentDateTime()}});
    list.click("btnYenile");
    answer(Yes).to("Kayıt Silinsin mi?");
    list.click("btnSil");
    EXPECT_EQ(count("GLBALERTS") + count("GLBALERTSD") + count("JELTSCHEDULER"), 0);
    EXPECT_EQ(count("FIELDDISPLAY", "TABLENAME = '" + QString::number(800000 + alert.toInt()) + "'"), 0);
    list.close();
}

TEST_F(AlertLists, AChangedOccurrenceGetsACopyOfItsAlertAndItsRecipients) {
    insert("GLBALERTS", {{"GLBALERTID", 5},
                         {"GLBALERTNAME", "Günlük"},
                         {"ALERTTYPE", 2},
                         {"JELTSCHEDULERID", 40},
                         {"ALERTSQL", "SELECT 1 X"}});
    insert("GLBALERTSD", {{"GLBALERTID", 5}, {"USERID", 31}, {"EMAILADDR", "fatma@firma.test"}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 40},
                             {"GLBALERTID", 5},
                             {"USERID", UserId},
                             {"CAPTION", "Günlük"},
                             {"STARTDATE", QDateTime::currentDateTime()}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 41},
                             {"PARENTID", 40},
                             {"GLBALERTID", 5},
                             {"USERID", UserId},
                             {"CAPTION", "Günlük"},
                             {"STARTDATE", QDateTime::currentDateTime().addDays(1)}});
    Screen list = openList();
    // A row of the list shows its entry chosen in the calendar, which opens it by a double click too.
    auto& calendar = list.form().get<TupScheduler>("schEvents");
    list.clickCell("grdEvents", 0, "CAPTION");
    EXPECT_EQ(calendar.selectedId(), 40);
    bool opened = false;
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) { entry.click("btnOk"); });
    whenShown("TfrmUyariListesiAyar", [&](Screen wizard) {
        EXPECT_EQ(wizard.as<Form>().get<TupLabel>("lbName").Caption(), "Günlük");
        opened = true;
        wizard.click("btnCancel");
    });
    calendar.activate(calendar.selected().start);
    EXPECT_TRUE(opened);
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) { entry.click("btnOk"); });
    whenShown("TfrmUyariListesiAyar", [](Screen wizard) { wizard.click("btnCancel"); });
    list.clickCell("grdEvents", 1, "CAPTION");
    EXPECT_EQ(calendar.selected().start.date(), QDate::currentDate().addDays(1));
    list.click("btnDuzelt");
    // The occurrence points at a definition of its own, with the same recipients; the pattern keeps its own.
    EXPECT_THAT(rows("SELECT A.GLBALERTNAME, A.JELTSCHEDULERID, D.EMAILADDR FROM JELTSCHEDULER S JOIN GLBALERTS A ON "
                     "A.GLBALERTID = S.GLBALERTID JOIN GLBALERTSD D ON D.GLBALERTID = A.GLBALERTID ORDER BY "
                     "S.JELTSCHEDULERID"),
                ElementsAre("Günlük|40|fatma@firma.test", "Günlük|41|fatma@firma.test"));
    EXPECT_EQ(count("GLBALERTS"), 2);
    list.close();
}

TEST_F(AlertLists, AnAlertIsPlannedInTheCalendarsOwnWindowBeforeItsDefinition) {
    Screen list = openList();
    addAlert(list, "Haftalık Stok", [](Screen& wizard) {
        wizard.click("btnIleri").fill("edtREPORTNAME", "stok.fr3");
        wizard.click("btnIleri").click("btnIleri").click("btnTumunuSec");
    });
    const QDateTime soon = QDateTime::currentDateTime().addSecs(120);
    const QString at = soon.toString("dd.MM.yyyy HH:mm");
    // Vazgeç leaves the entry as it was, and the definition unopened.
    whenShown("TfrmJeltSchedulerEvent", [](Screen entry) { entry.fill("edtTekrar", "3").click("btnCancel"); });
    list.click("btnDuzelt");
    EXPECT_THAT(rows("SELECT CAST(RECURRENCEINFO AS VARCHAR(10)) FROM JELTSCHEDULER WHERE USERID = :USERID", {UserId}),
                ElementsAre("D1"));
    whenShown("TfrmJeltSchedulerEvent", [&](Screen entry) {
        entry.fill("STARTDATE", at).fill("FINISHDATE", soon.addSecs(1800).toString("dd.MM.yyyy HH:mm"));
        entry.fill("edtTekrar", "1").fill("cmbTekrarBirimi", "haftada bir").click("chkGun1").click("chkGun3");
        entry.screenshot("alert_calendar_entry");
        entry.click("btnOk");
    });
    whenShown("TfrmUyariListesiAyar", [](Screen wizard) { wizard.click("btnCancel"); });
    list.click("btnDuzelt");
    // Without minutes before, the alert reminds at its start, which the reporting service waits for.
    const QString weekdays = QString("0000000").replace(soon.date().dayOfWeek() - 1, 1, '1');
    QString pattern = weekdays;
    pattern[0] = pattern[0] == '1' ? '0' : '1';
    pattern[2] = pattern[2] == '1' ? '0' : '1';
    EXPECT_THAT(rows("SELECT CAST(RECURRENCEINFO AS VARCHAR(12)), CONVERT(VARCHAR(16), STARTDATE, 120), "
                     "CONVERT(VARCHAR(16), REMINDERDATE, 120) FROM JELTSCHEDULER WHERE USERID = :USERID",
                     {UserId}),
                ElementsAre("W1:" + pattern + "|" + soon.toString("yyyy-MM-dd HH:mm") + "|" +
                            soon.toString("yyyy-MM-dd HH:mm")));
    list.close();
}

TEST_F(AlertLists, AReportOfTheReportScreenBecomesADailyAlertInTheList) {
    whenShown("TfrmUyariListesi", [](Screen list) {
        EXPECT_THAT(list.rows("grdEvents", {"CAPTION"}), ElementsAre("Cari Listesi"));
        list.close();
    });
    reportAlerts->createReportAlert({.reportId = 7,
                                     .title = "Cari Listesi",
                                     .fileName = "CariListesi.fr3",
                                     .userDefined = true,
                                     .sql = "SELECT ACTNO FROM ACT"});
    EXPECT_THAT(rows("SELECT A.REPORTID, A.REPORTNAME, A.USRDEF, A.ALERTTYPE, CAST(A.ALERTSQL AS NVARCHAR(50)), "
                     "CAST(S.RECURRENCEINFO AS VARCHAR(10)), S.USERID FROM GLBALERTS A JOIN JELTSCHEDULER S ON "
                     "S.GLBALERTID = A.GLBALERTID"),
                ElementsAre("7|CariListesi.fr3|1|1|SELECT ACTNO FROM ACT|D1|21"));
}

} // namespace
} // namespace kavrel
