#include "admin/rights/account_page.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"

namespace kavrel {
namespace {

class RolesPage final : public AccountPage {
public:
    explicit RolesPage(Form& wizard) : AccountPage(wizard, "Role") {
        accounts.SQL = AllRoles;
        related.SQL = R"(
            SELECT a.USERCODE, a.USERNAME, b.USERID, b.ROLEID FROM AUTUSERS a, AUTUSERSROLES b
            WHERE a.USERID = b.USERID AND b.ROLEID = :USERID AND b.COMPANYID = :CI ORDER BY a.USERCODE)";
    }

private:
    Item fields() override {
        return Group{"Rol", Edit{"USERCODE", "Rol Kodu"}.upperCase().maxLength(15).named("edtRolKodu"),
                     Edit{"USERNAME", "Rol Adı"}.named("edtRolAdi")};
    }

    std::vector<Column> listColumns() const override { return {{"USERCODE", "Rol Kodu"}, {"USERNAME", "Rol Adı"}}; }

    Item relatedList() override {
        return Grid{related, {{"USERNAME", "Role Yetkili Kullanıcılar"}}}.readOnly().fitColumns().named("grdRoleUsers");
    }

    QString copyCaption() const override { return " Yetki Kopyala"; }

    void remove() override {
        if (!MsgSor(" Eminmisiniz?"))
            return;
        inTransaction([this] {
            db().execute("DELETE FROM AUTUSERSROLES WHERE ROLEID = :ID", accountId());
            accounts.Delete();
        });
    }
};

} // namespace

std::unique_ptr<WizardPage> makeRolesPage(Form& wizard) { return std::make_unique<RolesPage>(wizard); }

} // namespace kavrel
