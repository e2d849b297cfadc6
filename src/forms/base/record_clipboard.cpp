#include "forms/base/record_clipboard.h"

#include "core/components/db_routines.h"
#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/data_form.h"
#include "forms/base/form_rules.h"
#include "platform/data/formats.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

const QString copyPrefix = "Kpy";

int askCount() { return ShowInputBox("Bilgi", "Kopyalanacak Kayıt Sayısı : ", "0").value_or("0").trimmed().toInt(); }

/// Links to other documents, payment plans and the like belong to the original alone.
bool isCopied(const TfrmupDBForm& form, const DataSet& data) {
    const bool holdsRecord = data.Name == "qryMaster" || dynamic_cast<const TupMemoryData*>(&data);
    return holdsRecord && data.Active() && data.Tag == 0 && form.dataRole(data) == DataRole::Record &&
           !(data.Name == "tmpDetail" && hasRule(form.Tag, FormRule::LinesNotCopied));
}

bool isPasted(const TfrmupDBForm& form, const DataSet& target, const QString& field) {
    static const QStringList never{"CURRDATE", "RECEIPTNO", "MULTIPLIER"};
    static const QStringList sourceLinks{"ROOT", "ROOTID", "DQUANTITY", "DQUANTITYPERCENT"};
    if (never.contains(field) || field == numberFieldOf(form.MasterAutoIncName) || !target.has(field))
        return false;
    if (target.Name == "qryMaster")
        return CanPasteField(form.MasterTblName, field);
    return target.Name != "tmpDetail" || !sourceLinks.contains(field);
}

/// A copy is a new, open record of today and of this user. `key` is the record's key, which a line may link by.
void resetHistory(DataSet& row, const QString& key) {
    const std::pair<const char*, Value> resets[] = {
        {"MACADDRESS", ""},          {"NOTEID", 0},          {"NOTESID", 0},
        {"SENDDOC", false},          {"ACCRECEIPTID", 0},    {"ACCCHECK", false},
        {"TRANSDATE", ServerDate()}, {"STATUS", StatusOpen}, {"INSERTUSERID", session().UserId},
        {"INSERTDATE", ServerNow()}, {"EDITUSERID", 0},      {"EDITDATE", Null},
    };
    for (const auto& [name, value] : resets) {
        if (Field* field = row.FindField(name))
            *field = value;
    }
    if (Field* currency = row.FindField("CURRCODE"); currency && currency->AsString().isEmpty())
        *currency = session().SystemDoviz;
    if (Field* employee = row.FindField("EMPLOYEEID"); employee && employee->AsInteger() == 0 && key != "EMPLOYEEID")
        *employee = session().EmployeeId;
}

/// The lines take the rate of the new header, which is today's.
void alignRates(const DataSet& master, DataSet* lines) {
    if (!lines || !master.has("CURREXC") || !lines->has("CURREXC") || !lines->has("CURRCODE"))
        return;
    lines->forEach([&] {
        if ((*lines)["CURRCODE"].value() != master["CURRCODE"].value())
            return;
        lines->Edit();
        (*lines)["CURREXC"] = master["CURREXC"];
        lines->Post();
    });
}

/// What a line's columns show, after the keys behind them, so that the copied values win over what a lookup fills in.
std::vector<Field*> lineFields(const GridView& view) {
    DataSet& line = *view.dataSet();
    std::vector<Field*> fields;
    const auto take = [&](Field* field) {
        if (field && field->FieldName() != "ITEMNO" && field->FieldKind == fkData && !std::ranges::count(fields, field))
            fields.push_back(field);
    };
    if (Field* kind = line.FindField("ACTIONCODE")) {
        take(kind);
        take(line.FindField(kind->AsString() + "ID"));
    }
    take(line.FindField("CARDID"));
    for (const GridColumn* column : view.columns())
        take(column->field() ? &keyFieldOf(*column->field()) : nullptr);
    for (const GridColumn* column : view.columns())
        take(column->field());
    return fields;
}

} // namespace

void RecordClipboard::copyAndPaste() {
    form.InKayitKopya = true;
    auto* card = dynamic_cast<CardScreen*>(&form);
    if (card && !form.get<DataSet>("qryMaster").editing()) {
        card->DetayKayitAc();
        if (form.get<DataSet>("qryMaster").IsEmpty())
            return;
        form.KayitKopyala();
    }
    form.KayitYapistir(1, false);
}

