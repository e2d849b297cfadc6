#include "platform/os/mail.h"

#include "tests/support/mail/smtp_server.h"
#include "tests/support/mail/socks_proxy.h"

#include <QStringDecoder>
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
        EXPECT_EQ(delivery.greeting, "EHLO");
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

TEST(Smtp, WithoutEhloTheServerIsGreetedByHeloAndStillEncryptsAndLogsOn) {
    for (const Security security : {Security::StartTls, Security::Tls}) {
        const SmtpServer server(security);
        MailServer address = server.address();
        address.helo = true;
        sendMail(statementMail(), address);
        ASSERT_EQ(server.deliveries().size(), 1);
        EXPECT_EQ(server.deliveries().front().greeting, "HELO");
        EXPECT_TRUE(server.deliveries().front().encrypted);
        EXPECT_EQ(server.deliveries().front().user, "ben@firma.test");
    }
}

TEST(Smtp, AMailGoesThroughTheSocksProxyThatItNames) {
    const SmtpServer server;
    const QString target = "127.0.0.1:" + QString::number(server.address().port);
    struct Case {
        MailProxy::Kind kind;
        QString user, password;
        int version;
    };
    for (const Case& test : {Case{MailProxy::Kind::Socks4, "depo", "", 4}, Case{MailProxy::Kind::Socks5, "", "", 5},
                             Case{MailProxy::Kind::Socks5, "depo", SocksProxy::password, 5}}) {
        const SocksProxy proxy;
        MailServer address = server.address();
        address.proxy = {test.kind, "127.0.0.1", proxy.port(), test.user, test.password};
        sendMail(statementMail(), address);
        ASSERT_EQ(proxy.connections().size(), 1);
        EXPECT_EQ(proxy.connections().front().version, test.version);
        EXPECT_EQ(proxy.connections().front().user, test.user);
        EXPECT_EQ(proxy.connections().front().target, target);
    }
    EXPECT_EQ(server.deliveries().size(), 3);

    const SocksProxy proxy;
    MailServer address = server.address();
    address.proxy = {MailProxy::Kind::Socks5, "127.0.0.1", proxy.port(), "depo", "yanlış"};
    EXPECT_THAT([&] { sendMail(statementMail(), address); }, ThrowsMessage<Error>(HasSubstr("parolayı kabul etmedi")));
    EXPECT_EQ(server.deliveries().size(), 3);
}

TEST(Smtp, ACertificateThatDoesNotVerifyIsTakenOnlyByItsDigest) {
    const SmtpServer server, other;
    MailServer address = server.address();
    address.trustedCertificates.clear();
    QString digest;
    try {
        sendMail(statementMail(), address);
        ADD_FAILURE() << "an untrusted certificate was taken";
    } catch (const UnverifiedCertificate& refusal) {
        EXPECT_FALSE(refusal.status.isEmpty());
        digest = refusal.digest;
    }
    ASSERT_EQ(digest.size(), 64);
    address.acceptedCertificates = {digest};
    sendMail(statementMail(), address);
    EXPECT_EQ(server.deliveries().size(), 1);

    MailServer stranger = other.address();
    stranger.trustedCertificates.clear();
    stranger.acceptedCertificates = {digest};
    EXPECT_THROW(sendMail(statementMail(), stranger), UnverifiedCertificate);
    EXPECT_TRUE(other.deliveries().empty());
}

TEST(MailText, ABodyInQuotedPrintableIsWrittenInItsCharacterSetAndType) {
    Mail mail = statementMail();
    mail.attachments.clear();
    mail.body = "Sınama İletisi = " + QString(100, u'a') + " \nikinci";
    mail.charset = "ISO-8859-9";
    mail.contentType = "multipart/alternative/html";
    mail.quotedPrintable = true;
    const QByteArray text = composeMail(mail);
    EXPECT_TRUE(text.contains("Content-Type: multipart/alternative/html; charset=ISO-8859-9\r\n"));
    EXPECT_TRUE(text.contains("Content-Transfer-Encoding: quoted-printable\r\n"));
    const QByteArray body = text.mid(text.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(body.startsWith("S=FDnama =DDletisi =3D aaa")) << body.constData();
    EXPECT_TRUE(body.contains("a=20\r\nikinci")) << "a blank before a line break is written as =20";
    for (const QByteArray& line : body.split('\n'))
        EXPECT_LE(line.size(), 77);
    EXPECT_TRUE(body.contains("=\r\n")) << "a long line is broken softly";
    const QByteArray decoded = QByteArray::fromPercentEncoding(QByteArray(body).replace("=\r\n", ""), '=');
    EXPECT_EQ(QStringDecoder("ISO-8859-9").decode(decoded).operator QString().trimmed(),
              QString(mail.body).replace("\n", "\r\n"));

    mail.charset = "yok-böyle";
    EXPECT_THROW(composeMail(mail), Error);
}

} // namespace
} // namespace kavrel
