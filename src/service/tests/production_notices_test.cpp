#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "platform/os/files.h"
#include "service/server/production_notices.h"
#include "service/tests/service_fixture.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/sms/sms_gateway.h"

namespace kavrel::service {
namespace {

/// Ali subscribes to the stops and jobs of press T1, by SMS and e-mail.
class ProductionNoticesTest : public ServiceTest {
protected:
    ProductionNoticesTest() {
        IniWriteString("SMS", "GatewayHost", sms.host());
        insert("SMSSETTING", {{"XMLPOSTURL", sms.url()}, {"USERCODE", "kavrel"}, {"CANALCODE", "K1"}});
        sms.answerBy([](const SmsGateway::Request&) { return SmsGateway::Answer{200, "ID:1"}; });
        insert("PWORKSTATION", {{"PWORKSTATIONID", 5}, {"PWORKSTATIONNO", "T1"}});
        insert("PSTOPCAUSE", {{"PSTOPCAUSEID", 3}, {"PSTOPCAUSENAME", "Arıza"}, {"PSTOPCAUSETYPE", 6202}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 40}, {"EMPLOYEENAME", "Ali Usta"}, {"EMAIL", "ali@firma.com.tr"}});
        for (
            const auto& [id, text] :
            {std::pair{1, ":ISTASYON_ADI durdu, :ANLIK_DURUS_SURE [:PERIYODIK_ORTALAMA_URETIM_KOLI]"},
             {2, ":ISTASYON_ADI :SON_DURUS_ADI bitti :SON_DURUS_SURESI_SN sn (:SON_DURUS_SURESI)"},
             {3, ":ISTASYON_ADI yeni is :IS_URUN"},
             {4,
              ":ISTASYON_ADI biten is :IS_URUN :IS_URETIM_MIKTAR/:IS_URETILECEK_MIKTAR adet :ANLIK_ORTALAMA_URETIMI/sa"}})
            insert("SMSTEMPLATE", {{"SMSTEMPLATEID", id}, {"MSJ", text}});
        insert("SMSKVAM", {{"PWORKSTATIONID", 5},
                           {"EMPLOYEEID", 40},
                           {"GSM", "05321112233"},
                           {"STARTDURATION", true},
                           {"STOPDURATION", true},
                           {"STARTJOB", true},
                           {"STOPJOB", true},
                           {"STARTDURATIONTID", 1},
                           {"STOPDURATIONTID", 2},
                           {"STARTJOBTID", 3},
                           {"STOPJOBTID", 4},
                           {"DURATION", 300},
                           {"SMSDAYS", "1111111"},
                           {"SENDEMAIL", true}});
        insert("PPRODUCTPLANWS", {{"PID", 70}, {"DESCRIPTION", "Kapak 20 cm"}, {"QUANTITY", 1000}});
        insert("PPRODUCTPLANWS", {{"PID", 71}, {"DESCRIPTION", "Gövde"}});
        insert("PWSSTATUS", {{"PWORKSTATIONID", 5}, {"PJOBID", 70}, {"STOPPED", 0}});
    }

    QStringList texts() const {
        QStringList found;
        for (const SmsGateway::Request& request : sms.requests())
            found << request.body;
        return found;
    }

    SmsGateway sms;
    std::vector<std::pair<QString, QString>> mails;
    ProductionNotices notices{
        [this](const QString& body, const QString& to, const QString&) { mails.emplace_back(body, to); }};
    const QDateTime now{QDate(2026, 3, 9), QTime(10, 0)};
};

TEST_F(ProductionNoticesTest, ALongStopIsToldOnceAndItsEndWithItsDuration) {
    notices.check(now);
    EXPECT_TRUE(sms.requests().empty()) << "the first check only notes the job";
    db().execute("UPDATE PWSSTATUS SET STOPPED = 1, PSTOPCAUSEID = 3, STOPTIME = :T, QUANTITY = 100, QUANTITY2 = 10",
                 now.addSecs(-600));
    notices.check(now);
    notices.check(now.addSecs(10));
    ASSERT_EQ(sms.requests().size(), 1u);
    // Every notice fills the periodic average, which is nothing before a periodic notice was sent.
    EXPECT_TRUE(texts().first().contains("T1 durdu,  10 dk []")) << texts().first();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails.front().second, "ali@firma.com.tr");

