#include "forms/dialogs/send_mail_form.h"

#include "platform/os/files.h"
#include "tests/support/company/company_test.h"
#include "tests/support/mail/smtp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// An account with its own address and two contacts, a user with an address, and a stored mail account.
class SendMail : public CompanyTest {
protected:
    SendMail() {
        useMailServer(server.address());
        storeAccount(SmtpServer::password);
        insert("ACT", {{"ACTID", 7}, {"ACTNO", "C-7"}, {"ACTNAME", "Deniz Ltd."}, {"EMAIL", "muhasebe@deniz.test"}});
        insert("ACTCONTACTS", {{"ACTID", 7},
                               {"ACTCONTACTID", 1},
                               {"NAME", "Ali"},
                               {"SURNAME", "Can"},
                               {"MISSION", "Satın alma"},
                               {"EMAIL", "ali@deniz.test"}});
        insert("ACTCONTACTS", {{"ACTID", 7},
                               {"ACTCONTACTID", 2},
                               {"NAME", "Zeynep"},
                               {"SURNAME", "Öz, Ak"},
                               {"MISSION", "Finans"},
                               {"EMAIL", "zeynep@deniz.test"}});
        insert("ACTCONTACTS", {{"ACTID", 7}, {"ACTCONTACTID", 3}, {"NAME", "Adressiz"}, {"EMAIL", ""}});
        insert("ACT", {{"ACTID", 8}, {"ACTNO", "C-8"}, {"ACTNAME", "Başka A.Ş."}, {"EMAIL", "info@baska.test"}});
        db().execute("UPDATE AUTUSERS SET EMAILADDR = ''");
        db().execute("UPDATE AUTUSERS SET EMAILADDR = 'mehmet@firma.test', STATUS = 2, USERNAME = 'Mehmet' "
                     "WHERE USERCODE = :CODE",
                     session().UserCode);
        writeFile(file, "%PDF-fatura");
    }

    static void storeAccount(const QString& password) { storeMailAccount("Firma", "satis@firma.test", password); }

    static TMailProperties invoiceOf(const QString& account = "7") {
        return {.TableName = "ACT", .SelectFields = "ACTID, 'F-001' RECEIPTNO", .WhereCondition = "ACTID = " + account};
    }

    QTemporaryDir folder;
    const QString file = folder.filePath("belge.pdf");
    SmtpServer server;
};

TEST_F(SendMail, TickedContactsAndUsersGetTheDocumentUnderItsNumber) {
    whenShown("TfrmSendMail", [](Screen form) {
        EXPECT_EQ(form.text("cmbSenderType"), "GMail ile Gönder") << "The sender used last.";
        EXPECT_THAT(form.rows("grdCariEposta", {"ADI", "EPOSTA", "MISSION"}),
                    ElementsAre("Ali Can|ali@deniz.test|Satın alma", "Deniz Ltd.|muhasebe@deniz.test|",
                                "Zeynep Öz, Ak|zeynep@deniz.test|Finans"));
        form.clickCell("grdCariEposta", 2, "SECIM").clickCell("grdCariEposta", 0, "SECIM");
        form.click("Kullanıcı Eposta");
        EXPECT_THAT(form.rows("grdKulEposta", {"ADI", "EPOSTA"}), ElementsAre("Mehmet|mehmet@firma.test"));
        form.clickCell("grdKulEposta", 0, "SECIM");
        form.click("Cari Eposta").screenshot("send_mail_form");
        form.click("Gönder");
    });
    answer(Yes).to("gönderilsin mi");
    expectMessage("Epostanız gönderildi.");
    EXPECT_TRUE(ShowSendMailForm(invoiceOf(), file));

    ASSERT_EQ(server.deliveries().size(), 1);
    const SmtpServer::Delivery mail = server.deliveries().front();
    EXPECT_EQ(mail.from, "satis@firma.test");
    EXPECT_THAT(mail.to, ElementsAre("ali@deniz.test", "zeynep@deniz.test", "mehmet@firma.test"));
    EXPECT_TRUE(mail.text.contains("Fatura-F-001.pdf"));
    EXPECT_TRUE(mail.text.contains(QByteArray("%PDF-fatura").toBase64()));
    EXPECT_TRUE(mail.text.contains(QString("Sayın Yetkili;\r\nPosta ekinden").toUtf8().toBase64().left(20)));
    EXPECT_TRUE(fileExists(file)) << "The caller's file is the caller's.";
}

