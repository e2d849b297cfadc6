// Forms that a company defines without programming: a table of their own, a menu entry under "Kullanıcı Formları",
// and a card whose further fields and tables are user fields and user tables.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/screens/screen_ports.h"
#include "core/session/session.h"
#include "custom/fields/field_definitions.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

constexpr int definitionCode = formcode::FirstUserForm;
constexpr int orphanThreshold = 9; ///< tables without a definition are looked for only beyond this many

QString dataTable(int companyId, int number) { return QString("USR_FORM_%1_%2").arg(companyId).arg(number); }

/// Every table that belongs to a user form: its data, its user fields and its detail tables.
QStringList tablesOf(int companyId, int number) {
    const QString data = dataTable(companyId, number);
    const int tag = definitionCode + number;
    QStringList tables{userfields::valueTable(userfields::cardFieldsTable(data, tag, companyId))};
    for (int detail = 0; detail < userfields::cardDetailTables; ++detail)
        tables << userfields::valueTable(userfields::detailTable(data, tag, detail));
    return tables << data;
}

void createDataTable(const QString& table) {
    if (DBObjectExists(table))
        return;
    db().execute("CREATE TABLE [" + checkedName(table) +
                 "] (\n"
                 "    COMPANYID INT NOT NULL,\n"
                 "    ID INT NOT NULL,\n"
                 "    NO NVARCHAR(50),\n"
                 "    DESCRIPTION NVARCHAR(100),\n"
                 "    STATUS INT,\n"
                 "    CONSTRAINT [PK_" +
                 table + "] PRIMARY KEY (COMPANYID, ID))");
}

/// Drops what stays of a user form; each statement by itself, so that one failure does not keep the others.
QString CleanUnUsedTables(int companyId, int number) {
    const QString data = dataTable(companyId, number);
    const int tag = definitionCode + number;
    const QString fields = userfields::cardFieldsTable(data, tag, companyId);
    QStringList defined{fields};
    for (int detail = 0; detail < userfields::definableDetailTables; ++detail)
        defined << userfields::detailTable(data, tag, detail);
    QString errors;
    const auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const Error& error) {
            logFailure("ExDelusrForm0005 : ", error);
            errors += error.message() + "\n";
        }
    };
    // The names are exact: a pattern of form 1 would also take those of forms 10 to 19.
    attempt(
        [&] { db().execute("DELETE FROM USERDEFINEFORM WHERE COMPANYID = :C AND FORMID = :F", companyId, number); });
    for (const QString& table : defined) {
        attempt([&] { db().execute("DELETE FROM KULLANICIALANLAR WHERE TABLOADI = :T", table); });
        attempt([&] { db().execute("DELETE FROM KULLANICIALANLARDSGN WHERE TABLOADI = :T", table); });
        attempt([&] {
            db().execute("DELETE FROM GLBSPECDEF WHERE COMPANYID = :C AND ROOT = :R", companyId,
                         userfields::valueTable(table));
        });
    }
    for (const QString& table : tablesOf(companyId, number)) {
        attempt([&] {
            if (DBObjectExists(table))
                db().execute("DROP TABLE [" + checkedName(table) + "]");
        });
    }
    return errors;
}

/// Tables of user forms that have no definition any more, as a failed deletion may leave them.
void CleanOrphanUserFormTables(int companyId) {
    const QString prefix = QString("USR_FORM_%1_").arg(companyId);
    QStringList tables;
    const TupQuery found("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' "
                         "ORDER BY TABLE_NAME");
    for (const DataRow row : found.rows()) {
        // Compared as text, not as a pattern: "_" would match any letter, and so another company's tables.
        const QString name = row["TABLE_NAME"].AsString();
        bool isNumber = false;
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            name.mid(prefix.size()).toInt(&isNumber);
        if (isNumber)
            tables << name;
    }
    if (tables.size() <= orphanThreshold)
        return;
    const TupQuery defined("SELECT FORMID FROM USERDEFINEFORM WHERE COMPANYID = :C", companyId);
    for (const DataRow row : defined.rows())
        tables.removeIf(
            [&](const QString& name) { return sameName(name, dataTable(companyId, row["FORMID"].AsInteger())); });
    for (const QString& table : tables) {
        const int number = table.mid(prefix.size()).toInt();
        for (const QString& each : tablesOf(companyId, number)) {
            try {
                if (DBObjectExists(each))
                    db().execute("DROP TABLE [" + checkedName(each) + "]");
            } catch (const Error& error) {
                logFailure("ExClnUnmtc003 (" + table + ") : ", error);
            }
        }
    }
}

void RefreshUserFormsMenu() {
    if (mainWindow)
        mainWindow->refreshUserForms();
}

/// A record of a user form: a number, a description and a status, and the company's fields and tables.
class TfrmUserForm final : public TfrmUpKartForm {
public:
    explicit TfrmUserForm(const QString& table) : table_(table) {}

    QString Get_Master_TableName() const { return table_; }

private:
    QString table_;

    void define() override {
        master({.table = table_, .key = "ID"});
        list({{"NO", "Kayıt No"}, Column{"DESCRIPTION", "Açıklama"}.width(40), {"STATUS", "Durum"}});
        group("Kayıt", Edit{"NO", "Kayıt No"}.width(16), Edit{"DESCRIPTION", "Açıklama"}.width(40),
              Choice{"STATUS", "Durum", {{2, "Aktif"}, {3, "Pasif"}}}.width(12));
        TsTabAyrinti1.TabVisible = false;
        qryMaster.OnNewRecord += [](DataSet& record) { record["STATUS"] = 2; };
    }