    insert("PPROCYCLE", {{"PWORKSTATIONID", 5},
                         {"INSERTDATE", now},
                         {"STOCKID", 1},
                         {"PID", 70},
                         {"PSTOPCAUSEID", 3},
                         {"STOPSTARTTIME", now.addSecs(-600)},
                         {"STOPDURATION", 900}});
    db().execute("UPDATE PWSSTATUS SET STOPPED = 0, STOPTIME = :T", now.addSecs(-600));
    notices.check(now.addSecs(120));
    ASSERT_EQ(sms.requests().size(), 2u);
    EXPECT_TRUE(texts().last().contains("T1 Arıza bitti 900 sn ( 15 dk)")) << texts().last();
    notices.check(now.addSecs(130));
    EXPECT_EQ(sms.requests().size(), 2u);
}

TEST_F(ProductionNoticesTest, ANewJobBringsTheResultOfTheLastAndItsOwnStart) {
    insert("PPROCYCLE",
           {{"PWORKSTATIONID", 5}, {"INSERTDATE", now}, {"STOCKID", 1}, {"PID", 70}, {"QTY", 480}, {"PERIOD", 3600}});
    insert("PSHIFTSCHEDULER", {{"PWORKSTATIONID", 5},
                               {"SHIFT", 1},
                               {"TRANSDATE", QDateTime(now.date(), QTime(0, 0))},
                               {"STARTTIME", now.addSecs(-7200)},
                               {"FINISHTIME", now.addSecs(3600)}});
    notices.check(now);
    db().execute("UPDATE PWSSTATUS SET PJOBID = 71");
    notices.check(now.addSecs(10));
    EXPECT_EQ(texts().size(), 2);
    // Of the job that ended, not of the one that began: 480 made in an hour without planned stops.
    EXPECT_TRUE(texts().value(0).contains("T1 biten is Kapak 20 cm 480/1000 adet 480/sa")) << texts().value(0);
    EXPECT_TRUE(texts().value(1).contains("T1 yeni is Gövde")) << texts().value(1);
}

TEST_F(ProductionNoticesTest, APeriodicNoticeCarriesTheFiguresOfTheShiftAndNothingForAnOeeOfNoProduction) {
    db().execute("UPDATE SMSKVAM SET STARTDURATION = 0, STARTJOB = 0, PERIOD = 1, PERIODTID = 5, SMSPERIOD = 2");
    insert("SMSTEMPLATE",
           {{"SMSTEMPLATEID", 5}, {"MSJ", ":ISTASYON_ADI OEE[:VARDIYA_OEE] A[:VARDIYA_A] :VARDIYA_URETIM"}});
    const QDateTime day(now.date(), QTime(0, 0));
    insert("PSHIFTSCHEDULER", {{"PWORKSTATIONID", 5},
                               {"SHIFT", 1},
                               {"TRANSDATE", day},
                               {"STARTTIME", now.addSecs(-7200)},
                               {"FINISHTIME", now.addSecs(4 * 3600)}});
    // Worked by hand: A = 24300 / 27000 = 90 %, P = 600 / 675, Q = 570 / 600, OEE = 76 %.
    insert("KVAMOEETEEP", {{"PWORKCENTERID", 0},
                           {"PWORKSTATIONID", 5},
                           {"TRANSDATE", day},
                           {"SHIFT", 1},
                           {"PID", 0},
                           {"WORKTOTAL", 28800},
                           {"STOPSPLANNEDTIME", 1800},
                           {"NONSTOPSPLANNEDTIME", 2700},
                           {"CAPACITY", 100},
                           {"PQUANTITY", 600},
                           {"LOSSQUANTITY", 30}});
    notices.check(now);
    notices.check(now.addSecs(3600));
    ASSERT_EQ(texts().size(), 1) << "two hours lie between periodic notices";
    EXPECT_TRUE(texts().first().contains("T1 OEE[76] A[90] 600")) << texts().first();
    db().execute("UPDATE KVAMOEETEEP SET PQUANTITY = 0, LOSSQUANTITY = 0");
    notices.check(now.addSecs(2 * 3600 + 60));
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts().last().contains("T1 OEE[] A[90] 0")) << texts().last();
}

