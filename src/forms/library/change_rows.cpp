#include "forms/library/change_rows.h"

#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/change_log.h"
#include "platform/data/query.h"

#include <algorithm>
#include <typeinfo>

namespace kavrel {
namespace {

struct LogRow {
    int formCode = 0;
    int recordId = 0;
    Value itemNo;
    Value id;
    QString table;
    QString action;
    QString text;
};

Values valuesOf(const LogRow& row) {
    constexpr int LongestTableName = 50;
    return {session().CompanyId, row.recordId,      row.itemNo,
            row.formCode,        ServerNow(),       row.id,
            session().UserId,    GetComputerName(), row.table.left(LongestTableName),
            row.action,          row.text};
}

QString differences(const DataSet& now, const DataSet& before, int row) {
    QString text;
    for (const Field* field : now.Fields()) {
        const Field* former = before.FindField(field->FieldName());
        if (const QString line = former ? changeEntry(*field, before.valueAt(row, *former)) : QString();
            !line.isEmpty())
            text += field == now.Fields().back() ? line : line + u'\r';
    }
    return text;
}

} // namespace

void AddLog(int VReceiptId, DataSet& Kaynak, DataSet& Hedef, const QString& VTrans) {
    QStringList keys;
    for (const Field* field : Kaynak.Fields())
        if (field->DataType == ftInteger && Hedef.has(field->FieldName()))
            keys += field->FieldName();
    if (keys.isEmpty())
        return;

    // Only the suite's own query names its table; a class built on it may read from anywhere.
    const auto* query = typeid(Hedef) == typeid(TupQuery) ? static_cast<const TupQuery*>(&Hedef) : nullptr;
    LogRow log{.formCode = Kaynak.Owner() ? Kaynak.Owner()->Tag : 0,
               .recordId = VReceiptId,
               .id = InTransaction() && upUtils() ? upUtils()->VTransactionInfo : QString(),
               .table = query ? GetTableNameFromSQL(query->SQL) : QString(),
               .action = "Update"};
    std::vector<Values> rows;
    // The target stays on the last record found, and the source at its end, as a caller that goes on expects.
    Kaynak.CheckBrowseMode();
    for (Kaynak.First(); !Kaynak.Eof(); Kaynak.Next()) {
        Values key;
        for (const QString& name : keys)
            key.push_back(Kaynak[name].value());
        const bool found = !std::ranges::all_of(key, [](const Value& value) { return value.isNull(); }) &&
                           Hedef.Locate(keys.join(u';'), key);
        log.text = VTrans + (found ? differences(Kaynak, Hedef, Hedef.currentRow()) : QString());
        log.itemNo = Hedef.has("ITEMNO") && !Hedef.IsEmpty() ? Hedef["ITEMNO"].value() : Null;
        if (!log.text.isEmpty())
            rows.push_back(valuesOf(log));
    }
    writeChangeLogRows(db(), rows);
}

void AddReportLog(const Component& senderForm, int reportID, const QString& reportName, ReportChange change,
                  const QString& description) {
    static const QStringList Actions{"", "New Report", "Changed Report Name", "Changed Report Design",
                                     "Changed Report Name and Design"};
    writeChangeLogRows(db(), {valuesOf({.formCode = senderForm.Tag,
                                        .recordId = reportID,
                                        .table = reportName,
                                        .action = Actions.value(int(change)),
                                        .text = description})});
}

} // namespace kavrel
