// The console of the reporting service: it logs on to the service, shows and changes its settings, lists its
// clients and sends them commands, and shows the alerts and label prints of the database.
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/connection.h"
#include "core/session/workstation.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "forms/library/calendar_views.h"
#include "platform/data/query.h"
#include "platform/os/code_pages.h"
#include "platform/os/mail.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/scheduler/scheduler.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "service/console/console_client.h"
#include "service/console/console_log_on.h"
#include "service/console/console_program.h"
#include "service/settings/service_settings.h"

#include <QApplication>
#include <QHostInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTimer>
#include <zlib.h>

namespace kavrel::service {
namespace {

const ChoiceItems AttachmentFormats{{0, "Html "}, {1, "Excel (Ole)"}, {2, "Excel (XML)"}, {3, "Txt"},  {4, "PDF"},
                                    {5, "RTF"},   {6, "DOC"},         {7, "JPG"},         {8, "TIFF"}, {9, "BMP"}};
const ChoiceItems TlsModes{
    {"ctAutomatic", "ctAutomatic"}, {"ctExplicit", "ctExplicit"}, {"ctImplicit", "ctImplicit"}, {"ctNone", "ctNone"}};

/// The client commands of the list, with their question.
struct ClientCommand {
    const char* name;
    const char* caption;
    const char* question;
    const char* operation;
    bool all;
};
const ClientCommand ClientCommands[] = {
    {"btnDisconnect", "Seçili Terminalin Bağlantısını kes", "Seçili terminal bağlantısı kesilecek. Onaylıyor musunuz?",
     "Disconnect", false},
    {"btnDisconnectAll", "Tüm Bağlantıları Kes...", "Tüm bağlantılar kesilecek. Onaylıyor musunuz?", "Disconnect",
     true},
    {"btnShutDown", "Seçili Bilgisayarı Kapat...",
     "Bu işlem seçtiğiniz bilgisayarın kapatılmasına neden olacaktır.Onaylıyor musunuz?", "ShutDown", false},
    {"btnShutDownAll", "Tüm Bilgisayarları kapat...",
     "Bu işlem tüm bilgisayarların kapatılmasına neden olacaktır.Onaylıyor musunuz?", "ShutDown", true},
    {"btnLogout", "Seçili İstemci Oturumunu Kapat...",
     "Bu işlem seçtiğiniz bilgisayarın oturumunu sonlandıracaktır. Onaylıyor musunuz?", "Logout", false},
    {"btnLogoutAll", "Tüm İstemci Oturumlarını Kapat...",
     "Bu işlem tüm bilgisayarların oturumlarının neden olacaktır.Onaylıyor musunuz?", "Logout", true},
    {"btnRestart", "Seçili Bilgisayarı yeniden başlat...",
     "Bu işlem seçtiğiniz bilgisayarın yeniden başlatılmasına neden olacaktır.Onaylıyor musunuz?", "Restart", false},
    {"btnRestartAll", "Tüm Bilgisayarları yeniden başlat...",
     "Bu işlem tüm bilgisayarların yeniden başlatılmasına neden olacaktır.Onaylıyor musunuz?", "Restart", true},
};

/// Whether the typed address may get the test mail: "@" from its third character on, and no blank.
bool mayTestAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    return !trimmed.isEmpty() && trimmed.indexOf('@') >= 2 && !trimmed.contains(' ');
}

QByteArray inflate(const QByteArray& packed) {
    QByteArray out(std::max<qsizetype>(packed.size() * 8, 4096), 0);
    for (;;) {
        uLongf size = out.size();
        const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(packed.constData()), packed.size());
        if (result == Z_OK) {
            out.resize(int(size));
            return out;
        }
        if (result != Z_BUF_ERROR || out.size() > 512 * 1024 * 1024)
            throw Error("Sunucu günlüğü açılamadı.");
        out.resize(out.size() * 4);
    }
}

class TfrmConfig final : public TfrmUpForm {
    TupMemoryData& FD_Config_Table = add<TupMemoryData>("FD_Config_Table").with(TDMModule::fieldDefinitions());
    TupMemoryData& tmpClients = add<TupMemoryData>("tmpClients")
                                    .with({
                                        {"HOST", ftWideString, 64, "Bilgisayar Adı"},
                                        {"IP", ftWideString, 48, "IP Adresi"},
                                        {"USERNAME", ftWideString, 50, "Kullanıcı Adı"},
                                        {"CONNECTED", ftWideString, 20, "İlk Bağlantı Zamanı"},
                                        {"LP", ftWideString, 6, "L.P."},
                                        {"RP", ftWideString, 6, "R.P."},
                                        {"ID", ftWideString, 4, "ID"},
                                        {"LOGIN", ftWideString, 64, "Oturum Açma İsmi"},
                                        {"T", ftWideString, 2, "T"},
                                    });
    TupMemoryData& tmpRest = add<TupMemoryData>("tmpRest").with({{"SESSIONID", ftWideString, 40, "Oturum"}});
    TupQuery& qryScheduler = add<TupQuery>("qryScheduler").sql(R"(
        SELECT A.* FROM JELTSCHEDULER A, GLBALERTS B WHERE A.GLBALERTID = B.GLBALERTID AND B.SENDEMAIL = 'E'
        AND (ISNULL(B.TRIGTYPE, 0) = 0 OR (B.TRIGTYPE = 1 AND A.ROOT > 0 AND A.REMINDERDATE > DATEADD(HOUR, -1, GETDATE()))))");
    TupQuery& qryLabelPrintHistory = add<TupQuery>("qryLabelPrintHistory").sql(R"(
        SELECT A.*, (SELECT TOP 1 B.SUBENO FROM SUBE B WHERE A.COMPANYID = B.COMPANYID AND A.SUBEID = B.SUBEID) SUBENO
        FROM VE_LABELPRINTHISTORY A WHERE ISNULL(A.SENDPRINT, 0) = 0)");

