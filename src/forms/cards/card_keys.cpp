// The keys and the grid menu of a card form.
#include "core/lists/grid_layouts.h"
#include "core/screens/record_log.h"
#include "core/screens/shortcuts.h"
#include "core/session/session.h"
#include "forms/base/form_rules.h"
#include "forms/cards/card_form.h"
#include "forms/cards/card_tools.h"
#include "forms/cards/user_fields.h"
#include "forms/search/list_search.h"

namespace kavrel {

void TfrmUpKartForm::FormKeyDown(KeyEvent& key) {
    if (key.is("Esc")) {
        if (controlWantsEscape())
            return;
        key.swallow();
        return MyButtonClick(qryMaster.editing() ? &BTNVazgec : &BTNKapat);
    }
    TfrmupDBForm::FormKeyDown(key);
    if (key.swallowed())
        return;

    const bool picksRow = Secim == "E" && ActiveControl() == &dbgSorgula && !search_->hasNewText();
    if (key.is("Enter") && picksRow && !qryMasterList.IsEmpty()) {
        key.swallow();
        BTNSecClick();
    } else if (key.is("Shift+Ctrl+L") && session().AdminMode) {
        key.swallow();
        ShowRecordHistory(Tag, listKey());
    } else if (key.is(chooserKey) && BTNYaz.usable()) {
        // F5 prints the document type's template at once; this opens the list of templates, to preview or choose.
        key.swallow();
        DetayKayitAc();
        BTNYaz.press();
    } else if (key.is("Ctrl+Alt+Enter") && session().AdminMode) {
        key.swallow();
        showMenuItem("miTopluIslem", true);
    } else if (const QString command = commandOfKey(key); !command.isEmpty()) {
        // Swallowed first: a command may close the form, or end in an abort.
        const KeyEvent pressed = std::exchange(key, {});
        if (!runCommand(command))
            key = pressed;
    }
}

/// Answers false for a command that the form leaves to its controls.
bool TfrmUpKartForm::runCommand(const QString& command) {
    if (command == "Formula") {
        commit();
        enterStockFormula(*this);
    } else if (command == "DetayAc") {
        MyButtonClick(isDetailPageShown() ? &btnListe : &btnDetayAc);
    } else if (command == "First" || command == "Last") {
        if (BTNFirst.Enabled)
            moveInList(command == "Last", true);
    } else if (auto* button = find<TupFlatButton>("BTN" + command)) {
        DetayKayitAc();
        MyButtonClick(button);
    } else if (auto* item = find<MenuItem>("mi" + command); item && currentView()) {
        MainPopupMenuOnPopup();
        MyButtonClick(item);
    } else {
        return false;
    }
    return true;
}

void TfrmUpKartForm::MainPopupMenuOnPopup() {
    DetayKayitAc();
    TfrmupDBForm::MainPopupMenuOnPopup();

    const bool onList = currentView() == &dbgSorgulaTv;
    const bool changesRows = !onList && qryMaster.editing();
    const bool offersRecord = onList && !hasRule(Tag, FormRule::NoRecordItemsInMenu);
    const GridColumn* column = currentView() && !onList ? currentView()->FocusedColumn() : nullptr;
    const Field* field = column ? column->field() : nullptr;
    const bool onTicks = column && column->kind() == EditKind::Check;
    const bool admin = session().AdminMode;

    const std::pair<const char*, bool> shown[] = {
        {"miKayitGonder", hasRule(Tag, FormRule::SendsToOtherCompany)},
        {"miListeAraCizgi5", hasRule(Tag, FormRule::SeparatesSendItem)},
        {"miDetayGoster", onList},
        {"miKayitCizgi", onList},
        {"miKayitYeni", offersRecord && BTNYeni.Visible},
        {"miKayitDuzelt", offersRecord && BTNDuzelt.Visible},
        {"miKayitSil", offersRecord && BTNSil.Visible},
        {"miKayitDokuman", onList},
        {"miKayitCizgi2", onList},
        {"miKayitYazdir", onList},
        {"miKosulluMesajTanimlari", onList},
        {"miDegerYay", changesRows && field && field->FieldKind == fkData && column->canModify()},
        {"miExceldenYapistir", !onList},
        {"mnTumunuSec", onTicks},
        {"mnTumunuKaldir", onTicks},
        {"miFirmaTanimliAlanlar", admin && (onList || currentViewIs(DocumentLinesView))},
        {"miFirmaTanimliTablo", admin && onList},
    };
    for (const auto& [name, visible] : shown)
        showMenuItem(name, visible);
    enableMenuItem("miExceldenYapistir", changesRows);
    enableMenuItem("miVeriAlXml", changesRows);
    enableMenuItem("miVeriVerXml", !onList);
}

void TfrmUpKartForm::KayitYapistir(int kayitsayisi, bool yazdir) {
    TfrmupDBForm::KayitYapistir(kayitsayisi, yazdir);
    if (qryMaster.editing())
        userFields_->startEdit();
}

} // namespace kavrel
