#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// Where this workstation finds its database. It works without a connection, and makes none.
class TfrmDatabaseAyarlari final : public Form {
    static constexpr auto Section = "DataBase";
    enum SignIn { Integrated, Named };

    TupTextEdit& edtServer = add<TupTextEdit>("edtServer");
    TupRadioGroup& rgOturum = add<TupRadioGroup>("rgOturum");
    TupTextEdit& edtSQLUserName = add<TupTextEdit>("edtSQLUserName");
    TupTextEdit& edtSQLUserPsw = add<TupTextEdit>("edtSQLUserPsw");
    TupTextEdit& edtDatabase = add<TupTextEdit>("edtDatabase");
    TupTextEdit& edtSube = add<TupTextEdit>("edtSube");
    TupTextEdit& edtServerProgPath = add<TupTextEdit>("edtServerProgPath");
    TupTextEdit& edtAlertServerName = add<TupTextEdit>("edtAlertServerName");

    void define() override {
        Caption = "Database Ayarları";
        Icon = "database";
        WindowSize = {540, 0};
        EnterMovesFocus = false;
        layout({
            Group{"1. Sunucu Adı Girin", Edit{edtServer}.noLabel().hint("(LOCAL), sunucu ya da sunucu:port")},
            Group{"2. Sunucuda oturum açmak için bilgileri girin",
                  Radio{rgOturum,
                        {},
                        {{Integrated, "Windows NT tümleşik güvenliğini kullan"},
                         {Named, "Belirli bir kullanıcı adı ve parolası kullan"}},
                        1}
                      .noLabel()
                      .onChange([this] { enableUser(); }),
                  Fields{Edit{edtSQLUserName, "Kullanıcı Kodu"}, Edit{edtSQLUserPsw, "Şifre"}.password()}},
            Group{"3. Sunucudaki veritabanını seçin",
                  Inline{Edit{edtDatabase}.noLabel(), Edit{edtSube, "Şube No"}.width(6)}},
            Group{"4. Serverdaki DORV programının yolunu girin",
                  Edit{edtServerProgPath}.noLabel().onButton([this] { browse(); })},
            Group{"5. dorvServer Programının Çalıştığı Bilgisayar (IP veya Ağdaki Adı)",
                  Edit{edtAlertServerName}.noLabel()},
            Buttons{OkButton{[this] { save(); }}, CancelButton{}},
        });
        load();
    }

    void load() {
        const IniFile ini = LoadIniFile(SettingsFilePath());
        const TfrmFinansLib& state = session();
        const QString database = state.DataBaseName == "-" ? state.ProgramName : state.DataBaseName;
        edtServer.setEditValue(ini.ReadString(Section, "ServerName", "(LOCAL)"));
        rgOturum.setEditValue(ini.ReadBool(Section, "SqlConnectWindows") ? Integrated : Named);
        edtSQLUserName.setEditValue(ini.ReadString(Section, "SQLUserName", "sa"));
        edtSQLUserPsw.setEditValue(state.SQLUserPsw);
        edtDatabase.setEditValue(ini.ReadString(Section, "DatabaseName", database));
        edtSube.setEditValue(ini.ReadString(Section, "Sube"));
        edtServerProgPath.setEditValue(ini.ReadString(Section, "ServerPrgPath", "-"));
        edtAlertServerName.setEditValue(ini.ReadString(Section, "AlertServerName"));
    }

    bool hasNamedUser() const { return rgOturum.EditValue().toInt() == Named; }

    void enableUser() { edtSQLUserName.Enabled = edtSQLUserPsw.Enabled = hasNamedUser(); }

    void browse() {
        const QString folder = dialogs().chooseFile(
            {.kind = FileRequest::Folder, .title = "Program Yolunu Seçiniz .", .path = desktopFolder()});
        if (!folder.isEmpty())
            edtServerProgPath.setEditValue(withTrailingSlash(folder));
    }

    void save() {
        if (!folderExists(edtServerProgPath.Text())) {
            MsgUyar("Server Prog. Path Bulunamadı. Tekrar Giriniz");
            edtServerProgPath.SetFocus();
            throw Abort();
        }
        IniFile ini = LoadIniFile(SettingsFilePath());
        ini.WriteString(Section, "ServerName", edtServer.Text());
        ini.WriteString(Section, "SqlConnectWindows", hasNamedUser() ? "0" : "1");
        ini.WriteString(Section, "SqlConnectUser", hasNamedUser() ? "1" : "0");
        ini.WriteString(Section, "SQLUserName", edtSQLUserName.Text());
        if (!edtAlertServerName.Text().isEmpty())
            ini.WriteString(Section, "AlertServerName", edtAlertServerName.Text());
        ini.WriteString(Section, "DatabaseName", edtDatabase.Text());
        ini.WriteString(Section, "Sube", edtSube.Text());
        ini.WriteString(Section, "ServerPrgPath", edtServerProgPath.Text());
        SaveIniFile(ini, SettingsFilePath());
        writeSqlPassword(edtSQLUserPsw.Text());
    }
};

const RegisterForm<TfrmDatabaseAyarlari> databaseSettings{"TfrmDatabaseAyarlari"};

} // namespace kavrel
