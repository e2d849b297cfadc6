#include "documents/saving/document_draft.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "documents/saving/document_tables.h"
#include "platform/data/query.h"
#include "platform/data/sql_text.h"
#include "platform/os/error.h"

#include <array>
#include <memory>

namespace kavrel {
namespace {

const Value none;

/// The name as the record holds it, in capitals. Most names are given so already and are shared as they are, rather
/// than made anew for each column that they are compared with.
QString upperName(const QString& column) { return nameInCapitals(column); }

using DataFields = std::vector<std::pair<const Field*, QString>>;

/// The dataset's fields that a record takes, with their names in capitals. A save takes records of the same few
/// datasets several times, so those of the last few are kept while their fields stay the same: any change of the
/// fields gives them a new stamp, which no other dataset shares.
std::shared_ptr<const DataFields> dataFieldsOf(const DataSet& data) {
    struct Kept {
        const DataSet* data = nullptr;
        quint64 stamp = 0;
        std::shared_ptr<const DataFields> fields;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (const Kept& each : kept)
        if (each.fields && each.data == &data && each.stamp == data.fieldsStamp())
            return each.fields;
    auto fields = std::make_shared<DataFields>();
    for (const Field* field : data.Fields()) {
        if (field->FieldKind == fkData)
            fields->emplace_back(field, upperName(field->FieldName()));
    }
    kept[next] = {&data, data.fieldsStamp(), fields};
    next = (next + 1) % kept.size();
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
    const std::shared_ptr<const DataFields> fields = dataFieldsOf(data);
    record.columns_.reserve(fields->size());
    for (const auto& [field, name] : *fields)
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
    const std::shared_ptr<const DataFields> fields = dataFieldsOf(data);
    taken.reserve(fields->size());
    for (const auto& [field, name] : *fields)
        taken.push_back({field, name, leftOutWhereNull.contains(name)});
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
