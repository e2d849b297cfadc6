#include "core/sms/sms_gateway.h"

#include "core/sms/sms_messages.h"

#include "core/log/log.h"
#include "core/log/sms_log.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"
#include "tests/support/sms/sms_gateway.h"

namespace kavrel {
namespace {

class SmsGatewayClient : public CompanyTest {
protected:
    SmsGatewayClient() {
        IniWriteString("SMS", "GatewayHost", gateway.host());
        insert("SMSSETTING", {{"XMLPOSTURL", gateway.url()},
                              {"USERCODE", "kavrel"},
                              {"CANALCODE", "K&1"},
                              {"ORIGINATOR", "FIRMA"},
                              {"PASS", LibEncryptString("gizli<1>")}});
    }

    QString lastBody() const { return gateway.requests().back().body; }

    SmsGateway gateway;
};

TEST_F(SmsGatewayClient, ASingleSendCarriesTheAccountAndTheEscapedText) {
    gateway.answer("ID:4711");
    EXPECT_EQ(SendSms("05321234567", "Borç & <faiz> yok"), "ID:4711");
    EXPECT_TRUE(smsAccepted("ID:4711"));
    ASSERT_EQ(gateway.requests().size(), 1u);
    EXPECT_EQ(gateway.requests()[0].method, "POST");
    EXPECT_EQ(gateway.requests()[0].path, "/com.mobilus");
    EXPECT_EQ(lastBody(), "<MainmsgBody> <UserName>kavrel-K&amp;1</UserName> <PassWord>gizli&lt;1&gt;</PassWord> "
                          "<Action>0</Action> <Mesgbody>Borç &amp; &lt;faiz&gt; yok</Mesgbody> "
                          "<Numbers>05321234567</Numbers> <AccountId></AccountId> <Originator>FIRMA</Originator> "
                          "<SDate></SDate> <MessageType>N</MessageType> <Encoding>0</Encoding> "
                          "<RecipientType></RecipientType></MainmsgBody>");
}

TEST_F(SmsGatewayClient, NothingGoesOutForABlankMessageOrNumber) {
    EXPECT_EQ(SendSms("0532", "  "), "");
    EXPECT_EQ(SendSms(" ", "Merhaba"), "");
    EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(SmsGatewayClient, ABulkSendPutsEveryPairInOneDocumentInListOrder) {
    gateway.answer("ID:9");
    EXPECT_EQ(SendSmsBulk({"1", "2", "3"}, {"bir", "iki", "üç"}), "ID:9");
    EXPECT_EQ(lastBody(),
              "<MainmsgBody>  <Action>1</Action>  <UserName>kavrel-K&amp;1</UserName>  "
              "<PassWord>gizli&lt;1&gt;</PassWord>  <Messages>"
              "<Message><Mesgbody>bir</Mesgbody><Number>1</Number></Message>"
              "<Message><Mesgbody>iki</Mesgbody><Number>2</Number></Message>"
              "<Message><Mesgbody>üç</Mesgbody><Number>3</Number></Message>"
              "</Messages>  <Originator>FIRMA</Originator>  <SDate></SDate>  <EDate></EDate></MainmsgBody>");
}

TEST_F(SmsGatewayClient, TheCreditIsReadFromItsElementOrTheReplyIsGivenAsItCame) {
    const std::vector<std::pair<QString, QString>> cases{
        {"01", "01"},
        {"<Accounts><Account><currentLimit>1250</currentLimit></Account></Accounts>", "1250"},
        {"<Accounts><Account><limit>1250</limit></Account></Accounts>", "Hata002"},
        {"<Accounts><currentLimit>1250</currentLimit></Accounts>", "Hata002"},
    };
    for (const auto& [reply, credit] : cases) {
        gateway.answer(reply);
        EXPECT_EQ(GetSmsCredit(), credit) << reply.toStdString();
    }
    EXPECT_EQ(lastBody(), "<MainReportRoot><UserName>kavrel-K&amp;1</UserName><PassWord>gizli&lt;1&gt;</PassWord>"
                          "<Action>4</Action></MainReportRoot>");
    gateway.answer("<Accounts><Account>");
    EXPECT_TRUE(GetSmsCredit().startsWith("Hata003 "));
}

TEST_F(SmsGatewayClient, AFailedExchangeSendsNothingAndIsLoggedWithoutThePassword) {
    expectLogged("SMS : 127.0.0.1");
    gateway.answer(SmsGateway::Answer{500, "ID:1"});
    EXPECT_EQ(SendSms("0532", "Merhaba"), "");
    gateway.answer(SmsGateway::Answer{503, {}});
    EXPECT_EQ(GetSmsCredit(), "Hata004 ");
    gateway.answerBy([](const SmsGateway::Request&) { return SmsGateway::Answer{0, {}}; });
    EXPECT_EQ(SendSmsBulk({"0532"}, {"Merhaba"}), "");
    EXPECT_FALSE(smsAccepted(""));
    const QString log = readTextFile(LogFileName());
    EXPECT_TRUE(log.contains("SMS : 127.0.0.1"));
    EXPECT_FALSE(log.contains("gizli"));
}

TEST_F(SmsGatewayClient, TheServiceProgramsSendGiveAReasonForWhatWasNotSent) {
    expectLogged("SMS : 127.0.0.1");
    gateway.answer("ID:5");
    gateway.answer(SmsGateway::Answer{500, {}});
    EXPECT_EQ(SendServiceSms("0532", "Merhaba"), "ID:5");
    EXPECT_EQ(SendServiceSms(" ", " "), "Fail Msg is empty");
    EXPECT_EQ(SendServiceSms(" ", "Merhaba"), "Fail GSM no");
    const QString failed = SendServiceSms("0532", "Merhaba");
    EXPECT_TRUE(failed.startsWith("Send Sms Fail : ")) << failed.toStdString();
    EXPECT_EQ(gateway.requests().size(), 2u);
    // The service programs log what they were answered, in the log's own width.
    WriteSmsLog("Merhaba", failed, "0532", session().CompanyId, 0, 0);
    EXPECT_THAT(rows("SELECT ID FROM SMSLOG"), testing::ElementsAre(failed.left(20)));
}

TEST_F(SmsGatewayClient, BothReportFormsAskForTheIdWithoutItsPrefix) {
    gateway.answer("report");
    gateway.answer("command");
    EXPECT_EQ(GetSmsReport("ID:77"), "report");
    EXPECT_EQ(GetSmsCommandReport("ID:77"), "command");
    const auto requests = gateway.requests();
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "<MainReportRoot><Action>3</Action><UserName>kavrel-K&amp;1</UserName>"
                                "<PassWord>gizli&lt;1&gt;</PassWord><MsgID>77</MsgID></MainReportRoot>");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "<MainReportRoot><Command>3</Command><PlatformID>1</PlatformID><UserName>kavrel"
                                "</UserName><ChannelCode>K&amp;1</ChannelCode><PassWord>gizli&lt;1&gt;</PassWord>"
                                "<MsgID>77</MsgID></MainReportRoot>");
}

TEST(SmsResultCodes, KnownCodesHaveTheirMessageAndOthersNone) {
    EXPECT_EQ(GetSmsErrorText("01"), "Hatalı kullanıcı adı – şifre – bayi kodu");
    EXPECT_EQ(GetSmsErrorText("24"), "Gönderim yapılacak GSM numaraları eklenmemiş.");
    EXPECT_EQ(GetSmsErrorText("14"), "");
    EXPECT_EQ(GetSmsErrorText("ID:01"), "");
}

TEST(SmsTexts, PlaceholdersAreFilledInColumnOrderIgnoringCase) {
    TupMemoryData account{{{"ACT", ftWideString, 10}, {"ACTNAME", ftWideString, 50}, {"GSM", ftWideString, 20}}};
    account.append({{"ACT", "A1"}, {"ACTNAME", "Deniz"}});
    // ACT comes before ACTNAME, so it takes the placeholder of the longer name too.
    EXPECT_EQ(fillSmsTemplate("Sayın :actname, :GSM :YOK", account), "Sayın A1name,  :YOK");
}

TEST(SmsTexts, ReportLinesAndNumberPatterns) {
    const auto command = commandReportLines("905321112233 3\r\n905445556677  9\n");
    ASSERT_EQ(command.size(), 2u);
    EXPECT_EQ(command[0].number, "05321112233");
    EXPECT_EQ(command[0].state, "3");
    EXPECT_EQ(command[1].state, "");
    const auto classic = classicReportLines("1<32>905321112233<32>2<10>07");
    ASSERT_EQ(classic.size(), 2u);
    EXPECT_EQ(classic[0].number, "905321112233");
    EXPECT_EQ(classic[0].state, "2");
    EXPECT_EQ(classic[1].number, "07");
    EXPECT_EQ(classic[1].state, "07");
    EXPECT_EQ(gsmLikePattern("905321112233"), "%2%1%1%1%2%2%3%3%");
    EXPECT_EQ(gsmLikePattern("9053211122334"), "%2%1%1%1%2%2%3%3%");
    EXPECT_EQ(smsDeliveryStateText("9"), "Göderim Başarısız");
    EXPECT_EQ(smsDeliveryStateText("7"), "7");
}

} // namespace
} // namespace kavrel
