#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/ui/scheduler/scheduler.h"
#include "platform/ui/timer.h"
#include "service/console/console_log_on.h"
#include "service/protocol/log_on.h"

#include "service/tests/service_fixture.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/mail/socks_proxy.h"
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTcpServer>

namespace kavrel::service {
namespace {

class ConsoleScreens : public ServiceTest {
protected:
    ConsoleScreens() { start(); }

    /// The console window, connected to the service as AYSE.
    Screen connectedConsole() {
        consoleUser() = {"AYSE", AdminPassword};
        Screen screen = open("TfrmConfig");
        screen.fill("edtHost", "127.0.0.1").fill("edtPort", QString::number(port())).click("btnBaglan");
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.edit("edtMAIL_port").EditValue() == Value(465); }, 10000))
            << "the settings of the service arrive";
        return screen;
    }
};

TEST_F(ConsoleScreens, OnlyAnActiveAdministratorLogsOn) {
    for (const auto& [user, password, refusal] : {std::tuple("AYSE", "yanlış", "Şifre Hatali"),
                                                  {"PASIF", AdminPassword, "Kullanici Adi Geçersiz"},
                                                  {"MEHMET", ClerkPassword, "yalnızca yöneticiler"},
                                                  {"", "", "Boş Geçemezsiniz"}}) {
        SCOPED_TRACE(user);
        Screen dialog = open("TfrmKullaniciConfig");
        expectMessage(refusal);
        dialog.fill("edtUserCode", user).fill("edtSifre", password).click("btnOk");
        EXPECT_TRUE(dialog.isOpen());
        dialog.close();
    }
    Screen dialog = open("TfrmKullaniciConfig");
    dialog.press("F4");
    EXPECT_EQ(dialog.text("edtUserCode"), "ADMIN");
    dialog.fill("edtUserCode", "AYSE").fill("edtSifre", AdminPassword).screenshot("console_log_on");
    dialog.click("btnOk");
    EXPECT_EQ(consoleUser().code, "AYSE");
}

TEST_F(ConsoleScreens, TheConsoleChangesTheSettingsAndSendsATestMail) {
    const SmtpServer mail(MailServer::Security::StartTls);
    IniFile own = LoadIniFile(consoleSettingsFile());
    own.WriteString("Mail", "TrustedCertificates", mail.address().trustedCertificates);
    SaveIniFile(own, consoleSettingsFile());

    Screen screen = connectedConsole();
    screen.click("Parametreler").click("e-Posta");
    screen.fill("MAIL_Server", mail.address().host)
        .fill("MAIL_port", QString::number(mail.address().port))
        .fill("MAIL_use_tls", "ctExplicit")
        .fill("MAIL_user", "uyari")
        .fill("MAIL_password", SmtpServer::password)
        .fill("MAIL_sender", "uyari@deneme.example")
        .fill("MAIL_subject", "Kavrel uyarısı");
    for (const auto& [page, shot] :
         {std::pair("Yedekleme ve Bakım", "console_backup"), {"Diğer Hizmetler", "console_other"}})
        screen.click(page).screenshot(shot);
    screen.click("Hizmet Bilgileri").click("Fire Wall").screenshot("console_firewall");
    screen.click("OEE Hizmeti").screenshot("console_oee");
    screen.click("Zelvo Hizmet Ayarları").screenshot("console_service");
    screen.click("Parametreler").click("Ek Dosya").fill("EkDosya_Format", "Txt");
    EXPECT_FALSE(screen.control("edtEkDosya_Kalite").Enabled());
    screen.fill("EkDosya_Format", "PDF");
    EXPECT_TRUE(screen.control("edtEkDosya_Kalite").Enabled());
    screen.click("btnKaydet");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return LoadIniFile(SettingsFilePath()).ReadString("AlertService", "SmtpServerName") == mail.address().host;
    }));
    EXPECT_EQ(LibDecryptString(LoadIniFile(SettingsFilePath()).ReadString("AlertService", "SmtpServerPassword")),
              SmtpServer::password);

    // The pages wait for the record that the save asked for again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.control("edtKime").usable(); }));
    for (const char* early : {"m@deneme.example", "mu hasebe@deneme.example"}) {
        screen.fill("edtKime", early);
        EXPECT_FALSE(screen.control("btnTestMail").Enabled()) << early;
    }
    screen.fill("edtKime", "muhasebe@deneme.example");
    EXPECT_TRUE(screen.control("btnTestMail").Enabled());
    EXPECT_EQ(QString(screen.control("btnTestMail").Hint), "mailto:muhasebe@deneme.example");
    expectMessage("İleti başarıyla gönderildi");
    screen.click("btnTestMail").screenshot("console_mail");
    ASSERT_EQ(mail.deliveries().size(), 1u);
    EXPECT_EQ(mail.deliveries()[0].to, QStringList{"muhasebe@deneme.example"});
    EXPECT_EQ(mail.deliveries()[0].from, "uyari@deneme.example");
    EXPECT_EQ(mail.deliveries()[0].user, "uyari");
}

