#include "core/lookups/lookup_editors.h"

#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/lists/grid_layouts.h"
#include "core/lookups/definitions.h"
#include "core/lookups/picker.h"
#include "core/lookups/quick_search.h"
#include "core/lookups/special_codes.h"
#include "core/lookups/typed_codes.h"
#include "core/lookups/value_lists.h"
#include "core/screens/form_codes.h"
#include "core/screens/screen_roles.h"
#include "core/screens/shortcuts.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

/// What has been attached to an editor. It is a component of the editor, and ends with it.
struct Wiring : Component {

    bool hasKeys = false;
    bool resolvesTypedCodes = false;
    QString loadedStatement; ///< of the choices, unless they are the screen's own
};

Wiring& wiringOf(Editor& editor) {
    auto* wiring = editor.element().find<Wiring>("lookupWiring");
    return wiring ? *wiring : editor.element().add<Wiring>("lookupWiring");
}

bool isOrdinary(int tag) { return tag == 0 || tag == TagOrdinary; }

/// On a sales invoice, Enter turns the start of a number into the next free one. A saved number is left alone.
void completeInvoiceNumber(Editor& editor) {
    Field* field = editor.field();
    const DataScreen* screen = screenOf<DataScreen>(editor.element());
    if (!field || !screen || formCodeOf(editor.element()) != formcode::SalesInvoice ||
        !sameName(field->FieldName(), "RECEIPTNO") || editor.Text().isEmpty())
        return;
    const DataSetState state = field->dataSet().State();
    if (state == dsInsert || (state == dsEdit && editor.EditModified()))
        editor.setEditValue(GetKartLastNo(screen->MasterTblName, field->FieldName(), editor.Text()));
}

void attachKeys(Editor& editor) {
    if (std::exchange(wiringOf(editor).hasKeys, true))
        return;
    editor.Properties.OnKeyDown += [](Editor& sender, KeyEvent& key) {
        if (key.Key == Qt::Key_Return) {
            completeInvoiceNumber(sender);
        } else if (sender.Properties.OnButtonClick.assigned() && commandOfKey(key) == "TanimEkran") {
            key.swallow();
            sender.Properties.OnButtonClick(sender);
        }
    };
    editor.Properties.OnKeyPress += [](Editor& sender, KeyEvent& key) {
        if (key.Text == "*" && openQuickSearch(sender))
            key.swallow();
    };
}

/// A button that the screen handles itself stays as it is.
void attachPicker(Editor& editor, bool showsButton) {
    if (editor.Properties.OnButtonClick.assigned())
        return;
    editor.Properties.PickerButton = showsButton;
    editor.Properties.OnButtonClick += openPicker;
}

/// As its screen declares: the user-defined forms, and the grids that arrange workstations and shifts, have look-ups
/// of their own.
bool looksUpItself(const Editor& editor) {
    const auto* screen = dynamic_cast<const DataScreen*>(editor.element().form());
    const auto* column = dynamic_cast<const GridColumn*>(&editor);
    return screen &&
           (screen->LooksUpItself || (column && std::ranges::count(screen->viewsLookingUpThemselves, &column->view())));
}

/// The look-up runs before the value is stored, so that the screen's own change handlers see the filled fields.
void attachTypedLookup(Editor& editor) {
    if (editor.field()->Tag != TagTypedLookup || std::exchange(wiringOf(editor).resolvesTypedCodes, true))
        return;
    editor.Properties.OnValidate += [](Editor& sender, Value& typed) {
        if (sender.field() && sender.element().Tag != TagFilledByCode && !looksUpItself(sender))
            typed = LookUpControlChange(*sender.field(), typed);
    };
}

ValueListSource valueListOf(const Editor& editor) {
    if (const Field* field = editor.field())
        return field->Tag == TagNoLookup ? ValueListSource() : ComboSorgusuHazirla(*field);
    return ComboSorgusuHazirla(lookupDefinition(editor.upFormName));
}

bool hasOwnChoices(Editor& editor) {
    return wiringOf(editor).loadedStatement.isEmpty() && !editor.Properties.Items().empty();
}

void loadChoices(Editor& editor, const QString& statement) {
    LoadComboValues(editor.Properties, editor.field(), statement);
    wiringOf(editor).loadedStatement = statement;
}

void makeChoice(Editor& editor, const ValueListSource& list, bool mayShowButton) {
    editor.Properties.Kind = EditKind::Choice;
    if (wiringOf(editor).loadedStatement != list.ordered() && !hasOwnChoices(editor))
        loadChoices(editor, list.ordered());
    attachPicker(editor, mayShowButton && list.ComboType != "C");
    attachKeys(editor);
}

bool isValueList(const ValueListSource& list) {
    return !list.SQL.isEmpty() && (list.ComboType == "C" || list.ComboType == "CB");
}