TEST_F(SendMail, NothingIsSentWithoutARecipientOrToAServerThatRefuses) {
    storeAccount("yanlış");
    whenShown("TfrmSendMail", [this](Screen form) {
        expectMessage("En az bir alıcı seçmeliniz.");
        form.click("Gönder");
        ASSERT_TRUE(form.isOpen());
        form.click("btnTumunuSec");
        EXPECT_EQ(form.text("btnTumunuSec"), "Tümünü Seçme");
        form.click("Kullanıcı Eposta");
        EXPECT_EQ(form.text("btnTumunuSec"), "Tümünü Seç") << "Each page keeps its own.";
        form.click("Cari Eposta");
        EXPECT_EQ(form.text("btnTumunuSec"), "Tümünü Seçme");
        form.clickCell("grdCariEposta", 1, "SECIM");
        EXPECT_EQ(form.text("btnTumunuSec"), "Tümünü Seç");
        form.click("Gönder");
    });
    answer(Yes).to("gönderilsin mi");
    expectMessage("Sunucudan gelen yanıt 535");
    expectMessage("Bir hata meydana geldi, epostanız gönderilemedi.");
    EXPECT_FALSE(ShowSendMailForm(invoiceOf(), file));
    EXPECT_TRUE(server.deliveries().empty());
    EXPECT_TRUE(fileExists(file));
}

TEST_F(SendMail, TheAccountIsTheFirstColumnThatNamesOne) {
    TMailProperties properties{.SQLText = "SELECT 8 CARIID, 7 ACTID", .Subject = "Ekstre"};
    whenShown("TfrmSendMail", [](Screen form) {
        EXPECT_THAT(form.rows("grdCariEposta", {"EPOSTA"}), ElementsAre("info@baska.test"));
        form.close();
    });
    EXPECT_FALSE(ShowSendMailForm(properties, file));

    properties = {.SQLText = "SELECT 1 X", .MSODirectSend = false};
    whenShown("TfrmSendMail", [](Screen form) {
        EXPECT_THAT(form.rows("grdKulEposta", {"EPOSTA"}), ElementsAre("mehmet@firma.test")) << "No account: users.";
        form.close();
    });
    EXPECT_FALSE(ShowSendMailForm(properties, file));
}

TEST_F(SendMail, ADirectMailIsADraftForTheDesktopsMailProgram) {
    const QString opened = folder.filePath("acilan.eml");
    const QString opener = folder.filePath("opener.sh");
    writeFile(opener, ("#!/bin/sh\ncp \"$1\" '" + opened + "'\n").toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KAVREL_OPENER", opener.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("KAVREL_OPENER"); });
    db().execute("UPDATE ACT SET EMAIL = '' WHERE ACTID = 8");

    EXPECT_TRUE(ShowSendMailForm({.TableName = "ACT",
                                  .SelectFields = "ACTID",
                                  .WhereCondition = "where ACTID = 8",
                                  .FileDisPlayName = "Ekstre.pdf",
                                  .MSODirectSend = true},
                                 file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(opened).size() > 0; }, 10000));
    const QByteArray draft = readFile(opened);
    EXPECT_TRUE(draft.contains("X-Unsent: 1"));
    EXPECT_TRUE(draft.contains("To: \r\n")) << "An account without an address leaves the recipient to the user.";
    EXPECT_TRUE(draft.contains("Ekstre.pdf"));
    EXPECT_EQ(count("AUTUSERS", "PMLASTUSE = 'MSOUT'"), 1);
}

} // namespace
} // namespace kavrel
