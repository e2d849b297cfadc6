#include "forms/base/row_editing_form.h"

#include "core/data/field_copy.h"
#include "core/screens/shortcuts.h"
#include "forms/cards/typed_record.h"

#include <optional>

namespace kavrel {

RowEditingForm::RowEditingForm() {
    WindowSize = {1100, 640};
    RoutesCommandKeys = true;
    const auto on = [this](void (RowEditingForm::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    using Self = RowEditingForm;
    layout({Toolbar{
        Button{BTNYeni, "Yeni", on(&Self::BTNYeniClick)}.icon("new").hint("Yeni Kayıt").tag(RightAdd),
        Button{BTNDuzelt, "Düzelt", on(&Self::BTNDuzeltClick)}.icon("edit").hint("Kayıt Değişikliği").tag(RightEdit),
        Button{BTNSil, "Sil", on(&Self::BTNSilClick)}.icon("delete").hint("Kayıt Sil").tag(RightDelete),
        Separator{},
        Button{BTNKaydet, "Kaydet", on(&Self::BTNKaydetClick)}.icon("save").hint("Kaydet").tag(RightSave),
        Button{BTNVazgec, "Vazgeç", on(&Self::BTNVazgecClick)}.icon("undo").cancels().hint("Vazgeç"),
        Separator{},
        Button{BTNYaz, "Yazdır", on(&Self::BTNYazClick)}.icon("print").hint("Yazdır").tag(RightPrint),
        Button{BTNSec, "Seç", on(&Self::BTNSecClick)}.icon("select").hint("Seç").hidden(),
        Stretch{}.named("endOfTools"),
        Button{BTNKapat, "Kapat", [this] { Close(); }}.icon("close").cancels().hint("Kapat"),
    }
                .named("pnlNav")});
}

Control& RowEditingForm::toolbar(const Item& item) { return insertBefore(get<Control>("endOfTools"), item); }

void RowEditingForm::FormCreate() {
    joinGridMenu(*this, pmIslemler);
    TfrmupDBForm::FormCreate();
    for (TupFlatButton* command : all<TupFlatButton>()) {
        if (const QString key = keyOfCommand(command->Name.mid(3)); !key.isEmpty())
            command->Hint = command->Hint() + " [" + key + "]";
    }
    TablesAutoEdit(true);
    dsMaster.OnStateChange += [this] { SetButtons(); };
    SetButtons();
}

void RowEditingForm::FormCloseQuery(bool& canClose) {
    TfrmupDBForm::FormCloseQuery(canClose);
    if (!canClose || !isEditingRow())
        return;
    canClose = CikisOnay(Name).CloseForm;
    if (canClose)
        TablesCancel();
}

bool RowEditingForm::isEditingRow() const { return TableIsEditMode(dsMaster.dataSet()); }

void RowEditingForm::SetButtons() {
    const bool browsing = dsMaster.dataSet() && dsMaster.dataSet()->State() == dsBrowse;
    for (TupFlatButton* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNYaz, &BTNSec})
        command->Enabled = browsing;
    BTNKaydet.Enabled = BTNVazgec.Enabled = isEditingRow();
    BTNSec.Visible = Secim == "E";
}

void RowEditingForm::focusRow() {
    GridView* view = viewOf(*dsMaster.dataSet());
    if (!view || !view->grid().CanFocus())
        return;
    view->grid().SetFocus();
    const std::vector<GridColumn*> columns = view->visibleColumns();
    const auto first = std::ranges::find_if(columns, &GridColumn::canModify);
    if (first != columns.end() && view->dataSet()->State() == dsInsert)
        view->setFocusedColumn(**first);
}

void RowEditingForm::BTNYeniClick() {
    YetkiKontrol(*this, BTNYeni, true);
    {
        const Override preparing(OnInsert, true);
        dsMaster.dataSet()->Append();
    }
    focusRow();
}

void RowEditingForm::BTNDuzeltClick() {
    YetkiKontrol(*this, BTNDuzelt, true);
    Degistir(*dsMaster.dataSet());
    focusRow();
}

void RowEditingForm::BTNKaydetClick() {
    // Tab in the last cell begins another row, which is no record as long as it holds only its defaults.
    commit();
    DataSet& rows = *dsMaster.dataSet();
    if (rows.State() == dsInsert && !rows.Modified())
        return rows.Cancel();
    // A failure after the row was written takes the write back, and the row has to be typed again to be saved.
    auto* query = dynamic_cast<TupQuery*>(&rows);
    std::optional<TypedRecord> typed;
    if (query && query->editing())
        typed.emplace(*query);
    try {
        reportingFailure(*this, [this, &rows] { transact(Name, [this, &rows] { Kaydet(rows); }); });
    } catch (...) {
        if (typed && !rows.editing())
            guarded([&typed] { typed->putBack(); });
        throw;
    }
}

void RowEditingForm::BTNVazgecClick() {
    if (VazgecOnay())
        Vazgec(*dsMaster.dataSet());
}

void RowEditingForm::BTNSecClick() {
    if (isEditingRow())
        BTNKaydetClick();
    ModalResult = mrOk;
}

void RowEditingForm::FormKeyDown(KeyEvent& key) {
    if (key.is("Esc")) {
        if (controlWantsEscape())
            return;
        key.swallow();
        return MyButtonClick(isEditingRow() ? &BTNVazgec : &BTNKapat);
    }
    TfrmupDBForm::FormKeyDown(key);
    const QString command = key.swallowed() ? QString() : commandOfKey(key);
    if (command.isEmpty())
        return;
    if (auto* commandButton = find<TupFlatButton>("BTN" + command)) {
        key.swallow();
        MyButtonClick(commandButton);
    } else if (auto* item = find<MenuItem>("mi" + command); item && currentView()) {
        key.swallow();
        MainPopupMenuOnPopup();
        MyButtonClick(item);
    }
}

void joinGridMenu(TfrmupDBForm& form, PopupMenu& source) {
    int place = 0;
    for (MenuItem* item : std::vector(source.Items()))
        form.MainPopupMenu.place(*item, place++);
    if (place > 0)
        form.MainPopupMenu.place(form.MainPopupMenu.separator("miKayitCizgi3"), place);
}

} // namespace kavrel
