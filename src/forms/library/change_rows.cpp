#include "forms/library/change_rows.h"

#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/change_log.h"
#include "platform/data/query.h"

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

    const auto* query = dynamic_cast<const TupQuery*>(&Hedef);
    LogRow log{.formCode = Kaynak.Owner() ? Kaynak.Owner()->Tag : 0,
               .recordId = VReceiptId,
               .id = InTransaction() && upUtils() ? upUtils()->VTransactionInfo : QString(),
               .table = query ? GetTableNameFromSQL(query->SQL) : QString(),
               .action = "Update"};
    std::vector<Values> rows;
    Kaynak.forEach([&] {
        Values key;
        for (const QString& name : keys)
            key.push_back(Kaynak[name].value());
        const int row = Hedef.findRow(keys.join(u';'), key);
        log.text = VTrans + (row >= 0 ? differences(Kaynak, Hedef, row) : QString());
        log.itemNo = row >= 0 && Hedef.has("ITEMNO") ? Hedef.valueAt(row, Hedef["ITEMNO"]) : Null;
        if (!log.text.isEmpty())
            rows.push_back(valuesOf(log));
    });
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
