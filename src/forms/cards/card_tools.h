#pragma once

#include <functional>

/// Commands that a card form offers beside its editing cycle.
namespace kavrel {

class Form;
class GridView;
class PopupMenu;
class TfrmUpKartForm;

/// Loads each record of the list from that row on, and runs the step, for as long as `TopluIslem` stays set.
void forEachListed(TfrmUpKartForm& form, int firstRow, const std::function<void()>& step);

// Runs over the list, after a question. Each record passes through the form's own buttons; a refusal ends the run.
void postAllVouchers(TfrmUpKartForm& form);
void removeAllVouchers(TfrmUpKartForm& form);
/// From the current row on.
void editAndSaveAll(TfrmUpKartForm& form);

/// "Değer Yay": gives the rows below the focused cell its value, after a question. The rows are written through
/// `writing`, which may bracket them.
void spreadValueDown(GridView& view, const std::function<void(const std::function<void()>&)>& writing = {});

/// Lets the user work the quantity of the focused row out of its stock's formula.
void enterStockFormula(TfrmUpKartForm& form);

/// Lets a special user search without the opening query.
void dropOpeningQuery(TfrmUpKartForm& form);

/// The form's menu `pmPopupKaynak`, which shows the stored values behind the texts of a choice.
PopupMenu& valueCodesMenu(Form& form);

} // namespace kavrel
