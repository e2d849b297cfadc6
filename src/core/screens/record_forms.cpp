// The dispatcher's ways of opening a form on a record: a new one, one to pick, or one known by its key.

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lookups/lookup_editors.h"
#include "core/lookups/lookup_ports.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/edits/edits.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int CardLookupFromButton = 2;
/// The one list that takes the caller's condition, and updates no field.
constexpr auto productTreeForm = "frmPUrunAgacAcik";

/// On a definition screen that is the query of the page shown.
DataSet& masterOf(Form& form) {
    if (DataSet* master = roleOf<DataScreen>(form).masterRecord())
        return *master;
    throw Error(QString("%1: düzenlenen kayıt yok.").arg(form.Name));
}

TupQuery& listOf(Form& form) { return form.get<TupQuery>("qryMasterList"); }

void enterPickMode(Form& form) { roleOf<DataScreen>(form).Secim = "E"; }

void turnToDetailPage(Form& form) {
    auto& card = roleOf<CardScreen>(form);
    roleOf<DataScreen>(form).SetButtons();
    card.SetMasterFieldCaption();
    card.DetayKayitAc();
    card.showDetailPage();
}

void openListedRecord(Form& form, bool showDetails) {
    auto& card = roleOf<CardScreen>(form);
    roleOf<DataScreen>(form).SetButtons();
    card.SetMasterFieldCaption();
    if (showDetails) {
        card.btnDetayAcClick();
        card.showDetailPage();
    }
}

void startNewRecord(Form& form) {
    if (auto* types = dynamic_cast<DocumentTypeScreen*>(&form))
        types->focusFirstDefinition();
    else if (dynamic_cast<CardScreen*>(&form))
        turnToDetailPage(form);
    else if (!dynamic_cast<ListScreen*>(&form))
        return;
    roleOf<DataScreen>(form).startNewRecord();
}

void applyDefault(Form& form, const TDefaultValue& preset) {
    Field* field = masterOf(form).FindField(preset.FieldName);
    if (!field)
        return;
    if (!field->ReadOnly && preset.DefaultValues.size() == 1)
        *field = preset.DefaultValues.front();
    else if (!field->ReadOnly && preset.DefaultValues.size() > 1)
        RestrictLookupItems(form, preset.FieldName, preset.DefaultValues);
    field->ReadOnly = preset.SetReadOnly;
}

void noteRefId(const DataSet& master, const QString& resultField) {
    const Field* id = master.FindField(QString(resultField).replace("NAME", "ID"));
    if (resultField.endsWith("NAME") && id)
        dispatcher().RefId = id->AsInteger();
}

QString askLookupList(PickRequest request, const QString& formName) {
    request.FormName = formName;
    if (sameName(formName, productTreeForm))
        request.UpdField = nullptr;
    else
        request.SqlWhere.clear();
    const QString chosen = lookupList->ShowComboList(request);
    if (dispatcher().CardLookupState == CardLookupFromButton)
        dispatcher().CardLookupState = 0;
    return chosen;
}

void searchCardList(Form& form, const PickRequest& request) {
    const bool hasValue = !request.SendValues.isEmpty();
    const bool searches = hasValue && (request.SendValues != "0" || !request.ResultField.endsWith("ID"));
    const QString column = masterOf(form).has(request.SendField) ? request.SendField : request.ResultField;
    reopenList(form, {searches ? checkedName(column) + " LIKE :PSENDVALUE" : QString(), request.SqlWhere}, "PSENDVALUE",
               request.SendValues);
    if (hasValue && !listOf(form).IsEmpty())
        openListedRecord(form, listOf(form).RecordCount() == 1);
}

DataSet& pickedRecordOf(Form& form) {
    const auto* card = dynamic_cast<CardScreen*>(&form);
    return card && !card->isDetailPageShown() ? listOf(form) : masterOf(form);
}

} // namespace

void reopenList(Form& form, const QStringList& conditions, const QString& parameter, const Value& value) {
    static const QRegularExpression onlyOneRow(R"((?<=\bSELECT)\s+TOP 1\s)");
    static const QRegularExpression noRows(R"(\b0 ?= ?1\b)");
    TupQuery& list = listOf(form);
    list.Close();
    SelectText select(list.SQL);
    if (const auto top = onlyOneRow.match(select.head); top.hasMatch())
        select.head.replace(top.capturedStart(), top.capturedLength(), " ");
    select.where = allOf(conditions + QStringList{select.where.replace(noRows, "1 = 1")});
    list.SQL = select.text();
    if (list.hasParam(parameter))
        list.ParamByName(parameter) = value;
    list.Open();
}

