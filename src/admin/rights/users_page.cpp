#include "admin/rights/account_page.h"
#include "admin/users/users.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "forms/base/record_names.h"

namespace kavrel {
namespace {

/// Stands in the boxes for the stored password, which cannot be read back.
const QString KeptPassword(8, u' ');

class UsersPage final : public AccountPage {
public:
    explicit UsersPage(Form& wizard) : AccountPage(wizard, "User") {
        accounts.SQL = AllUsers;
        related.SQL = RolesOfUser;
        accounts.OnNewRecord += [this] {
            accounts["STATUS"] = StatusOpen;
            accounts["RESETMENU"] = true;
        };
    }

private:
    TupTextEdit& edtSifre = wizard.add<TupTextEdit>("edtSifre");
    TupTextEdit& edtSifreOnayi = wizard.add<TupTextEdit>("edtSifreOnayi");

    Item fields() override {
        return Group{"Kullanıcı",
                     Columns{
                         Fields{Edit{"USERCODE", "Kullanıcı Kodu"}.upperCase().maxLength(15).named("edtKullaniciKodu"),
                                Edit{"USERNAME", "Kullanıcı Adı"}.named("edtKullaniciAdi"),
                                Edit{"EMAILADDR", "E-Mail Adresi"}.maxLength(100).named("edtEmail"),
                                Edit{edtSifre, "Şifre"}.password(), Edit{edtSifreOnayi, "Şifre Onayı"}.password(),
                                Choice{"PASSCHANGEPERIOD",
                                       "Şifre Değiştirme Aralığı",
                                       {{0, ""}, {1, "Haftada Bir"}, {2, "Ayda Bir"}, {3, "Altı Ayda Bir"}}},
                                Choice{"STATUS", "Durum", {{StatusOpen, "Aktif"}, {StatusClosed, "Pasif"}}}}
                             .weight(3),
                         Fields{Check{"ADMIN", "Yönetici"}.named("cbAdmin"), Check{"REQUIREDPASS", "Şifre Zorunlu"},
                                Check{"COMPLEXPASS", "Şifre Karmaşık"}, Check{"REPORTDESIGN", "Rapor Düzenleyebilir"},
                                Check{"FASTREPORTEDIT", "Önizlemeyi Düzenle"},
                                Check{"SPECIALUSER", "Özel Yetkili Kullanıcı"}.hint("Açılış Sorgusu İptal Edebilir"),
                                Check{"DMACCESS", "Vovudiv Prog. Yetkilisi"}, Check{"WEBUSER", "Web Kullanıcısı"},
                                Check{"EINVOICEAUTH", "EFatura Yetkilisi"}}
                             .weight(2),
                     }};
    }

    std::vector<Column> listColumns() const override {
        return {{"USERCODE", "Kullanıcı Kodu"}, {"USERNAME", "Kullanıcı Adı"}};
    }

    Item relatedList() override {
        return Grid{related, {{"USERNAME", "Yetkili Oldukları Roller"}}}.readOnly().fitColumns().named("grdUserRoles");
    }

    QString copyCaption() const override {
        return TranslateText("Yetki ve Kullanıcı", "frmDorvMain", 0, -1, "btnUserYetkiKopya1") + '\n' +
               TranslateText("Ayarları Kopyala", "frmDorvMain", 0, -1, "btnUserYetkiKopya2");
    }

    bool isAdministrator() const {
        return accounts.State() != dsInsert && accounts["USERCODE"].AsString() == AdministratorCode;
    }

    void SetButtons() override {
        AccountPage::SetButtons();
        // Each of these could lock the last administrator out.
        for (const char* name : {"edtKullaniciKodu", "cbAdmin", "edtSTATUS"})
            wizard.get<Control>(name).Enabled = !isAdministrator();
        for (TupTextEdit* box : {&edtSifre, &edtSifreOnayi}) {
            box->Properties.ReadOnly = !accounts.editing();
            box->setEditValue(accounts["PASS"].AsString().isEmpty() ? QString() : KeptPassword);
        }
    }

    void save() override {
        wizard.commit();
        const QString password = edtSifre.EditValue().toString();
        // Whether the stored password is complex cannot be told, so it has to be typed again.
        const bool newRule = accounts["COMPLEXPASS"].AsBoolean() && !accounts["COMPLEXPASS"].OldValue().toBool();
        const bool changed = password != KeptPassword || newRule;
        if (changed)
            checkComplexity(accounts, password);
        if (password != edtSifreOnayi.EditValue().toString())
            MessageAbort("Yanlış Şifre Girişi.");
        if (changed)
            storePassword(accounts, password);
        accounts.Post();
        view(gridName()).ClearSelection();
        related.Requery();
    }

    void remove() override {
        if (isAdministrator())
            MessageAbort("ADMIN Kullanıcısını Silemezsiniz.");
        if (MsgSor(" Eminmisiniz?"))
            accounts.Delete();
    }

    void showRights() override {
        AccountPage::showRights();
        const Rights denied = rightsDeniedByRoles(companyId, accountId());
        const bool hasRole = !related.IsEmpty();
        tree.MenuGuncelle("BYROLES", [&](const MenuNode& node) { return hasRole && !denied.contains(node.right); });
    }
};

} // namespace

std::unique_ptr<WizardPage> makeUsersPage(Form& wizard) { return std::make_unique<UsersPage>(wizard); }

} // namespace kavrel
