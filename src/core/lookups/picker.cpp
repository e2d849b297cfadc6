#include "core/lookups/picker.h"

#include "core/lookups/definitions.h"
#include "core/lookups/lookup_editors.h"
#include "core/lookups/special_codes.h"
#include "core/lookups/typed_codes.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "platform/data/data_source.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

/// The forms on which a product tree is picked among those of the row's stock and grade.
const QStringList productTreeForms{"frmOrders", "frmPMRPNew"};

bool isMaster(const DataSet& data) { return sameName(data.Name, "qryMaster"); }

bool mayPick(Editor& editor) {
    const DataSet& data = editor.field()->dataSet();
    if (const auto* column = dynamic_cast<GridColumn*>(&editor); column && !column->view().canEdit())
        return false;
    const auto* edit = dynamic_cast<CustomEdit*>(&editor);
    return data.editing() || (data.Active() && !isMaster(data) && (!edit || edit->DataSource()->AutoEdit));
}

QString searchedColumn(const Field& field) {
    QString column = field.LookupResultField;
    if (lookupDefinition(field).isValueList())
        column = column.section(" AS ", 0, 0).trimmed();
    if (column.isEmpty())
        column = field.KeyFields.isEmpty() ? field.FieldName() : field.KeyFields;
    return column.section('_', 0, 0);
}

QString rowCondition(const Field& field) {
    const DataSet& row = field.dataSet();
    const Form* form = screenOf<Form>(row);
    if (!form || !productTreeForms.contains(form->Name, Qt::CaseInsensitive) || field.FieldName() != "PPROTREEID" ||
        row["STOCKID"].AsInteger() <= 0)
        return {};
    return QString("STOCKID = %1 AND GRADEID = %2").arg(row["STOCKID"].AsInteger()).arg(row["GRADEID"].AsInteger());
}

QString pickRecord(Editor& editor, Field& field) {
    const LookupDefinition definition = lookupDefinition(field);
    const bool isChoice = editor.kind() == EditKind::Choice;
    const bool namesItsForm = isChoice && !editor.upFormName.isEmpty();
    PickRequest request{
        .FormName = namesItsForm ? editor.upFormName : definition.formname,
        .FormParam = editor.upFormParamName.isEmpty() ? definition.formparam : editor.upFormParamName,
        .SendValues = isChoice ? editor.EditValue().toString() : editor.Text(),
        .SendField = searchedColumn(field),
        .ResultField = GetResultFieldName(field),
        .SqlWhere = rowCondition(field),
        .Tanim = isChoice,
        .definition = definition.name,
    };
    if (field.KeyFields.isEmpty() && field.LookupResultField.isEmpty())
        request.ResultField = definition.returnfield;
    if (request.ResultField.isEmpty())
        request.ResultField = request.SendField;
    if (sameName(request.ResultField, "CARRIERID"))
        request.UpdField = &field;
    return request.FormName.isEmpty() ? QString() : ExecuteModalFormParam(request);
}

/// The user may have added or renamed values, which the form's other choices on that field offer as well.
void reloadChoices(Editor& editor) {
    Form* form = editor.element().form();
    for (Editor* other : form ? editorsOf(*form) : std::vector{&editor}) {
        const bool showsSameField =
            other->field() && sameName(other->field()->FieldName(), editor.field()->FieldName());
        if (showsSameField && other->kind() == EditKind::Choice)
            reloadValueList(*other);
    }
}

/// The further lines of one pick hold the same kind of card as the first.
constexpr const char* cardKindFields[] = {"ACTIONCODE", "TRANSCODE"};

Values cardKindsOf(const DataSet& line) {
    Values kinds;
    for (const char* name : cardKindFields)
        kinds.push_back(line.has(name) ? line[name].value() : Null);
    return kinds;
}

void keepCardKinds(DataSet& line, const Values& kinds) {
    for (size_t index = 0; index < kinds.size(); ++index) {
        if (!kinds[index].isNull() && line[cardKindFields[index]].value() != kinds[index])
            line[cardKindFields[index]] = kinds[index];
    }
}

void dropTyping(Editor& editor) {
    if (auto* column = dynamic_cast<GridColumn*>(&editor))
        column->view().HideEdit(false);
    else if (auto* edit = dynamic_cast<CustomEdit*>(&editor))
        edit->discard();
}

} // namespace

void storePick(Editor& editor, Field& target, const QString& picked) {
    dropTyping(editor);
    if (!target.dataSet().editing())
        target.dataSet().Edit();
    target.enter(picked);
    editor.Properties.OnEditValueChanged(editor);
    if (auto* column = dynamic_cast<GridColumn*>(&editor))
        column->view().OnEditValueChanged(*column);
}

void storePicks(Editor& editor, Field& target, const QString& picked, const QString& announced) {
    dropTyping(editor);
    DataSet& lines = target.dataSet();
    auto* document = screenOf<ItemDocumentScreen>(lines) ? screenOf<SlipScreen>(lines) : nullptr;
    const Values kinds = cardKindsOf(lines);
    bool isFirst = true;
    for (const QString& item : picked.split('|', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        if (parts.size() != 2)
            continue;
        if (!lines.editing())
            isFirst ? lines.Edit() : lines.Append();
        isFirst = false;
        keepCardKinds(lines, kinds);
        if (Field* quantity = lines.FindField("QUANTITY"))
            *quantity = parts[1];
        target.enter(parts[0]);
        if (document && lines.has(announced))
            document->TmpDetailSatirAlanDegisti(lines[announced]);
        if (!isMaster(lines))
            lines.Post();
    }
}

void openPicker(Editor& editor) {
    if (!editor.field() || !mayPick(editor))
        return;
    Field& field = IslemTipineGoreAlanDegistir(*editor.field());
    const QString picked = AlanOzelmi(field) ? OzelTanimlar(field) : pickRecord(editor, field);
    if (editor.kind() == EditKind::Choice)
        reloadChoices(editor);
    if (picked.isEmpty())
        return;
    if (picked.startsWith('|') && !AlanOzelmi(field))
        storePicks(editor, keyFieldOf(field), picked);
    else
        storePick(editor, keyFieldOf(field), picked);
}

} // namespace kavrel