TEST_F(ConsoleScreens, TheTestMailGoesAsTypedAndAsksBeforeItTakesACertificateThatDoesNotVerify) {
    const SmtpServer mail(MailServer::Security::StartTls);
    const SocksProxy proxy;
    Screen screen = connectedConsole();
    screen.click("Hizmet Bilgileri").click("Fire Wall").click("FW_UseFireWall");
    screen.fill("FW_Address", "127.0.0.1")
        .fill("FW_Port", QString::number(proxy.port()))
        .fill("FW_User", "depo")
        .fill("FW_Password", SocksProxy::password)
        .focus("FW_SockType")
        .press("Right")
        .screenshot("console_firewall_socks5");
    EXPECT_EQ(screen.edit("FW_SockType").EditValue(), Value(1)) << "Socks5";
    screen.click("Parametreler").click("e-Posta");
    screen.fill("MAIL_Server", mail.address().host)
        .fill("MAIL_port", QString::number(mail.address().port))
        .fill("MAIL_use_tls", "ctExplicit")
        .fill("MAIL_user", "uyari")
        .fill("MAIL_password", SmtpServer::password)
        .fill("MAIL_sender", "uyari@deneme.example")
        .fill("MAIL_charset", "ISO-8859-9")
        .click("MAIL_DontUseEhlo")
        .fill("edtKime", "muhasebe@deneme.example");

    // The server's certificate is nobody's: taken once, then taken and kept for this server.
    answer(Yes).to("Sertifikayı Kabul etmek istiyor musunuz ?");
    answer(No).to("hatırlansın");
    expectMessage("İleti başarıyla gönderildi");
    screen.click("btnTestMail");
    ASSERT_EQ(mail.deliveries().size(), 1u) << messages().join("\n").toStdString();
    const SmtpServer::Delivery sent = mail.deliveries()[0];
    EXPECT_EQ(sent.greeting, "HELO");
    EXPECT_TRUE(sent.encrypted);
    EXPECT_TRUE(sent.text.contains("Content-Type: multipart/alternative/html; charset=ISO-8859-9\r\n") ||
                sent.text.contains("Content-Type: text/html; charset=ISO-8859-9\r\n"));
    EXPECT_TRUE(sent.text.contains("Content-Transfer-Encoding: quoted-printable\r\n\r\nS=FDnama =DDletisi"));
    ASSERT_EQ(proxy.connections().size(), 2u) << "the refused handshake and the mail";
    EXPECT_EQ(proxy.connections()[0].version, 5);
    EXPECT_EQ(proxy.connections()[0].user, "depo");
    EXPECT_TRUE(LoadIniFile(consoleSettingsFile())
                    .ReadString("Mail", "Certificate 127.0.0.1:" + QString::number(mail.address().port))
                    .isEmpty());

    answer(Yes).to("Sertifikayı Kabul etmek istiyor musunuz ?");
    answer(Yes).to("hatırlansın");
    expectMessage("İleti başarıyla gönderildi");
    screen.click("btnTestMail");
    expectMessage("İleti başarıyla gönderildi");
    screen.click("btnTestMail");
    EXPECT_EQ(mail.deliveries().size(), 3u);
    EXPECT_EQ(std::count_if(messages().begin(), messages().end(),
                            [](const QString& text) { return text.contains("Sertifikayı Kabul"); }),
              2)
        << "the kept certificate is taken without a question";

    // Refused, it sends nothing and says why.
    const SmtpServer other(MailServer::Security::StartTls);
    screen.fill("MAIL_port", QString::number(other.address().port));
    answer(No).to("Sertifikayı Kabul etmek istiyor musunuz ?");
    expectMessage("Sınama İletisi başrısız");
    screen.click("btnTestMail").screenshot("console_mail_certificate");
    EXPECT_TRUE(other.deliveries().empty());
}

