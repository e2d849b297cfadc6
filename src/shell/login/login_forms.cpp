#include "core/data/queries.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "shell/language/language_tables.h"
#include "shell/login/company_access.h"
#include "shell/login/company_choice.h"
#include "shell/login/login.h"
#include "shell/login/login_window.h"
#include "shell/login/password_dialog.h"
#include "shell/login/session_start.h"

namespace kavrel {
namespace {

bool enter(const CheckedUser& user, int companyId, int periodId) {
    if (periodId == 0)
        throw LogOnRefusal("Dönem Tanımı Bulunamadı", LogOnRefusal::Company);
    startSession(user, companyId, periodId);
    return true;
}

/// Whether Vovudiv was started. Without it the log-on window still leads to the database settings.
bool offerToDefineCompany() {
    if (!AskYesNo("Bu veritabanında henüz şirket tanımlanmamış.\nŞirketler, dönemler ve kullanıcılar Vovudiv (Sistem "
                  "Yönetimi) programında tanımlanır.\n\nVovudiv şimdi "
                  "açılsın mı?"))
        return false;
    const int profile = FindParamIndex("/PROFILE");
    startProgram({folderOf(GetModulePath()) + "vovudiv", profile < 0 ? QStringList() : QStringList{ParamStr(profile)}});
    return true;
}

} // namespace

/// The log-on of the programs that work on one company.
class TfrmKullanici final : public LoginWindow {
    TupTextEdit& edtCompany = add<TupTextEdit>("edtCompany");
    TupImageComboBox& edtDonem = add<TupImageComboBox>("edtDonem");
    TupImageComboBox& edtDilSecim = add<TupImageComboBox>("edtDilSecim");
    int UserId = 0;    ///< whose password was last found right
    int CompanyId = 0; ///< whose periods are offered

    void define() override {
        FillLanguageCombo(edtDilSecim.Properties);
        layOut("Ticari yönetim ve muhasebe", Choice{edtDilSecim}
                                                 .noLabel()
                                                 .width(14)
                                                 .noTabStop()
                                                 .tag(UntranslatedTag)
                                                 .value(QString::number(session().LangId))
                                                 .onChange([this] { changeLanguage(); }));
        pnlEntries.append({
            Edit{edtCompany, "Şirket"}
                .hint("Şirket Seçiniz (F11)")
                .onButton([this] { selectCompany(); })
                .onChange([this] { offerPeriods(); }),
            Choice{edtDonem, "Dönem"}.tag(UntranslatedTag),
        });
        edtUserCode.Properties.Kind = EditKind::Combo;
        edtUserCode.Properties.DropDownButton = true;
        edtSifre.Hint = "Şifre Değiştir (F11)";
        edtSifre.Properties.PickerButton = true;
        edtSifre.Properties.PickerIcon = "key";
        edtSifre.Properties.OnButtonClick += [this] { changePassword(); };
    }

    void FormShow() override {
        LoginWindow::FormShow();
        listUsers();
    }

    void FormKeyDown(KeyEvent& key) override {
        LoginWindow::FormKeyDown(key);
        if (edtSifre.Focused() && (key.is("Enter") || key.is("Tab"))) {
            proposeCompany();
            edtCompany.SetFocus();
        } else if (edtCompany.Focused() && key.is("Enter")) {
            get<TupFlatButton>("btnOk").Click();
        } else if (edtSifre.Focused() && key.is("F11")) {
            changePassword();
        } else if (edtCompany.Focused() && key.is("F11")) {
            selectCompany();
        } else {
            return;
        }
        key.swallow();
    }

    bool BTNOKClick() override {
        if (edtUserCode.Text().trimmed().isEmpty())
            throw LogOnRefusal("Kullanıcı Adını Boş Geçemezsiniz.", LogOnRefusal::UserCode);
        const CheckedUser user = checkUser();
        if (edtCompany.Text().isEmpty())
            throw LogOnRefusal("Şirket Seçiniz?", LogOnRefusal::Company);
        offerPeriods();
        if (CompanyId == 0) {
            notify(TranslateText("Şirket bulunamadı. Listeden seçmek için F11'e basınız."));
            return false;
        }
        return enter(user, CompanyId, edtDonem.EditValue().toInt());
    }

    void databaseChanged() override {
        UserId = 0;
        edtCompany.Clear();
        listUsers();
        LoginWindow::databaseChanged();
    }

    Control& entryOf(LogOnRefusal::Entry entry) override {
        return entry == LogOnRefusal::Company ? edtCompany : LoginWindow::entryOf(entry);
    }

