#include "custom/conditions/condition_dialog.h"

#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "forms/grids/colour_rules.h"
#include "platform/os/error.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

const ChoiceItems comparisons{{"0", "="}, {"1", "<"}, {"2", ">"}, {"3", "<="}, {"4", ">="}, {"5", "<>"}};

} // namespace

ConditionDialog::ConditionDialog(const QString& table, int formCode, const QString& gridName)
    : formCode_(formCode), gridName_(gridName), table_(table) {
    qryKosul.SQL =
        "SELECT * FROM " + table + " WHERE TAGNO = :QTAGNO" + (gridName.isEmpty() ? "" : " AND GRDNAME = :GRDNAME");
}

void ConditionDialog::lay(const QString& caption, std::initializer_list<Item> moreFields,
                          std::initializer_list<Item> besideList) {
    Caption = caption;
    WindowSize = {760, 600};
    ContainerItem condition = Fields{
        Edit{"DESCRIPTION", "Açıklama"},
        Choice{cmbAlan, "Alan Adı"}.named("cmbAlanAdi").onChange([this] { chooseValueEditor(); }),
        Choice{"CONDITION", "Koşul", comparisons},
        Edit{edtDeger, "Değer"},
        Choice{cmbDeger, "Değer"},
        Check{chkDeger, "Değer"},
        Choice{cmbDegerAlani, "Değer Alanı"}.onChange([this] {
            if (!qryKosul["CONDITIONFIELD2"].AsString().isEmpty())
                qryKosul["CONDITIONVALUE"].Clear();
        }),
    };
    for (const Item& item : moreFields)
        condition.add(item);
    ContainerItem top = Columns{Grid{dsKosul, {{"DESCRIPTION", "Açıklama"}}}.readOnly().fitColumns().named("grdKosul")};
    for (const Item& item : besideList)
        top.add(item);
    layout({
        Toolbar{
            Button{"btnYeni", "Yeni", [this] { qryKosul.Append(); }}.icon("new").shortcut("F2"),
            Button{"btnDuzelt", "Düzelt", [this] { qryKosul.Edit(); }}.icon("edit"),
            Button{"btnSil", "Sil",
                   [this] {
                       if (qryKosul.RecordCount() > 0)
                           qryKosul.Delete();
                   }}
                .icon("delete"),
            Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save"),
            Button{"btnVazgec", "Vazgeç", [this] { qryKosul.Cancel(); }}.icon("cancel"),
            Stretch{},
            Button{"btnKapat", "Kapat", [this] { ModalResult = mrOk; }}.icon("close").cancels(),
        },
        top,
        Group{"Koşul Tanımlama", condition}.named("grpKosul").on(dsKosul),
    });
    cmbAlan.bind(&dsKosul, "CONDITIONFIELD");
    cmbDegerAlani.bind(&dsKosul, "CONDITIONFIELD2");
    edtDeger.bind(&dsKosul, "CONDITIONVALUE");
    cmbDeger.bind(&dsKosul, "CONDITIONVALUE");
    if (gridName_.isEmpty())
        qryKosul.open(formCode_);
    else
        qryKosul.open(formCode_, gridName_);
    qryKosul.BeforePost += [this] { checkBeforePost(); };
    qryKosul.AfterScroll += [this] { chooseValueEditor(); };
    dsKosul.OnStateChange += [this] { setButtons(); };
    dsKosul.AutoEdit = false;
    setButtons();
}

void ConditionDialog::EkranHazirla(GridView& view, DataSet& fields) {
    view_ = &view;
    fields_ = &fields;
    ChoiceItems offered;
    for (const Field* field : fields.Fields()) {
        for (const GridColumn* column : view.columns()) {
            if (column->field() && sameName(column->field()->FieldName(), field->FieldName())) {
                offered.push_back({field->FieldName(), column->caption()});
                break;
            }
        }
    }
    cmbAlan.Properties.setItems(offered);
    offered.insert(offered.begin(), ChoiceItem{QString(), QString()});
    cmbDegerAlani.Properties.setItems(offered);
    chooseValueEditor();
}

/// The value is typed, chosen or ticked as the view's column of the field edits it.
void ConditionDialog::chooseValueEditor() {
    const GridColumn* column = nullptr;
    if (view_) {
        for (const GridColumn* candidate : view_->columns()) {
            if (candidate->field() && sameName(candidate->field()->FieldName(), qryKosul["CONDITIONFIELD"].AsString()))
                column = candidate;
        }
    }
    const EditKind kind = column ? column->kind() : EditKind::Text;
    edtDeger.Visible = kind != EditKind::Choice && kind != EditKind::Check;
    cmbDeger.Visible = kind == EditKind::Choice;
    chkDeger.Visible = kind == EditKind::Check;
    if (kind == EditKind::Choice)
        cmbDeger.Properties.setItems(column->choices());
    if (kind == EditKind::Check)
        chkDeger.setChecked(qryKosul["CONDITIONVALUE"].AsString() == "True");
}

void ConditionDialog::setButtons() {
    const bool browsing = !qryKosul.editing();
    for (const char* name : {"btnYeni", "btnDuzelt", "btnSil", "btnKapat"})
        get<Control>(name).Enabled = browsing;
    for (const char* name : {"btnKaydet", "btnVazgec", "grpKosul"})
        get<Control>(name).Enabled = !browsing;
}

void ConditionDialog::save() {
    if (chkDeger.Visible)
        qryKosul["CONDITIONVALUE"] = chkDeger.Checked() ? "True" : "False";
    qryKosul.Post();
}

void ConditionDialog::checkBeforePost() {
    const QString constant = qryKosul["CONDITIONVALUE"].AsString();
    const Field* field = fields_ ? fields_->FindField(qryKosul["CONDITIONFIELD"].AsString()) : nullptr;
    // The constant is read as the field's type, never run: "BUGÜN - 7" is a date that the rules work out themselves.
    if (field && !constant.isEmpty() && qryKosul["CONDITIONFIELD2"].AsString().isEmpty()) {
        try {
            ruleConstant(*field, constant);
        } catch (const Error&) {
            MessageAbort("Girilen Değer Hatalı");
        }
    }
    qryKosul["TAGNO"] = formCode_;
    if (!gridName_.isEmpty())
        qryKosul["GRDNAME"] = gridName_;
    if (qryKosul["ITEMNO"].AsInteger() == 0)
        TableMaxValueForEdit(qryKosul, table_, "ITEMNO;TAGNO");
    beforeStoring();
}

} // namespace kavrel
