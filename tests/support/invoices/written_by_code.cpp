#include "tests/support/invoices/written_by_code.h"

#include "documents/saving/document_tables.h"
#include "platform/data/database.h"

#include <algorithm>

namespace kavrel {
namespace {

/// Of the record, the values that the table keeps, less those named.
void keepStored(Record& record, const QString& table, const QStringList& worked) {
    const auto info = db().tableInfo(table);
    Record kept;
    for (const auto& [column, value] : record.columns())
        if (!value.isNull() && !worked.contains(column, Qt::CaseInsensitive) &&
            std::ranges::any_of(info->columns, [&](const sql::Column& stored) {
                return stored.name.compare(column, Qt::CaseInsensitive) == 0;
            }))
            kept.set(column, value);
    record = std::move(kept);
}

} // namespace

DocumentDraft asWrittenByCode(int kind, int id, DraftOrigin origin, const QStringList& worked) {
    DocumentDraft draft = loadDraft(kind, id);
    draft.id = 0;
    draft.formCode = 0;
    draft.origin = origin;
    draft.readEditDate = Null;
    const DocumentTables tables = DocumentTables::of(kind);
    keepStored(draft.header, tables.header,
               {"RECEIPTID", "RECEIPTNO", "CHECKMD5SUM", "EDITDATE", "INSERTDATE", "NOTEID"});
    for (Record& line : draft.lines)
        keepStored(line, tables.lines, QStringList{"RECEIPTID"} + worked);
    for (Record& row : draft.plan)
        row.remove("DCPLANID");
    return draft;
}

} // namespace kavrel
