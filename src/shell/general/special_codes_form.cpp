#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "forms/base/row_editing_form.h"

namespace kavrel {
namespace {

constexpr int DescriptionLength = 100;

/// Other places that hold the codes of a list.
struct Dependent {
    QString root, rootField;
    QString table, column, condition;
};
const Dependent dependents[] = {
    {"VE_STOCK", "ACCGROUPCODE", "ACCGROUPCODES", "ACCGROUPCODE", "ROOT = 1"},
    {"VE_ACT", "ACCGROUPCODE", "ACCGROUPCODES", "ACCGROUPCODE", "ROOT = 2"},
    {"VE_EXPREV", "ACCGROUPCODE", "ACCGROUPCODES", "ACCGROUPCODE", "ROOT = 3"},
    {"VE_STOCK", "GROUPCODE", "ACTSTOCKCONTGP", "STOCKGROUP", "1 = 1"},
    {"VE_STOCK", "GROUPCODE", "GROUPCODEDISCOUNT", "STOCKGROUPCODE", "1 = 1"},
    {"GLBAPPROVE", "LVL", "APPROVELIST", "LVL", "1 = 1"},
};

/// Changes a code in all of the company's records. A list whose root is no table has none.
void carryIntoRecords(const QString& root, const QString& field, const QString& oldCode, const QString& newCode) {
    if (root == "GENEL" || oldCode.isEmpty() || oldCode == newCode || !DBObjectExists(root) ||
        !SqlHasField("SELECT * FROM " + checkedName(root), field))
        return;
    const auto update = [&](const QString& table, const QString& column, const QString& condition) {
        const bool isShared = table.startsWith("USR") || !SqlHasField("SELECT * FROM " + table, "COMPANYID");
        db().execute(QString("UPDATE %1 SET %2 = :NEW WHERE %2 = :OLD AND %3 AND %4")
                         .arg(table, checkedName(column), condition, isShared ? "1 = 1" : CompanyCond()),
                     newCode, oldCode);
    };
    inTransaction([&] {
        update(root, field, "1 = 1");
        for (const Dependent& dependent : dependents) {
            if (sameName(dependent.root, root) && sameName(dependent.rootField, field))
                update(dependent.table, dependent.column, dependent.condition);
        }
    });
}

/// The values that users have defined for one field of one table.
class TfrmOzelTanim final : public RowEditingForm, public SpecialCodeScreen {
    TupQuery& qryCodes = ownQuery("qryGlbSpecDef", R"(
        SELECT * FROM GLBSPECDEF WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTFIELD = :ROOTFIELD ORDER BY CODE)");
    TupQuery& qryTexts = ownQuery("qryGlbLangDef", R"(
        SELECT * FROM GLBLANGDEF
        WHERE COMPANYID = :COMPANYID AND ROOT = LEFT(:ROOT, 30) AND ROOTFIELD = LEFT(:ROOTFIELD, 30) AND ROOTID = :ITEMNO)");
    QString formerCode;

    void define() override {
        Caption = "Özel Tanımlar";
        Icon = "tag";
        WindowSize = {720, 520};
        Secim = "E";
        BTNYaz.Visible = false;
        qryCodes.describe();
        qryTexts.describe();
        qryTexts.detailOf(qryCodes);
        dsMaster.setDataSet(&qryCodes);
        layout({
            Grid{dsMaster, {Column{"CODE", "Kod"}.width(20), Column{"DESCRIPTION", "Açıklama"}.width(44)}}
                .fitColumns()
                .onDblClick([this] { MyButtonClick(&BTNSec); })
                .named("grdGlbSpecDef"),
            Inline{Button{"btnDilTanimlari", "Dil Tanımları", [this] { toggleTranslations(); }}.icon("globe"),
                   Stretch{}},
            Grid{qryTexts,
                 {Column{"CODE", "Dil"}.choice().required().width(20), Column{"DESCRIPTION", "Açıklaması"}.width(44)}}
                .fitColumns()
                .newItemRow()
                .height(5)
                .hidden()
                .named("grdDil"),
        });
        FillLanguageCombo(viewOf(qryTexts)->column("CODE").Properties);
        viewOf(qryCodes)->column("DESCRIPTION").Properties.MaxLength = DescriptionLength;
        viewOf(qryCodes)->Deleting = false;
        for (DataSet* rows : {&qryCodes, &qryTexts})
            viewOf(*rows)->grid().OnExit += [rows] { rows->CheckBrowseMode(); };
        wireCodes();
        wireTranslations();
    }

