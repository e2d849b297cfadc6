#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace kavrel::schema {

struct ColumnDefinition {
    static constexpr int Max = -1;

    QString name;
    QString typeName;      ///< Upper case, without its size: "INT", "NVARCHAR", "DECIMAL".
    int size = 0;          ///< Length or precision; 0 when the type has none, `Max` for (MAX).
    int scale = 0;         ///< Digits after the point of a DECIMAL.
    bool notNull = false;  ///< True for key and identity columns too.
    bool identity = false; ///< IDENTITY (1, 1).
    bool secret = false;   ///< Written SECRET: a password or key, enciphered or hashed, as NVARCHAR.
    QString defaultValue;  ///< An SQL literal; empty when the column has no default.
    /// The T-SQL expression of the table's other columns that the server keeps the value of, on every write; empty
    /// for a column that is written. Its type is the expression's.
    QString formula;

    /// The type as SQL writes it: "INT", "NVARCHAR(30)", "DECIMAL(18,2)".
    QString type() const;
};

struct IndexDefinition {
    QString name;        ///< "IX_" + table, or "IX_" + table + "_" + number; a few have names of their own.
    QStringList columns; ///< Plain column names in key order.
    QStringList included;
    bool unique = false;
};

/// A scalar function, "GET" + table + column, that returns one column of the row with a given key.
struct LookupDefinition {
    enum class Result {
        Value,       ///< The column as stored.
        TypeText,    ///< The text of a type code, through dbo.GETTYPEVALUE.
        SpecialCode, ///< The code, "-" and its description in GLBSPECDEF.
    };

    QString column;
    QStringList keys; ///< Besides the company and the period.
    Result result = Result::Value;
};

struct TableDefinition {
    int number = 0;
    QString name;
    QString description; ///< Turkish; its first 50 characters are the table's caption.
    QString kind;        ///< "T" or "H"; the two are treated alike.
    std::vector<ColumnDefinition> columns;
    QStringList primaryKey; ///< Empty for a table without a key.
    /// The share of each page, in percent, that inserts fill, so that a row changed later has room for its new
    /// version on its own page; 0 for full pages.
    int fillFactor = 0;
    std::vector<IndexDefinition> indexes;
    std::vector<LookupDefinition> lookups;

    /// The column of that name, in any letter case; null when there is none.
    const ColumnDefinition* column(const QString& columnName) const;
};

/// Every table of the database, in the order of the registry. Read once; safe to call from any thread.
std::span<const TableDefinition> allTables();

/// The table of that name, in any letter case; null when there is none.
const TableDefinition* findTable(const QString& name);

/// The module that the table list and GLBTABLEDESC show a table under.
struct TableModule {
    QString name;
    int id = 0;
};

/// The module that owns a table number; empty for a number outside every range.
TableModule moduleOfTable(int number);

} // namespace kavrel::schema
