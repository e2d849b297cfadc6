#include "shell/login/login_window.h"

#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "core/startup/version_gate.h"
#include "platform/ui/look/theme.h"
#include "shell/help/product.h"

namespace kavrel {

void LoginWindow::layOut(const QString& subtitle, const Item& corner) {
    Caption = "Oturum Aç";
    Icon = "lock";
    Color = theme::surface;
    WindowSize = {680, 380};
    Padded = false;

    auto& picture = add<WidgetHost>("imgProduct");
    picture.make = [subtitle] { return makeProductPanel(subtitle); };
    picture.Weight = 0;
    const auto logOn = [this] {
        ModalResult = mrNone;
        refusable([this] { ModalResult = BTNOKClick() ? mrOk : mrNone; });
    };
    const auto fact = [](const QString& name, const QString& text) {
        return Label{text}.named(name).style(TextStyle::Muted).tag(UntranslatedTag);
    };

    layout({Columns{
        picture,
        Rows{
            Inline{Label{"Oturum Aç"}.named("lblTitle").style(TextStyle::Title), Stretch{}, corner},
            Stretch{},
            Fields{Edit{edtUserCode, "Kullanıcı"}, Edit{edtSifre, "Şifre"}.password()}.as(pnlEntries),
            Buttons{OkButton{logOn, "Giriş"}, CancelButton{"Kapat"}.named("btnKapat")},
            Stretch{},
            Separator{},
            fact("lblDatabase", {}),
            Inline{fact("label_version", "Sürüm :" + FileVersionString()).hint("Kaynak :" + sourceHash()),
                   fact("label_branchconfig", "Derleme :" + buildInfo())},
        }
            .padded()
            .named("pnlLogin"),
    }});
    if (buildInfo().isEmpty() || buildInfo().contains("DEBUG", Qt::CaseInsensitive))
        get<Control>("label_branchconfig").FontColor = theme::warning;
}

void LoginWindow::FormCreate() {
    Form::FormCreate();
    texts.remember(*this);
    showDatabase();
}

void LoginWindow::FormKeyDown(KeyEvent& key) {
    if (key.Shift == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) || key.is("Ctrl+Alt+F11")) {
        key.swallow();
        OpenDatabaseSettings();
    } else if (key.is("F4") || key.is("F5")) {
        proposeUser(key.is("F4") ? AdministratorCode : IniReadString("UserInfo", "UserCode"));
        key.swallow();
    }
}

void LoginWindow::proposeUser(const QString& userCode) {
    edtUserCode.setEditValue(userCode);
    edtSifre.SetFocus();
}

void LoginWindow::OpenDatabaseSettings() {
    if (makeForm("TfrmDatabaseAyarlari")->ShowModal() != mrOk)
        return;
    // Whoever was logged on is nobody in another database.
    session().UserId = session().CompanyId = 0;
    SystemIniOku();
    if (!Baglan() || !CheckSchemaVersion()) {
        ModalResult = mrCancel;
        return;
    }
    databaseChanged();
}

void LoginWindow::databaseChanged() {
    recordLanguage();
    showDatabase();
    edtSifre.Clear();
    edtUserCode.Clear();
    edtUserCode.SetFocus();
}

QString LoginWindow::shownServer() { return session().ServerName == "-" ? "(LOCAL)" : session().ServerName.toUpper(); }

QString LoginWindow::databaseCaption() const {
    return shownServer() + " [" + session().SessionSpid + "] | " + session().DataBaseName.toUpper();
}

void LoginWindow::showDatabase() { lblDatabase.Caption = databaseCaption(); }

Control& LoginWindow::entryOf(LogOnRefusal::Entry entry) {
    return entry == LogOnRefusal::Password ? edtSifre : edtUserCode;
}

void LoginWindow::refusable(const std::function<void()>& step) {
    try {
        commit();
        step();
    } catch (const LogOnRefusal& refusal) {
        MsgUyar(TranslateText(refusal.message()), mtWarning);
        entryOf(refusal.entry).SetFocus();
        if (edtSifre.Focused())
            edtSifre.SelectAll();
        throw Abort();
    }
}

} // namespace kavrel