    TupTextEdit& edtHost = add<TupTextEdit>("edtHost");
    TupTextEdit& edtPort = add<TupTextEdit>("edtPort");
    TupTextEdit& edtKime = add<TupTextEdit>("edtKime");
    TupMemo& memSql = add<TupMemo>("memSql");
    TupMemo& memServerLog = add<TupMemo>("memServerLog");
    TupMemo& memLog = add<TupMemo>("memLog");
    TupMemo& memConnection = add<TupMemo>("memConnection");
    TupLabel& lblState = add<TupLabel>("lblState");
    TupScheduler& schAlerts = add<TupScheduler>("schAlerts");
    TupDateEdit& edtAlertDay = add<TupDateEdit>("edtAlertDay");
    Timer& tmrRequest = add<Timer>("tmrRequest");
    Timer& tmrRefresh = add<Timer>("tmrRefresh");
    MenuItem& mainMenu = add<MenuItem>("MainMenu");
    MenuBar& menuBar = add<MenuBar>("menuBar");
    PopupMenu& pmTray = add<PopupMenu>("pmTray");
    QSystemTrayIcon* tray = nullptr;

    TDMModule Module;
    ConsoleClient client;
    int waiting = 0;
    bool settingsLoaded = false; ///< a record that did not come from the service is never sent back

