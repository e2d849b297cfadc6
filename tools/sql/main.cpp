#include "platform/sql/server/databases.h"
#include "platform/sql/syntax/parser.h"
#include "tests/support/database/test_database.h"
#include "tests/support/database/transcript.h"

using namespace kavrel;

namespace {

void runScript(sql::Connection& connection, bool showsEmittedSql) {
    QTextStream input(stdin), output(stdout), diagnostics(stderr);
    if (showsEmittedSql)
        connection.observeEmittedSql(
            [&](const QString& sql) { output << "-- " << QString(sql).replace('\n', "\n-- ") << '\n'; });

    for (const QString& batch : sql::splitBatches(input.readAll())) {
        QStringList messages;
        for (const QString& line : transcriptOf(connection, batch, &messages))
            output << line << '\n';
        output.flush();
        for (const QString& message : messages)
            diagnostics << message << Qt::endl;
    }
    connection.observeEmittedSql({});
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
        runScript(connection, commandLine.isSet("emit"));
        return EXIT_SUCCESS;
    } catch (const Error& error) {
        qCritical().noquote() << error.message();
        return EXIT_FAILURE;
    }
}