TEST_F(ProductionNoticesTest, HalfAnHourAfterAShiftItsProductionAndTheDaysAreSummed) {
    // The periodic notice goes before the summaries, as its flag comes first.
    db().execute(
        "UPDATE SMSKVAM SET STARTDURATION = 0, STARTJOB = 0, INFOSHIFT = 1, INFODAY = 1, PERIOD = 1, PERIODTID = 3, SMSPERIOD = 2");
    const QDateTime day(now.date(), QTime(0, 0));
    insert("PSHIFTSCHEDULER", {{"PWORKSTATIONID", 5},
                               {"SHIFT", 1},
                               {"TRANSDATE", day},
                               {"STARTTIME", day.addSecs(1 * 3600)},
                               {"FINISHTIME", day.addSecs(9 * 3600 + 30 * 60)}});
    for (const auto& [job, made] : {std::pair{70, 500}, {71, 120}})
        insert("KVAMOEETEEP", {{"PWORKCENTERID", 0},
                               {"PWORKSTATIONID", 5},
                               {"TRANSDATE", day},
                               {"SHIFT", 1},
                               {"PID", job},
                               {"WORKTOTAL", 14400},
                               {"STOPSPLANNEDTIME", 600},
                               {"NONSTOPSPLANNEDTIME", 1200},
                               {"PQUANTITY", made},
                               {"PQUANTITY2", made / 10},
                               {"SHIFTSTARTTIME", day.addSecs(3600)},
                               {"SHIFTENDTIME", day.addSecs(9 * 3600 + 1800)}});
    EXPECT_EQ(notices.check(now), ProductionNotices::AfterShiftChange);
    ASSERT_EQ(texts().size(), 3);
    EXPECT_TRUE(texts().value(0).contains("T1 yeni is Kapak 20 cm"));
    EXPECT_TRUE(texts().value(1).contains("09.03.26-1 Vardiya Uretim Bilgisi\r Ürün Kapak 20 cm Üretim 500 Miktar 2 50 "
                                          "Miktar 3 0\r Ürün Gövde Üretim 120 Miktar 2 12 Miktar 3 0\rTOPLAM "
                                          "ÇALIŞMA: 8 sa\rTOPLAM DURUŞ: 1 sa"))
        << texts().value(1);
    EXPECT_TRUE(texts().value(2).contains("09.03.26 Tarihli Üretim Bilgisi\r Ürün Kapak 20 cm Üretim 500 Koli:50"))
        << texts().value(2);
    EXPECT_EQ(notices.check(now.addSecs(60)), ProductionNotices::Tick);
    EXPECT_EQ(texts().size(), 3);
}

TEST_F(ProductionNoticesTest, TheServiceMailsANoticeByItsAlertMailSettings) {
    const SmtpServer mail(MailServer::Security::StartTls);
    const MailServer address = mail.address();
    for (const auto& [key, value] : {std::pair{"SmtpServerName", address.host},
                                     {"SmtpServerPort", QString::number(address.port)},
                                     {"AuthenticationType", "ctExplicit"},
                                     {"SmtpServerUser", "uyari"},
                                     {"SmtpServerPassword", LibEncryptString(SmtpServer::password)},
                                     {"AlertSenderAddr", "uyari@firma.com.tr"},
                                     {"AlertMailSubject", "Üretim Uyarısı"},
                                     {"DontUseEhlo", "1"}})
        IniWriteString("AlertService", key, value);
    IniWriteString("Mail", "TrustedCertificates", address.trustedCertificates);
    start();
    EXPECT_TRUE(service->SendMailAlert("T1 durdu", "", "Durus Baslangici")) << "nobody to tell";
    ASSERT_TRUE(service->SendMailAlert("T1 durdu", "ali@firma.com.tr", "Durus Baslangici"));
    ASSERT_EQ(mail.deliveries().size(), 1u);
    const SmtpServer::Delivery sent = mail.deliveries().front();
    EXPECT_EQ(sent.greeting, "HELO");
    EXPECT_EQ(sent.to, QStringList{"ali@firma.com.tr"});
    EXPECT_TRUE(sent.text.contains("Content-Type: text/html; charset=utf-8\r\n")) << sent.text.toStdString();
    EXPECT_TRUE(sent.text.contains("Content-Transfer-Encoding: quoted-printable\r\n"));
    EXPECT_TRUE(sent.text.contains("Importance: high"));
    EXPECT_FALSE(sent.text.contains("Durus Baslangici")) << "the configured subject holds";

    IniWriteString("AlertService", "SmtpServerName", "");
    service.reset();
    start();
    EXPECT_FALSE(service->SendMailAlert("T1 durdu", "ali@firma.com.tr", ""));
    EXPECT_TRUE(readTextFile(LogFileName()).contains("[HATA] SendMail E:ali@firma.com.tr e-mail gonderilemedi."));
}

TEST(ProductionNoticeTexts, ALongerNameIsFilledBeforeTheOneItBeginsWith) {
    EXPECT_EQ(fillNotice(":SON_DURUS_SURESI / :SON_DURUS_SURESI_SN",
                         {{"SON_DURUS_SURESI", "2 dk"}, {"SON_DURUS_SURESI_SN", "120"}}),
              "2 dk / 120");
}

} // namespace
} // namespace kavrel::service