TEST_F(ConsoleScreens, TheConsoleListsTheClientsAndSendsThemCommands) {
    Console clerk;
    ASSERT_TRUE(clerk.logOn(port(), "MEHMET", ClerkPassword));
    Screen screen = connectedConsole();
    screen.click("Bağlantılar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rows("CList", {"USERNAME"}).size() == 2; }, 10000));
    EXPECT_EQ(screen.rows("CList", {"USERNAME", "IP", "T"}), QStringList({"MEHMET|127.0.0.1|1", "AYSE|127.0.0.1|1"}));
    screen.screenshot("console_clients");

    screen.clickCell("CList", 0, "USERNAME");
    answer(Yes).to("oturumunu sonlandıracaktır");
    screen.click("btnLogout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clerk.disconnected; }));
    EXPECT_TRUE(std::any_of(clerk.replies.begin(), clerk.replies.end(),
                            [](const QString& reply) { return GetFieldCmd(reply) == "ssdwn"; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rows("CList", {"USERNAME"}).size() == 1; }, 10000));

    screen.click("Sunucu Bilgi/Log kaydı").click("btnGetSysLog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.text("memServerLog").contains("Sunucu Socket Başlatıldı"); }))
        << screen.text("memLog").toStdString() << screen.text("memServerLog").left(300).toStdString();
    screen.screenshot("console_server_log");

    insert("LABELPRINTHISTORY", {{"SENDPRINT", false},
                                 {"STOCKID", 1},
                                 {"PRINTERNAME", "Zebra"},
                                 {"REPORTNAME", "Raf etiketi"},
                                 {"LABELNO", 7},
                                 {"SQLTEXT", "SELECT 1"},
                                 {"BARCODEPRINTFILE", "etiket.prn"}});
    screen.click("Yazdırma Listesi").click("btnGuncelle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rows("grdPrintList", {"PRINTERNAME"}) == QStringList{"Zebra"}; }));
    EXPECT_EQ(screen.rows("grdPrintList", {"LABELNO", "SQLTEXT", "BARCODEPRINTFILE"}),
              QStringList{"7|SELECT 1|etiket.prn"})
        << "the list shows the request's label, query and print file";
    screen.screenshot("console_print_list");
    insert("GLBALERTS", {{"GLBALERTID", 4}, {"GLBALERTNAME", "Günlük satış"}, {"SENDEMAIL", "E"}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 9},
                             {"GLBALERTID", 4},
                             {"CAPTION", "Günlük satış raporu"},
                             {"STARTDATE", QDateTime(QDate(2026, 12, 30), QTime(8, 0))},
                             {"FINISHDATE", QDateTime(QDate(2026, 12, 30), QTime(8, 30))},
                             {"MESSAGE", "Satış müdürüne gider"}});
    screen.click("Uyarılar").click("btnGuncelle");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.rows("grdScheduler", {"CAPTION"}) == QStringList{"Günlük satış raporu"}; }));
    screen.fill("edtAlertDay", "30.12.2026");
    const auto day = dynamic_cast<TupScheduler&>(screen.control("schAlerts")).occurrences();
    ASSERT_EQ(day.size(), 1u) << "the calendar shows the day's alert";
    EXPECT_EQ(day[0].caption, "Günlük satış raporu");
    EXPECT_EQ(day[0].start, QDateTime(QDate(2026, 12, 30), QTime(8, 0)));
    screen.screenshot("console_alerts");
    screen.click("İstemci Tanımları");
    EXPECT_TRUE(screen.text("memConnection").contains("Password=***"));
    screen.screenshot("console_definitions");

    answer(Yes).to("yeniden başlatmak");
    screen.click("Hizmet Bilgileri").click("btnRestartService");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }));
}

