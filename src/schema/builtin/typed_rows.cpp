#include "schema/builtin/typed_rows.h"

#include "schema/tables/table_definition.h"

namespace kavrel::schema {
namespace {

const ColumnDefinition& columnOf(const QString& table, const QString& name) {
    const TableDefinition* definition = findTable(table);
    const ColumnDefinition* column = definition ? definition->column(name) : nullptr;
    if (!column)
        throw Error("Built-in data names an unknown column: " + table + u'.' + name);
    return *column;
}

Value typedValue(const ColumnDefinition& column, const QString& text) {
    if (column.typeName.endsWith("CHAR") || column.typeName.endsWith("TEXT")) {
        if (column.size > 0 && text.size() > column.size)
            throw Error("Built-in text is too long for " + column.name + ": " + text);
        return text.isNull() ? QString("") : text;
    }
    if (text.isEmpty())
        return Null;
    if (column.typeName.endsWith("BINARY"))
        return QByteArray::fromHex(text.toLatin1());
    const Value number(text);
    if (column.typeName == "BIT")
        return number.toInt() != 0;
    return column.typeName.endsWith("INT") ? Value(number.toInt()) : Value(number.toDouble());
}

} // namespace

Rowset typedRows(const QString& table, const DataRows& rows, const DataRow& shared) {
    DataRow everyColumn = shared;
    for (const DataRow& row : rows)
        everyColumn.insert(row);

    Rowset typed{everyColumn.keys(), std::vector<Values>(rows.size())};
    for (const QString& name : typed.columns) {
        const ColumnDefinition& column = columnOf(table, name);
        for (size_t i = 0; i < rows.size(); ++i)
            typed.rows[i].push_back(typedValue(column, shared.value(name, rows[i].value(name))));
    }
    return typed;
}

} // namespace kavrel::schema