    void FormShow() override {
        TfrmUpKartForm::FormShow();
        // The run of visible pages that ends with the last one begins where the company's own fields are.
        int first = pcAyrinti.PageCount() - 1;
        while (first > 0 && pcAyrinti.page(first - 1).TabVisible)
            --first;
        if (first >= 0 && pcAyrinti.PageCount() > 0)
            pcAyrinti.setActivePageIndex(first);
    }

    void SetButtons() override {
        TfrmUpKartForm::SetButtons();
        if (session().AdminMode)
            return;
        // Every user form follows the rights of the definitions.
        const std::pair<TupFlatButton*, int> buttons[] = {
            {&BTNYeni, RightAdd}, {&BTNDuzelt, RightEdit}, {&BTNSil, RightDelete}, {&BTNYaz, RightPrint}};
        for (const auto& [button, right] : buttons) {
            if (!GetYetki(definitionCode, right))
                button->Enabled = false;
        }
    }

    /// The data table has no view in front of it, so the key's counter goes by its own name.
    void SetMasterAutoInc() override {
        if (qryMaster.State() == dsInsert && masterKey().AsInteger() <= 0)
            masterKey() = GetMaxId(table_, "ID");
    }

    void prepareSave() override {
        if (qryMaster.State() == dsInsert && qryMaster["NO"].AsString().trimmed().isEmpty()) {
            const QString next = GetKartLastNo(table_, "NO");
            qryMaster["NO"] = next.isEmpty() ? QString("00001") : next;
        }
        TfrmUpKartForm::prepareSave();
    }
};

/// The definitions of the user forms, from which each is run.
class TfrmUserFormDefine final : public TfrmUpKartForm {
    void define() override {
        Caption = "Kullanıcı Tanımlı Formlar";
        master({.table = "VE_USERDEFINEFORM", .key = "FORMID"});
        list({{"FORMNO", "Form No"}, Column{"FORMDESCRIPTION", "Form Adı"}.width(40)});
        group("Form Bilgileri", Edit{"FORMNO", "Form No"}.required().width(16),
              Edit{"FORMDESCRIPTION", "Form Adı"}.required().width(40));
        TsTabAyrinti1.TabVisible = false;
        toolbar(Button{"btnCalistir", "Kullanıcı Tanımlı Formu Çalıştır", [this] { runCurrent(); }}.icon("run"));
        for (const char* item : {"miFirmaTanimliAlanlar", "miFirmaTanimliTablo"})
            get<MenuItem>(item).Enabled = false;
        qryMaster.OnNewRecord += [](DataSet& record) { record["ASTATUS"] = 0; };
    }

    void BTNYeniClick() override {
        CleanOrphanUserFormTables(session().CompanyId);
        TfrmUpKartForm::BTNYeniClick();
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        createDataTable(dataTable(session().CompanyId, masterKey().AsInteger()));
    }

    void afterSave() override {
        TfrmUpKartForm::afterSave();
        RefreshUserFormsMenu();
    }

    void BTNSilClick() override {
        if (qryMasterList.IsEmpty() || qryMasterList["FORMID"].IsNull() || !session().AdminMode)
            return;
        YetkiKontrol(*this, BTNSil, true);
        if (!MsgSor("Kaydı Silmek İstediğinize Eminmisiniz?") ||
            ShowCustomMessageDlg(
                "Tekrar Onaylayın, Form tanımıyla beraber daha önce girilen veriler de silinecektir\r\n"
                "Kaydı Silmek İstediğinize Eminmisiniz?",
                mtConfirmation, {mrYes, mrNo}, mrNo) != mrYes)
            return;
        const int number = qryMasterList["FORMID"].AsInteger();
        const Override asked(InTopluSil, true);
        TfrmUpKartForm::BTNSilClick();
        if (TupQuery("SELECT COUNT(*) AS N FROM USERDEFINEFORM WHERE COMPANYID = :C AND FORMID = :F",
                     session().CompanyId, number)["N"]
                .AsInteger() > 0)
            return;
        if (const QString errors = CleanUnUsedTables(session().CompanyId, number); !errors.isEmpty())
            MsgUyar("Silme esnasında oluşan hatalar\n\n" + errors);
        RefreshUserFormsMenu();
    }

    void runCurrent() {
        DetayKayitAc();
        if (masterKey().AsInteger() <= 0)
            return;
        keepUntilClosed(userForms->CreateUserForm(session().CompanyId, masterKey().AsInteger(),
                                                  qryMaster["FORMDESCRIPTION"].AsString()))
            .showAsChild();
    }
};

const RegisterForm<TfrmUserFormDefine> definitions{"TfrmUserFormDefine"};

class UserFormMaker final : public UserForms {
    Owned<> CreateUserForm(int companyId, int number, const QString& caption) override {
        const int tag = definitionCode + number;
        const Override opening(dispatcher().OnExecuteFormTag, tag);
        Owned<TfrmUserForm> form = makeForm<TfrmUserForm>(nullptr, dataTable(companyId, number));
        form->Tag = tag;
        form->Caption = caption;
        return form;
    }
};

[[maybe_unused]] const auto& maker = userForms.connect<UserFormMaker>();

} // namespace
} // namespace kavrel
