#include "platform/os/paths.h"
#include "platform/sql/ddl/definitions.h"
#include "platform/sql/interpreter/interpreter.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

/// Options that can only have one value here. Those that are neither listed nor handled change nothing.
const QHash<QString, QString> fixedOptions = {
    {"ANSI_NULLS", "ON"},
    {"CONCAT_NULL_YIELDS_NULL", "ON"},
    {"IMPLICIT_TRANSACTIONS", "OFF"},
    {"FMTONLY", "OFF"},
    {"NOEXEC", "OFF"},
    {"PARSEONLY", "OFF"},
};

QString isolationLevel(const QString& name) {
    return name.startsWith("READ") ? "read committed" : name == u"SERIALIZABLE" ? "serializable" : "repeatable read";
}

void setDateFormat(Link& server, const QString& order) {
    if (order != u"DMY" && order != u"MDY" && order != u"YMD")
        throw unsupportedError("SET DATEFORMAT " + order);
    server.configure("tsql.dateformat", order);
    server.write("DISCARD PLANS"); // they hold dates that were read in the former order
}

void setLanguage(Link& server, const QString& name) {
    const bool turkish = QStringList{"Turkish", "Türkçe"}.contains(name, Qt::CaseInsensitive);
    if (!turkish && !QStringList{"us_english", "English"}.contains(name, Qt::CaseInsensitive))
        throw unsupportedError("SET LANGUAGE " + name);
    server.configure("tsql.language", turkish ? "Türkçe" : "us_english");
    server.configure("tsql.datefirst", turkish ? "1" : "7");
    setDateFormat(server, turkish ? "DMY" : "MDY");
}

ast::ObjectName tableArgument(const QStringList& arguments) {
    return parseObjectName(arguments.value(0)).value_or(ast::ObjectName());
}

} // namespace

void Interpreter::perform(const ast::SetOption& setting) {
    for (const QString& option : setting.options)
        setOption(option, setting);
}

void Interpreter::setOption(const QString& option, const ast::SetOption& setting) {
    const QString value = setting.value.startsWith('@') ? variable(setting.value).text() : setting.value;
    if (option == u"XACT_ABORT") {
        options.abortOnError = value == u"ON";
    } else if (option == u"ROWCOUNT") {
        options.rowLimit = value.toInt();
    } else if (option == u"LOCK_TIMEOUT") {
        // To PostgreSQL 0 means no limit, to T-SQL no waiting.
        server->configure("lock_timeout", QString::number(value.toInt() < 0 ? 0 : std::max(value.toInt(), 1)));
    } else if (option == u"DATEFIRST") {
        if (value.toInt() < 1 || value.toInt() > 7)
            throw numberedError(2742, "SET DATEFIRST " + value + " is out of range.");
        server->configure("tsql.datefirst", value);
    } else if (option == u"DATEFORMAT") {
        setDateFormat(*server, foldName(value));
    } else if (option == u"LANGUAGE") {
        setLanguage(*server, value);
    } else if (option == u"TRANSACTION") {
        server->configure("default_transaction_isolation", isolationLevel(value));
    } else if (option == u"IDENTITY_INSERT") {
        const StoredObject table = requireTable(*objects, setting.table);
        if (std::ranges::none_of(table.columns, &StoredColumn::identity))
            throw numberedError(8106, "Table '" + table.name + "' does not have the identity property.");
        if (value == u"ON" || options.identityInsert == table.sql())
            options.identityInsert = value == u"ON" ? table.sql() : QString();
    } else if (fixedOptions.value(option, value) != value) {
        throw unsupportedError("SET " + option + ' ' + value);
    }
}

void Interpreter::refuseInTransaction(const QString& what) const {
    if (transactionCount() > 0)
        throw numberedError(226, what + " is not allowed within a transaction.");
}

/// T-SQL ignores the letter case of its name; PostgreSQL does not.
std::optional<Address> Interpreter::findDatabase(const QString& name) const {
    if (foldName(name) == foldName(location.database))
        return location;
    const Rows found =
        server->read("SELECT name FROM sys.databases WHERE upper(name COLLATE \"C\") = $1", {foldName(name)});
    return found.count() > 0 ? std::optional(withDatabase(location, found.text(0))) : std::nullopt;
}

Address Interpreter::requireDatabase(const QString& name) const {
    if (const auto database = findDatabase(name))
        return *database;
    throw numberedError(911, "Database '" + name + "' does not exist.");
}

/// For work that needs the database free of connections. `work` answers where that database is afterwards.
void Interpreter::whileAwayFrom(const Address& database, const std::function<Address()>& work) {
    if (database.database != location.database) {
        work();
        return;
    }
    server->close();
    Address destination = location;
    try {
        destination = work();
    } catch (const Error&) {
        connect(location);
        throw;
    }
    connect(destination);
}

