#include "forms/cards/card_tools.h"

#include "core/data/field_copy.h"
#include "core/data/select_text.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

void clickForVouchers(TfrmUpKartForm& form, TupFlatButton& button, bool ofPosted, const QString& question) {
    if (!MsgSor(question))
        return;
    YetkiKontrol(form, button, true);
    forEachListed(form, 0, [&] {
        if (form.qryMaster["ACCCHECK"].AsBoolean() == ofPosted)
            button.Click();
    });
}

/// The field that the user is in; null outside the bound controls.
Field* focusedField(const Form& form) {
    if (auto* grid = dynamic_cast<TupAdvGrid*>(form.ActiveControl()))
        return grid->view().FocusedColumn() ? grid->view().FocusedColumn()->field() : nullptr;
    const auto* edit = dynamic_cast<CustomEdit*>(form.ActiveControl());
    return edit ? edit->field() : nullptr;
}

} // namespace

// Goes by key, because a step may read the list again.
void forEachListed(TfrmUpKartForm& form, int firstRow, const std::function<void()>& step) {
    DataSet& list = form.qryMasterList;
    Values keys;
    for (int row = std::max(firstRow, 0); row < list.rowCount(); ++row)
        keys.push_back(list.valueAt(row, list[form.MasterAutoIncName]));

    const auto finish = qScopeGuard([&form] {
        form.TopluIslem = false;
        guarded([&form] {
            if (!form.qryMaster.editing())
                form.qryMasterListReOpen(form.masterKey());
            form.SetButtons();
        });
    });
    form.TopluIslem = true;
    for (const Value& key : keys) {
        if (!form.TopluIslem || form.qryMaster.editing())
            break;
        if (list.Locate(form.MasterAutoIncName, key)) {
            form.DetayKayitAc();
            step();
        }
    }
}

void postAllVouchers(TfrmUpKartForm& form) {
    clickForVouchers(form, form.btnMuhKayitAt, false,
                     "Liste Sayfasındaki Tüm Kayıtlar Muhasebeleştirilecek. Eminmisiniz?");
}

void removeAllVouchers(TfrmUpKartForm& form) {
    clickForVouchers(form, form.btnMuhKayitSil, true,
                     "Liste Sayfasındaki Tüm Kayıtların Muhasebe Fişi Silinecek. Eminmisiniz?");
}

void editAndSaveAll(TfrmUpKartForm& form) {
    if (!MsgSor("Liste Sayfasındaki Tüm Kayıtlar Düzelt/Kaydet Yapılacak \rEminmisiniz?"))
        return;
    forEachListed(form, form.qryMasterList.currentRow(), [&form] {
        form.BTNDuzeltClick();
        if (form.qryMaster.editing())
            form.saveRecord();
    });
}

void spreadValueDown(GridView& view, const std::function<void(const std::function<void()>&)>& writing) {
    Field* shown = view.FocusedColumn() ? view.FocusedColumn()->field() : nullptr;
    if (!shown || shown->FieldKind != fkData || !MsgSor("Eminmisiniz?"))
        return;
    DataSet& rows = shown->dataSet();
    rows.CheckBrowseMode();
    if (shown->IsNull())
        return;
    // A number or name alone would leave each row with the card that it had.
    Field& field = keyFieldOf(*shown);
    const Value value = field.value();
    std::vector<int> below = view.records();
    below.erase(below.begin(), below.begin() + view.FocusedRowIndex() + 1);
    const auto spread = [&] {
        view.forEach(below, [&] {
            rows.Edit();
            field.enter(value);
            rows.Post();
        });
    };
    writing ? writing(spread) : spread();
}

void enterStockFormula(TfrmUpKartForm& form) {
    Field* focused = focusedField(form);
    if (!focused || !focused->dataSet().has("STOCKID") || !form.qryMaster.editing())
        return;
    DataSet& row = focused->dataSet();
    int formula = FieldValueOrDefault(row, "FORMULAID", 0).toInt();
    if (formula <= 0) {
        form.GetStockBilgi(row["STOCKID"].AsInteger());
        formula = form.qryStock["FORMULAID"].AsInteger();
    }
    auto result = stockFormulaEntry->ask(formula, FieldValueOrDefault(row, "FORMULAVALUES", "").toString());
    if (!result)
        return;

    std::ranges::reverse(result->entered);
    const std::pair<QString, Value> values[] = {
        {focused->isFraction() ? focused->FieldName() : "QUANTITY", result->quantity},
        {"FORMULAID", result->formulaId},
        {"FORMULAVALUES", result->storedValues},
        {"QUANTITY2", result->quantity2},
        {"DESCRIPTION", result->entered.join('*')},
    };
    row.Edit();
    for (const auto& [name, value] : values) {
        if (Field* field = row.FindField(name))
            field->enter(value);
    }
}

void dropOpeningQuery(TfrmUpKartForm& form) {
    if (!session().glbSpecialUser || !MsgSor("Açılış Sorgusu İptal Edilecek. Eminmisiniz?"))
        return;
    // The screen's own condition and the branch's stay.
    const QString opening = allOf({std::exchange(form.AcilisSorgusu, {})});
    form.MasterWhere = allOf({form.MasterWhere.remove(" AND " + opening).remove(opening)});
    form.get<Control>("button_Acilis").Visible = false;
}

PopupMenu& valueCodesMenu(Form& form) {
    if (auto* made = form.find<PopupMenu>("pmPopupKaynak"))
        return *made;
    PopupMenu& menu = form.add<PopupMenu>("pmPopupKaynak");
    menu.OnPopup += [&menu] {
        menu.Clear();
        for (const ChoiceItem& choice : dynamic_cast<CustomEdit&>(*menu.PopupComponent).Properties.Items())
            menu.item(QString("miPopupKaynak_%1").arg(menu.Items().size()),
                      (choice.value.toString() + " - " + choice.description).trimmed());
    };
    return menu;
}

} // namespace kavrel
