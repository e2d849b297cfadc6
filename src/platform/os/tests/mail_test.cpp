#include "platform/os/mail.h"

#include "tests/support/mail/smtp_server.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using Security = MailServer::Security;
using testing::HasSubstr;
using testing::ThrowsMessage;

Mail statementMail(const QString& recipients = R"(ali@musteri.test; "Öz, Ayşe" <ayse@musteri.test>;)") {
    return {.from = {"ben@firma.test", "Şükrü"},
            .to = parseMailAddresses(recipients),
            .subject = "Ekstre\r\nBcc: gizli@baska.test",
            .body = "İyi günler",
            .attachments = {{"Döküm.pdf", "%PDF"}}};
}

TEST(Smtp, AMailArrivesEncryptedWithItsAttachment) {
    for (const Security security : {Security::StartTls, Security::Tls}) {
        const SmtpServer server(security);
        sendMail(statementMail(), server.address());

        ASSERT_EQ(server.deliveries().size(), 1);
        const auto delivery = server.deliveries().front();
        EXPECT_TRUE(delivery.encrypted);
        EXPECT_EQ(delivery.user, "ben@firma.test");
        EXPECT_EQ(delivery.to, (QStringList{"ali@musteri.test", "ayse@musteri.test"}));
        EXPECT_TRUE(delivery.text.contains(QByteArray("İyi günler").toBase64()));
        EXPECT_TRUE(delivery.text.contains("filename*=UTF-8''D%C3%B6k%C3%BCm.pdf"));
        EXPECT_TRUE(delivery.text.contains(QByteArray("%PDF").toBase64()));
        EXPECT_FALSE(delivery.text.contains("Bcc"));
    }
}

TEST(Smtp, ARefusalCarriesTheServersAnswer) {
    const SmtpServer server;
    EXPECT_THAT([&] { sendMail(statementMail("nobody@musteri.test"), server.address()); },
                ThrowsMessage<Error>(HasSubstr("550 no such mailbox")));
    MailServer wrongPassword = server.address();
    wrongPassword.password = "x";
    EXPECT_THAT([&] { sendMail(statementMail(), wrongPassword); }, ThrowsMessage<Error>(HasSubstr("535")));
    EXPECT_THROW(statementMail("ali@musteri.test>\r\nRCPT TO:<b@c.test"), Error);
    EXPECT_TRUE(server.deliveries().empty());
}

TEST(Smtp, NothingGoesToAServerThatIsUntrustedOrOffersNoEncryption) {
    const SmtpServer stranger;
    MailServer address = stranger.address();
    address.trustedCertificates.clear();
    EXPECT_THROW(sendMail(statementMail(), address), Error);

    const SmtpServer plain(Security::None);
    address = plain.address();
    address.security = Security::StartTls;
    EXPECT_THROW(sendMail(statementMail(), address), Error);
    EXPECT_TRUE(stranger.deliveries().empty() && plain.deliveries().empty());
}

} // namespace
} // namespace kavrel
