#include "platform/sql/server/databases.h"
#include "platform/sql/syntax/parser.h"
#include "tests/support/database/test_database.h"
#include "tests/support/database/transcript.h"

using namespace kavrel;

namespace {

/// Whether every batch ran.
bool runScript(sql::Connection& connection, bool showsEmittedSql) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw Error("The standard input cannot be read.");
    const QByteArray script = input.readAll();
    sql::checkScript(script);
    QTextStream output(stdout), diagnostics(stderr);
    bool ranAll = true;
    if (showsEmittedSql)
        connection.observeEmittedSql(
            [&](const QString& sql) { output << "-- " << QString(sql).replace('\n', "\n-- ") << '\n'; });

    for (const auto& place : sql::batchesOf(script)) {
        QStringList messages;
        bool failed = false;
        for (const QString& line : transcriptOf(connection, sql::batchOf(script, place), &messages, &failed))
            output << line << '\n';
        ranAll = ranAll && !failed;
        output.flush();
        for (const QString& message : messages)
            diagnostics << message << Qt::endl;
    }
    connection.observeEmittedSql({});
    return ranAll;
}

} // namespace

/// Runs the T-SQL batches of the standard input on a throw-away database.
int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QCommandLineParser commandLine;
    commandLine.addHelpOption();
    commandLine.addOption({"emit", "Also shows the PostgreSQL text."});
    commandLine.addOption({"sample", "Uses the database that `kavrel-sample --test-database sample` has made."});
    commandLine.process(application);
    try {
        const TestDatabase empty;
        sql::Connection connection(commandLine.isSet("sample") ? sql::withDatabase(empty.address(), "sample")
                                                               : empty.address());
        return runScript(connection, commandLine.isSet("emit")) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const Error& error) {
        qCritical().noquote() << error.message();
        return EXIT_FAILURE;
    }
}
