#include "documents/links/lines_of_no_source.h"

#include "core/data/conditions.h"
#include "documents/saving/document_tables.h"
#include "platform/data/query.h"

#include <algorithm>
#include <set>

namespace kavrel {
namespace {

bool isTable(const TableRows& rows, const QString& table) {
    return rows.table.compare(table, Qt::CaseInsensitive) == 0;
}

/// Whether a row of a link table of the draft (of `linkTable` alone, where one is named) takes the line, by its
/// number, from a document: one that the row names by its key (RECEIPTID; a row of ROOTTRANS by ROOTID).
bool takenByALink(const DocumentDraft& draft, const Record& line, const QString& linkTable) {
    const Value number = line["ITEMNO"];
    return !number.isNull() && std::ranges::any_of(draft.links, [&](const TableRows& links) {
        const auto fromADocument = [&](const Record& link) {
            return link["RECEIPTID"].toInt() > 0 || (isTable(links, "ROOTTRANS") && link["ROOTID"].toInt() > 0);
        };
        return (linkTable.isEmpty() || isTable(links, linkTable)) &&
               std::ranges::any_of(links.rows, [&](const Record& link) {
                   return link["ROOTRECEIPTITEMNO"].toInt() == number.toInt() && fromADocument(link);
               });
    });
}

/// The numbers of the lines stored under the draft's key; none of a new document.
std::set<int> storedLineNumbers(const DocumentDraft& draft) {
    std::set<int> stored;
    if (draft.id <= 0)
        return stored;
    const TupQuery lines("SELECT ITEMNO FROM " + DocumentTables::of(draft.kind).lines + " WHERE" + CompanyPeriodCond() +
                             " AND RECEIPTID = :ID",
                         draft.id);
    for (int row = 0; row < lines.rowCount(); ++row)
        stored.insert(lines.valueAt(row, lines["ITEMNO"]).toInt());
    return stored;
}

} // namespace

LinesFromSources linesFromSourcesOf(const DocumentDraft& draft) {
    if (draft.header["RECEIPTTYPE"].toInt() <= 0)
        return {};
    const TupQuery type("SELECT NOTRANSRECORD, NOTRANSNORECORD FROM DOCUMENTTYPE WHERE" + CompanyCond() +
                            " AND DOCUMENTTYPEID = :ID",
                        draft.header["RECEIPTTYPE"]);
    if (type.IsEmpty())
        return {};
    return {.everyLine = type["NOTRANSNORECORD"].AsBoolean(), .stockLines = type["NOTRANSRECORD"].AsBoolean()};
}

bool hasNewLineOfNoSource(const DocumentDraft& draft, const std::function<bool(const Record&)>& needsSource,
                          const std::function<bool(const Record&)>& namesItsSource, const QString& linkTable) {
    const std::set<int> kept = storedLineNumbers(draft);
    return std::ranges::any_of(draft.lines, [&](const Record& line) {
        const bool keptAsStored = !line["ITEMNO"].isNull() && kept.contains(line["ITEMNO"].toInt());
        return !keptAsStored && needsSource(line) && !takenByALink(draft, line, linkTable) &&
               !(namesItsSource && namesItsSource(line));
    });
}

} // namespace kavrel
