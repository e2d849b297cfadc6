#include "forms/base/record_checks.h"

#include "core/checks/period_dates.h"
#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_names.h"
#include "platform/data/dataset.h"

namespace kavrel {

bool IsUniqueGridRow(const QString& FieldNames, DataSet& data) {
    const QStringList names = splitNames(FieldNames);
    // A record being typed keeps what it was compared as.
    for (const QString& name : names) {
        Field& field = data[name];
        if (data.editing() && field.IsNull() && (field.isNumber() || field.isText()))
            field = field.isNumber() ? Value(0) : Value(QString());
    }
    const auto agrees = [&](int row, const QString& name) {
        const Field& field = data[name];
        const Value& other = data.valueAt(row, field);
        return field.isNumber() ? other.toDouble() == field.AsFloat()
                                : compareText(other.toString(), field.value().toString()) == 0;
    };
    for (int row = 0; row < data.rowCount() && !names.isEmpty(); ++row) {
        if (row != data.currentRow() &&
            std::ranges::all_of(names, [&](const QString& name) { return agrees(row, name); }))
            return false;
    }
    return true;
}

void CheckTransDateInPeriod(const DataSet& data, const QString& TableName) {
    const Field* field = data.FindField("TRANSDATE");
    if (!field || field->IsNull() || TableName == "VE_PQSUGGESTION")
        return;
    if (const QString refusal = periodDateRefusal(field->AsDate()); !refusal.isEmpty())
        MessageAbort(refusal);
}

bool isOfThisPeriod(const DataSet& record) {
    const Field* period = record.FindField("CPERIODID");
    return !period || period->AsInteger() == 0 || period->AsInteger() == session().CPeriodId;
}

bool isPostedToLedger(const DataSet& record) {
    const Field* posted = record.FindField("ACCCHECK");
    return posted && posted->AsBoolean();
}

bool isNumberTaken(const DataSet& record, const NumberSeries& series) {
    const Field* number = record.FindField(series.numberField);
    if (!number || number->AsString().isEmpty() || hasRule(series.formCode, FormRule::NumberNotChecked))
        return false;

    QStringList conditions;
    Values values;
    const auto where = [&](const QString& test, const Value& value) {
        conditions << QString("%1 :P%2").arg(test).arg(values.size());
        values.push_back(value);
    };
    where(number->FieldName() + " =", *number);
    if (const Field* key = record.FindField(series.keyField); key && record.State() == dsEdit)
        where(key->FieldName() + " <>", key->OldValue());
    for (const QString kind : {"TRANSTYPE", "CSTYPE"}) {
        if (const Field* field = record.FindField(kind))
            where(field->isNumber() ? "ISNULL(" + kind + ", 0) =" : kind + " =",
                  field->isNumber() ? Value(field->AsInteger()) : field->value());
    }
    if (hasRule(series.formCode, FormRule::NumberUniquePerDay))
        where("TRANSDATE =", record["TRANSDATE"]);
    if (hasRule(series.formCode, FormRule::NumberUniquePerYear))
        where("YEAR(TRANSDATE) =", record["TRANSDATE"].AsDate().year());
    if (hasRule(series.formCode, FormRule::NumberUniqueAmongOpen))
        where("STATUS =", StatusOpen);
    if (record.has("COMPANYID") && series.keyField != "COMPANYID")
        conditions << CompanyCond();
    if (record.has("CPERIODID"))
        conditions << PeriodCond();
    return TableHasRecord(series.table, allOf(conditions), values);
}

} // namespace kavrel
