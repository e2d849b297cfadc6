#include "schema/views/lookup_views.h"

#include "schema/objects/object_writer.h"
#include "schema/upgrade/stored_schema.h"
#include "schema/views/lookup_rules.h"

namespace kavrel::schema {
namespace {

struct KindView {
    const char* header;
    const char* name;
    int kind;
};

constexpr KindView kindViews[] = {
    {"INVOICE", "VT_SATISFATURALARI", 101},          {"INVOICE", "VT_SATISIADEFATURALARI", 104},
    {"INVOICE", "VT_SATINALMAFATURALARI", 201},      {"INVOICE", "VT_SATINALMAIADEFATURALARI", 204},
    {"ORDERS", "VT_SATISSIPARISLERI", 103},          {"ORDERS", "VT_SATINALMASIPARISLERI", 203},
    {"STOCKRECEIPT", "VT_STOKGIRISISLEMLERI", 302},  {"STOCKRECEIPT", "VT_STOKCIKISISLEMLERI", 303},
    {"DELIVERY", "VT_SATISIRSALIYELERI", 102},       {"DELIVERY", "VT_SATINALMAIRSALIYELERI", 202},
    {"BANKRECEIPT", "VT_BANKAGELENHAVALELERI", 602}, {"BANKRECEIPT", "VT_BANKAGIDENHAVALELERI", 603},
    {"BANKRECEIPT", "VT_BANKAVIRMALARI", 604},       {"EXPREVRECEIPT", "VT_BANKAGIDERLERI", 611},
    {"EXPREVRECEIPT", "VT_KASAGELIRLERI", 709},      {"EXPREVRECEIPT", "VT_KASAGIDERLERI", 705},
    {"EXPREVRECEIPT", "VT_GELIRFISLERI", 802},       {"EXPREVRECEIPT", "VT_GIDERFISLERI", 803},
    {"CASHRECEIPT", "VT_NAKITODEMELER", 403},        {"CASHRECEIPT", "VT_BANKAYAYATANLAR", 404},
    {"CASHRECEIPT", "VT_NAKITTAHSILATLAR", 406},     {"CASHRECEIPT", "VT_BANKADANCEKILENLER", 407},
    {"CASHRECEIPT", "VT_CARIVIRMANLAR", 408},
};

bool hasViews(const QString& table) {
    static const QStringList without{"JOBWORKERSCE",     "PJOBWORKTIMEOCE", "PRECEIPTSTOPSCE",
                                     "PRECEIPTERRORSCE", "PWSJOBCE",        "COMBO"};
    return !without.contains(table) && !table.startsWith("USR");
}

/// Lookups that read the same row of another table read it once, in one OUTER APPLY, where the row answers enough
/// of them: a scalar subquery is a plan of its own, which the server starts and runs for each row of the view, while
/// a join costs more to start than two or three such subqueries. On PostgreSQL 15, for one row of the view a join
/// came out even with five subqueries of the same row, and for eight rows it was faster from four. The apply shows
/// only the names of the view's columns, which no column of the view's table has, so that those stay unambiguous.
constexpr int lookupsWorthAJoin = 5;
/// The lines of a document or a card are read together, by their document: for the ten lines of an invoice, joins
/// of the rows that answer three lookups each took a fifth off the reading, and for a hundred lines nearly half,
/// while for a document without lines they cost some 0.04 ms more to start.
constexpr int lookupsWorthAJoinOfLines = 3;

/// Whether the table holds the numbered lines of a document or a card, which are read together.
bool holdsLines(const sql::TableInfo& table) { return table.primaryKey.contains("ITEMNO", Qt::CaseInsensitive); }

View makeView(const QString& name, const std::vector<ViewColumn>& columns, const QString& source,
              int worthAJoin = lookupsWorthAJoin) {
    const auto rowOf = [](const ViewColumn& column) { return column.row->table + '\n' + column.row->conditions; };
    QHash<QString, int> readings;
    for (const ViewColumn& column : columns)
        if (column.row)
            ++readings[rowOf(column)];

    QStringList names, lines, rows;
    QHash<QString, QString> aliases;
    QHash<QString, QStringList> values;
    for (const ViewColumn& column : columns) {
        names << column.name;
        if (column.row && readings[rowOf(column)] >= worthAJoin) {
            const QString row = rowOf(column);
            if (!aliases.contains(row)) {
                aliases.insert(row, bracketed("ROW" + QString::number(aliases.size() + 1)));
                rows << row;
            }
            values[row] << QString(column.row->value).replace("{row}", "[R]") + " AS " + bracketed(column.name);
            lines << aliases[row] + '.' + bracketed(column.name);
        } else {
            lines << (column.expression.isEmpty() ? "" : column.expression + " AS ") + bracketed(column.name);
        }
    }
    QString from = source;
    for (const QString& row : rows) {
        const QString table = row.section('\n', 0, 0), conditions = row.section('\n', 1);
        from += QString("\nOUTER APPLY (SELECT %1 FROM %2 AS [R] WHERE %3) AS %4")
                    .arg(values[row].join(", "), bracketed(table), QString(conditions).replace("{row}", "[R]"),
                         aliases[row]);
    }
    return {
        {"VIEW", name, "CREATE VIEW " + bracketed(name) + " AS\nSELECT " + lines.join(",\n       ") + "\nFROM " + from},
        names};
}

/// A yarn card with the descriptions of its codes in place of the codes.
View yarnDetailView(sql::Connection& db) {
    const QStringList described{"PTHREADNO", "PTHREADUNIT", "PTHREADCODE", "PTHREADTYPE",
                                "PHYSICAL",  "COLOURCODE",  "STOCKID",     "TOUR"};
    const auto table = storedTable(db, "PTHREADCARD");
    std::vector<ViewColumn> columns;
    for (const auto& column : table->columns) {
        if (column.name == "PTHREADCARDID")
            std::ranges::copy(lookupColumns(*table, table->name, column.name, described), std::back_inserter(columns));
        if (!described.contains(column.name))
            columns.push_back({column.name, {}, {}});
    }
    return makeView("VE_PTHREADCARDDETAY", columns, table->name);
}

View reportView(const View& lookups, const ShortNames& names, const QString& table) {
    const QString prefix = names.ofTable(table) + '_';
    std::vector<ViewColumn> columns;
    QSet<QString> taken;
    for (const QString& column : lookups.columns) {
        QString name = names.ofColumn(column);
        if (column == "PPROCESSTYPE" && (table == "PPROTECCONTT" || table == "PPROTECCONTTFREQ"))
            name.prepend('P');
        // Two columns may share a short name; the later one goes by its own.
        if (taken.contains(name.toUpper()))
            name = column;
        while (taken.contains(name.toUpper()))
            name += '_';
        taken << name.toUpper();
        columns.push_back({prefix + name, bracketed(column), {}});
    }
    const QString withoutCancelled = table == "INVOICE" ? "\nWHERE ISNULL(STATUS, 0) <> 4" : "";
    return makeView("VT_" + names.ofTable(table), columns, lookups.object.name + withoutCancelled);
}

void TipliViewOlustur(sql::Connection& db, ObjectWriter& writer, const ShortNames& names, const QString& lineTable,
                      const View& lines) {
    for (const KindView& each : kindViews) {
        const QString headerTable = each.header;
        if (headerTable + "ITEM" != lineTable)
            continue;
        const View header = reportView(lookupView(db, headerTable), names, headerTable);
        writer.write(header.object);

        const auto column = [&](const QString& table, const QString& name) {
            return bracketed(names.ofTable(table) + '_' + names.ofColumn(name));
        };
        QStringList conditions;
        for (const QString key : {"COMPANYID", "CPERIODID", "RECEIPTID"})
            conditions << column(headerTable, key) + " = " + column(lineTable, key);
        conditions << column(headerTable, "TRANSTYPE") + " = " + QString::number(each.kind);

        std::vector<ViewColumn> columns;
        for (const QString& name : header.columns + lines.columns)
            columns.push_back({name, {}, {}});
        const QString source = bracketed(header.object.name) + ", " + bracketed(lines.object.name);
        writer.write(makeView(each.name, columns, source + "\nWHERE " + conditions.join(" AND ")).object);
    }
}

QHash<QString, QString> readShortNames(sql::Connection& db, const QString& table, const QString& key) {
    QHash<QString, QString> names;
    // The Turkish row comes last, and so holds.
    const auto found = db.select("SELECT " + key + ", SHORTNAME FROM " + table +
                                 " WHERE SHORTNAME <> '' ORDER BY CASE WHEN LANGID = 1 THEN 1 ELSE 0 END");
    for (const Values& row : found.rows)
        names.insert(row[0].toString().trimmed().toUpper(), row[1].toString().trimmed());
    return names;
}

} // namespace

ShortNames::ShortNames(sql::Connection& db)
    : tables(readShortNames(db, "GLBTABLEDESC", "TABLENAME")),
      columns(readShortNames(db, "GLBFIELDTITLES", "FIELDNAME")) {
    // Tables that share a short name would overwrite each other's view, so only the first keeps it.
    QStringList names = tables.keys();
    names.sort();
    QSet<QString> taken;
    for (const QString& table : names) {
        const QString shortName = tables[table].toUpper();
        if (taken.contains(shortName))
            tables.remove(table);
        taken << shortName;
    }
}

View lookupView(sql::Connection& db, const QString& table) {
    const auto stored = storedTable(db, table);
    auto columns = columnsWithLookups(*stored);
    if (table == "DOCUMENTTYPE")
        std::erase_if(columns, [](const ViewColumn& column) { return !column.expression.isEmpty(); });
    return makeView("VE_" + table, columns, table, holdsLines(*stored) ? lookupsWorthAJoinOfLines : lookupsWorthAJoin);
}

void GorunumGuncelle(sql::Connection& db, ObjectWriter& writer, const ShortNames& names, const QString& table) {
    if (!hasViews(table))
        return;
    if (table == "PTHREADCARD")
        writer.write(yarnDetailView(db).object);
    const View lookups = lookupView(db, table);
    writer.write(lookups.object);
    const View report = reportView(lookups, names, table);
    writer.write(report.object);
    TipliViewOlustur(db, writer, names, table, report);
}

} // namespace kavrel::schema
