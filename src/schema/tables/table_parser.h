#pragma once

#include "schema/tables/table_definition.h"

#include <QHash>

namespace kavrel::schema {

/// Reads the ".tables" files, whose format README.md in this folder describes.
class TableParser {
public:
    /// Adds the tables and column sets of one file. A set must be read before its first use.
    /// A mistake raises `Error`, whose text begins with the file and line.
    void parse(const QString& fileName, const QString& text);

    std::vector<TableDefinition> takeTables() { return std::move(m_tables); }

private:
    void parseLine(const QString& line);
    void beginTable(const QString& line);
    void beginColumnSet(const QString& name);
    void useColumnSet(const QString& name);
    void addColumns(const QString& line);
    void addColumn(ColumnDefinition column);
    void setKey(const QString& line);
    void addIndex(const QString& line);
    void addLookups(const QString& line);

    std::vector<ColumnDefinition>& openColumns();
    TableDefinition& openTable();
    QStringList existingColumns(const QString& columnList);

    enum class Block { None, Table, ColumnSet };

    std::vector<TableDefinition> m_tables;
    QHash<QString, std::vector<ColumnDefinition>> m_columnSets;
    Block m_block = Block::None;
    QString m_openSet;
};

} // namespace kavrel::schema
