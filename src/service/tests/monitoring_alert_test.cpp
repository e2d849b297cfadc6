#include "service/tests/worker_fixture.h"
#include "service/worker/monitoring_alerts.h"
#include "tests/support/sms/sms_gateway.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kavrel::service {
namespace {

/// A press line with one station, T1, whose foreman Ali gets its messages by SMS, e-mail and push.
class MonitoringAlerts : public WorkerTest {
protected:
    MonitoringAlerts() {
        IniWriteString("SMS", "GatewayHost", sms.host());
        insert("SMSSETTING", {{"XMLPOSTURL", sms.url()}, {"USERCODE", "kavrel"}, {"CANALCODE", "K1"}});
        IniWriteString("PushNotification", "Address", "http://" + push.host());
        sendMailThrough(mail);
        sms.answerBy([](const SmsGateway::Request&) { return SmsGateway::Answer{200, "ID:1"}; });
        push.answerBy([](const SmsGateway::Request&) { return SmsGateway::Answer{200, R"({"id":"n1"})"}; });
        insert("PWORKCENTER", {{"PWORKCENTERID", 2}, {"PWORKCENTERNO", "PR"}, {"PWORKCENTERNAME", "Presler"}});
        insert("PWORKSTATION",
               {{"PWORKSTATIONID", 5}, {"PWORKSTATIONNO", "T1"}, {"PWORKSTATIONNAME", "Pres 1"}, {"PWORKCENTERID", 2}});
        insert("PSTOPCAUSE", {{"PSTOPCAUSEID", 3}, {"PSTOPCAUSENO", "KD"}, {"PSTOPCAUSENAME", "Kalıp Değişimi"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 40},
                            {"EMPLOYEENO", "P40"},
                            {"EMPLOYEENAME", "Ali Usta"},
                            {"GSM", "05321112233"},
                            {"EMAIL", "ali@firma.com.tr"},
                            {"PUSHGUID", "p-1"}});
        rule(1, {{"SMSTYPE", 2}});
    }
    ~MonitoringAlerts() override { monitoringNow() = {}; }

    static void rule(int id, Row changes) {
        Row row{{"KVAMSMSID", id},    {"DESCRIPTION", "Pres Uyarısı"}, {"SENDSMS", true},     {"SENDEMAIL", true},
                {"PUSHNOTIFY", true}, {"RUNDAYS", "1111111"},          {"PWORKSTATIONID", 5}, {"PWORKCENTERID", 0}};
        for (auto& change : changes)
            std::erase_if(row, [&](const auto& field) { return field.first == change.first; });
        row.insert(row.end(), changes.begin(), changes.end());
        insert("KVAMSMS", row);
        insert("KVAMSMSITEM", {{"KVAMSMSID", id}, {"ITEMNO", 1}, {"EMPLOYEEID", 40}});
    }
    static void event(int kind, Row more = {}) {
        Row row{{"PWORKSTATIONID", 5}, {"ITEMTYPE", kind}, {"KVAMSMSID", 1}, {"STATUS", 0}};
        row.insert(row.end(), more.begin(), more.end());
        insert("KVAMMSGEVENT", row);
    }
    /// The texts that the gateway was asked to send.
    QStringList smsTexts() const {
        QStringList texts;
        for (const SmsGateway::Request& request : sms.requests())
            texts << request.body;
        return texts;
    }

    SmsGateway sms, push;
    SmtpServer mail{MailServer::Security::StartTls};
};

TEST_F(MonitoringAlerts, AStopEndReachesTheRuleRecipientsByEveryChannelOnce) {
    event(2, {{"PSTOPCAUSEID", 3}, {"DURATION", 754}});
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Event, {}));
    const QString expected = "'Presler' Is Merkezinin 'T1' Nolu Istasyonunun 'Kalip Degisimi' Durusu Tamamlandi. "
                             "Durus Suresi :  12 dk 34 sn";
    ASSERT_EQ(sms.requests().size(), 1u);
    EXPECT_TRUE(smsTexts().first().contains("05321112233"));
    EXPECT_TRUE(smsTexts().first().contains(expected)) << smsTexts().first();
    ASSERT_EQ(mail.deliveries().size(), 1u);
    EXPECT_EQ(mail.deliveries().front().to, QStringList{"ali@firma.com.tr"});
    EXPECT_TRUE(mailText(mail.deliveries().front().text).contains(expected));
    ASSERT_EQ(push.requests().size(), 1u);
    EXPECT_EQ(push.requests().front().path, "/api/v1/notifications");
    const QJsonObject body = QJsonDocument::fromJson(push.requests().front().body.toUtf8()).object();
    EXPECT_EQ(body["app_id"].toString(), "7d3f0a91-4be2-4c6a-9f15-b28e6c04d3a7");
    EXPECT_EQ(body["contents"].toObject()["en"].toString(), expected);
    EXPECT_EQ(body["include_player_ids"].toArray().first().toString(), "p-1");
    EXPECT_THAT(rows("SELECT NOTIFYTYPE, RECEIPT, RESULTMSG FROM NOTIFYEVENTSLOG ORDER BY UNIID"),
                testing::ElementsAre("SMS|05321112233|ID:1", "MAIL|ali@firma.com.tr|Ok", R"(NOTF|p-1|{"id":"n1"})"));
    EXPECT_EQ(count("SMSLOG"), 1);
    EXPECT_EQ(count("KVAMMSGEVENT", "STATUS = 1"), 1);

    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Event, {}));
    EXPECT_EQ(sms.requests().size(), 1u) << "a handled event is not sent again";
}

