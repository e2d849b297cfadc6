#include "schema/tables/table_script.h"

namespace kavrel::schema {
namespace {

/// Column names are always bracketed, since some are words of SQL (KEY, ORDER, DATETIME).
QString bracketed(const QString& name) { return '[' + name + ']'; }

QString columnList(const QStringList& names) { return "([" + names.join("], [") + "])"; }

QString lookupExpression(const TableDefinition& table, const LookupDefinition& lookup) {
    switch (lookup.result) {
    case LookupDefinition::Result::TypeText:
        return "dbo.GETTYPEVALUE(" + lookup.column + ")";
    case LookupDefinition::Result::SpecialCode:
        return QString("%2 + '-' + (SELECT TOP 1 DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = @COMPANYID"
                       " AND ROOT = 'VE_%1' AND ROOTFIELD = '%2' AND CODE = %1.%2)")
            .arg(table.name, lookup.column);
    case LookupDefinition::Result::Value:
        break;
    }
    return lookup.column;
}

} // namespace

QStringList lookupParameters(const TableDefinition& table, const LookupDefinition& lookup) {
    QStringList parameters;
    if (table.column("COMPANYID"))
        parameters << "COMPANYID";
    // Callers look a ledger account up without knowing its period.
    if (table.column("CPERIODID") && table.name != "ACC")
        parameters << "CPERIODID";
    return parameters + lookup.keys;
}

QString lookupResultType(const TableDefinition& table, const LookupDefinition& lookup) {
    if (lookup.result == LookupDefinition::Result::TypeText)
        return "NVARCHAR(30)";
    return table.column(lookup.column)->type();
}

QString columnDeclaration(const ColumnDefinition& column) {
    if (!column.formula.isEmpty())
        return bracketed(column.name) + " AS (" + column.formula + ") PERSISTED";
    QString text = bracketed(column.name) + ' ' + column.type();
    if (column.identity)
        text += " IDENTITY (1, 1)";
    if (column.notNull)
        text += " NOT NULL";
    if (!column.defaultValue.isEmpty())
        text += " DEFAULT " + column.defaultValue;
    return text;
}

QString createTableStatement(const TableDefinition& table) {
    QStringList lines;
    for (const auto& column : table.columns)
        lines << columnDeclaration(column);
    if (!table.primaryKey.isEmpty())
        lines << "CONSTRAINT PK_" + table.name + " PRIMARY KEY CLUSTERED " + columnList(table.primaryKey) +
                     (table.fillFactor > 0 ? QString(" WITH (FILLFACTOR = %1)").arg(table.fillFactor) : QString());
    return "CREATE TABLE " + table.name + " (\n    " + lines.join(",\n    ") + "\n)";
}

QString createIndexStatement(const TableDefinition& table, const IndexDefinition& index) {
    QString text = QString("CREATE %1INDEX %2 ON %3 %4")
                       .arg(index.unique ? "UNIQUE " : "", index.name, table.name, columnList(index.columns));
    if (!index.included.isEmpty())
        text += " INCLUDE " + columnList(index.included);
    return text;
}

QString tableScript(const TableDefinition& table) {
    QStringList statements{createTableStatement(table)};
    for (const auto& index : table.indexes)
        statements << createIndexStatement(table, index);
    return statements.join('\n');
}

QString lookupFunctionName(const TableDefinition& table, const LookupDefinition& lookup) {
    return "GET" + table.name + lookup.column;
}

QString lookupFunctionScript(const TableDefinition& table, const LookupDefinition& lookup) {
    QStringList parameters;
    QStringList conditions;
    for (const QString& name : lookupParameters(table, lookup)) {
        parameters << '@' + name + ' ' + table.column(name)->type();
        conditions << name + " = @" + name;
    }
    return QString("CREATE FUNCTION %1 (%2)\n"
                   "RETURNS %3 AS\n"
                   "BEGIN\n"
                   "  DECLARE @SONUC %3\n"
                   "  SELECT @SONUC = %4 FROM %5\n"
                   "  WHERE %6\n"
                   "  RETURN @SONUC\n"
                   "END")
        .arg(lookupFunctionName(table, lookup), parameters.join(", "), lookupResultType(table, lookup),
             lookupExpression(table, lookup), table.name, conditions.join(" AND "));
}

} // namespace kavrel::schema
