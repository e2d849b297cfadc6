#include "schema/upgrade/table_upgrade.h"

#include "platform/data/document_writes.h"
#include "schema/tables/table_script.h"
#include "schema/upgrade/key_counters.h"
#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

/// The old table's name during its rebuild. A table of that name that another run or a user left behind is no
/// concern of this one: it is left as it is, and the work table takes the next free name.
QString freeWorkTable(sql::Connection& db) {
    QString name = "XTempBackup";
    for (int number = 2; ObjectVarmi(db, name); ++number)
        name = "XTempBackup" + QString::number(number);
    return name;
}

std::vector<IndexDefinition> indexesOf(const TableDefinition& table) {
    auto indexes = table.indexes;
    if (auto index = keyCounterIndex(table))
        indexes.push_back(std::move(*index));
    return indexes;
}

/// What the old rows get in a column that is new to them; empty to leave that to the column.
QString initialValue(const TableDefinition& table, const ColumnDefinition& defined, const sql::Column& column) {
    const QString name = table.name + '.' + column.name;
    if (name == "GLBPIVOTDISP.PIVOTNAME" || name == "PJOBWORKTIMEO.ITEMTYPE")
        return "1";
    if (column.nullable || column.identity || !defined.defaultValue.isEmpty())
        return {};
    return isText(column.type) ? "''" : "0";
}

/// Numbers may be rounded to the new type. Any other conversion must keep each value.
void refuseLossyConversion(sql::Connection& db, const QString& workTable, const sql::Column& from,
                           const sql::Column& to) {
    if (isNumber(from.type) && isNumber(to.type))
        return;
    const QString name = bracketed(from.name);
    const QString converted = "TRY_CAST(" + name + " AS " + typeOf(to) + ')';
    QString lost = converted + " IS NULL";
    if (!isText(from.type) || isText(to.type))
        lost += " OR CAST(" + converted + " AS " + typeOf(from) + ") <> " + name;

    const Value sample =
        db.scalar("SELECT TOP 1 " + name + " FROM " + workTable + " WHERE " + name + " IS NOT NULL AND (" + lost + ')');
    if (!sample.isNull()) {
        throw Error(QString("%1 alanındaki '%2' değeri %3 tipinden %4 tipine kayıpsız çevrilemiyor.")
                        .arg(from.name, sample.toString().left(50), typeOf(from), typeOf(to)));
    }
}

/// Copies the rows of the work table into the new table.
void KayitlariAt(sql::Connection& db, const QString& workTable, const sql::TableInfo& old,
                 const TableDefinition& table) {
    QStringList columns, values;
    bool copiesIdentity = false;
    const auto target = storedTable(db, table.name);
    for (const sql::Column& column : target->columns) {
        if (isComputed(column))
            continue;
        QString value;
        if (const sql::Column* source = findColumn(old, column.name)) {
            value = bracketed(source->name);
            copiesIdentity |= column.identity;
            if (typeOf(*source) != typeOf(column)) {
                refuseLossyConversion(db, workTable, *source, column);
                value = "CAST(" + value + " AS " + typeOf(column) + ')';
            }
        } else {
            value = initialValue(table, *table.column(column.name), column);
        }
        if (!value.isEmpty()) {
            columns << bracketed(column.name);
            values << value;
        }
    }
    if (columns.isEmpty())
        return;

    const QString insert = "INSERT INTO " + table.name + " (" + columns.join(", ") + ") SELECT " + values.join(", ") +
                           " FROM " + workTable;
    const QString identityInsert = "SET IDENTITY_INSERT " + table.name;
    db.execute(copiesIdentity ? identityInsert + " ON\n" + insert + '\n' + identityInsert + " OFF" : insert);
}

/// Rows that the new definition would refuse or misread.
void prepareOldRows(sql::Connection& db, const sql::TableInfo& old) {
    if (old.name != "PJOBWORKTIMEO")
        return;
    for (const QString multiplier : {"MATMULT", "EMPLOYEEMULT"}) {
        if (findColumn(old, multiplier))
            db.execute(QString("UPDATE PJOBWORKTIMEO SET %1 = 1 WHERE %1 = 0").arg(multiplier));
    }
}

