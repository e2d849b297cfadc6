#include "core/mail/mail_form.h"

#include "platform/os/files.h"
#include "tests/support/company/company_test.h"
#include "tests/support/mail/smtp_server.h"

namespace kavrel {
namespace {

class MailForm : public CompanyTest {
protected:
    MailForm() {
        useMailServer(server.address());
        writeFile("rapor.pdf", "%PDF");
    }

    void enterAccount(const QString& password) {
        whenShown("TfrmMailAccount", [password](Screen dialog) {
            dialog.fill("edtDisplayName", "Ayşe").fill("edtUserName", "ayse@firma.test").fill("edtPassword", password);
            dialog.screenshot("mail_account");
            dialog.click("Kaydet");
        });
    }

    SmtpServer server;
    TMailForm mail{
        .SenderType = "pmGMAIL", .Receiver = "ali@musteri.test", .Attachments = {{"rapor.pdf", "Ekstre.pdf"}}};
};

TEST_F(MailForm, TheAccountIsAskedOnceAndStoredEnciphered) {
    enterAccount(SmtpServer::password);
    for (int time = 0; time < 2; ++time) {
        answer(Yes).to("gönderilsin mi");
        expectMessage("Epostanız gönderildi.");
        EXPECT_TRUE(SendMailForm(mail, false));
    }
    ASSERT_EQ(server.deliveries().size(), 2);
    EXPECT_TRUE(server.deliveries().back().text.contains("Ekstre.pdf"));
    // The file is the caller's: sending takes its content and leaves it where it was.
    EXPECT_TRUE(fileExists("rapor.pdf"));
    EXPECT_EQ(count("AUTUSERS", "PMLASTUSE = 'pmGMAIL' AND PMGMAIL <> '' AND PMGMAIL NOT LIKE '%firma.test%'"), 1);
}

TEST_F(MailForm, AFailureIsToldAndKeepsTheAttachment) {
    enterAccount("yanlış");
    answer(Yes).to("gönderilsin mi");
    expectMessage("Sunucudan gelen yanıt 535");
    expectMessage("gönderilemedi");
    EXPECT_FALSE(SendMailForm(mail, false));
    EXPECT_TRUE(fileExists("rapor.pdf"));
}

} // namespace
} // namespace kavrel
