// What a data form does when fields change: lookups, warnings and exchange rates.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/lookups/definitions.h"
#include "core/lookups/typed_codes.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/base/key_lookups.h"

namespace kavrel {
namespace {

/// With `keepOwn`, only a field without a format gets one.
void giveDisplayFormat(Field& field, bool keepOwn) {
    const bool hasFormat = !field.DisplayFormat.isEmpty();
    if (!field.isFraction() || (keepOwn && hasFormat))
        return;
    const QString& name = field.FieldName();
    if (name.contains("CURREXC"))
        field.DisplayFormat = "###,##0.#####";
    else if (TextContainsWords("QUANTITY;QENTRY;QEXIT;QREM", name, WordMatch::Any))
        field.DisplayFormat = "###,##0.#######";
    else if (name.contains("PRICE"))
        field.DisplayFormat = hasFormat ? field.DisplayFormat : "###,##0.00###";
    else if (!hasFormat || field.DataType == ftBCD)
        field.DisplayFormat = "###,##0.00";
}

/// `table` is STOCK or ACT; `noun` is what the user calls it.
void showCardMessage(const QString& table, const QString& noun, int id) {
    TupQuery card(QString("SELECT %1NO, MSG FROM %1 WHERE %2 AND %1ID = :ID").arg(table, CompanyCond()), id);
    if (const QString message = card["MSG"].AsString(); !message.trimmed().isEmpty())
        MsgUyar(card[table + "NO"].AsString() + " Nolu " + noun + " için uyarı mesajı var.\r\rMesaj : " + message);
}

void showCardWarning(const Field& key, int formCode) {
    if (!isSwitchOn("YESNO_CARISTOKUYARISIVER") || hasRule(formCode, FormRule::NoCardWarnings))
        return;
    const QString& name = key.FieldName();
    if (name == "STOCKID" && key.AsInteger() > 0 && !hasRule(formCode, FormRule::NoStockWarning))
        showCardMessage("STOCK", "Stok", key.AsInteger());
    if (name == "ACTID" && key.AsInteger() > 0 && !hasRule(formCode, FormRule::NoAccountWarning))
        showCardMessage("ACT", "Cari", key.AsInteger());
}

int idIn(const DataSet& data, const QString& field) { return FieldValueOrDefault(data, field, 0).toInt(); }

/// The kind of rate that the row's stock asks for, else its account; empty for the company's own.
QString rateColumnOf(TfrmupDBForm& form, const DataSet& row) {
    const bool sales = hasRule(form.Tag, FormRule::UsesSalesRate);
    if (!sales && !hasRule(form.Tag, FormRule::UsesPurchaseRate))
        return {};
    const QString rateKind = sales ? "SCURREXCTYPE" : "PCURREXCTYPE";
    QString column;
    if (const int stock = idIn(row, "STOCKID"); stock > 0) {
        form.GetStockBilgi(stock);
        column = GetKurField(form.qryStock[rateKind].AsString());
    }
    if (const int account = idIn(row, "ACTID"); account > 0 && column.isEmpty()) {
        form.GetACTBilgi(account);
        column = GetKurField(form.qryACT[rateKind].AsString());
    }
    return column;
}

} // namespace

void TfrmupDBForm::wireFields(DataSet& data) {
    for (Field* field : data.Fields()) {
        giveDisplayFormat(*field, false);
        lookups_->wire(*field);
    }
    data.AfterOpen += [&data] {
        for (Field* field : data.Fields())
            giveDisplayFormat(*field, true);
    };
}

void TfrmupDBForm::OnKeyFieldChange(Field& Sender) {
    if (OnInsert || OnLoadTmp)
        return;
    if (!OnKaydet)
        showCardWarning(Sender, Tag);
    DataSet& row = Sender.dataSet();
    if (row.Tag == TagFilledByCode)
        return;
    LookupKeyFieldChange(Sender);
    IslemTipiAlanlariniEsitle(Sender);

    static const QStringList accountFields{"ACTID", "ACTNO", "ACTNAME"};
    const int account = accountFields.contains(Sender.FieldName()) ? idIn(row, "ACTID") : 0;
    if (account > 0 && accountRisk && !accountRisk->mayUseAccount(account))
        RollbackAndAbort();
}

void TfrmupDBForm::LookupKeyFieldChange(Field& Sender) {
    if (!OnInsert && Sender.dataSet().Tag != TagFilledByCode)
        lookups_->lookUp(Sender);
}

void TfrmupDBForm::showRecordsOfGivenKeys(DataSet& data) { lookups_->showGivenKeys(data); }

void TfrmupDBForm::OnCalcFields(DataSet& data) {
    if (!dynamic_cast<TupMemoryData*>(&data))
        lookups_->refreshShownFields(data);
}

void TfrmupDBForm::OnDovizFieldChange(Field& Sender) {
    DataSet& row = Sender.dataSet();
    // A row that code copies brings its own rate along.
    if (OnLoadTmp || row.Tag == TagFilledByCode || !row.editing())
        return;
    if (!row.has("CURRDATE") || !row.has("CURREXC") || !row.has("CURRCODE"))
        return;
    const QString currency = row["CURRCODE"].AsString();
    if (isLocalCurrency(currency))
        row["CURREXC"] = 1;
    else if (!currency.isEmpty() && !row["CURRDATE"].IsNull())
        row["CURREXC"] = DovizKur(row["CURRDATE"], currency, rateColumnOf(*this, row));
}

} // namespace kavrel