Value ExecuteFormNewRecord(const QString& FormName, const QString& ResultField, const QString& SendDeger,
                           const TDefaultValues& DefaultValues) {
    const Dispatch call(FormName);
    Owned<> form = call.makePicker();
    if (ResultField.isEmpty()) {
        startNewRecord(*form);
        keepUntilClosed(std::move(form)).showAsChild();
        return Null;
    }

    enterPickMode(*form);
    startNewRecord(*form);
    DataSet& master = masterOf(*form);
    if (master.State() != dsInsert)
        return Null;
    master[ResultField] = SendDeger;
    for (const TDefaultValue& preset : DefaultValues)
        applyDefault(*form, preset);

    // A record that was saved counts even when the window is then just closed; one that was there before does not.
    const bool wasEmpty = master.RecordCount() == 0;
    const bool accepted = form->ShowModal() == mrOk;
    if (accepted || (wasEmpty && master.State() != dsInsert))
        noteRefId(master, ResultField);
    return accepted ? Value(master[ResultField].AsString()) : Null;
}

void RestrictLookupItems(Component& form, const QString& FieldName, const Values& allowed) {
    const auto isBarred = [&allowed](const ChoiceItem& item) {
        const auto isSame = [&item](const Value& value) { return value.toString() == item.value.toString(); };
        return !item.value.isNull() && std::ranges::none_of(allowed, isSame);
    };
    for (Editor* editor : editorsOf(form)) {
        const auto* edit = dynamic_cast<TupDBImageComboBox*>(&editor->element());
        if (!edit || !sameName(edit->DataField(), FieldName))
            continue;
        ChoiceItems items = editor->Properties.Items();
        std::erase_if(items, isBarred);
        editor->Properties.setItems(std::move(items));
    }
}

QString ExecuteModalFormParam(const PickRequest& request) {
    const Dispatch call(request.FormName);
    if (!request.Tanim && call.code() != 0)
        return askLookupList(request, call.name());

    const Owned<> form = call.makePicker(activeForm());
    auto* definitions = dynamic_cast<DefinitionScreen*>(form.get());
    const bool isCard = dynamic_cast<CardScreen*>(form.get());
    if (!definitions && !isCard && !dynamic_cast<ListScreen*>(form.get()))
        return {};
    enterPickMode(*form);
    roleOf<DataScreen>(*form).SetButtons();
    if (definitions)
        definitions->ParametreDuzenle(request.FormParam);
    else if (isCard)
        searchCardList(*form, request);
    return form->ShowModal() == mrOk ? pickedRecordOf(*form)[request.ResultField].AsString() : QString();
}

void startRecord(Form& form, const std::vector<std::pair<QString, Value>>& values) {
    roleOf<DataScreen>(form).startNewRecord();
    DataSet& master = masterOf(form);
    for (const auto& [name, value] : values)
        if (Field* field = master.FindField(name))
            *field = value;
}

void addLine(Form& form, const std::vector<std::pair<QString, Value>>& values) {
    DataSet* lines = roleOf<DataScreen>(form).lineRecords();
    if (!lines)
        throw Error(QString("%1: kaydın satırları yok.").arg(form.Name));
    lines->Append();
    for (const auto& [name, value] : values)
        if (Field* field = lines->FindField(name))
            *field = value;
    lines->Post();
}

void editRecord(Form& form) { roleOf<DataScreen>(form).editShownRecord(); }

Owned<> OpenCardFormByKey(Component* Owner, const QString& FormName, const QString& KeyField, bool ShowNotFound,
                          const Value& value) {
    const Dispatch call(FormName);
    Owned<> form = call.make(Owner);
    roleOf<CardScreen>(*form);
    enterPickMode(*form);
    if (!KeyField.isEmpty()) {
        reopenList(*form, {checkedName(KeyField) + " = :PKEYVALUE"}, "PKEYVALUE", value);
        if (ShowNotFound && listOf(*form).IsEmpty())
            MessageAbort(GetResourceString("MsgKayitBulunamadi"));
    }
    openListedRecord(*form, true);
    return form;
}

Owned<> CreateCardFormWithSql(Component* Owner, const QString& FormName, const QString& MasterSql) {
    const Dispatch call(FormName);
    Owned<> form;
    {
        const Override code(dispatcher().KartFormMasterSqlTag, call.code());
        const Override list(dispatcher().KartFormMasterSql, MasterSql);
        form = call.make(Owner);
    }
    if (dynamic_cast<CardScreen*>(form.get())) {
        enterPickMode(*form);
        turnToDetailPage(*form);
    }
    return form;
}

} // namespace kavrel
