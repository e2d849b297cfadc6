#include "documents/saving/document_draft.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "documents/saving/document_tables.h"
#include "platform/data/query.h"
#include "platform/data/sql_text.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

const Value none;

/// The name as the record holds it, in capitals. Most names are given so already and are shared as they are, rather
/// than made anew for each column that they are compared with.
QString upperName(const QString& column) { return nameInCapitals(column); }

/// The dataset's fields that a record takes, with their names in capitals.
std::vector<std::pair<const Field*, QString>> dataFieldsOf(const DataSet& data) {
    std::vector<std::pair<const Field*, QString>> fields;
    for (const Field* field : data.Fields()) {
        if (field->FieldKind == fkData)
            fields.emplace_back(field, upperName(field->FieldName()));
    }
    return fields;
}

} // namespace

Record::Record(std::initializer_list<std::pair<QString, Value>> columns) {
    for (const auto& [column, value] : columns)
        set(column, value);
}

bool Record::has(const QString& column) const {
    const QString name = upperName(column);
    return std::ranges::any_of(columns_, [&](const auto& pair) { return pair.first == name; });
}

const Value& Record::operator[](const QString& column) const {
    const QString name = upperName(column);
    for (const auto& [held, value] : columns_) {
        if (held == name)
            return value;
    }
    return none;
}

Value& Record::operator[](const QString& column) {
    const QString name = upperName(column);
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
    std::erase_if(columns_, [name = upperName(column)](const auto& pair) { return pair.first == name; });
}

void Record::removeNull(const QStringList& columns) {
    // Most of a record's columns are none of those named: `==` tells them apart by their length first.
    std::erase_if(columns_, [&](const auto& pair) {
        return pair.second.isNull() &&
               std::ranges::any_of(columns, [&](const QString& column) { return column == pair.first; });
    });
}

Record Record::of(const DataSet& data) {
    Record record;
    for (const auto& [field, name] : dataFieldsOf(data))
        record.columns_.emplace_back(name, field->value());
    return record;
}

std::vector<Record> Record::allOf(const DataSet& data, const QStringList& leftOutWhereNull) {
    const int rows = data.rowCount();
    std::vector<Record> records;
    records.reserve(rows);
    // Each field with what is told of it once for all the rows.
    struct Taken {
        const Field* field;
        QString name;
        bool leftOutWhereNull;
    };
    std::vector<Taken> taken;
    for (auto& [field, name] : dataFieldsOf(data)) {
        const bool leftOut = leftOutWhereNull.contains(name);
        taken.push_back({field, std::move(name), leftOut});
    }
    for (int row = 0; row < rows; ++row) {
        std::vector<std::pair<QString, Value>>& columns = records.emplace_back().columns_;
        columns.reserve(taken.size());
        for (const Taken& each : taken) {
            const Value& value = data.valueAt(row, *each.field);
            if (!each.leftOutWhereNull || !value.isNull())
                columns.emplace_back(each.name, value);
        }
    }
    return records;
}

QString stockCodeOf(const Record& line) {
    if (line["STOCKID"].toInt() > 0)
        return {};
    const QString action = line["ACTIONCODE"].toString().trimmed();
    if (!action.isEmpty() && action.compare(u"STOCK", Qt::CaseInsensitive) != 0)
        return {};
    return line["STOCKNO"].toString().trimmed();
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
    // Beside the links to its sources, the production deliveries that it ships and the crates that go with it, which a
    // change would lose else.
    for (const QString& table : sourceLinkTables() + QStringList{"PDELIVERYTRANS", "PSTRONGBOXTRANS"}) {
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