TEST_F(MonitoringAlerts, AnEventsFiguresAreWholeNumbersInTheirTemplate) {
    insert("SMSTEMPLATE", {{"SMSTEMPLATEID", 7}, {"MSJ", "[IST_NO] P:[IST_ANLIK_P] OEE:[IST_ANLIK_OEE]"}});
    db().execute("UPDATE KVAMSMS SET SMSTEMPLATEID = 7, SENDEMAIL = 0, PUSHNOTIFY = 0");
    event(5, {{"P", 85.6}, {"OEE", 1234.4}});
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Event, {}));
    ASSERT_EQ(sms.requests().size(), 1u);
    EXPECT_TRUE(smsTexts().first().contains("[T1] P:[86] OEE:[1.234]")) << smsTexts().first();
}

TEST_F(MonitoringAlerts, ACallWithoutTemplateAndARuleOffItsDays) {
    db().execute("UPDATE KVAMSMS SET RUNDAYS = '0000000'");
    insert("STOCK", {{"STOCKID", 8}, {"STOCKNO", "S8"}, {"STOCKNAME", "Vida"}});
    event(7, {{"PSTOPCAUSEID", 3}, {"DURATION", 60}});
    event(99, {{"PSTOPCAUSEID", 3}, {"STOCKID", 8}, {"EMPLOYEEID", 40}});
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Event, {}));
    EXPECT_EQ(count("KVAMMSGEVENT", "STATUS = 1"), 2) << "both are claimed";
    ASSERT_EQ(sms.requests().size(), 1u) << "only the call is sent: the rule sends on none of the days";
    EXPECT_TRUE(smsTexts().first().contains("Çağrınız Var\rİstasyon:T1\rPersonel:Ali Usta\rÜrün:Vida\rDuruş:Kalıp "
                                            "Değişimi"));
}

TEST_F(MonitoringAlerts, AShiftChangeSendsTheFiguresOfTheShiftThatEndedOncePerShift) {
    insert("SMSTEMPLATE", {{"SMSTEMPLATEID", 6},
                           {"MSJ", "[IST_NO] A:[IST_VARDIYA_A] P:[IST_VARDIYA_P] Q:[IST_VARDIYA_Q] "
                                   "OEE:[IST_VARDIYA_OEE] [IST_VARDIYA_URETIM] adet, durus [IST_VARDIYA_DURUS_SURE]"}});
    db().execute("DELETE FROM KVAMSMS");
    db().execute("DELETE FROM KVAMSMSITEM");
    rule(2, {{"SMSTYPE", 1}, {"SMSTEMPLATEID", 6}, {"SENDEMAIL", false}, {"PUSHNOTIFY", false}});
    const QDate day(2026, 3, 9);
    const auto at = [&](int hour) { return QDateTime(day, QTime(0, 0)).addSecs(hour * 3600); };
    for (const auto& [shift, from, to] : {std::tuple{3, -2, 6}, {1, 6, 14}, {2, 14, 22}})
        insert("PSHIFTSCHEDULER", {{"PWORKSTATIONID", 5},
                                   {"SHIFT", shift},
                                   {"TRANSDATE", QDateTime(day, QTime(0, 0))},
                                   {"STARTTIME", at(from)},
                                   {"FINISHTIME", at(to)}});
    // The first shift, worked by hand: 8 hours of work, half an hour planned and 45 minutes unplanned stop,
    // 100 pieces an hour: A = 24300 / 27000 = 90 %, P = 600 / 675 = 88,9 %, Q = 570 / 600 = 95 %, OEE = 76 %.
    insert("KVAMOEETEEP", {{"PWORKCENTERID", 2},
                           {"PWORKSTATIONID", 5},
                           {"TRANSDATE", QDateTime(day, QTime(0, 0))},
                           {"SHIFT", 1},
                           {"PID", 0},
                           {"WORKTOTAL", 28800},
                           {"STOPSPLANNEDTIME", 1800},
                           {"NONSTOPSPLANNEDTIME", 2700},
                           {"CAPACITY", 100},
                           {"PQUANTITY", 600},
                           {"LOSSQUANTITY", 30}});

    monitoringNow() = at(7);
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::ShiftChange, "2"));
    EXPECT_TRUE(sms.requests().empty()) << "the first run only notes the shift";
    EXPECT_EQ(db().scalar("SELECT PSHIFTSCHEDULERID FROM SMSSENDHISTORY"),
              db().scalar("SELECT PSHIFTSCHEDULERID FROM PSHIFTSCHEDULER WHERE SHIFT = 3"));

    monitoringNow() = at(15);
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::ShiftChange, "2"));
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::ShiftChange, "2"));
    ASSERT_EQ(sms.requests().size(), 1u);
    EXPECT_TRUE(smsTexts().first().contains("[T1] A:[90] P:[89] Q:[95] OEE:[76] [600] adet, durus [ 1 sa 15 dk]"))
        << smsTexts().first();
    EXPECT_THAT(rows("SELECT GLBALERTID, NOTIFYTYPE FROM NOTIFYEVENTSLOG"), testing::ElementsAre("2|SMS"));
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::ShiftChange, "yok")) << "an unknown rule sends nothing";
    EXPECT_EQ(sms.requests().size(), 1u);
}