void Interpreter::perform(const ast::CreateDatabase& statement) {
    refuseInTransaction("CREATE DATABASE");
    if (findDatabase(statement.name))
        throw numberedError(1801, "Database '" + statement.name + "' already exists.");
    createDatabase(withDatabase(location, statement.name));
}

void Interpreter::perform(const ast::AlterDatabase& statement) {
    static const QStringList withoutMeaning = {"COMPATIBILITY_LEVEL",     "RECOVERY",   "MULTI_USER",
                                               "READ_COMMITTED_SNAPSHOT", "AUTO_CLOSE", "AUTO_SHRINK"};
    if (statement.options.value(0) != u"SET" || !withoutMeaning.contains(statement.options.value(1)))
        throw unsupportedError("ALTER DATABASE " + statement.options.join(' '));
}

void Interpreter::dropDatabases(const ast::Drop& statement) {
    refuseInTransaction("DROP DATABASE");
    for (const ast::ObjectName& name : statement.names) {
        if (statement.ifExists && !findDatabase(name.name))
            continue;
        // Not by force: a database that is in use stays.
        server->script("DROP DATABASE " + quotedIdentifier(requireDatabase(name.name).database));
    }
}

void Interpreter::perform(const ast::Backup& statement) {
    refuseInTransaction("BACKUP or RESTORE");
    if (statement.log || !statement.file || statement.options.contains("DIFFERENTIAL"))
        throw unsupportedError("A backup other than of a whole database in one file");
    const QString name = textOf(statement.database), file = nativePath(textOf(statement.file));
    if (!statement.restore)
        return backupDatabase(requireDatabase(name), file);

    const auto existing = findDatabase(name);
    if (existing && !statement.options.contains("REPLACE"))
        throw numberedError(3159, "Database '" + name + "' exists. Use WITH REPLACE to overwrite it.");
    const Address target = existing.value_or(withDatabase(location, name));
    whileAwayFrom(target, [&] {
        restoreDatabase(target, file);
        return target;
    });
}

/// All that is done from master can be done from any database here, so the connection stays where it is.
void Interpreter::perform(const ast::Use& statement) {
    if (foldName(statement.database) == u"MASTER")
        return;
    const Address database = requireDatabase(statement.database);
    if (database.database == location.database)
        return;
    refuseInTransaction("USE");
    connect(database);
}

void Interpreter::perform(const ast::Dbcc& statement) {
    static const QStringList withoutMeaning = {"CHECKPOINT", "FREEPROCCACHE", "DROPCLEANBUFFERS", "UPDATEUSAGE"};
    QStringList arguments;
    for (const ast::ExprPtr& argument : statement.arguments)
        arguments << textOf(argument);

    if (statement.command == u"CHECKIDENT") {
        checkIdentity(arguments);
    } else if (statement.command == u"DBREINDEX") {
        const ast::AlterIndex rebuild{.name = arguments.value(1).trimmed(), .table = tableArgument(arguments)};
        changeSchema([&] { applyDefinition(*objects, rebuild); });
    } else if (statement.command == u"SHRINKFILE" || statement.command == u"SHRINKDATABASE") {
        refuseInTransaction("DBCC " + statement.command);
        server->script("VACUUM (FULL, ANALYZE)");
    } else if (!withoutMeaning.contains(statement.command)) {
        throw unsupportedError("DBCC " + statement.command);
    }
}

/// DBCC CHECKIDENT (table [, RESEED [, value]]). A table that never had a row starts at the value itself.
void Interpreter::checkIdentity(const QStringList& arguments) {
    const StoredObject table = requireTable(*objects, tableArgument(arguments), 2501);
    if (std::ranges::none_of(table.columns, &StoredColumn::identity))
        throw numberedError(7997, "'" + table.name + "' does not contain an identity column.");
    if (arguments.size() > 2)
        server->write(
            "SELECT setval(counter, $2, pg_sequence_last_value(counter) IS NOT NULL) FROM kavrel.identity_of($1)",
            {table.sql(), arguments[2]});
    else if (foldName(arguments.value(1)) != u"NORESEED")
        server->write("SELECT kavrel.follow_identity($1)", {table.sql()});
}

void Interpreter::perform(const ast::Kill& statement) {
    constexpr int patienceMilliseconds = 5000;
    const int process = integerOf(statement.session);
    if (process == server->processId())
        throw numberedError(6104, "Cannot use KILL to kill your own process.");
    if (!server->read("SELECT pg_terminate_backend($1, $2)", {process, patienceMilliseconds}).isTrue(0))
        throw numberedError(6106, QString("Process ID %1 is not an active process ID.").arg(process));
}

} // namespace kavrel::sql
