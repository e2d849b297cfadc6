#include "platform/data/row_writer.h"

#include "platform/data/formats.h"
#include "platform/data/sql_text.h"
#include "platform/sql/significant_digits.h"

#include <array>
#include <bit>
#include <span>

namespace kavrel {
namespace {

QString bracketed(QString column) { return '[' + column.replace("]", "]]") + ']'; }

QString tableOfMostColumns(const TupQuery& query) {
    QStringList tables;
    for (const Field* field : query.Fields()) {
        if (!field->BaseTable.isEmpty())
            tables << field->BaseTable;
    }
    // A join is about its first table, however many columns the others bring.
    const QString first = GetTableNameFromSQL(query.SQL).section('.', -1);
    QString best;
    for (const QString& table : QStringList(tables)) {
        if (sameName(table, first))
            return table;
        if (table != best && tables.count(table) > tables.count(best))
            best = table;
    }
    return best;
}

Error rowCountError(int rows) {
    return Error(rows == 0 ? "Kayıt bulunamadı. Başka bir kullanıcı silmiş ya da değiştirmiş olabilir."
                           : "Kayıt, aynı değerleri taşıyan başka kayıtlardan ayırt edilemiyor.");
}

/// Which fields of a query write its table, by their places: the first field of each column of the table, the fields
/// of the table's key (none unless all are there, else the column that the server numbers), and that column.
struct WriterLayout {
    std::vector<int> stored, key;
    int identity = -1;
};

WriterLayout layoutFor(const sql::TableInfo& table, const QString& tableName, std::span<const RowWriterSource> fields) {
    WriterLayout layout;
    QHash<QString, int> byColumn;
    byColumn.reserve(std::ssize(fields));
    // The fields of a query mostly share their table's name: it is compared once while the next field names it too.
    const QChar* lastTable = nullptr;
    qsizetype lastTableSize = -1;
    bool lastOfTable = false;
    for (int place = 0; place < std::ssize(fields); ++place) {
        const RowWriterSource& field = fields[place];
        const QString& base = field.baseTable;
        if (base.constData() != lastTable || base.size() != lastTableSize) {
            lastTable = base.constData();
            lastTableSize = base.size();
            lastOfTable = sameName(base, tableName) || sameName(base, table.name);
        }
        if (!lastOfTable || field.kind != fkData)
            continue;
        const qsizetype known = byColumn.size();
        int& column = byColumn[nameInCapitals(field.baseColumn)];
        if (byColumn.size() == known)
            continue; // the first field of the column writes it
        column = place;
        layout.stored.push_back(place);
        if (field.autoIncrement)
            layout.identity = place;
    }
    for (const QString& column : table.primaryKey)
        layout.key.push_back(byColumn.value(nameInCapitals(column), -1));
    if (std::ranges::count(layout.key, -1) > 0)
        layout.key.clear();
    if (layout.key.empty() && layout.identity >= 0)
        layout.key = {layout.identity};
    return layout;
}

bool sameText(const QString& left, const QString& right) {
    return (left.constData() == right.constData() && left.size() == right.size()) || left == right;
}

/// The layout of fields that tell the same as those of a query met before, as a query opened afresh on a statement
/// read before does: a save opens its document's tables anew each time. Kept for the last few tables and fields.
const WriterLayout& layoutOf(const std::shared_ptr<const sql::TableInfo>& table, const QString& tableName,
                             std::span<const RowWriterSource> fields) {
    struct Kept {
        std::shared_ptr<const sql::TableInfo> table;
        QString tableName;
        std::vector<RowWriterSource> fields;
        WriterLayout layout;
    };
    thread_local std::array<Kept, 32> kept;
    thread_local size_t next = 0;
    const auto tellsTheSame = [](const RowWriterSource& left, const RowWriterSource& right) {
        return left.kind == right.kind && left.autoIncrement == right.autoIncrement &&
               sameText(left.baseColumn, right.baseColumn) && sameText(left.baseTable, right.baseTable);
    };
    for (const Kept& known : kept) {
        if (known.table == table && known.fields.size() == fields.size() && sameText(known.tableName, tableName) &&
            std::ranges::equal(known.fields, fields, tellsTheSame))
            return known.layout;
    }
    Kept& made = kept[next];
    next = (next + 1) % kept.size();
    made = {table, tableName, {fields.begin(), fields.end()}, layoutFor(*table, tableName, fields)};
    for (RowWriterSource& field : made.fields)
        field.field = nullptr; // only what it told is compared
    return made.layout;
}

} // namespace

void RowWriter::ColumnValues::add(const QString& column, const Value& value) {
    columns << column;
    values.push_back(value);
}

RowWriter::RowWriter(TupQuery& query)
    : query(query), fieldsStamp(query.fieldsStamp()), updateTable(query.UpdateTable),
      sqlText(query.UpdateTable.isEmpty() ? query.SQL : QString()),
      tableName(query.UpdateTable.isEmpty() ? tableOfMostColumns(query) : query.UpdateTable) {
    sources.reserve(query.Fields().size());
    for (const Field* field : query.Fields())
        sources.push_back({field, field->BaseTable, field->BaseColumn, field->FieldKind, field->AutoIncrement});
    if (!tableName.isEmpty())
        table = query.connection().tableInfo(tableName);
    if (!table)
        throw Error(QString("%1: bu sorgunun kayıtları değiştirilemez.").arg(query.Name));

    const std::vector<Field*>& fields = query.Fields();
    const WriterLayout& layout = layoutOf(table, tableName, sources);
    stored.reserve(layout.stored.size());
    for (const int place : layout.stored)
        stored.push_back(fields[place]);
    for (const int place : layout.key)
        key.push_back(fields[place]);
    identity = layout.identity >= 0 ? fields[layout.identity] : nullptr;
}

bool RowWriter::fits() const {
    if (query.fieldsStamp() != fieldsStamp || query.UpdateTable != updateTable ||
        (updateTable.isEmpty() && query.SQL != sqlText) || query.Fields().size() != sources.size())
        return false;
    for (size_t place = 0; place < sources.size(); ++place) {
        const Field& field = *query.Fields()[place];
        const Source& source = sources[place];
        if (&field != source.field || field.FieldKind != source.kind || field.AutoIncrement != source.autoIncrement ||
            field.BaseColumn != source.baseColumn || field.BaseTable != source.baseTable)
            return false;
    }
    // A table described again, as after a change of its columns, gives a new description.
    return query.connection().tableInfo(tableName) == table;
}

void RowWriter::forgetRows() {
    hiddenKeys.reset();
    batch.clear();
}

/// Makes the record hold what the table will hold: an amount at its column's places, and a price, a quantity or a
/// rate, whose FLOAT column has none, at the 15 digits of a double, without the noise of the arithmetic behind it.
void RowWriter::fitToColumns() {
    for (const Field* field : stored) {
        const double* value = field->value().getIf<double>();
        if (!value)
            continue;
        if (field->DataType == ftBCD) {
            // Most amounts are at their places already, and the record keeps what it holds to the last bit.
            if (const double fitted = roundDecimal(*value, field->Size);
                std::bit_cast<quint64>(fitted) != std::bit_cast<quint64>(*value))
                query.store(*field, fitted);
        } else if (field->DataType == ftFloat) {
            if (const double fitted = withoutBinaryNoise(*value); fitted != *value)
                query.store(*field, fitted);
        }
    }
}

void RowWriter::insertCurrent() {
    fitToColumns();
    Write write{Write::Insert};
    write.set.values.reserve(stored.size());
    // The records of a query mostly fill the same columns: those of the last record are listed again only for others,
    // and the records that share them share their list.
    filledColumns.resize(stored.size());
    bool sameColumns = filledColumnNames.has_value();
    for (size_t place = 0; place < stored.size(); ++place) {
        const Field* field = stored[place];
        const bool filled = field->InUpdate && !field->AutoIncrement && !field->IsNull();
        if (filled)
            write.set.values.push_back(field->value());
        sameColumns &= filledColumns[place] == filled;
        filledColumns[place] = filled;
    }
    if (!sameColumns) {
        filledColumnNames.emplace();
        filledColumnNames->reserve(std::ssize(write.set.values));
        for (size_t place = 0; place < stored.size(); ++place) {
            if (filledColumns[place])
                filledColumnNames->append(stored[place]->BaseColumn);
        }
    }
    write.set.columns = *filledColumnNames;
    if (!identity)
        return submit(std::move(write));

    if (query.BatchUpdates)
        throw Error(QString("%1: anahtarını sunucunun verdiği kayıtlar toplu yazılamaz.").arg(query.Name));
    insert(write.set);
    query.store(*identity, query.connection().scalar("SELECT SCOPE_IDENTITY()").toInt64());
}

void RowWriter::updateCurrent() {
    fitToColumns();
    Write write{Write::Update};
    for (const Field* field : stored) {
        if (field->InUpdate && !field->AutoIncrement && field->changed())
            write.set.add(field->BaseColumn, field->value());
    }
    if (write.set.columns.isEmpty())
        return;
    identify(write);
    submit(write);
    followKeyChange(write.set);
}

void RowWriter::deleteCurrent() {
    Write write{Write::Delete};
    identify(write);
    submit(std::move(write));
}

void RowWriter::identify(Write& write) {
    if (!key.empty()) {
        for (const Field* field : key)
            write.where.add(field->BaseColumn, field->OldValue());
        return;
    }
    if (!hiddenKeys)
        findHiddenKeys();
    if (const auto hidden = hiddenKeys->find(query.GetBookmark()); hidden != hiddenKeys->end()) {
        write.where = {table->primaryKey, hidden->second};
        return;
    }
    write.byKey = false;
    for (const Field* field : stored) {
        if (field->DataType != ftBlob && field->DataType != ftMemo)
            write.where.add(field->BaseColumn, field->OldValue());
    }
}

/// Runs the query again with the key added to its columns, and gives each record the key of a row with its values.
void RowWriter::findHiddenKeys() {
    hiddenKeys.emplace();
    const qsizetype from = findKeyword(query.SQL, u"FROM");
    if (table->primaryKey.isEmpty() || from < 0 || findKeyword(query.SQL, u"DISTINCT") >= 0)
        return;
    QString keyColumns;
    for (const QString& column : table->primaryKey)
        keyColumns += QString(", %1.%2 ").arg(firstTableAlias(query.SQL), bracketed(column));

    sql::Result result;
    try {
        const sql::GuardedStatements mayFail(query.connection());
        result = query.run(QString(query.SQL).insert(from, '\n' + keyColumns)).results.at(0);
    } catch (const SqlError& error) {
        if (error.kind == SqlError::Kind::ConnectionLost || error.kind == SqlError::Kind::Deadlock)
            throw;
        return; // the text does not allow it, so rows are told apart by their values
    }
    const auto keyStart = result.columns.size() - table->primaryKey.size();
    if (!sameName(result.columns[keyStart].baseTable, stored.front()->BaseTable))
        return;

    std::multimap<QString, Values> keysByContent;
    const auto contentOf = [&](const auto& valueOf) {
        QString content;
        for (const Field* field : stored)
            content += valueOf(*field).toString() + QChar(0);
        return content;
    };
    for (const Values& row : result.rows) {
        const auto content = contentOf([&](const Field& field) { return row[field.Index()]; });
        keysByContent.emplace(content, Values(row.begin() + keyStart, row.end()));
    }
    for (const auto& record : query.allRecords()) {
        const bool isCurrent = record->id == query.GetBookmark();
        const auto content = contentOf(
            [&](const Field& field) { return isCurrent ? field.OldValue() : record->at(TupQuery::slotOf(field)); });
        if (const auto row = keysByContent.lower_bound(content); row != keysByContent.end() && row->first == content)
            (*hiddenKeys)[record->id] = keysByContent.extract(row).mapped();
    }
}

void RowWriter::followKeyChange(const ColumnValues& set) {
    if (!hiddenKeys || !hiddenKeys->contains(query.GetBookmark()))
        return;
    for (qsizetype place = 0; place < set.columns.size(); ++place) {
        if (const qsizetype inKey = table->primaryKey.indexOf(set.columns[place]); inKey >= 0)
            hiddenKeys->at(query.GetBookmark())[inKey] = set.values[place];
    }
}

void RowWriter::submit(Write write) {
    if (query.BatchUpdates)
        batch.push_back(std::move(write));
    else
        perform(write);
}

void RowWriter::insert(const ColumnValues& row) {
    if (row.columns.isEmpty()) {
        query.connection().run(QString("INSERT INTO %1 DEFAULT VALUES").arg(tableName));
        return;
    }
    // The records of a query mostly fill the same columns, so the statement is written again only for others. The
    // writer of a query made anew, as each save of a document makes its own, takes the statement that the last
    // record inserted alone into the table had, where it fills the same columns.
    if (row.columns != insertColumns || insertText.isEmpty()) {
        thread_local QHash<QString, std::pair<QStringList, QString>> lastInsertInto;
        auto& [lastColumns, lastText] = lastInsertInto[tableName];
        if (row.columns != lastColumns || lastText.isEmpty()) {
            QString columns, places;
            for (qsizetype place = 0; place < row.columns.size(); ++place) {
                columns += ", " + bracketed(row.columns[place]);
                places += ", :V" + QString::number(place);
            }
            lastText = QString("INSERT INTO %1 (%2) VALUES (%3)").arg(tableName, columns.mid(2), places.mid(2));
            lastColumns = row.columns;
        }
        insertText = lastText;
        insertColumns = row.columns;
    }
    if (query.insertsWithNextStatement && !identity)
        return query.connection().writeAtOnce({.text = insertText,
                                               .parameters = row.values,
                                               .failed = query.insertsWithNextStatement,
                                               .tolerated = true});
    query.connection().run(insertText, row.values);
}

void RowWriter::perform(const Write& write) {
    if (write.kind == Write::Insert)
        return insert(write.set);

    QStringList assignments, conditions;
    Values keyValues;
    for (const QString& column : write.set.columns)
        assignments << QString("%1 = :V%2").arg(bracketed(column), QString::number(assignments.size()));
    for (const Value& value : write.where.values) {
        const QString column = bracketed(write.where.columns[conditions.size()]);
        conditions << (value.isNull() ? column + " IS NULL" : column + " = :K" + QString::number(conditions.size()));
        if (!value.isNull())
            keyValues.push_back(value);
    }
    const QString where = conditions.isEmpty() ? "" : " WHERE " + conditions.join(" AND ");

    sql::Connection& connection = query.connection();
    if (!write.byKey) {
        const int rows =
            connection.run("SELECT COUNT(*) FROM " + tableName + where, keyValues).results[0].rows[0][0].toInt();
        if (rows != 1)
            throw rowCountError(rows);
    }
    Values values = write.set.values;
    values.insert(values.end(), keyValues.begin(), keyValues.end());
    const QString command = write.kind == Write::Update ? "UPDATE " + tableName + " SET " + assignments.join(", ")
                                                        : "DELETE FROM " + tableName;
    if (const int rows = connection.run(command + where, values).rowsAffected; rows != 1)
        throw rowCountError(rows);
}

/// The deletions that follow `first` in the batch and can go in one statement with it: rows told by the same whole
/// key, without a null, that differ in its last column alone, as the lines of one document do. Answers the end of
/// them; the one after `first` when none can.
RowWriter::Writes::const_iterator RowWriter::deletionsAlongWith(Writes::const_iterator first) const {
    constexpr qsizetype mostTogether = 1000;
    const auto byWholeKey = [&](const Write& write) {
        return write.kind == Write::Delete && write.byKey && !write.where.values.empty() &&
               std::ranges::none_of(write.where.values, [](const Value& value) { return value.isNull(); });
    };
    auto last = first + 1;
    if (!byWholeKey(*first))
        return last;
    const size_t lastColumn = first->where.values.size() - 1;
    const auto alongWithFirst = [&](const Write& write) {
        return byWholeKey(write) && write.where.columns == first->where.columns &&
               std::equal(write.where.values.begin(), write.where.values.begin() + lastColumn,
                          first->where.values.begin());
    };
    while (last != batch.end() && last - first < mostTogether && alongWithFirst(*last))
        ++last;
    return last;
}

/// One statement for the deletions from `first` to `last`, which `deletionsAlongWith` gathered. As a deletion alone
/// does, it raises unless every row was there, and the batch's transaction then takes it back.
void RowWriter::deleteTogether(Writes::const_iterator first, Writes::const_iterator last) {
    const ColumnValues& key = first->where;
    const qsizetype leading = key.columns.size() - 1;
    QStringList conditions;
    Values values(key.values.begin(), key.values.begin() + leading);
    for (qsizetype column = 0; column < leading; ++column)
        conditions << QString("%1 = :K%2").arg(bracketed(key.columns[column])).arg(column);
    QStringList places;
    for (auto write = first; write != last; ++write) {
        places << ":K" + QString::number(values.size());
        values.push_back(write->where.values.back());
    }
    conditions << QString("%1 IN (%2)").arg(bracketed(key.columns.back()), places.join(", "));
    const int rows =
        query.connection().run("DELETE FROM " + tableName + " WHERE " + conditions.join(" AND "), values).rowsAffected;
    if (rows != last - first)
        throw rowCountError(rows < last - first ? 0 : rows);
}

void RowWriter::writeBatch() {
    sql::Connection& connection = query.connection();
    // New rows that nothing of the transaction waits for go with its next statement, in sets, where the query asks
    // for it; its refusal of them there ends the work inside `UnguardedStatements` as a statement of their own would.
    if (query.insertsWithNextStatement && !identity && connection.transactionCount() > 0 &&
        std::ranges::all_of(batch, [](const Write& write) { return write.kind == Write::Insert; })) {
        for (auto write = batch.cbegin(); write != batch.cend();) {
            const QStringList& columns = write->set.columns;
            std::vector<Values> rows;
            for (; write != batch.cend() && write->set.columns == columns; ++write)
                rows.push_back(write->set.values);
            connection.writeAtOnce({.table = tableName,
                                    .columns = columns,
                                    .rows = std::move(rows),
                                    .failed = query.insertsWithNextStatement});
        }
        batch.clear();
        return;
    }
    Transaction transaction(connection);
    for (auto write = batch.cbegin(); write != batch.cend();) {
        if (write->kind == Write::Delete) {
            const auto last = deletionsAlongWith(write);
            if (last - write > 1)
                deleteTogether(write, last);
            else
                perform(*write);
            write = last;
            continue;
        }
        if (write->kind != Write::Insert) {
            perform(*write++);
            continue;
        }
        const QStringList& columns = write->set.columns;
        std::vector<Values> rows;
        for (; write != batch.cend() && write->kind == Write::Insert && write->set.columns == columns; ++write)
            rows.push_back(write->set.values);
        query.connection().insertRows(tableName, columns, rows);
    }
    transaction.commit();
    batch.clear();
}

} // namespace kavrel
