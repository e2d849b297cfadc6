#pragma once

#include "platform/sql/compiler/compiler.h"

namespace kavrel::sql {

enum class ObjectType {
    Table,
    View,
    Procedure,
    ScalarFunction,
    InlineFunction,
    TableFunction,
    // These belong to a table.
    Trigger,
    PrimaryKey,
    Unique,
    ForeignKey,
    Check,
    Default,
    Index,
};

struct StoredColumn : RelationColumn {
    ast::Identity counter; ///< of an identity column
    QString formula;       ///< of a computed column
};

/// A row of the catalogue.
struct StoredObject {
    static constexpr int clusteredIndex = 1;

    int id = 0; ///< 0 until it is stored
    QString key;
    QString name;
    ObjectType type = ObjectType::Table;
    int parent = 0;
    int session = 0; ///< the owner of a # or ## table
    QString source;  ///< of a view, routine or trigger; the expression of a check, default or filtered index
    QStringList uses;

    std::vector<StoredColumn> columns;      ///< of a table, view or table function
    std::vector<ast::KeyColumn> keyColumns; ///< of an index or constraint; of a table, its primary key
    QStringList included;
    int indexNumber = 0; ///< within its table; also of a primary key or unique constraint
    /// Of a clustered key, the share of each of its table's pages that inserts fill, in percent; 0 for full pages.
    int fillFactor = 0;
    bool unique = false;
    bool disabled = false;
    int references = 0; ///< the table that a foreign key points to

    QString outline;   ///< a digest of what its users are compiled against
    QString signature; ///< of a function in PostgreSQL
    QString compiled;  ///< a digest of its code in PostgreSQL; the clause of a disabled constraint

    bool inTempdb() const { return key.startsWith("tempdb."); }
    bool isFunction() const { return type >= ObjectType::ScalarFunction && type <= ObjectType::TableFunction; }

    /// The qualified name of a table or function in PostgreSQL.
    QString sql() const;
    QString schemaSql() const;

    /// The name of a constraint or index in PostgreSQL, where it must be unique beyond its table.
    QString memberSql() const;

    /// The position of a column, or -1.
    int columnIndex(const QString& column) const;

    /// A table as the compiler sees it.
    Relation relation() const;

    /// All that has no column of its own in the catalogue table, as JSON.
    QByteArray details() const;
    void readDetails(const QByteArray& json);
};

/// The columns of a query, as those of a view or a table function.
std::vector<StoredColumn> storedColumns(const std::vector<RelationColumn>& columns);

/// The code of `sys.objects.type`, and back.
QString typeCode(ObjectType type);
ObjectType typeOfCode(const QString& code);

/// A short digest, to tell whether a text has changed.
QString digest(const QString& text);

} // namespace kavrel::sql