    void define() override {
        Caption = "ZelvoConfig ruvaZiva® Kavrel® Rapor Servisi Yönetim Konsolu (" + FileVersionString() + ")";
        Icon = "settings";
        WindowSize = {1180, 700};
        Module.SetMemData(&FD_Config_Table);
        tmpClients.Open();
        tmpRest.Open();
        FD_Config_Table.Open();
        FD_Config_Table.Append();
        FD_Config_Table.Post();
        const IniFile own = LoadIniFile(consoleSettingsFile());
        edtHost.setText(own.ReadString("Ayarlar", "SunucuIP", "127.0.0.1"));
        edtPort.setText(own.ReadString("Ayarlar", "SunucuPort", "8938"));

        defineMenus();
        layout({
            Item(menuBar),
            Toolbar{Button{"btnBaglan", "Zelvo Hizmetine Bağlan", [this] { act_Zelvoactive(); }}.icon("link").hint(
                        "Zelvo Hizmet bağlantısını doğrular"),
                    Button{"btnKaydet", "Kaydet", [this] { act_Servis_Kaydet(); }}.icon("save").shortcut("F2"),
                    Button{"btnGuncelle", "Güncelle", [this] { act_Servis_Refresh(); }}.icon("refresh").shortcut("F5"),
                    Stretch{}, Label(lblState, "Bağlı değil").width(28).named("lblState")},
            Pages{
                Page{
                    "Hizmet Bilgileri",
                    Pages{Page{"Zelvo Hizmet Ayarları",
                               Fields{Edit{edtHost, "Zelvo Sunucu IPv4"}.width(24),
                                      Edit{edtPort, "Zelvo Hizmet Kapısı"}.width(8)},
                               Buttons{Button{"btnRestartService", "Hizmeti Yeniden Başlat",
                                              [this] { act_RestartService(); }}
                                           .icon("refresh")},
                               Stretch{}}
                              .named("tsService"),
                          Page{"Fire Wall",
                               Fields{Check{"FW_UseFireWall", "FireWall Kullaınılsın"},
                                      Edit{"FW_Address", "FireWall IP"}, Number{"FW_Port", "Port"},
                                      Edit{"FW_User", "Kullanıcı"}, Edit{"FW_Password", "Parola"}.password(),
                                      Radio{"FW_SockType", "FireWall Türü", {{0, "Socks4"}, {1, "Socks5"}}, 2}}}
                              .named("tsFireWall"),
                          Page{"OEE Hizmeti",
                               Columns{Fields{Check{"KVAMOEETEEP_CALC", "Yordam çalıştırılsın (TEEP Yordamı)"},
                                              Number{"KVAMOEETEEP_CALC_Timer", "Dakika aralığı "},
                                              Radio{"OEE_workStyle",
                                                    "  Hizmet Çalışma Şekli  ",
                                                    {{0, "1. Belirli Saatte"},
                                                     {1, "2. Belirli Saat Aralığında"},
                                                     {2, "3. Vardiya Sonlarında"}},
                                                    1},
                                              Number{"OEE_WorkDay", "Her gün saat "},
                                              DateEdit{"OEE_WorkTime", "Saat aralıkla çalış"}.kind(EditKind::Time)},
                                       Label("$$COMPANYID$$ şirket numarası\n$$PERIODID$$ desteklenmez\n"
                                             "$$THREADID$$ hizmetin süreç numarası\n$$MACHINENAME$$ makine adı\n"
                                             "$$USERNAME$$ işletim sistemi kullanıcısı")
                                           .style(TextStyle::Muted)},
                               Memo{memSql, "Yordam"}.height(8)}
                              .named("tsOEE"),
                          Page{"Bakım Hizmeti", Fields{DateEdit{"Bakim_WorkTime", "Her gün saat "}.kind(EditKind::Time),
                                                       Number{"Bakim_WorkDay", "Gün Sayısı"}}}
                              .named("tsBakim")
                              .hidden()}}
                    .named("tsHizmet"),
                Page{"Bağlantılar", Pages{Page{"Bağlı Kullanıcı / İstemci",
                                               Grid{tmpClients,
                                                    {"HOST", "IP", "USERNAME", "CONNECTED", "LP", "RP",
                                                     Column{"ID", "ID"}, "LOGIN", "T"}}
                                                   .readOnly()
                                                   .fitColumns()
                                                   .named("CList"),
                                               buttonsForClients()}
                                              .named("tsClients"),
                                          Page{"Mobil / REST Bağlantılar", Label("Etkin Bağlantılar"),
                                               Grid{tmpRest, {"SESSIONID"}}.readOnly().named("lstRest")}
                                              .named("tsRest")}
                                        .named("pcConnections")}
                    .named("tsBaglantilar"),
                Page{"Parametreler",
                     Pages{
                         Page{"e-Posta",
                              Columns{Fields{Edit{"MAIL_Server", "Sunucu (SMTP)"}, Number{"MAIL_port", "Port"},
                                             Check{"MAIL_use_ssl", "SSL / TLS Kullan"},
                                             Choice{"MAIL_use_tls", "TLS Biçim", TlsModes},
                                             Edit{"MAIL_user", "Kullanıcı"}, Edit{"MAIL_password", "Parola"}.password(),
                                             Check{"MAIL_uyarilog", "Uyarı Servisi Log Göster"},
                                             Check{"MAIL_DontUseEhlo", "EHLO Kullanılmasın"}},
                                      Fields{Edit{"MAIL_receiver", "Alıcı hesap(lar)"},
                                             Edit{"MAIL_sender", "Gönderen hesap"},
                                             Edit{"MAIL_subject", "İleti Başlığı (Konu)"}, Edit{"MAIL_cc", "Bilgi"},
                                             Edit{"MAIL_bcc", "Gizli Bilgi"}, Edit{"MAIL_charset", "Karakter Set"},
                                             Check{"MAIL_confidential", "Gizli İleti (Confidential)"}}},
                              Group{"Sınama iletisi gönderimi",
                                    Inline{Edit{edtKime, "Kime"}.width(40).onChange([this] { showTestAddress(); }),
                                           Button{"btnTestMail", "ePosta Sınaması", [this] { act_TestMail(); }}.icon(
                                               "mail")}}}
                             .named("tsMail"),
                         Page{"Ek Dosya",
                              Fields{Choice{"EkDosya_Format", "  Uyarı Postası Ek Dosya Biçimi ", AttachmentFormats},
                                     Number{"EkDosya_Kalite", "Kalite / Boyut"},
                                     Check{"EkDosya_PDFCompressed", "Sıkıştırılmış"},
                                     Check{"EkDosya_PDFOptimized", "Optimize"},
                                     Edit{"Report_Output_Path", "Rapor Biriktirme Klasör Yolu  "}}}
                             .named("tsAttachment"),
                         Page{
                             "Yedekleme ve Bakım",
                             Fields{Edit{"Backup_Path", "Yedek Alınacak Yer"},
                                    Edit{"Backup_Copy_Path", "Yedek Kopya Yeri"},
                                    DateEdit{"Backup_time", "Yedek alınacak zaman"}.kind(EditKind::Time),
                                    Check{"Backup_Zip", "Yedek Dosyası sıkıştırlsın (Server 2008 Enterprise ve üzeri)"},
                                    Check{"Bakim_Isemri_Olustur", "Bakım Planlarından İşemri Oluştur"},
                                    DateEdit{"Bakim_WorkTime", "Her gün saat "}
                                        .kind(EditKind::Time)
                                        .named("edtBakimTime2"),
                                    Number{"Bakim_WorkDay", "Gün Sayısı"}.named("edtBakimDay2")}}
                             .named("tsBackup"),
                         Page{"Diğer Hizmetler",
                              Fields{Check{"Param_Rest_server", "REST Sunucusu"},
                                     Number{"Param_Rest_Port", "REST Hizmet Kapısı"},
                                     Check{"Param_Print_server", "Yazdırma Sunucusu"},
                                     Check{"Param_KVAM_LogChecked", " Kvam Sistem Bilgileri "},
                                     DateEdit{"Param_KVAM_LogSendTime", "Günlük Gönderim Zamanı"}.kind(EditKind::Time)},
                              Group{"Yerel Hesap bilgileri",
                                    Fields{Edit{"local_account_domain", "Domain adı"},
                                           Edit{"local_account_name", "Kullanıcı Hesabı"},
                                           Edit{"local_account_password", "Parola"}.password()}}}
                             .named("tsOther")}}
                    .named("tsParametreler"),
                Page{"Sunucu Bilgi/Log kaydı",
                     Columns{Fields{Edit{"Server_ComputerName", "Sunucu Makina Adı"}.readOnly(),
                                    Edit{"Server_ExecPath", "Sunucu Yol"}.readOnly(),
                                    Edit{"Server_MacAddress", "Sunucu MAC adres"}.readOnly(),
                                    Edit{"Server_IPV4", "Sunucu IPv4 adres"}.readOnly(),
                                    Edit{"Server_BuildInfo", "Sunucu Derleme"}.readOnly()},
                             Fields{Edit{"DB_ServerName", "Veritabanı Sunucu Adı"}.readOnly(),
                                    Edit{"DB_DatabaseName", "Veritabanı Adı"}.readOnly(),
                                    Edit{"DB_ServerPrgPath", "Veritabanı Sunu Yol"}.readOnly(),
                                    Edit{"DB_SQLUserName", "Veritabanı Kullanıcı"}.readOnly(),
                                    Number{"DB_CompanyID", "Şirket (COMPANY) ID"}.readOnly()}},
                     Memo{memServerLog, "Sunucu Log Kayıtları !"}.readOnly(),
                     Buttons{
                         Button{"btnGetSysLog", "Sunucu Log Kaydı Getir", [this] { act_GetSysLog(); }}.icon("import")}}
                    .named("tsServerLog"),
                Page{"Uyarılar",
                     Inline{DateEdit{edtAlertDay, "Tarih"}.width(12).onChange([this] { showAlertsDay(); }), Stretch{}},
                     Split{schAlerts, Grid{qryScheduler,
                                           {Column{"JELTSCHEDULERID", "Ref."}, Column{"CAPTION", "Başlık"}.width(30),
                                            Column{"STARTDATE", "Başlangıç"}, Column{"FINISHDATE", "Bitiş"},
                                            Column{"REMINDERDATE", "Hatırlatma"}, Column{"MESSAGE", "İleti"}.width(40)}}
                                          .readOnly()
                                          .named("grdScheduler")
                                          .weight(2)}}
                    .named("tsAlerts"),
                Page{"Yazdırma Listesi",
                     Grid{qryLabelPrintHistory,
                          {Column{"ID", "Ref."}, Column{"BARCODEPRINTFILE", "Barkod Print File"}.width(20), "SENDPRINT",
                           Column{"RECEIPTID", "Fiş Ref."}, Column{"STOCKID", "Stok Ref."},
                           Column{"STOCKNO", "Stok No"}.width(20), Column{"STOCKNAME", "Stok Adı"}.width(40),
                           Column{"BARCODE", "Barkod"}, Column{"PRINTERNAME", "Yazıcı"}.width(20),
                           Column{"COMPORT", "Com Port"}.width(4), Column{"SUBENO", "Şube No"}.width(10), "SUBEID",
                           "LABELNO", Column{"REPORTNAME", "Rapor Adı"}.width(30), "SQLTEXT"}}
                         .readOnly()
                         .named("grdPrintList"),
                     Check{"Print_Temp_Save", "Geçici tablolar korunsun"}}
                    .named("tsPrintList"),
                Page{"İstemci Tanımları", Label("Yerel Tanımlar ve durum bilgisi . . .").style(TextStyle::Muted),
                     Pages{Page{"Tanımlar",
                                Group{" Veritabanı Bağlantısı ",
                                      Fields{Edit{"DB_ServerName", "Sunucu"}.named("edtDbServer"),
                                             Edit{"DB_DatabaseName", "Veritabanı"}.named("edtDbName"),
                                             Edit{"DB_SQLUserName", "Kullanıcı"}.named("edtDbUser")},
                                      Buttons{Button{"btnBuildConnection", "Bağlantıyı Ayarla",
                                                     [this] { BuildConnectionString(); }}
                                                  .icon("settings")}},
                                Memo{memConnection, "Bağlantı Dizesi"}.readOnly().height(3)}
                               .named("tsDefinitions"),
                           Page{"Log Kaydı", Memo{memLog}.readOnly()}.named("tsLog")}}
                    .named("tsClientDefs"),
            }
                .named("pcMain")
                .on(FD_Config_Table),
        });

        showTestAddress();
        client.onLoggedOn = [this] { connected(); };
        client.onRefused = [this](const QString& reason) {
            LogToScreen("HATA", reason);
            MsgUyar(reason, mtError);
        };
        client.onReply = [this](const QString& message) { received(message); };
        client.onDisconnected = [this] { SetDisabled(); };
        client.onError = [this](const QString& text) { LogToScreen("HATA", text); };
        for (const char* field : {"EkDosya_Format", "Param_Rest_server", "Bakim_Isemri_Olustur", "FW_UseFireWall",
                                  "KVAMOEETEEP_CALC", "OEE_workStyle"})
            FD_Config_Table[field].OnChange += [this](Field&) { updatePanels(); };
        // The alerts stand in a day of the calendar, which shows them as they are and changes none.
        schAlerts.Weight = 3;
        edtAlertDay.setEditValue(QDate::currentDate());
        qryScheduler.AfterOpen += [this](DataSet&) { showAlertsDay(); };
        qryScheduler.AfterClose += [this](DataSet&) { showAlertsDay(); };
        tmrRequest.OnTimer += [this](Timer&) { requestTick(); };
        tmrRefresh.OnTimer += [this](Timer&) { refreshShownList(); };
        SetDisabled();
    }

