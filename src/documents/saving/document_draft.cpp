#include "documents/saving/document_draft.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "documents/saving/document_tables.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

const Value none;

} // namespace

Record::Record(std::initializer_list<std::pair<QString, Value>> columns) {
    for (const auto& [column, value] : columns)
        set(column, value);
}

bool Record::has(const QString& column) const {
    return std::ranges::any_of(columns_, [&](const auto& pair) { return pair.first == column.toUpper(); });
}

const Value& Record::operator[](const QString& column) const {
    const QString name = column.toUpper();
    for (const auto& [held, value] : columns_) {
        if (held == name)
            return value;
    }
    return none;
}

Value& Record::operator[](const QString& column) {
    const QString name = column.toUpper();
    for (auto& [held, value] : columns_) {
        if (held == name)
            return value;
    }
    return columns_.emplace_back(name, Value()).second;
}

Record& Record::set(const QString& column, Value value) {
    (*this)[column] = std::move(value);
    return *this;
}

void Record::remove(const QString& column) {
    std::erase_if(columns_, [name = column.toUpper()](const auto& pair) { return pair.first == name; });
}

Record Record::of(const DataSet& data) {
    Record record;
    for (const Field* field : data.Fields()) {
        if (field->FieldKind == fkData)
            record.columns_.emplace_back(field->FieldName().toUpper(), field->value());
    }
    return record;
}

std::vector<Record> Record::allOf(const DataSet& data) {
    std::vector<Record> records;
    records.reserve(data.rowCount());
    for (int row = 0; row < data.rowCount(); ++row) {
        Record record;
        for (const Field* field : data.Fields()) {
            if (field->FieldKind == fkData)
                record.columns_.emplace_back(field->FieldName().toUpper(), data.valueAt(row, *field));
        }
        records.push_back(std::move(record));
    }
    return records;
}

DocumentDraft loadDraft(int kind, int id) {
    const DocumentTables tables = DocumentTables::of(kind);
    DocumentDraft draft{.kind = kind, .id = id};
    const TupQuery header("SELECT * FROM " + tables.header + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                          id);
    if (header.IsEmpty())
        throw Error(QString("%1 Nolu Kayıt Bulunamadı").arg(id));
    draft.header = Record::of(header);
    draft.readEditDate = draft.header["EDITDATE"];
    draft.lines = Record::allOf(TupQuery(
        "SELECT * FROM " + tables.lines + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID ORDER BY ITEMNO", id));
    const Values ofDocument{kind, id};
    for (const QString& table : sourceLinkTables()) {
        std::vector<Record> rows = Record::allOf(
            TupQuery("SELECT * FROM " + table + " WHERE" + CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                     kind, id));
        if (!rows.empty())
            draft.links.push_back({table, std::move(rows)});
    }
    const auto rowsOf = [&](const QString& table) {
        return Record::allOf(
            TupQuery("SELECT * FROM " + table + " WHERE" + CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID",
                     kind, id));
    };
    draft.plan = rowsOf("DCPLAN");
    draft.lots = rowsOf("STOCKLOTSTRANS");
    draft.serials = rowsOf("STOCKSERIESTRANS");
    if (const int noteId = draft.header["NOTEID"].toInt(); noteId > 0) {
        const TupQuery note("SELECT NOTES FROM NOTES WHERE" + CompanyPeriodCond() + " AND NOTESID = :ID", noteId);
        if (!note.IsEmpty())
            draft.notes = note["NOTES"].AsString();
    }
    return draft;
}

} // namespace kavrel
