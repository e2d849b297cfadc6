// The console's log-on dialog: a user of the suite who is an active administrator.
#include "service/console/console_log_on.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/passwords.h"
#include "core/session/workstation.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/os/paths.h"
#include "platform/ui/keys.h"
#include "platform/ui/screen.h"

#include <QFileInfo>
#include <QHostInfo>

namespace kavrel::service {

ConsoleUser UserKontrol(const QString& userCode, const QString& password) {
    // A disabled user and a role never log on; by Turkish rules "admin" is not "ADMIN", but whoever types it means it.
    const sql::Result user = db().select(R"(
        SELECT USERID, USERCODE, ADMIN FROM AUTUSERS
        WHERE USERCODE IN (:CODE, :CAPITALS) AND ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3
        ORDER BY CASE WHEN USERCODE = :CODE THEN 0 ELSE 1 END)",
                                         userCode, userCode.toUpper());
    if (user.rows.empty())
        throw Error("Kullanici Adi Geçersiz");
    const Values& row = user.rows.front();
    if (!checkUserPassword(row[0].toInt(), password))
        throw Error("Şifre Hatali");
    if (!row[2].toBool() && row[1].toString().toUpper() != "ADMIN")
        throw Error("Rapor servisini yalnızca yöneticiler yönetebilir.");
    return {row[1].toString(), password};
}

QString consoleSettingsFile() {
    return dataFolder() + QHostInfo::localHostName() + "_" + GetWindowsUserName() + "_" +
           QFileInfo(GetModulePath()).completeBaseName() + ".INI";
}

namespace {

class TfrmKullaniciConfig final : public TfrmUpForm {
public:
    ConsoleUser user;

private:
    TupTextEdit& edtUserCode = add<TupTextEdit>("edtUserCode");
    TupTextEdit& edtSifre = add<TupTextEdit>("edtSifre");

    void define() override {
        Caption = "Oturum Aç";
        Icon = "lock";
        WindowSize = {380, 190};
        layout({
            Label("Rapor Servisi Yönetim Konsolu").style(TextStyle::Heading),
            Fields{Edit{edtUserCode, "Kullanıcı"}.width(20), Edit{edtSifre, "Şifre"}.password().width(20)},
            Buttons{Button{"btnOk", "Giriş", [this] { BTNOKClick(); }}.primary(),
                    CancelButton{"Kapat"}.named("btnKapat")},
        });
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.Key == Qt::Key_F4) {
            edtUserCode.setText("ADMIN");
            focus(&edtSifre);
            key.Key = 0;
            return;
        }
        TfrmUpForm::FormKeyDown(key);
    }

    void BTNOKClick() {
        if (edtUserCode.Text().trimmed().isEmpty()) {
            focus(&edtUserCode);
            MessageAbort("Kullanıcı Adını Boş Geçemezsiniz...");
        }
        try {
            user = UserKontrol(edtUserCode.Text().trimmed(), edtSifre.Text());
        } catch (const Error& refusal) {
            focus(&edtSifre);
            edtSifre.SelectAll();
            MessageAbort(refusal.message());
        }
        consoleUser() = user;
        ModalResult = mrOk;
    }
};

const RegisterForm<TfrmKullaniciConfig> registration{"TfrmKullaniciConfig"};

} // namespace

ConsoleUser& consoleUser() {
    static ConsoleUser user;
    return user;
}

std::optional<ConsoleUser> askConsoleUser() {
    auto dialog = makeForm<TfrmKullaniciConfig>();
    if (dialog->ShowModal() != mrOk)
        return {};
    return consoleUser() = dialog->user;
}
} // namespace kavrel::service
