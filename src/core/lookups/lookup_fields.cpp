#include "core/lookups/lookup_fields.h"

#include "core/lookups/definitions.h"
#include "core/lookups/lookup_editors.h"
#include "platform/data/dataset.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/grid/grid_view.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The kinds of card that a line with ACTIONCODE may hold.
constexpr const char* lineCardKinds[] = {"STOCK", "EXPREV", "FIXTURE", "ACT", "BANK", "CASH", "ACC", "WORKER"};

void tie(Field& field, const QString& keyField, const QString& definition, const QString& column) {
    field.KeyFields = keyField;
    field.LookupKeyFields = definition;
    field.LookupResultField = column;
    if (field.Tag == 0 && !sameName(field.FieldName(), keyField) && (column.endsWith("NO") || column.endsWith("NAME")))
        field.Tag = TagTypedLookup;
}

bool isTied(const Field& field) {
    return !field.LookupKeyFields.isEmpty() || !field.KeyFields.isEmpty() || field.Tag == TagNoLookup;
}

/// Ties STEM + NO + suffix and STEM + NAME + suffix to STEM + ID + suffix, when a definition serves that key.
bool tieFamily(DataSet& data, const QString& stem, const QString& suffix) {
    Field* key = data.FindField(stem + "ID" + suffix);
    if (!key)
        return false;
    LookupDefinition definition = lookupDefinition(*key);
    if (!definition.exists() && !isTied(*key))
        definition = lookupDefinition(stem + "ID");
    if (definition.tablename.isEmpty())
        return false;
    if (key->KeyFields.isEmpty())
        tie(*key, key->FieldName(), definition.name, definition.returnfield);
    const QString columnStem = key->LookupResultField.endsWith("ID") ? key->LookupResultField.chopped(2) : stem;
    for (const char* part : {"NO", "NAME"}) {
        if (Field* shown = data.FindField(stem + part + suffix); shown && !isTied(*shown))
            tie(*shown, key->FieldName(), definition.name, columnStem + part);
    }
    return true;
}

void inferCardLookup(Field& field) {
    DataSet& data = field.dataSet();
    const QString name = field.FieldName().toUpper();
    if (data.has("ACTIONCODE") && (name == "CARDNO" || name == "CARDNAME")) {
        field.Tag = TagTypedLookup;
        for (const char* kind : lineCardKinds)
            tieFamily(data, kind, {});
        return;
    }
    static const QRegularExpression part("(?<=.)(?=(ID|NO|NAME))");
    for (const QRegularExpressionMatch& match : part.globalMatch(name)) {
        if (tieFamily(data, name.left(match.capturedStart(1)), name.mid(match.capturedEnd(1))))
            return;
    }
}

/// The bound field, also while its dataset is closed.
Field* describedField(Editor& editor) {
    const auto* edit = dynamic_cast<CustomEdit*>(&editor.element());
    const auto* column = dynamic_cast<GridColumn*>(&editor.element());
    DataSet* data = edit ? edit->dataSet() : column->view().dataSet();
    if (!data)
        return nullptr;
    data->describe();
    return data->FindField(edit ? edit->DataField() : column->FieldName());
}

} // namespace

void declareLookup(DataSet& data, const QString& keyField, const std::vector<FilledField>& filled,
                   const QString& definition) {
    const QString name = definition.isEmpty() ? keyField : definition;
    Field& key = data.declare(keyField);
    const LookupDefinition known = lookupDefinition(name);
    if (filled.empty() && known.tablename.isEmpty()) {
        key.LookupKeyFields = name; // only a list of values, or of special codes
        return;
    }
    tie(key, keyField, name, known.returnfield.isEmpty() ? name : known.returnfield);
    for (const FilledField& field : filled)
        tie(data.declare(field.name), keyField, name, field.column);
}

void inferLookups(Component& form) {
    for (Editor* editor : editorsOf(form)) {
        const bool wantsChoices = editor->Properties.Kind == EditKind::Choice && editor->Properties.Items().empty();
        Field* field = editor->isLookup || wantsChoices ? describedField(*editor) : nullptr;
        if (!field || isTied(*field))
            continue;
        if (field->FieldName().startsWith("GROUPCODE") && !lookupDefinition(*field).exists())
            field->LookupKeyFields = "SPECCODE";
        else if (editor->isLookup)
            inferCardLookup(*field);
    }
}

} // namespace kavrel