TEST_F(MonitoringAlerts, APeriodicRuleSendsOnlyWhenItsHoursHavePassed) {
    insert("SMSTEMPLATE",
           {{"SMSTEMPLATEID", 7}, {"MSJ", "[IST_ADI] [ISMERKEZI_ADI] [TARIHSAAT] [IST_BAKIM_PERSONELI]"}});
    insert("PWSSTATUS", {{"PWORKSTATIONID", 5}, {"PJOBID", 70}});
    insert("MWORKORDER", {{"MWORKORDERID", 1},
                          {"PID", 70},
                          {"EMPLOYEEID", 40},
                          {"TRANSDATE", QDateTime(QDate(2026, 3, 8), QTime(9, 0))}});
    db().execute("DELETE FROM KVAMSMS");
    db().execute("DELETE FROM KVAMSMSITEM");
    rule(3, {{"SMSTYPE", 4}, {"SMSTEMPLATEID", 7}, {"CYCLEPRIOD", 2}, {"SENDSMS", false}, {"PUSHNOTIFY", false}});
    const QDateTime now(QDate(2026, 3, 9), QTime(10, 0));
    monitoringNow() = now;
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Periodic, "3"));
    EXPECT_TRUE(mail.deliveries().empty()) << "a station without history is never reported";
    insert("SMSSENDHISTORY", {{"PWORKSTATIONID", 5}, {"LASTSENDDATE", now.addSecs(-(3600 + 59 * 60))}});
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Periodic, "3"));
    EXPECT_TRUE(mail.deliveries().empty()) << "1 hour 59 minutes";
    db().execute("UPDATE SMSSENDHISTORY SET LASTSENDDATE = :D", now.addSecs(-(2 * 3600 + 5 * 60)));
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Periodic, "3"));
    ASSERT_EQ(mail.deliveries().size(), 1u);
    EXPECT_TRUE(mailText(mail.deliveries().front().text).contains("[Pres 1] [Presler] [09.03.2026 10:00] [Ali Usta]"));
    EXPECT_THAT(rows("SELECT LASTSENDDATE FROM SMSSENDHISTORY"), testing::ElementsAre("2026-03-09 10:00:00.000"));
}

TEST_F(MonitoringAlerts, APushThatFailsIsTriedOnceMore) {
    int calls = 0;
    push.answerBy([&](const SmsGateway::Request&) {
        return ++calls == 1 ? SmsGateway::Answer{500, "dolu"} : SmsGateway::Answer{200, "tamam"};
    });
    db().execute("UPDATE KVAMSMS SET SENDSMS = 0, SENDEMAIL = 0");
    event(2, {{"PSTOPCAUSEID", 3}, {"DURATION", 5}});
    EXPECT_TRUE(KvamEventSmsUyarilari(MonitoringKind::Event, {}));
    EXPECT_EQ(push.requests().size(), 2u);
    EXPECT_THAT(rows("SELECT NOTIFYTYPE, RESULTMSG FROM NOTIFYEVENTSLOG"), testing::ElementsAre("NOTF|tamam"));
}

} // namespace
} // namespace kavrel::service
