#include "forms/lookups/chosen_cards.h"

#include "core/data/field_copy.h"
#include "platform/ui/look/theme.h"

namespace kavrel {
namespace {

/// A column whose cells are buttons.
Column buttonColumn(const QString& name, const QString& sign, std::function<void()> press) {
    return Column::unbound(name, ' ' + sign + ' ').readOnly().width(4).with([sign, press](GridColumn& column) {
        column.compute = [sign](int) { return Value(sign); };
        column.Properties.Alignment = Qt::AlignCenter;
        column.Color = theme::hover;
        column.Sorting = false;
        column.view().OnCellClick += [&column, press](GridColumn& clicked) {
            if (&clicked == &column)
                press();
        };
    });
}

} // namespace

ChosenCards::ChosenCards(Form& form, GridView& list, QString keyField, QString prefix)
    : list(list), tmpSelected(form.add<TupMemoryData>("tmpSelected")), keyField(std::move(keyField)),
      prefix(std::move(prefix)) {
    tmpSelected.Tag = 1; // not a table that the form loads or saves
    tmpSelected.with({{"CARDID", ftInteger},
                      {"CARDNO", ftWideString, 50, "Kart No"},
                      {"CARDNAME", ftWideString, 200, "Kart Adı"},
                      {"QUANTITY", ftFloat, 0, "Miktar"}});
    tmpSelected.Open();
}

Item ChosenCards::build() {
    quantity = &Column::unbound("dbgSorgulaTvColumnSECMIKTAR", "Miktar", EditKind::Number).width(9).build(list);
    quantity->Properties.OnValidate += [](Editor&, Value& typed) { typed = std::max(typed.toDouble(), 0.0); };
    plus = &buttonColumn("dbgSorgulaTvColumnEKLEBTN", "+", [this] { AddToSelectedList(); }).build(list);
    const Column minus = buttonColumn("dbgSelectedTVMINUS", "-", [this] { takeOneOff(); });
    return Group{"Seçilenler Listesi", Grid{tmpSelected, {"CARDNO", "CARDNAME", "QUANTITY", minus}}
                                           .view("dbgSelectedTV")
                                           .readOnly()
                                           .fitColumns()
                                           .onDblClick([] {})
                                           .height(5)}
        .named("grpSecilenler");
}

bool ChosenCards::takesEnter() {
    if (list.FocusedColumn() != quantity && list.FocusedColumn() != plus)
        return false;
    list.HideEdit(true);
    AddToSelectedList();
    list.setFocusedRowIndex(std::min(list.FocusedRowIndex() + 1, list.rowCount() - 1));
    list.setFocusedColumn(*quantity);
    return true;
}

void ChosenCards::AddToSelectedList() {
    const DataSet& row = *list.dataSet();
    if (row.IsEmpty())
        return;
    const double typed = list.value(list.focusedRecord(), *quantity).toDouble();
    tmpSelected.Locate("CARDID", row[keyField].value()) ? tmpSelected.Edit() : tmpSelected.Append();
    tmpSelected["CARDID"] = row[keyField];
    tmpSelected["CARDNO"] = FieldValueOrDefault(row, prefix + "NO", Null);
    tmpSelected["CARDNAME"] = FieldValueOrDefault(row, prefix + "NAME", Null);
    tmpSelected["QUANTITY"] = tmpSelected["QUANTITY"].AsFloat() + (typed > 0 ? typed : 1);
    tmpSelected.Post();
}

void ChosenCards::takeOneOff() {
    const double rest = tmpSelected["QUANTITY"].AsFloat() - 1;
    if (rest <= 0)
        return tmpSelected.Delete();
    tmpSelected.Edit();
    tmpSelected["QUANTITY"] = rest;
    tmpSelected.Post();
}

QString ChosenCards::text() {
    QString cards;
    for (const DataSet& card : tmpSelected)
        cards += '|' + card["CARDID"].AsString() + ':' + card["QUANTITY"].AsString();
    return cards;
}

} // namespace kavrel
