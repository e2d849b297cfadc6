#include "platform/sql/catalog/catalog_environment.h"

namespace kavrel::sql {
namespace {

const Type number{TypeKind::Int};
const Type sysname{TypeKind::NVarChar, 128};
const Type longText{TypeKind::NVarChar, Type::unlimited};
const Type identityValue = Type::decimal(38, 0);

const QHash<QString, TypedSql> serverVariables = {
    {"@@SPID", {"pg_backend_pid()", number}},
    {"@@VERSION", {"version()", longText}},
    {"@@SERVERNAME", {"coalesce(host(inet_server_addr()), 'localhost')", sysname}},
    {"@@LANGUAGE", {"coalesce(nullif(current_setting('tsql.language', true), ''), 'us_english')", sysname}},
    {"@@DATEFIRST", {"coalesce(nullif(current_setting('tsql.datefirst', true), ''), '7')::int", number}},
    {"@@LOCK_TIMEOUT",
     {"coalesce(nullif(extract(epoch FROM current_setting('lock_timeout')::interval) * 1000, 0), -1)::int", number}},
};

struct SystemFunction {
    const char* name;
    QByteArrayView arguments; ///< a letter each: n for a number, t for a text
    Type result;
    const char* sql;
};

const SystemFunction systemFunctions[] = {
    {"APP_NAME", "", sysname, "current_setting('application_name')"},
    {"COLUMNPROPERTY", "ntt", number, "kavrel.column_property(%1, %2, %3)"},
    {"COL_LENGTH", "tt", number, "kavrel.column_property(kavrel.object_id(%1), %2, 'length')"},
    {"COL_NAME", "nn", sysname, "SELECT name FROM sys.columns WHERE object_id = %1 AND column_id = %2"},
    {"CURRENT_USER", "", sysname, "'dbo'"},
    {"DB_ID", "", number, "SELECT database_id FROM sys.databases WHERE name = current_database()"},
    {"DB_ID", "t", number, "SELECT min(oid::int) FROM pg_database WHERE upper(datname) = upper(%1)"},
    {"DB_NAME", "", sysname, "current_database()::text"},
    {"DB_NAME", "n", sysname, "SELECT datname::text FROM pg_database WHERE oid::int = %1"},
    {"HOST_NAME", "", sysname, "coalesce(host(inet_client_addr()), 'localhost')"},
    {"IDENT_CURRENT", "t", identityValue, "kavrel.current_identity(kavrel.table_of(kavrel.object_id(%1)))::numeric"},
    {"IDENT_INCR", "t", identityValue,
     "SELECT increment_value::numeric FROM sys.identity_columns WHERE object_id = kavrel.object_id(%1)"},
    {"IDENT_SEED", "t", identityValue,
     "SELECT seed_value::numeric FROM sys.identity_columns WHERE object_id = kavrel.object_id(%1)"},
    {"OBJECTPROPERTY", "nt", number, "kavrel.object_property(%1, %2)"},
    {"OBJECT_DEFINITION", "n", longText, "SELECT source FROM kavrel.objects WHERE id = %1"},
    {"OBJECT_ID", "t", number, "kavrel.object_id(%1)"},
    {"OBJECT_ID", "tt", number, "kavrel.object_id(%1, %2)"},
    {"OBJECT_NAME", "n", sysname, "SELECT name FROM kavrel.objects WHERE id = %1"},
    {"OBJECT_SCHEMA_NAME", "n", sysname, "SELECT 'dbo' FROM kavrel.objects WHERE id = %1"},
    {"PERMISSIONS", "nt", number, "CASE WHEN %1 IS NOT NULL AND %2 IS NOT NULL THEN 7 END"},
    {"SCHEMA_ID", "t", number, "SELECT schema_id FROM sys.schemas WHERE upper(name) = upper(%1)"},
    {"SCHEMA_NAME", "", sysname, "'dbo'"},
    {"SCHEMA_NAME", "n", sysname, "SELECT name FROM sys.schemas WHERE schema_id = %1"},
    {"SERVERPROPERTY", "t", sysname, "kavrel.server_property(%1)"},
    {"SUSER_NAME", "", sysname, "session_user::text"},
    {"SUSER_SNAME", "", sysname, "session_user::text"},
    {"SYSTEM_USER", "", sysname, "session_user::text"},
    {"TYPE_ID", "t", number, "SELECT user_type_id FROM sys.types WHERE name = lower(%1)"},
    {"TYPE_NAME", "n", sysname, "SELECT name FROM sys.types WHERE user_type_id = %1"},
    {"USER_NAME", "", sysname, "'dbo'"},
};

} // namespace

CatalogEntryPtr CatalogEnvironment::use(const QString& key) { return used[key] = catalog.find(key); }

RelationPtr CatalogEnvironment::relation(const ast::ObjectName& name) {
    if (name.name.startsWith('@'))
        return nullptr;
    const QString key = catalog.keyOf(name);
    const RelationPtr stored = key.isEmpty() ? nullptr : catalog.relationOf(*use(key));
    return stored ? stored : catalog.systemView(name);
}

UserFunctionPtr CatalogEnvironment::function(const ast::ObjectName& name) {
    const QString key = catalog.keyOf(name);
    return key.isEmpty() ? nullptr : catalog.functionOf(*use(key));
}

std::optional<TypedSql> CatalogEnvironment::variable(const QString& name) {
    const auto found = serverVariables.find(foldName(name));
    if (found == serverVariables.end())
        return {};
    return TypedSql{'(' + found->sql + ')', found->type};
}

bool CatalogEnvironment::isSystemFunction(const QString& name) {
    return std::ranges::any_of(systemFunctions,
                               [&](const SystemFunction& known) { return name == QLatin1String(known.name); });
}

std::optional<TypedSql> CatalogEnvironment::systemFunction(const QString& name,
                                                           const std::vector<TypedSql>& arguments) {
    const auto function = std::ranges::find_if(systemFunctions, [&](const SystemFunction& known) {
        return name == QLatin1String(known.name) && known.arguments.size() == std::ssize(arguments);
    });
    if (function == std::end(systemFunctions))
        return {};

    // Piece by piece, because an argument may itself hold a "%1".
    const QStringList pieces = QString(function->sql).split('%');
    QString sql = pieces.first();
    for (const QString& piece : pieces.mid(1)) {
        const int index = piece.front().digitValue() - 1;
        const TypedSql& argument = arguments[index];
        if (function->arguments[index] == 'n')
            sql += '(' + convertSql(argument, number, Destination::Variable) + ')';
        else
            sql += "((" + convertSql(argument, longText, Destination::Variable) + ")::bpchar::text COLLATE \"C\")";
        sql += piece.mid(1);
    }
    if (function->result.isText())
        sql = '(' + sql + ")::bpchar COLLATE tsql.turkish";
    return TypedSql{'(' + sql + ')', function->result};
}

} // namespace kavrel::sql