    void listUsers() {
        LoadComboValuesDefault(edtUserCode.Properties, nullptr, R"(
            SELECT USERCODE, USERCODE KULLANICI FROM AUTUSERS
            WHERE ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3 ORDER BY USERCODE)");
    }

    CheckedUser checkUser() {
        CheckedUser user;
        UserId = 0;
        refusable([&] { user = UserKontrol(edtUserCode.Text().trimmed(), edtSifre.Text()); });
        UserId = user.id;
        return user;
    }

    void proposeCompany() {
        edtCompany.setEditValue(defaultCompanyNo(checkUser().id));
        offerPeriods();
    }

    void selectCompany() {
        if (const QString chosen = chooseCompany(checkUser().id); !chosen.isEmpty())
            edtCompany.setEditValue(chosen);
        offerPeriods();
    }

    /// The chosen period stays for as long as this user may enter it.
    void offerPeriods() {
        CompanyId = permittedCompany(UserId, edtCompany.Text());
        edtDonem.Properties.setItems(CompanyId == 0 ? ChoiceItems() : permittedPeriods(UserId, CompanyId));
        if (edtDonem.ItemIndex() < 0)
            edtDonem.setEditValue(edtDonem.Properties.Items().empty() ? Value() : usualPeriod(UserId, CompanyId));
    }

    void changePassword() {
        const auto dialog = makeForm<TfrmSifreDegistir>(this);
        dialog->KullaniciKodu = edtUserCode.Text().trimmed();
        if (dialog->KullaniciKodu.isEmpty())
            MessageAbort("Kullanıcı Adını Boş Geçemezsiniz.");
        dialog->ShowModal();
        edtSifre.SetFocus();
    }

    void changeLanguage() {
        if (edtDilSecim.ItemIndex() < 0 || edtDilSecim.EditValue().toInt() == session().LangId)
            return;
        session().LangId = edtDilSecim.EditValue().toInt();
        IniWriteString("GORUNUM", "Dil", QString::number(session().LangId));
        RegisterMessageTexts();
        SetLanguage();
        texts.apply();
    }
};

/// The log-on of the programs that work on all companies at once.
class TfrmYonetimGirisi final : public LoginWindow {
    static bool isSchemaManager() { return session().ProgramName == "KAYDEX"; }

    void define() override {
        layOut(isSchemaManager() ? "Veritabanı güncelleme" : "Sistem yönetimi", Label{QString()});
    }

    bool BTNOKClick() override {
        if (edtUserCode.Text().trimmed().isEmpty())
            throw LogOnRefusal("Kullanıcı Adını Boş Geçemezsiniz...", LogOnRefusal::UserCode);
        const QString code = edtUserCode.Text().trimmed();
        // Kaydex changes the schema that every company works on, so it asks for the same right as Vovudiv. The right
        // is asked before the password, whose check still stores the password of an older row in its new form.
        if (const CheckedUser found = activeUser(code); !found.mayAdminister) {
            checkUserPassword(found.id, edtSifre.Text());
            throw LogOnRefusal("Yetkisiz kullanıcı girişi!", LogOnRefusal::UserCode);
        }
        startSessionWithoutCompany(identifiedUser(code, edtSifre.Text()));
        return true;
    }

    QString databaseCaption() const override { return shownServer() + " | " + session().DataBaseName.toUpper(); }
};

const RegisterForm<TfrmKullanici> companyLogin{"TfrmKullanici"};
const RegisterForm<TfrmYonetimGirisi> administrationLogin{"TfrmYonetimGirisi"};

bool showLogin() {
    // A company counts once it has its period.
    if (!TableHasRecord("COMPANY", "COMPANYTYPE = 2") && offerToDefineCompany())
        return false;
    return makeForm<TfrmKullanici>()->ShowModal() == mrOk;
}

bool showAdministrationLogin() { return makeForm<TfrmYonetimGirisi>()->ShowModal() == mrOk; }

bool logOnAutomatically(const AutomaticLogOn& who) {
    try {
        const CheckedUser user =
            who.vouchedByDomain ? activeUser(who.userCode) : UserKontrol(who.userCode, who.password);
        const int companyId = permittedCompany(user.id, defaultCompanyNo(user.id));
        return companyId != 0 && enter(user, companyId, usualPeriod(user.id, companyId));
    } catch (const LogOnRefusal& refusal) {
        MsgUyar(refusal.message(), mtWarning);
        return false;
    }
}

} // namespace kavrel
