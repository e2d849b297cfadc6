#include "platform/os/files.h"
#include "platform/sql/ddl/definitions.h"
#include "platform/sql/interpreter/interpreter.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

enum LockResult { Granted = 0, TimedOut = -1, NotPossible = -999 };

const QHash<QString, QString>& proceduresInSql() {
    static const auto sources = [] {
        QHash<QString, QString> byName;
        for (const QString& source : splitBatches(readFile(":/platform/sql/interpreter/system_procedures.sql")))
            byName.insert(foldName(parseBatch(source).statements.front()->as<ast::CreateProcedure>()->name.name),
                          source);
        return byName;
    }();
    return sources;
}

QString textGiven(const Frame& given, const char* parameter) { return given.variables[parameter].text(); }

bool isOwnedBySession(const Frame& given) { return foldName(textGiven(given, "@LOCKOWNER")) == u"SESSION"; }

} // namespace

/// Nothing when there is no such procedure.
std::optional<int> Interpreter::callSystemProcedure(const QString& name, std::span<const ast::Argument> arguments) {
    struct Procedure {
        std::vector<ast::VariableDefinition> parameters;
        int (Interpreter::*run)(const Frame&);
    };
    static const QHash<QString, Procedure> procedures = {
        {"SP_RENAME",
         {parseParameterList("@objname nvarchar(1035), @newname sysname, @objtype varchar(13) = NULL"),
          &Interpreter::rename}},
        {"SP_RENAMEDB", {parseParameterList("@dbname sysname, @newname sysname"), &Interpreter::renameDatabase}},
        {"SP_GETAPPLOCK",
         {parseParameterList("@Resource nvarchar(255), @LockMode varchar(32), @LockOwner varchar(32) = 'Transaction', "
                             "@LockTimeout int = NULL, @DbPrincipal sysname = 'public'"),
          &Interpreter::getApplicationLock}},
        {"SP_RELEASEAPPLOCK",
         {parseParameterList(
              "@Resource nvarchar(255), @LockOwner varchar(32) = 'Transaction', @DbPrincipal sysname = 'public'"),
          &Interpreter::releaseApplicationLock}},
        {"SP_UPDATESTATS", {{}, &Interpreter::updateStatistics}},
        {"XP_FIXEDDRIVES", {{}, &Interpreter::listDrives}},
    };
    if (name == u"SP_EXECUTESQL")
        return executeSql(arguments);
    if (const auto procedure = procedures.find(name); procedure != procedures.end()) {
        Frame given{.procedure = name.toLower()};
        return call(given, procedure->parameters, arguments,
                    [&] { given.returnValue = (this->*procedure->run)(given); });
    }
    if (proceduresInSql().contains(name))
        return callProcedure(proceduresInSql()[name], arguments);
    return {};
}

int Interpreter::executeSql(std::span<const ast::Argument> arguments) {
    if (arguments.empty())
        throw numberedError(201, "Procedure 'sp_executesql' expects parameter '@statement', which was not supplied.");
    Frame called{.program = programs.programOf(textOf(arguments[0].value))};
    requireFunctions(*called.program);
    const QString parameters = arguments.size() > 1 ? textOf(arguments[1].value).trimmed() : QString();
    return call(called, parameters.isEmpty() ? std::vector<ast::VariableDefinition>() : parseParameterList(parameters),
                arguments.subspan(std::min<size_t>(arguments.size(), 2)), [&] { runNested(called); });
}

int Interpreter::rename(const Frame& given) {
    const QString kind = foldName(textGiven(given, "@OBJTYPE"));
    changeSchema([&] { renameObject(*objects, textGiven(given, "@OBJNAME"), textGiven(given, "@NEWNAME"), kind); });
    return 0;
}

int Interpreter::renameDatabase(const Frame& given) {
    refuseInTransaction("sp_renamedb");
    const Address database = requireDatabase(textGiven(given, "@DBNAME"));
    const QString newName = textGiven(given, "@NEWNAME");
    whileAwayFrom(database, [&] {
        sql::renameDatabase(database, newName);
        return withDatabase(database, newName);
    });
    return 0;
}

int Interpreter::getApplicationLock(const Frame& given) {
    const bool ofSession = isOwnedBySession(given);
    if (!ofSession && transactionCount() == 0)
        return NotPossible;
    const bool isShared = foldName(textGiven(given, "@LOCKMODE")).endsWith("SHARED");
    const QByteArray lock = QByteArray(ofSession ? "advisory_lock" : "advisory_xact_lock") +
                            (isShared ? "_shared" : "") + "(hashtextextended($1, 0))";
    const Arguments resource = {textGiven(given, "@RESOURCE")};

    const Datum timeout = given.variables["@LOCKTIMEOUT"];
    if (!timeout.cell || timeout.integer() < 0) {
        server->write("SELECT pg_" + lock, resource);
        return Granted;
    }
    for (const QDeadlineTimer patience(timeout.integer()); !server->write("SELECT pg_try_" + lock, resource).isTrue(0);
         QThread::msleep(5)) {
        checkDeadline();
        if (patience.hasExpired())
            return TimedOut;
    }
    return Granted;
}

void Interpreter::lockBeforeNextStatement(const QString& resource) {
    server->sendBefore("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {resource});
}

/// The lock of a transaction lasts to its end in any case.
int Interpreter::releaseApplicationLock(const Frame& given) {
    if (!isOwnedBySession(given))
        return transactionCount() > 0 ? Granted : NotPossible;
    const Rows released = server->write(
        "SELECT pg_advisory_unlock(hashtextextended($1, 0)) OR pg_advisory_unlock_shared(hashtextextended($1, 0))",
        {textGiven(given, "@RESOURCE")});
    return released.isTrue(0) ? Granted : NotPossible;
}

/// The volume of a server on this machine. Another machine's disks cannot be seen from here.
int Interpreter::listDrives(const Frame&) {
    Result& drives = outcome->results.emplace_back();
    drives.columns = {{.name = "drive", .type = DataType::Char, .size = 1}, {.name = "MB free"}};
    if (const QStorageInfo volume(location.host); location.host.startsWith('/') && volume.isValid())
        drives.rows.push_back({"/", volume.bytesAvailable() >> 20});
    return 0;
}

int Interpreter::updateStatistics(const Frame&) {
    server->script("ANALYZE");
    return 0;
}

} // namespace kavrel::sql
