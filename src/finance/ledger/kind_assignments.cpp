#include "finance/ledger/kind_assignments.h"

#include "core/documents/receipt_types.h"
#include "core/lookups/value_lists.h"

namespace kavrel {
namespace {

void EvrakTuruDoldur(CustomEdit& edit, const DataSet& rows) {
    edit.Properties.setItems({{Null, ""}});
    if (const int root = rows["ROOTID"].AsInteger(); root != 0)
        LoadReceiptType(edit.Properties, root);
    ChoiceItems types = edit.Properties.Items();
    for (ChoiceItem& type : types)
        type.value = rows["DOCUMENTTYPEID"].converted(type.value);
    edit.Properties.setItems(types);
}

} // namespace

Column KindAssignmentForm::kindColumn(const QString& caption, const QList<int>& leftOut) {
    ChoiceItems kinds = readComboValues(nullptr, "SELECT ROOT, DESCRIPTION FROM VE_TRANSROOT ORDER BY DESCRIPTION");
    std::erase_if(kinds, [&](const ChoiceItem& kind) { return leftOut.contains(kind.value.toString().toInt()); });
    return Column{"ROOTID", caption}.choice(kinds).width(28);
}

Item KindAssignmentForm::typeEdit(DataSet& rows, const QString& caption) {
    auto& edit = add<TupDBImageComboBox>("cbEvrakTuru" + rows.Name.mid(3));
    const auto refill = [this, &edit, &rows] {
        if (!OnLoadTmp)
            EvrakTuruDoldur(edit, rows);
    };
    rows.AfterOpen += refill;
    rows.AfterScroll += refill;
    rows.AfterCancel += refill;
    rows.declare("ROOTID").OnChange += [refill, &rows](Field& kind) {
        if (kind.editedByUser() && kind.changed())
            rows["DOCUMENTTYPEID"].Clear();
        refill();
    };
    return Choice{"DOCUMENTTYPEID", caption, {{Null, ""}}}.as(edit).on(rows);
}

void KindAssignmentForm::BTNSilClick() {
    YetkiKontrol(*this, BTNSil, true);
    if (DataSet& rows = *dsMaster.dataSet(); !rows.IsEmpty() && SilmeOnay())
        rows.Delete();
}

} // namespace kavrel
