#include "platform/sql/catalog/system_views.h"

#include "platform/sql/server/link.h"

namespace kavrel::sql {
namespace {

/// Empty for a name that cannot be a system view's.
QString viewName(const ast::ObjectName& name) {
    const QString schema = foldName(name.schema), view = name.name.toLower();
    if (schema == u"INFORMATION_SCHEMA")
        return "information_schema_" + view;
    const bool isCompatibilityView = (schema.isEmpty() || schema == u"DBO") && view.startsWith("sys");
    return schema == u"SYS" || isCompatibilityView ? view : QString();
}

Type declaredType(const QString& column, const QString& postgresType) {
    static const QHash<QString, TypeKind> kinds = {{"bool", TypeKind::Bit},     {"int2", TypeKind::SmallInt},
                                                   {"int4", TypeKind::Int},     {"int8", TypeKind::BigInt},
                                                   {"float8", TypeKind::Float}, {"timestamp", TypeKind::DateTime}};
    if (kinds.contains(postgresType))
        return {kinds[postgresType]};
    const bool isSource = column.endsWith("definition") || column == u"text" || column == u"column_default";
    constexpr int longestName = 128, longestPath = 260;
    const bool isPath = column == u"physical_name" || column == u"filename";
    return {TypeKind::NVarChar, isSource ? Type::unlimited : isPath ? longestPath : longestName};
}

} // namespace

RelationPtr describeSystemView(Link& link, const ast::ObjectName& name, bool ofTempdb) {
    const QString view = viewName(name);
    if (view.isEmpty())
        return nullptr;
    const QString source = "sys." + quotedIdentifier(view);
    const Rows columns = link.read("SELECT attname, typname FROM pg_attribute JOIN pg_type t ON t.oid = atttypid "
                                   "WHERE attrelid = to_regclass($1) AND attnum > 0 ORDER BY attnum",
                                   {source});
    if (columns.count() == 0)
        return nullptr;

    Relation relation{.name = name.name, .isTable = false};
    QStringList items;
    QString filter;
    for (int row = 0; row < columns.count(); ++row) {
        const QString column = columns.text(row, 0);
        if (column == u"in_tempdb") {
            filter = ofTempdb ? " WHERE in_tempdb" : " WHERE NOT in_tempdb";
            continue;
        }
        const Type type = declaredType(column, columns.text(row, 1));
        const bool inCapitals = view.startsWith("information_schema_");
        relation.columns.push_back({.name = inCapitals ? foldName(column) : column, .type = type, .computed = true});
        items << quotedIdentifier(column) + (type.kind == TypeKind::Bit ? "::int::" : "::") + postgresColumnType(type) +
                     " AS " + quotedName(column);
    }
    relation.sql = "(SELECT " + items.join(", ") + " FROM " + source + filter + ')';
    return std::make_shared<Relation>(std::move(relation));
}

} // namespace kavrel::sql
