#include "forms/base/record_checks.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"

namespace kavrel {

bool IsUniqueGridRow(const QString& FieldNames, const DataSet& data) {
    const QStringList names = splitNames(FieldNames);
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
    const QDate day = field->AsDate();
    const QDate start = session().glbPeriodStart.date();
    const QDate finish = session().glbPeriodFinish.date();
    if (start.isValid() && finish.isValid() && (day < start || day > finish))
        MessageAbort("İşlem Tarihi Dönem Aralığında Değil!");
    if (const QDate closed = session().glbLastProcessDate.date(); closed.isValid() && day <= closed)
        MessageAbort("İşlem Tarihi Son İşlem Tarihinden Önce!");
}

} // namespace kavrel
