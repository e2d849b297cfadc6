#include "core/messages/captions.h"
#include "core/screens/dispatcher.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/sql/value.h"
#include "tests/support/company/company_test.h"
#include "tests/support/sms/sms_gateway.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class Sms : public CompanyTest {
protected:
    Sms() { IniWriteString("SMS", "GatewayHost", gateway.host()); }

    static Screen openEntry(const QString& name, int code) {
        ExecuteForm(nullptr, name, code);
        return *dispatcher().lastOpened.get();
    }

    SmsGateway gateway;
};

TEST_F(Sms, TheSettingsAreStoredWithTheEndpointAndAnEncipheredPassword) {
    insert("GLBSPECDEF", {{"ROOT", " SMSSETTING"}, {"ROOTFIELD", "ORIGINATOR"}, {"ITEMNO", 1}, {"CODE", "FIRMA"}});
    Screen settings = openEntry("frmSMSAyar", 61);
    // The sender is one of the names that the special codes of the field list.
    QStringList senders;
    for (const ChoiceItem& sender : settings.edit("edtORIGINATOR").choices())
        senders << sender.description;
    EXPECT_THAT(senders, testing::Contains("FIRMA"));
    settings.fill("ORIGINATOR", "FIRMA").fill("USERCODE", "kavrel").fill("CANALCODE", "77").fill("edtPASS", "gizli");
    settings.click("btnKaydet");
    EXPECT_THAT(rows("SELECT XMLPOSTURL, USERCODE, CANALCODE, ORIGINATOR FROM SMSSETTING"),
                ElementsAre(gateway.url() + "|kavrel|77|FIRMA"));
    const QString stored = rows("SELECT PASS FROM SMSSETTING").at(0);
    EXPECT_NE(stored, "gizli");
    EXPECT_EQ(LibDecryptString(stored), "gizli");

    gateway.answer("<Accounts><Account><currentLimit>340</currentLimit></Account></Accounts>");
    expectMessage("340");
    openEntry("frmSMSAyar", 61).click("btnKredi");
    EXPECT_TRUE(gateway.requests().back().body.contains("<PassWord>gizli</PassWord>"));
}

TEST_F(Sms, ATestMessageIsReportedSentOnlyWhenTheGatewayGivesItAnId) {
    Screen settings = openEntry("frmSMSAyar", 61);
    settings.fill("USERCODE", "kavrel").fill("CANALCODE", "77").fill("edtPASS", "gizli");
    settings.fill("edtGSM", "05321234567").fill("memMesaj", "Deneme");
    EXPECT_EQ(settings.text("lblKarakter"), "Mesaj Karakter Sayısı : 6");
    settings.screenshot("sms_settings");

    gateway.answer("ID:5501");
    expectMessage("İşlem başarı ile tamamlandı. ID:5501");
    settings.click("btnTest");
    EXPECT_EQ(count("SMSSETTING"), 1);

    gateway.answer("01");
    expectMessage("Mesaj Gönderilemedi. Sonuc : 01 > Hatalı kullanıcı adı – şifre – bayi kodu");
    settings.click("btnTest");

    expectLogged("SMS : 127.0.0.1");
    gateway.answer(SmsGateway::Answer{500, "ID:1"});
    expectMessage("Mesaj Gönderilemedi. Sonuc :  > ");
    settings.click("btnTest");
    EXPECT_EQ(gateway.requests().size(), 3u);
}

TEST_F(Sms, TemplatesAreListedWithTheirLengthAndANewOneGetsAnId) {
    insert("SMSTEMPLATE", {{"SMSTEMPLATEID", 7}, {"SMSTEMPLATENO", "Borç"}, {"MSJ", "Sayın :ACTNAME"}});
    Screen templates = openEntry("frmSMSSablon", 62);
    EXPECT_THAT(templates.rows("dbgSorgula", {"SMSTEMPLATEID", "SMSTEMPLATENO", "COUNT"}), ElementsAre("7|Borç|14"));
    templates.screenshot("sms_templates");
    templates.click("BTNYeni").type("Tahsilat").fill("MSJ", "Ödemeniz alındı.").click("BTNKaydet");
    EXPECT_THAT(rows("SELECT SMSTEMPLATENO, MSJ FROM SMSTEMPLATE WHERE SMSTEMPLATEID NOT IN (7, 0)"),
                ElementsAre("Tahsilat|Ödemeniz alındı."));
}

TEST_F(Sms, TheFieldPickerListsTitledAccountColumnsByTitle) {
    whenShown("TfrmSMSAlanEkle", [](Screen picker) {
        const QStringList fields = picker.rows("grdAlan", {"ALANADI", "ACIKLAMA"});
        EXPECT_TRUE(fields.contains("ACTNAME|" + GetFieldTitle("ACTNAME")));
        EXPECT_FALSE(std::ranges::any_of(
            fields, [](const QString& row) { return row.section('|', 0, 0) == row.section('|', 1); }));
        QStringList titles;
        for (const QString& row : fields)
            titles << row.section('|', 1);
        EXPECT_TRUE(std::ranges::is_sorted(
            titles, [](const QString& left, const QString& right) { return compareText(left, right) < 0; }));
        EXPECT_LT(titles.indexOf("Açıklama"), titles.indexOf("Adres 1"));
        picker.screenshot("sms_fields");
        picker.close();
    });
    makeForm("TfrmSMSAlanEkle")->ShowModal();
}

} // namespace
} // namespace kavrel