void RecordClipboard::copyRecord() {
    dropCopies();
    form.TableLoadAllTemp();
    for (DataSet* data : form.TableList()) {
        if (!isCopied(form, *data))
            continue;
        TupMemoryData& copy = form.add<TupMemoryData>(copyPrefix + data->Name);
        KopyaTable.push_back(&copy);
        copy.LoadFromDataSet(*data);
        if (Field* key = copy.FindField(form.MasterAutoIncName))
            copy.removeField(*key);
    }
}

void RecordClipboard::dropCopies() {
    for (TupMemoryData* copy : std::exchange(KopyaTable, {}))
        form.destroy(*copy);
}

void RecordClipboard::paste(int count, bool print) {
    form.InKayitKopya = false;
    const Override pasting(form.InKayitYapistir, true);
    const auto cleanUp = qScopeGuard([this] { dropCopies(); });
    const bool asks = isSwitchOn("YESNO_PASTERECORD");
    try {
        if (KopyaTable.empty())
            return pasteLines(asks ? askCount() : 1);

        const bool countIsGiven = form.OnKayitKopyalaOzel;
        if (asks && (hasRule(form.Tag, FormRule::AsksPasteCount) ||
                     (!countIsGiven && hasRule(form.Tag, FormRule::AsksPasteCountUnlessGiven))))
            count = askCount();
        else if (!countIsGiven)
            count = 1;
        for (int pass = 0; pass < count; ++pass) {
            pasteRecord();
            if (count > 1)
                form.get<TupFlatButton>("BTNKaydet").Click();
            if (print)
                form.get<TupFlatButton>("BTNYaz").Click();
        }
    } catch (const Error& error) {
        WriteLog("Kopyala&Yapıştır hatası : " + error.message());
        throw;
    }
}

void RecordClipboard::pasteLines(int count) {
    GridView* view = form.currentView();
    if (!view || !view->canInsert())
        return;
    DataSet& lines = *view->dataSet();
    lines.CheckBrowseMode();
    if (lines.IsEmpty())
        return;
    std::vector<std::pair<QString, Value>> values;
    for (const Field* field : lineFields(*view)) {
        if (CanPasteField(form.MasterTblName, field->FieldName()) || field->FieldName() == "STOCKID")
            values.emplace_back(field->FieldName(), field->value());
    }
    for (int pass = 0; pass < count; ++pass)
        lines.append(values);
}

void RecordClipboard::pasteRecord() {
    form.get<TupFlatButton>("BTNYeni").Click();
    DataSet& master = form.get<DataSet>("qryMaster");
    if (master.State() != dsInsert)
        throw Abort();

    for (TupMemoryData* copy : KopyaTable) {
        DataSet& target = form.get<DataSet>(copy->Name.mid(copyPrefix.size()));
        if (copy->Tag == ManagedByScreen)
            continue;
        if (&target == &master) {
            pasteRow(*copy, master);
        } else if (target.RecordCount() == 0) {
            const Quiet quiet(target);
            target.Cancel();
            for (DataSet& row : *copy) {
                target.Append();
                pasteRow(row, target);
                target.Post();
            }
            target.First();
        }
    }
    alignRates(master, form.lineRecords());
}

void RecordClipboard::pasteRow(DataSet& copy, DataSet& target) {
    for (Field* field : copy.Fields()) {
        if (isPasted(form, target, field->FieldName()) && target[field->FieldName()].value() != field->value())
            target[field->FieldName()] = *field;
    }
    resetHistory(target, form.MasterAutoIncName);
    if (target.Name != "qryMaster")
        return;

    // A card that drew no number from a counter continues the number of its original.
    Field* number = form.continuedNumber();
    if (number && (number->AsString().isEmpty() || number->value() == copy[number->FieldName()].value()))
        *number = GetKartLastNo(form.MasterTblName, number->FieldName(), copy[number->FieldName()].AsString());
    if (hasRule(form.Tag, FormRule::AsksStartDateOnPaste)) {
        const QString today = formatDate(ServerDate().startOfDay());
        target["SDATE"] =
            target["SDATE"].parse(ShowInputBox("Bilgi", "Başlangıç tarihi Giriniz: ", today).value_or(today));
    }
}

} // namespace kavrel