    void wireCodes() {
        qryCodes.BeforeInsert += [this] { YetkiKontrol(*this, BTNYeni, true); };
        qryCodes.BeforeEdit += [this] { YetkiKontrol(*this, BTNDuzelt, true); };
        qryCodes.BeforePost += [this] { prepareCode(); };
        qryCodes.AfterPost += [this] { carryIntoRecords(TableAdi.trimmed(), AlanAdi, formerCode, currentCode()); };
    }

    void wireTranslations() {
        qryTexts.BeforeInsert += [this] {
            if (qryCodes.IsEmpty())
                throw Abort();
        };
        qryTexts.BeforePost += [this] {
            YetkiKontrol(*this, BTNDuzelt, true);
            qryTexts["ROOT"] = TableAdi;
            qryTexts["ROOTFIELD"] = AlanAdi;
            qryTexts["ROOTID"] = qryCodes["ITEMNO"];
            DNTableBeforePostEvent(qryTexts);
        };
    }

    void listCodes(const QString& caption, int codeSize) override {
        GridColumn& code = viewOf(qryCodes)->column("CODE");
        code.Caption = caption;
        code.Properties.MaxLength = std::min(codeSize, qryCodes["CODE"].Size);
        qryCodes.open(session().CompanyId, TableAdi, AlanAdi);
        qryTexts.Open();
    }

    QString currentCode() const override { return qryCodes["CODE"].AsString(); }

    void toggleTranslations() {
        Control& translations = get<Control>("grdDil");
        translations.Visible = !translations.Visible;
    }

    void FormShow() override {
        RowEditingForm::FormShow();
        viewOf(qryCodes)->grid().SetFocus();
    }

    void FormKeyDown(KeyEvent& key) override {
        const GridView& codes = *viewOf(qryCodes);
        if (key.is("Enter") && codes.grid().Focused() && !codes.IsEditing() && !qryCodes.editing()) {
            key.swallow();
            return MyButtonClick(&BTNSec);
        }
        RowEditingForm::FormKeyDown(key);
    }

    void prepareCode() {
        const QString code = currentCode().trimmed();
        if (code.isEmpty())
            MessageAbort("Kod, Açıklama Alanını Boş Geçemezsiniz.");
        if (qryCodes["DESCRIPTION"].AsString().trimmed().isEmpty())
            qryCodes["DESCRIPTION"] = code;
        qryCodes["CODE"] = code;
        formerCode = qryCodes["CODE"].OldValue().toString();

        const QString ofList = CompanyCond() + " AND ROOT = :ROOT AND ROOTFIELD = :ROOTFIELD";
        if (TableHasRecord(
                "GLBSPECDEF", ofList + " AND CODE = :CODE AND ITEMNO <> :ITEMNO",
                {TableAdi, AlanAdi, code, qryCodes.State() == dsInsert ? -1 : qryCodes["ITEMNO"].AsInteger()}))
            MessageAbort("Bu Kod Tanımlı.");
        qryCodes["ROOT"] = TableAdi;
        qryCodes["ROOTFIELD"] = AlanAdi;
        if (qryCodes.State() == dsInsert)
            qryCodes["ITEMNO"] =
                db().scalar("SELECT MAX(ITEMNO) FROM GLBSPECDEF WHERE " + ofList, TableAdi, AlanAdi).toInt() + 1;
        DNTableBeforePostEvent(qryCodes);
    }

    void BTNSilClick() override {
        YetkiKontrol(*this, BTNSil, true);
        if (qryCodes.IsEmpty() || !MsgSor("Kaydı Silmek İstediğinize Eminmisiniz?"))
            return;
        reportingFailure(*this, [this] {
            transact(Name, [this] {
                carryIntoRecords(TableAdi.trimmed(), AlanAdi, currentCode(), "");
                while (!qryTexts.IsEmpty())
                    qryTexts.Delete();
                qryCodes.Delete();
            });
        });
    }

    void BTNYazClick() override {}
};

const RegisterForm<TfrmOzelTanim> registration{"TfrmOzelTanim"};

} // namespace
} // namespace kavrel
