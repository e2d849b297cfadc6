#pragma once

#include "platform/sql/connection.h"
#include "schema/objects/database_object.h"

#include <QHash>

namespace kavrel::schema {

class ObjectWriter;

struct View {
    DatabaseObject object;
    QStringList columns;
};

/// VE_<table>: the stored table's columns, with a readable name beside each key and code.
View lookupView(sql::Connection& db, const QString& table);

/// The Turkish names that the report views use, from GLBTABLEDESC and GLBFIELDTITLES.
class ShortNames {
public:
    explicit ShortNames(sql::Connection& db);

    QString ofTable(const QString& table) const { return tables.value(table, table); }
    QString ofColumn(const QString& column) const { return columns.value(column, column); }

private:
    QHash<QString, QString> tables;
    QHash<QString, QString> columns;
};

/// Writes the views of one table: VE_<table>, the report view VT_<short name>, and for the line table of a document
/// one view for each document kind.
void GorunumGuncelle(sql::Connection& db, ObjectWriter& writer, const ShortNames& names, const QString& table);

} // namespace kavrel::schema