/// Shares a task's cycle period out to those of its lines that have none, by their weights.
void ReplaceCyclePeriod(sql::Connection& db) {
    db.execute(R"(
        UPDATE I SET CYCLEPERIOD = P.CYCLEPERIOD / W.TOTAL * ISNULL(NULLIF(I.CYCLEOFCOE, 0), 1)
        FROM PPRODUCTPLANITEM I
        JOIN PPRODUCTPLANWS P ON P.COMPANYID = I.COMPANYID AND P.PID = I.PID AND P.PPARENTID IS NOT NULL
        JOIN (SELECT COMPANYID, PID, SUM(ISNULL(NULLIF(CYCLEOFCOE, 0), 1)) AS TOTAL FROM PPRODUCTPLANITEM GROUP BY COMPANYID, PID) W
          ON W.COMPANYID = I.COMPANYID AND W.PID = I.PID
        WHERE ISNULL(I.CYCLEPERIOD, 0) = 0)");
}

void removeRepeatedShifts(sql::Connection& db) {
    db.execute(R"(DELETE FROM PSHIFTSCHEDULER WHERE EXISTS (
        SELECT 1 FROM PSHIFTSCHEDULER F
        WHERE F.COMPANYID = PSHIFTSCHEDULER.COMPANYID AND F.PWORKSTATIONID = PSHIFTSCHEDULER.PWORKSTATIONID
          AND F.STARTTIME = PSHIFTSCHEDULER.STARTTIME AND F.FINISHTIME = PSHIFTSCHEDULER.FINISHTIME
          AND F.PSHIFTSCHEDULERID < PSHIFTSCHEDULER.PSHIFTSCHEDULERID))");
}

/// What a table carries besides its rows.
struct Attachments {
    std::vector<StoredIndex> indexes;
    QStringList triggers;
};

Attachments detach(sql::Connection& db, const QString& table) {
    Attachments attachments{storedIndexes(db, table), {}};
    const auto triggers = db.select(R"(
        SELECT t.name, m.definition FROM sys.triggers t JOIN sys.sql_modules m ON m.object_id = t.object_id
        WHERE t.parent_id = OBJECT_ID(:TABLE))",
                                    table);
    for (const Values& trigger : triggers.rows) {
        db.execute("DROP TRIGGER " + bracketed(trigger[0].toString()));
        static const QRegularExpression alter(R"(\bALTER(?=\s+TRIGGER\b))", QRegularExpression::CaseInsensitiveOption);
        attachments.triggers << trigger[1].toString().replace(alter, "CREATE");
    }
    for (const StoredIndex& index : attachments.indexes) {
        db.execute(index.primaryKey ? "ALTER TABLE " + table + " DROP CONSTRAINT " + bracketed(index.name)
                                    : "DROP INDEX " + bracketed(index.name) + " ON " + table);
    }
    return attachments;
}

void reattach(sql::Connection& db, const TableDefinition& table, const Attachments& attachments) {
    addMissingIndexes(db, table, {});
    const auto defined = indexesOf(table);
    const auto rebuilt = storedTable(db, table.name);
    for (const StoredIndex& index : attachments.indexes) {
        const bool isDefined = std::ranges::find(defined, index.name, &IndexDefinition::name) != defined.end();
        const auto isKept = [&](const QString& column) { return findColumn(*rebuilt, column) != nullptr; };
        if (!index.primaryKey && !isDefined && std::ranges::all_of(index.columns + index.included, isKept))
            db.execute(index.createStatement());
    }
    for (const QString& trigger : attachments.triggers)
        db.execute(trigger);
}

void rebuild(sql::Connection& db, const sql::TableInfo& old, const TableDefinition& table, bool keepOwnColumns) {
    const Attachments attachments = detach(db, table.name);
    prepareOldRows(db, old);
    const QString workTable = freeWorkTable(db);
    db.execute("EXEC sp_rename :OLD, :NEW", table.name, workTable);
    db.execute(createTableStatement(table));
    for (const sql::Column& column : old.columns) {
        if (keepOwnColumns && !table.column(column.name) && !isComputed(column))
            db.execute("ALTER TABLE " + table.name + " ADD " + bracketed(column.name) + ' ' + typeOf(column));
    }
    // The rows come back as they were, documents' too, as a maintenance of the stored data: none of them is saved.
    maintainDocuments({.tables = {table.name}}, db, [&] { KayitlariAt(db, workTable, old, table); });
    db.execute("DROP TABLE " + workTable);
    if (table.name == "PPRODUCTPLANITEM" && tableExists(db, "PPRODUCTPLANWS"))
        ReplaceCyclePeriod(db);
    reattach(db, table, attachments);
    db.execute("UPDATE STATISTICS " + table.name);
}