TEST_F(ConsoleScreens, TheApplicationMenuAndTheTrayIconHoldTheWindowsCommands) {
    Screen screen = connectedConsole();
    Form& form = screen.form();
    const MenuItem& menu = form.get<MenuItem>("MainMenu");
    EXPECT_EQ(menu.get("miZelvoBagl").Caption(), "Bağlantıyı Kes");
    EXPECT_TRUE(menu.get("miZelvoBagl").Checked());
    EXPECT_TRUE(menu.get("miKaydet").Enabled());
    screen.screenshot("console_menu");

    // The icon's menu: its first item, which a click on the icon also runs, brings the window back.
    auto* tray = form.widget()->findChild<QSystemTrayIcon*>();
    ASSERT_TRUE(tray && tray->contextMenu());
    QMenu& trayMenu = *tray->contextMenu();
    Q_EMIT trayMenu.aboutToShow();
    QStringList captions;
    for (const QAction* action : trayMenu.actions())
        captions << action->text().remove('&');
    EXPECT_EQ(captions, QStringList({"Uyarı Servis Ekranı", "İptal", "Uyarı Servis Ekranını Kapat..."}));
    EXPECT_EQ(trayMenu.defaultAction(), trayMenu.actions().front());
    trayMenu.actions().back()->trigger();
    settleEvents();
    // Without a notification area the window could not come back from hiding: it is minimised instead.
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable() ? !form.widget()->isVisible() : form.widget()->isMinimized());
    Q_EMIT tray->activated(QSystemTrayIcon::DoubleClick);
    settleEvents();
    EXPECT_TRUE(form.widget()->isVisible());
    EXPECT_FALSE(form.widget()->isMinimized());

    // Disconnecting from the menu bar leaves the window on the service's page, whatever page was showing.
    screen.click("Bağlantılar");
    auto* bar = form.widget()->findChild<QMenuBar*>();
    ASSERT_TRUE(bar && !bar->actions().isEmpty() && bar->actions().front()->menu());
    QMenu& application = *bar->actions().front()->menu();
    Q_EMIT application.aboutToShow();
    if (const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS"); !folder.isEmpty()) {
        application.popup(form.widget()->mapToGlobal(QPoint(10, 30)));
        settleEvents();
        application.grab().save(folder + "/console_menu_open.png");
        application.hide();
    }
    application.actions().front()->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return menu.get("miZelvoBagl").Caption() == QString("Zelvo Hizmetine Bağlan"); }));
    EXPECT_FALSE(menu.get("miZelvoBagl").Checked());
    EXPECT_FALSE(menu.get("miKaydet").Enabled());
    EXPECT_EQ(form.get<TupPageControl>("pcMain").ActivePage()->Name, "tsHizmet");
    EXPECT_TRUE(screen.control("edtHost").usable());
}

TEST_F(ConsoleScreens, OnlyTheListThatIsShowingIsReadAgain) {
    Screen screen = connectedConsole();
    insert("LABELPRINTHISTORY", {{"SENDPRINT", false}, {"STOCKID", 1}, {"PRINTERNAME", "Zebra"}});
    Timer& refresh = screen.form().get<Timer>("tmrRefresh");
    const auto waiting = [&] { return screen.form().get<TupQuery>("qryLabelPrintHistory").RecordCount(); };
    screen.click("Uyarılar");
    refresh.OnTimer(refresh);
    EXPECT_EQ(waiting(), 0) << "the print list is not showing";
    screen.click("Yazdırma Listesi");
    refresh.OnTimer(refresh);
    EXPECT_EQ(waiting(), 1);
}

TEST_F(ConsoleScreens, NothingIsSavedBeforeTheServicesRecordArrivesAndTheLogAsksForItAgain) {
    // A service that logs the console on and then keeps its settings to itself.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QByteArray heard;
    std::unique_ptr<LogOnAttempt> attempt;
    QTcpSocket* peer = nullptr;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        peer = silent.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [&] {
            const QString message = decodeMessage(peer->readAll());
            heard += message.toUtf8();
            if (GetFieldReq(message) == "C") {
                attempt = std::make_unique<LogOnAttempt>(
                    "AYSE", db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = :ID", UserId).toString());
                peer->write(encodeMessage({{"req", "auth"}, {"smsg", attempt->challenge().toText()}}));
            } else if (GetFieldReq(message) == "auth" && attempt->accepts(GetFieldPwd(message))) {
                peer->write(encodeMessage({{"cmd", "L"}, {"usr", "AYSE"}}));
            }
        });
    });
    consoleUser() = {"AYSE", AdminPassword};
    Screen screen = open("TfrmConfig");
    screen.fill("edtHost", "127.0.0.1").fill("edtPort", QString::number(silent.serverPort())).click("btnBaglan");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.contains("GetServerSettings"); }, 10000));
    expectMessage("henüz gelmedi");
    screen.click("btnKaydet");
    QTest::qWait(200);
    EXPECT_FALSE(heard.contains("SetServerSettings"));

    // Fetching the log asks for the record again a second later, for the server's details beside it.
    QTest::qWait(700);
    const qsizetype asked = heard.count("GetServerSettings");
    screen.click("Sunucu Bilgi/Log kaydı").click("btnGetSysLog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.contains("GetSysLog"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count("GetServerSettings") == asked + 1; }, 3000));
}

} // namespace
} // namespace kavrel::service