/// A number or name beside its key is typed, even when the key itself is chosen from a list.
bool isTypedBesideKey(Field& field) { return field.Tag == TagTypedLookup && &keyFieldOf(field) != &field; }

void setUpButtonEdit(CustomEdit& edit) {
    Field& field = *edit.field();
    const LookupDefinition definition = lookupDefinition(field);
    if (edit.isLookup && &keyFieldOf(field) == &field) {
        if (const ValueListSource list = valueListOf(edit); isValueList(list))
            return makeChoice(edit, list, true);
    }
    if (edit.upFormName.isEmpty() && !field.LookupKeyFields.isEmpty())
        edit.upFormName = definition.formname;
    if (edit.isLookup || !field.LookupKeyFields.isEmpty())
        attachPicker(edit, edit.isLookup || definition.gridcolumntype == "B");
    attachKeys(edit);
    attachTypedLookup(edit);
}

void setUpColumn(GridColumn& column) {
    Field& field = *column.field();
    // A tick box stays one although a list has its name, as VATINOUT does.
    if (field.DataType == ftBoolean)
        return;
    const EditKind given = column.Properties.Kind;
    if (given != EditKind::Automatic && given != EditKind::Text && given != EditKind::Choice)
        return;
    const ValueListSource list = isTypedBesideKey(field) ? ValueListSource() : valueListOf(column);
    const bool mayPick = AlanOzelmi(field) || isOrdinary(column.Tag);
    const bool isOwnKey = sameName(field.KeyFields, field.FieldName());
    const bool showsButton = column.isLookup || (mayPick && (isOwnKey || AlanOzelmi(field) || !isOrdinary(field.Tag)));

    if (isValueList(list) && given != EditKind::Text && (column.isLookup || &keyFieldOf(field) == &field))
        return makeChoice(column, list, showsButton);
    const bool hasForm = !field.LookupKeyFields.isEmpty() && !lookupDefinition(field).formname.isEmpty();
    if (column.isLookup || (hasForm && mayPick))
        attachPicker(column, true);
    if (column.Properties.OnButtonClick.assigned() || field.Tag == TagTypedLookup) {
        attachKeys(column);
        attachTypedLookup(column);
    }
}

void collectEditors(Component& owner, std::vector<Editor*>& editors) {
    for (Component* component : owner.Components()) {
        if (auto* editor = dynamic_cast<Editor*>(component))
            editors.push_back(editor);
        else if (dynamic_cast<Frame*>(component))
            collectEditors(*component, editors);
    }
}

} // namespace

std::vector<Editor*> editorsOf(Component& form) {
    std::vector<Editor*> editors;
    collectEditors(form, editors);
    return editors;
}

void setUpLookups(Component& form) {
    std::vector<CustomEdit*> choices;
    std::vector<CustomEdit*> texts;
    std::vector<GridColumn*> columns;
    std::vector<const Field*> fields;
    for (Editor* editor : editorsOf(form)) {
        if (const Field* field = editor->field(); field && field->Tag != TagNoLookup)
            fields.push_back(field);
        if (auto* column = dynamic_cast<GridColumn*>(editor))
            columns.push_back(column);
        else if (auto* edit = dynamic_cast<TupTextEdit*>(editor))
            (edit->Properties.Kind == EditKind::Choice ? choices : texts).push_back(edit);
    }
    const ChoiceBatch lists(fields);
    SetImageCombo(choices);
    SetGridColumn(columns, "InStart");
    SetGridColumn(columns);
    SetButtonEdit(texts);
}

void SetButtonEdit(const std::vector<CustomEdit*>& List) {
    for (CustomEdit* edit : List) {
        const bool isExempt = edit->Tag == TagNoLookup || edit->Tag == TagFilledByCode;
        if (!isExempt && edit->field() && edit->field()->Tag != TagNoLookup)
            setUpButtonEdit(*edit);
    }
}

void SetImageCombo(const std::vector<CustomEdit*>& List) {
    for (CustomEdit* edit : List) {
        const ValueListSource list = edit->Tag == TagNoLookup ? ValueListSource() : valueListOf(*edit);
        if (!list.SQL.isEmpty())
            makeChoice(*edit, list, edit->field() != nullptr);
    }
}

void SetGridColumn(const std::vector<GridColumn*>& List, const QString& Where) {
    for (GridColumn* column : List) {
        const bool isDue = sameName(column->view().Name, CardListView) == (Where == "InStart");
        if (isDue && column->field() && column->field()->Tag != TagNoLookup)
            setUpColumn(*column);
    }
}

void reloadValueList(Editor& editor) {
    const QString statement = valueListOf(editor).ordered();
    if (!statement.isEmpty() && !hasOwnChoices(editor))
        loadChoices(editor, statement);
}

} // namespace kavrel