/// Whether the table was made without the room on its pages that its definition asks for. Rebuilt, its rows go to
/// pages with that room; a definition that no longer asks for it leaves the pages as they are.
bool pageFillDiffers(sql::Connection& db, const TableDefinition& table) {
    if (table.fillFactor == 0)
        return false;
    return db.scalar("SELECT fill_factor FROM sys.indexes WHERE object_id = OBJECT_ID(:TABLE) AND is_primary_key = 1",
                     table.name)
               .toInt() != table.fillFactor;
}

int generalGroupOf(const QString& table) {
    enum { Card = 1, Document = 2, Movement = 3 };
    if (table.contains("TRANS"))
        return Movement;
    return table.contains("ITEM") || findTable(table + "ITEM") ? Document : Card;
}

} // namespace

bool TableDefinitionDiffers(const sql::TableInfo& stored, const TableDefinition& table) {
    return std::ranges::any_of(table.columns, [&](const ColumnDefinition& column) {
        const sql::Column* found = findColumn(stored, column.name);
        return !found || typeOf(*found) != column.type() || isComputed(*found) != !column.formula.isEmpty();
    });
}

bool DosyaGuncelle(sql::Connection& db, const TableDefinition& table, bool Gelismis) {
    try {
        const auto stored = db.tableInfo(table.name);
        if (!stored) {
            db.execute(createTableStatement(table));
            addMissingIndexes(db, table, {});
            return true;
        }
        if (!Gelismis && !TableDefinitionDiffers(*stored, table) && !pageFillDiffers(db, table))
            return false;
        rebuild(db, *stored, table, !Gelismis);
        return true;
    } catch (const Error& error) {
        throw Error(error.message() + ' ' + table.name);
    }
}

int addMissingIndexes(sql::Connection& db, const TableDefinition& table, const QSet<QString>& existing) {
    int added = 0;
    for (const IndexDefinition& index : indexesOf(table)) {
        if (existing.contains(index.name))
            continue;
        if (index.unique && table.name == "PSHIFTSCHEDULER")
            removeRepeatedShifts(db);
        db.execute(createIndexStatement(table, index));
        ++added;
    }
    return added;
}

void UpdateTableDescription(sql::Connection& db, const std::vector<const TableDefinition*>& tables) {
    constexpr int captionSize = 50;
    QHash<QString, Values> described;
    auto found = db.select(
        "SELECT SHORTNAME, CAPTION, MODGROUPID, MODGROUPNAME, GENGROUPID, TABLENAME FROM GLBTABLEDESC WHERE LANGID = 1");
    for (Values& row : found.rows)
        described.insert(row.back().toString(), row);

    std::vector<Values> missing;
    for (const TableDefinition* table : tables) {
        if (table->name == "GLBTABLEDESC" || table->name == "AUTUSERS" || table->name == "GLBFIELDTITLES")
            continue;
        const Values stored = described.value(table->name);
        const QString shortName = stored.empty() ? "" : stored[0].toString();
        const TableModule module = moduleOfTable(table->number);
        Values wanted{shortName.isEmpty() || shortName == "T" ? table->name : shortName,
                      table->description.left(captionSize),
                      module.id,
                      module.name,
                      generalGroupOf(table->name),
                      table->name};
        if (stored.empty()) {
            wanted.insert(wanted.end(), {1, ""});
            missing.push_back(std::move(wanted));
        } else if (stored != wanted) {
            db.run(R"(UPDATE GLBTABLEDESC SET SHORTNAME = :SHORTNAME, CAPTION = :CAPTION, MODGROUPID = :MODULE,
                      MODGROUPNAME = :MODULENAME, GENGROUPID = :GENERAL WHERE LANGID = 1 AND TABLENAME = :TABLE)",
                   wanted);
        }
    }
    db.insertRows(
        "GLBTABLEDESC",
        {"SHORTNAME", "CAPTION", "MODGROUPID", "MODGROUPNAME", "GENGROUPID", "TABLENAME", "LANGID", "DESCRIPTION"},
        missing);
}

} // namespace kavrel::schema
