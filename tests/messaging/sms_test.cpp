#include "core/screens/dispatcher.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/sms/sms_gateway.h"
#include "tests/support/trading/trading_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Two customers with mobile numbers, a template, and a gateway that answers each kind of request as the test says.
class SmsSending : public TradingTest {
protected:
    SmsSending() {
        IniWriteString("SMS", "GatewayHost", gateway.host());
        insert("SMSSETTING", {{"XMLPOSTURL", gateway.url()},
                              {"USERCODE", "kavrel"},
                              {"CANALCODE", "77"},
                              {"ORIGINATOR", "FIRMA"},
                              {"PASS", LibEncryptString("gizli")}});
        insert("SMSTEMPLATE", {{"SMSTEMPLATEID", 1},
                               {"SMSTEMPLATENO", "Borç"},
                               {"MSJ", "Sayın :actname (:ACTNO), :BILINMEYEN borcunuz var."}});
        for (const auto& [number, name, gsm] :
             {std::tuple{"120.901", "Deniz Yapı", "0532 111 22 33"}, std::tuple{"120.902", "Ufuk Gıda", "05445556677"}})
            accounts.add().enter({{"ACTNO", number}, {"ACTNAME", name}, {"GSM", gsm}}).save();
        gateway.answerBy([this](const SmsGateway::Request& request) {
            if (request.body.contains("<Action>4</Action>"))
                return SmsGateway::Answer{200, "<Accounts><Account><currentLimit>500</currentLimit></Account>"
                                               "</Accounts>"};
            if (request.body.contains("<Command>3</Command>"))
                return SmsGateway::Answer{200, "905321112233 9\n905445556677 3\n905559990000 9"};
            return sendReply;
        });
    }

    /// Opens the wizard from the card's menu, with the list on `number`, and runs the script in it.
    void sendFromCard(const QString& number, const std::function<void(Screen)>& script) {
        accounts.toList().goTo("ACTNO", number);
        whenShown("TfrmSMSGonder", script);
        accounts.form().get<MenuItem>("miSMSGonder").Click();
    }