    static void about() {
        MsgUyar("Uygulama  : " + QCoreApplication::applicationName() + "\nSürüm     : " + FileVersionString() + "\n");
    }

    /// The application menu holds the commands of the toolbar; the icon in the notification area brings the window
    /// back once it is put away.
    void defineMenus() {
        MenuItem& application = mainMenu.item("miUygulama", "Uygulama");
        application.item("miZelvoBagl", "Zelvo Hizmetine Bağlan", [this] { act_Zelvoactive(); });
        application.item("miKaydet", "Kaydet", [this] { act_Servis_Kaydet(); });
        application.item("miGuncelle", "Güncelle", [this] { act_Servis_Refresh(); });
        application.separator();
        application.item("miGizle", "Uyarı Servis Ekranını Kapat...", [this] { putAway(); });
        mainMenu.item("miHakkinda", "Hakkında", [] { about(); });
        menuBar.setMenu(mainMenu);

        pmTray.item("miTrayGoster", "Uyarı Servis Ekranı", [this] { bringBack(); });
        pmTray.item("miTrayIptal", "İptal");
        pmTray.item("miTrayGizle", "Uyarı Servis Ekranını Kapat...", [this] { putAway(); });
        tray = new QSystemTrayIcon(themeIcon("settings"), widget());
        tray->setToolTip(QCoreApplication::applicationName());
        auto* menu = new QMenu(widget());
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
            menu->clear();
            pmTray.fill(*menu, [](MenuItem& item) {
                later([watched = Watched(&item)] { watched ? watched->Click() : void(); });
            });
            if (!menu->actions().isEmpty())
                menu->setDefaultAction(menu->actions().front());
        });
        tray->setContextMenu(menu);
        QObject::connect(tray, &QSystemTrayIcon::activated, widget(), [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                bringBack();
        });
        if (QSystemTrayIcon::isSystemTrayAvailable())
            tray->show();
    }

    /// Hides the window into the notification area; where the desktop has none, nothing could show it again, so
    /// it is only minimised.
    void putAway() {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            Hide();
        else
            widget()->showMinimized();
    }

    void bringBack() {
        Show();
        widget()->showNormal();
        widget()->raise();
        widget()->activateWindow();
    }

    /// Two lines of buttons: for the selected client, and for all of them.
    Item buttonsForClients() {
        ContainerItem selected =
            Buttons{Button{"act_MesajGnder", "Seçili terminale ileti gönder", [this] { act_MesajGnder(); }}
                        .shortcut("Ctrl+M")
                        .icon("mail")};
        ContainerItem all = Buttons{};
        for (const ClientCommand& command : ClientCommands)
            (command.all ? all : selected).add(Button{command.name, command.caption, [this, &command] {
                                                          clientCommand(command);
                                                      }});
        return Rows{selected, all};
    }

    void LogToScreen(const QString& kind, const QString& text) {
        memLog.setText(memLog.Text() + (memLog.Text().isEmpty() ? "" : "\n") + "[" + kind + "]  " + text);
    }

    // The connection

    void act_Zelvoactive() {
        if (client.isConnected())
            return client.close();
        bool isNumber = false;
        const int port = edtPort.Text().toInt(&isNumber);
        if (!isNumber || port <= 0 || port > 65535)
            MessageAbort("Zelvo Hizmet Kapısı 1 ile 65535 arasında bir sayı olmalıdır.");
        lblState.Caption = "Bağlanıyor...";
        client.open(edtHost.Text().trimmed(), port, consoleUser().code, consoleUser().password,
                    LoadIniFile(SettingsFilePath()).ReadString("AlertService", "CertificateFile"));
    }

    void connected() {
        IniFile own = LoadIniFile(consoleSettingsFile());
        own.WriteString("Ayarlar", "SunucuIP", edtHost.Text().trimmed());
        own.WriteString("Ayarlar", "SunucuPort", QString::number(edtPort.Text().toInt()));
        SaveIniFile(own, consoleSettingsFile());
        LogToScreen("INFO", "Zelvo hizmetine bağlanıldı: " + edtHost.Text() + ":" + edtPort.Text());
        SetEnabled();
    }

    void setPagesEnabled(bool enabled) {
        for (const char* page : {"tsBaglantilar", "tsParametreler", "tsServerLog", "tsAlerts", "tsPrintList",
                                 "tsFireWall", "tsOEE", "tsBakim"})
            get<Control>(page).Enabled = enabled;
        for (const char* button : {"btnRestartService", "btnGetSysLog", "btnKaydet", "btnGuncelle"})
            get<Control>(button).Enabled = enabled;
        for (const char* item : {"miKaydet", "miGuncelle"})
            mainMenu.get(item).Enabled = enabled;
        edtHost.Enabled = !enabled;
        edtPort.Enabled = !enabled;
        const QString connection = enabled ? "Bağlantıyı Kes" : "Zelvo Hizmetine Bağlan";
        get<TupFlatButton>("btnBaglan").Caption = connection;
        MenuItem& connect = mainMenu.get("miZelvoBagl");
        connect.Caption = connection;
        connect.Checked = enabled;
        lblState.Caption = enabled ? "Bağlı: " + edtHost.Text() + ":" + edtPort.Text() : "Bağlı değil";
    }

    void SetEnabled() {
        setPagesEnabled(true);
        showPage("tsClients");
        showPage("tsHizmet");
        tmrRequest.start(1500);
        tmrRefresh.start(5000);
        Panels_Lock(true);
        client.operation("GetServerSettings");
        ConnectRemoteDB();
    }

    /// Shows a page and, above it, the pages that hold it.
    void showPage(const char* name) {
        for (Control* control = &get<TabSheet>(name); control; control = control->parent())
            if (auto* page = dynamic_cast<TabSheet*>(control); page && page->pageControl())
                page->pageControl()->setActivePage(*page);
    }

    void SetDisabled() {
        settingsLoaded = false;
        showPage("tsService");
        tmrRequest.stop();
        tmrRefresh.stop();
        setPagesEnabled(false);
        qryScheduler.Close();
        qryLabelPrintHistory.Close();
        tmpClients.EmptyTable();
        updateClientButtons();
    }

    /// The settings pages wait while the service's record is on its way.
    void Panels_Lock(bool locked) {
        for (const char* page : {"tsParametreler", "tsFireWall", "tsOEE", "tsPrintList"})
            get<Control>(page).Enabled = !locked && client.isLoggedOn();
    }

    void Panels_Unlock() {
        waiting = 0;
        Panels_Lock(false);
    }

    void requestTick() {
        if (++waiting > 4)
            Panels_Unlock();
        if (!client.isLoggedOn())
            return;
        const auto& connections = get<TupPageControl>("pcConnections");
        if (const TabSheet* page = connections.ActivePage(); page && page->Name == "tsClients")
            client.operation("GetZelvoUsers");
        else if (page && page->Name == "tsRest")
            client.operation("GetRestList");
    }

    void received(const QString& message) {
        Panels_Unlock();
        const QString req = GetFieldReq(message);
        if (req == "gtusrs" && !GetFieldAusrs(message).isEmpty())
            ShowConnectedUsers(GetFieldAusrs(message));
        else if (req == "serversettings")
            ApplyServerSettings(GetFieldSmsg(message));
        else if (req == "mobilelist")
            ShowRestConnections(GetFieldSmsg(message));
        else if (req == "getsyslog")
            ShowServerLog(GetFieldSmsg(message));
        else if (req == "refused")
            LogToScreen("HATA", GetFieldSmsg(message));
    }

    void ShowConnectedUsers(const QString& list) {
        // Only the full list has the nine columns; the short notice after a log-on waits for the next request.
        if (!list.split('\\').first().contains(QRegularExpression("^([^;]*;){8}[^;]*$")))
            return;
        const QString selected = tmpClients.IsEmpty() ? QString() : tmpClients["ID"].AsString();
        tmpClients.EmptyTable();
        static const char* columns[] = {"HOST", "IP", "USERNAME", "CONNECTED", "LP", "RP", "ID", "LOGIN", "T"};
        for (const QString& record : list.split('\\')) {
            tmpClients.Append();
            const QStringList fields = record.split(';');
            for (int i = 0; i < std::min<qsizetype>(9, fields.size()); ++i)
                tmpClients[columns[i]] = fields[i];
            tmpClients.Post();
        }
        tmpClients.First();
        if (!selected.isEmpty())
            tmpClients.Locate("ID", selected);
        updateClientButtons();
    }

    void updateClientButtons() {
        const bool rows = !tmpClients.IsEmpty();
        get<Control>("act_MesajGnder").Enabled = rows;
        for (const ClientCommand& command : ClientCommands)
            get<Control>(command.name).Enabled = rows;
    }

    void ShowRestConnections(const QString& list) {
        tmpRest.EmptyTable();
        for (const QString& id : list.split(';', Qt::SkipEmptyParts))
            tmpRest.append({{"SESSIONID", id}});
    }

    void ShowServerLog(const QString& packed) {
        try {
            QString text = decodeText(inflate(QByteArray::fromBase64(packed.toLatin1())));
            memServerLog.setText(text.replace(QChar(3), '_'));
        } catch (const Error& error) {
            LogToScreen("HATA", error.message());
        }
    }

    // The settings

    void ApplyServerSettings(const QString& xml) {
        if (xml.trimmed().isEmpty()) {
            WriteLog("FillModuleDB XML=\"\" !");
            return;
        }
        try {
            takeSettingsXml(Module, xml, client.sessionKey());
        } catch (const Error& error) {
            LogToScreen("HATA", "Ayarlar okunamadı: " + error.message());
            return;
        }
        settingsLoaded = true;
        memSql.setText(QString::fromUtf8(
            QByteArray::fromBase64(Module.GetFieldData("KVAMOEETEEP_CALC_Proc").toString().toLatin1())));
        updatePanels();
        LogToScreen("INFO", "Sunucu ayarları alındı.");
    }

    /// The panels that follow a tick box or a choice of the record.
    void updatePanels() {
        const auto value = [this](const char* field) { return Module.GetFieldData(field); };
        const auto enable = [this](std::initializer_list<const char*> names, bool enabled) {
            for (const char* name : names)
                get<Control>(name).Enabled = enabled;
        };
        // Quality and the PDF switches concern the formats that are pictures or PDF.
        const int format = value("EkDosya_Format").toInt();
        enable({"edtEkDosya_Kalite", "edtEkDosya_PDFCompressed", "edtEkDosya_PDFOptimized"},
               format == 4 || format >= 7);
        enable({"edtParam_Rest_Port"}, value("Param_Rest_server").toBool());
        enable({"edtBakimTime2", "edtBakimDay2"}, value("Bakim_Isemri_Olustur").toBool());
        enable({"edtFW_Address", "edtFW_Port", "edtFW_User", "edtFW_Password", "edtFW_SockType"},
               value("FW_UseFireWall").toBool());
        const bool calculates = value("KVAMOEETEEP_CALC").toBool();
        enable({"edtKVAMOEETEEP_CALC_Timer", "memSql", "edtOEE_workStyle"}, calculates);
        enable({"edtOEE_WorkDay"}, calculates && value("OEE_workStyle").toInt() == 0);
        enable({"edtOEE_WorkTime"}, calculates && value("OEE_workStyle").toInt() == 1);
    }

    void act_Servis_Kaydet() {
        const BusyCursor busy;
        commit();
        if (!client.isLoggedOn()) {
            IniFile own = LoadIniFile(consoleSettingsFile());
            own.WriteString("Ayarlar", "SunucuIP", edtHost.Text().trimmed());
            own.WriteString("Ayarlar", "SunucuPort", QString::number(edtPort.Text().toInt()));
            SaveIniFile(own, consoleSettingsFile());
            return;
        }
        if (!settingsLoaded)
            MessageAbort("Sunucunun ayarları henüz gelmedi; Güncelle ile isteyiniz.");
        FD_Config_Table.CheckBrowseMode();
        const int quality = Module.GetFieldData("EkDosya_Kalite").toInt();
        if (quality < 10 || quality > 100)
            MessageAbort("Kalite / Boyut 10 ile 100 arasında olmalıdır.");
        Module.SetFieldData("EkDosya_Kalite", (quality + 5) / 10 * 10);
        Module.SetFieldData("KVAMOEETEEP_CALC_Proc", QString::fromLatin1(memSql.Text().toUtf8().toBase64()));
        client.operation("SetServerSettings", settingsXmlFor(Module, client.sessionKey()));
        LogToScreen("INFO", "Ayarlar sunucuya gönderildi.");
        act_Servis_Refresh();
    }

    void act_Servis_Refresh() {
        if (!client.isLoggedOn()) {
            const IniFile own = LoadIniFile(consoleSettingsFile());
            edtHost.setText(own.ReadString("Ayarlar", "SunucuIP", "127.0.0.1"));
            edtPort.setText(own.ReadString("Ayarlar", "SunucuPort", "8938"));
            return;
        }
        const QString page =
            get<TupPageControl>("pcMain").ActivePage() ? get<TupPageControl>("pcMain").ActivePage()->Name : QString();
        if (page == "tsAlerts" || page == "tsPrintList")
            return refreshShownList();
        Panels_Lock(true);
        client.operation("GetServerSettings");
    }

    /// The log, and a second later the service's record again, whose page shows the server beside the log.
    void act_GetSysLog() {
        client.operation("GetSysLog");
        QTimer::singleShot(1000, widget(), [this] {
            if (!client.isLoggedOn())
                return;
            Panels_Lock(true);
            client.operation("GetServerSettings");
        });
    }

    void act_RestartService() {
        if (MsgSor("Sunucu hizmetini yeniden başlatmak istediğinizden Emin misiniz?"))
            client.operation("ServerRestart");
    }

    void act_MesajGnder() {
        if (tmpClients.IsEmpty())
            return;
        const std::optional<QString> text = ShowInputBox("İleti Gönder-" + tmpClients["HOST"].AsString(), "İleti");
        if (text && !text->isEmpty())
            client.operation("SendUserMsg", *text, tmpClients["ID"].AsString());
    }

    void clientCommand(const ClientCommand& command) {
        if (tmpClients.IsEmpty() || !MsgSor(command.question))
            return;
        client.operation(command.operation, command.all ? QString("All") : tmpClients["RP"].AsString());
    }

    // The database pages

    /// Opens the two lists of the database once connected; they are read again only while they show.
    void ConnectRemoteDB() {
        if (!db().isOpen())
            return AskForDatabaseSettings();
        showConnection();
        for (TupQuery* query : {&qryScheduler, &qryLabelPrintHistory})
            if (!query->Active())
                reopen(*query);
    }

    void showAlertsDay() {
        schAlerts.setView(SchedulerView::Day);
        schAlerts.setDate(edtAlertDay.EditValue().isNull() ? QDate::currentDate() : edtAlertDay.EditValue().toDate());
        schAlerts.setEntries(qryScheduler.Active() ? schedulerEntries(qryScheduler, {})
                                                   : std::vector<SchedulerEntry>{});
    }

    /// The alerts or the print list, whichever is showing, read again.
    void refreshShownList() {
        const TabSheet* shown = get<TupPageControl>("pcMain").ActivePage();
        const QString page = shown ? shown->Name : QString();
        if (page != "tsAlerts" && page != "tsPrintList")
            return;
        ConnectRemoteDB();
        if (db().isOpen())
            reopen(page == "tsAlerts" ? qryScheduler : qryLabelPrintHistory);
    }

    void reopen(TupQuery& query) {
        try {
            query.Close();
            query.Open();
        } catch (const std::exception& error) {
            WriteLog((&query == &qryScheduler ? "[HATA] qryScheduler.Açılamadı EP1! "
                                              : "[HATA] qryLabelPrintHistory.Açılamadı EP2! ") +
                     QString::fromUtf8(error.what()));
            LogToScreen("HATA", QString::fromUtf8(error.what()));
        }
    }

    /// The console's own connection, with its password hidden.
    void showConnection() {
        const sql::Address& address = db().address();
        memConnection.setText("Data Source=" + address.host + ":" + QString::number(address.port) +
                              ";Initial Catalog=" + address.database + ";User ID=" + address.user + ";Password=***");
    }

    void AskForDatabaseSettings() {
        get<TupPageControl>("pcMain").setActivePage(get<TabSheet>("tsClientDefs"));
        MsgUyar("İstemci Tanımlarından Veritabanı bağlantısını ayarlayın!");
    }

    void BuildConnectionString() {
        if (!editDatabaseSettings() || !Baglan())
            return;
        showConnection();
        MsgUyar("Veritabanı bilgileri Güncellendi !");
    }

    // The test mail, with the settings as typed

    /// The test mail waits for an address that may get it, which its hint names.
    void showTestAddress() {
        auto& button = get<TupFlatButton>("btnTestMail");
        button.Enabled = mayTestAddress(edtKime.Text());
        button.Hint = edtKime.Text().isEmpty() ? QString() : "mailto:" + edtKime.Text();
    }

    void act_TestMail() {
        commit();
        FD_Config_Table.CheckBrowseMode();
        if (!mayTestAddress(edtKime.Text()))
            MessageAbort("Sınama iletisi için geçerli bir adres yazınız.");
        const BusyCursor busy;
        auto& button = get<TupFlatButton>("btnTestMail");
        button.Enabled = false;
        const auto enable = qScopeGuard([&] { showTestAddress(); });
        MailServer server = mailServerOf(Module);
        server.trustedCertificates = LoadIniFile(consoleSettingsFile()).ReadString("Mail", "TrustedCertificates");
        const QString remembered = rememberedCertificate(server);
        if (!remembered.isEmpty())
            server.acceptedCertificates << remembered;
        const QString sender = Module.GetFieldData("MAIL_sender").toString();
        const bool html = Module.GetFieldData("EkDosya_Format").toInt() == 0;
        for (;;) {
            try {
                sendMail({.from = {sender, sender},
                          .to = parseMailAddresses(edtKime.Text().trimmed()),
                          .subject = Module.GetFieldData("MAIL_subject").toString(),
                          .body = "Sınama İletisi",
                          .isHtml = html,
                          .charset = Module.GetFieldData("MAIL_charset").toString(),
                          .contentType = html ? "text/html" : "multipart/alternative/html",
                          .quotedPrintable = true},
                         server);
            } catch (const UnverifiedCertificate& refusal) {
                if (MsgSor(refusal.status + "\n Sertifikayı Kabul etmek istiyor musunuz ?")) {
                    server.acceptedCertificates << refusal.digest;
                    if (MsgSor("Bu sertifika " + server.host + " sunucusu için hatırlansın mı?"))
                        rememberCertificate(server, refusal.digest);
                    continue;
                }
                failed(refusal);
                return;
            } catch (const std::exception& error) {
                failed(error);
                return;
            }
            break;
        }
        MsgUyar("İleti başarıyla gönderildi");
    }

    void failed(const std::exception& error) {
        LogToScreen("HATA", "TestMailExecute:" + QString::fromUtf8(error.what()));
        MsgUyar("Sınama İletisi başrısız \n" + QString::fromUtf8(error.what()), mtError);
    }

    /// A certificate that the user took for a server although it does not verify, kept by its digest for that server.
    static QString certificateKey(const MailServer& server) {
        return "Certificate " + server.host.trimmed().toLower() + ":" + QString::number(server.port);
    }
    static QString rememberedCertificate(const MailServer& server) {
        return LoadIniFile(consoleSettingsFile()).ReadString("Mail", certificateKey(server));
    }
    static void rememberCertificate(const MailServer& server, const QString& digest) {
        IniFile own = LoadIniFile(consoleSettingsFile());
        own.WriteString("Mail", certificateKey(server), digest);
        SaveIniFile(own, consoleSettingsFile());
    }
};

const RegisterForm<TfrmConfig> registration{"TfrmConfig"};

} // namespace

int runConsole() {
    SystemIniOku();
    if (!Baglan())
        return 1;
    const std::optional<ConsoleUser> user = askConsoleUser();
    if (!user)
        return 0;
    auto window = makeForm<TfrmConfig>();
    // The service's address of the settings file wins over the console's own.
    const IniFile ini = LoadIniFile(SettingsFilePath());
    const QString host = ini.ReadString("DataBase", "AlertServerName", "-");
    window->get<TupTextEdit>("edtHost").setText(host == "-" ? QString("127.0.0.1") : host);
    window->get<TupTextEdit>("edtPort").setText(
        QString::number(ini.ReadInteger("AlertService", "AlertServerPortNo", 8938)));
    window->Show();
    window->OnClosed += [](Form&) { QCoreApplication::quit(); };
    return QApplication::exec();
}
} // namespace kavrel::service
