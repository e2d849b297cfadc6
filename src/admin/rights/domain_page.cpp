#include "admin/rights/wizard_page.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/workstation.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/row_dragging.h"
#include "shell/login/domain_users.h"

#include <QFileInfo>

namespace kavrel {
namespace {

const QString Hint = "Sol Tablodaki Kavrel Kullanıcısını Sağ Tablodaki ActiveDirectory Kullanıcısı üzerine Sürükle & "
                     "Bırak yaparak İlişkilendirebilirsiniz. \nActiveDirectory Kavrel Kullanıcı ilişkisini kesmek "
                     "için Sağ Tablodaki İlgili kullanıcının Üzerinde \"Sil\" düğmesini tıklayabilirsiniz.";

/// A program whose file name begins with "Kvam" calls itself KVAM in the hint.
QString hint() {
    const bool otherBrand = QFileInfo(GetModulePath()).fileName().startsWith("Kvam", Qt::CaseInsensitive);
    return otherBrand ? QString(Hint).replace("Kavrel", "KVAM") : Hint;
}

/// Pairs the system's users with accounts of the office's directory, one with one, for the domain log-on.
class DomainPage final : public WizardPage {
public:
    using WizardPage::WizardPage;

private:
    TupQuery& qADUser = wizard.add<TupQuery>("qADUser").sql(
        "SELECT USERID, USERCODE, USERNAME, DOMAINUSER FROM AUTUSERS ORDER BY USERCODE");
    TupMemoryData& dxADUser = wizard.add<TupMemoryData>("dxADUser")
                                  .with({
                                      {"ADuser", ftWideString, 32, "AD Kullanıcısı"},
                                      {"UserCode", ftWideString, 32, "Kullanıcı Kodu"},
                                      {"RecId", ftInteger},
                                  });
    TupLabel& Label2 = wizard.add<TupLabel>("Label2");
    bool read = false;

    void define(TabSheet& sheet) override {
        sheet.append({
            Columns{Rows{Label{"  Kavrel Veritabanı Kullanıcı Listesi"}.bold(),
                         Grid{qADUser,
                              {Column{"USERCODE", "Kullanıcı Kodu"}.width(15), Column{"USERNAME", "Kullanıcı Adı"},
                               Column{"DOMAINUSER", "AD Kullanıcı"}.width(20)}}
                             .readOnly()
                             .named("cxADUsersGrid")},
                    Rows{Label{Label2}.bold(),
                         Grid{dxADUser, {Column{"ADuser"}.width(20), Column{"UserCode"}.width(15), unpairColumn()}}
                             .readOnly()
                             .named("cxADList")}},
            Label{hint()}.named("ADinfoLabel").style(TextStyle::Muted).wrap(),
            Inline{Button{"btnSil", "Sil", [this] { unpairFocused(); }}.icon("delete"), Stretch{}},
        });
        allowRowDragging(
            wizard.get<TupAdvGrid>("cxADUsersGrid"), wizard.get<TupAdvGrid>("cxADList"),
            [this](int user, int account) {
                return qADUser.valueAt(user, qADUser["USERCODE"]).toString() !=
                       dxADUser.valueAt(account, dxADUser["UserCode"]).toString();
            },
            [this](int user, int account) { pair(user, account); });
        qADUser.AfterScroll += [this](DataSet&) { followUser(); };
    }

    /// Shows "Sil.." on the paired accounts; a click on it breaks the pair.
    Column unpairColumn() {
        return Column::unbound("colEtkin", "Etkin").readOnly().width(6).with([this](GridColumn& column) {
            column.compute = [this](int record) {
                return Value(dxADUser.valueAt(record, dxADUser["UserCode"]).toString().isEmpty() ? QString()
                                                                                                 : QString("Sil.."));
            };
            column.Properties.Alignment = Qt::AlignCenter;
            column.Sorting = false;
            column.view().OnCellClick += [this, &column](GridColumn& clicked) {
                if (&clicked == &column)
                    unpairFocused();
            };
        });
    }

    void open() override {
        Label2.Caption = "  ActiveDirectory Kullanıcı Listesi (" + domainName() + ")";
        GenerateADusers();
        showPairs();
    }

    /// The directory is read once while the wizard is open.
    void GenerateADusers() {
        if (read)
            return;
        read = true;
        dxADUser.Open();
        QStringList names;
        if (ListDomainUsers(names) < 0)
            return;
        dxADUser.EmptyTable();
        for (int record = 0; const QString& name : names)
            dxADUser.append({{"ADuser", name}, {"RecId", ++record}});
    }

    static void DomainKullaniciBosalt(const QString& account) {
        db().execute("UPDATE AUTUSERS SET DOMAINUSER = '' WHERE DOMAINUSER = :ACCOUNT", account);
    }

    static void DomainKullaniciAta(const Value& user, const QString& account) {
        db().execute("UPDATE AUTUSERS SET DOMAINUSER = :ACCOUNT WHERE USERID = :ID", account, user);
    }

    void showPairs() {
        qADUser.Requery();
        for (DataSet& account : dxADUser) {
            const int user = qADUser.findRow("DOMAINUSER", {account["ADuser"].value()});
            account.Edit();
            account["UserCode"] = user < 0 ? Value(QString()) : qADUser.valueAt(user, qADUser["USERCODE"]);
            account.Post();
        }
    }

    /// The dropped user takes the account; whoever had either before lets it go.
    void pair(int userRecord, int accountRecord) {
        const QString account = dxADUser.valueAt(accountRecord, dxADUser["ADuser"]).toString();
        const Value user = qADUser.valueAt(userRecord, qADUser["USERID"]);
        inTransaction([&] {
            DomainKullaniciBosalt(account);
            DomainKullaniciAta(user, account);
        });
        showPairs();
        qADUser.moveTo(qADUser.findRow("USERID", {user}));
        dxADUser.moveTo(accountRecord);
    }

    /// The account of the user in focus comes into focus on the right.
    void followUser() {
        const QString account = qADUser.Active() && !qADUser.IsEmpty() ? qADUser["DOMAINUSER"].AsString() : QString();
        if (account.isEmpty() || !dxADUser.Active() || dxADUser.IsEmpty())
            return;
        const int record = dxADUser.findRow("ADuser", {account});
        if (record < 0)
            return;
        dxADUser.moveTo(record);
        wizard.get<TupAdvGrid>("cxADList").focusWidget();
    }

    void unpairFocused() {
        if (dxADUser.IsEmpty() || dxADUser["UserCode"].AsString().isEmpty())
            return;
        DomainKullaniciBosalt(dxADUser["ADuser"].AsString());
        const int record = dxADUser.RecNo() - 1;
        showPairs();
        dxADUser.moveTo(record);
    }
};

} // namespace

std::unique_ptr<WizardPage> makeDomainPage(Form& wizard) { return std::make_unique<DomainPage>(wizard); }

} // namespace kavrel