    /// Waits for the wizard's polling to have asked for the delivery states.
    void waitForReport() {
        QElapsedTimer waited;
        waited.start();
        const auto asked = [this] {
            for (const auto& request : gateway.requests())
                if (request.body.contains("<Command>3</Command>"))
                    return true;
            return false;
        };
        while (!asked() && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        for (int settle = 0; settle < 20; ++settle) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }

    SmsGateway gateway;
    SmsGateway::Answer sendReply{200, "ID:8812"};
    CardDriver accounts = openCard("frmCARIKART", 401);
};

TEST_F(SmsSending, TheWizardFillsTheTemplateSendsToTheChosenAccountAndFollowsItsDelivery) {
    sendFromCard("120.902", [this](Screen wizard) {
        EXPECT_EQ(wizard.text("lblKontor"), "Kalan Kontör                  : 500");
        wizard.click("btnIleri");
        EXPECT_EQ(wizard.text("memOrnek"), "Sayın Ufuk Gıda (120.902), :BILINMEYEN borcunuz var.");
        wizard.click("btnIleri");
        EXPECT_EQ(wizard.text("lblHarcanacak"), "HARCANACAK KONTÖR  : 1");
        EXPECT_EQ(wizard.text("btnIleri"), "Gönder");
        answer(Yes).to("Eminmisiniz");
        answerInput("Gönderim Notu Giriniz", "Aralık hatırlatması");
        expectMessage("İşlem Başarıyla Tamamlandı");
        wizard.click("btnIleri");
        waitForReport();
        EXPECT_THAT(wizard.rows("grdListe", {"ACTNO", "TELNO", "DURUM"}),
                    ElementsAre("120.902|05445556677|Başarı İle Gönderildi"));
        wizard.screenshot("sms_wizard");
        wizard.click("btnKapat");
    });
    const auto sends = gateway.requests();
    EXPECT_TRUE(std::ranges::any_of(sends, [](const auto& request) {
        return request.body.contains("<Action>0</Action> <Mesgbody>Sayın Ufuk Gıda (120.902), :BILINMEYEN borcunuz "
                                     "var.</Mesgbody> <Numbers>05445556677</Numbers>");
    }));
    EXPECT_THAT(
        rows("SELECT DESCRIPTION, ID, GSM, PSTOPCAUSEID FROM SMSLOG"),
        ElementsAre("Aralık hatırlatması|Sayın Ufuk Gıda (120.902), :BILINMEYEN borcunuz var.|8812|05445556677|0"));
}

TEST_F(SmsSending, AListSentInBulkThatTheGatewayRefusesIsNotReportedSent) {
    sendReply = {200, "01"};
    accounts.search("ACTNO", "120.9");
    ASSERT_THAT(accounts.listed({"ACTNO"}), ElementsAre("120.901", "120.902"));
    sendFromCard("120.901", [this](Screen wizard) {
        wizard.edit("rgSecim").setEditValue(1);
        wizard.click("btnIleri").click("btnIleri");
        EXPECT_EQ(wizard.text("lblHarcanacak"), "HARCANACAK KONTÖR  : 2");
        answer(Yes).to("Eminmisiniz");
        answerInput("Gönderim Notu Giriniz", "");
        expectMessage("Mesaj Gönderilemedi. Sonuc : 01 > Hatalı kullanıcı adı – şifre – bayi kodu");
        wizard.click("btnIleri");
        EXPECT_FALSE(wizard.control("btnIleri").Enabled());
        wizard.click("btnKapat");
    });
    EXPECT_FALSE(std::ranges::any_of(messages(), [](const QString& text) { return text.contains("Başarıyla"); }));
    const auto bulk = gateway.requests().back().body;
    EXPECT_TRUE(bulk.contains("<Action>1</Action>"));
    EXPECT_LT(bulk.indexOf("<Number>0532 111 22 33</Number>"), bulk.indexOf("<Number>05445556677</Number>"));
    const QStringList logged = rows("SELECT DESCRIPTION, ID, GSM FROM SMSLOG");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(" Tarihli, Borç Nolu Şablon ile mesaj gönderimi.|Sayın Ufuk Gıda (120.902)"));
    EXPECT_TRUE(logged[0].endsWith("|01|05445556677"));
}

TEST_F(SmsSending, TheHistoryShowsTheDeliveryReportWithTheAccountOfEachNumber) {
    insert("SMSLOG", {{"TRANSDATE", QDateTime::currentDateTime()},
                      {"DESCRIPTION", "Not|Mesaj"},
                      {"ID", "8812"},
                      {"GSM", "05445556677"},
                      {"PSTOPCAUSEID", 0}});
    insert("SMSLOG", {{"COMPANYID", CompanyId + 1}, {"ID", "9999"}, {"GSM", "0"}});
    gateway.answerBy([](const SmsGateway::Request&) {
        return SmsGateway::Answer{200, "1<32>905321112233<32>2<10>2<32>905445556677<32>3<10>3<32>90500<32>1"};
    });
    ExecuteForm(nullptr, "frmSMSGonderimTarihce", 63);
    Screen history = *dispatcher().lastOpened.get();
    EXPECT_THAT(history.rows("grdLog", {"GSM", "ID"}), ElementsAre("05445556677|8812"));
    history.screenshot("sms_history");
    whenShown("TfrmSmsTarihceDurum", [](Screen report) {
        EXPECT_THAT(report.rows("grdDurum"),
                    ElementsAre("905321112233|120.901|Deniz Yapı|2-Gönderildi",
                                "905445556677|120.902|Ufuk Gıda|3-İletilmedi", "90500|||1-Beklemede"));
        report.screenshot("sms_report");
        report.close();
    });
    history.click("btnDurum");
    EXPECT_EQ(gateway.requests().back().method, "GET");
    EXPECT_TRUE(gateway.requests().back().body.contains("<Action>3</Action>"));
    EXPECT_TRUE(gateway.requests().back().body.contains("<MsgID>8812</MsgID>"));
}

} // namespace
} // namespace kavrel
