// A program that backs a database up, for the fault tests to kill on the way: test-backup HOST PORT DATABASE USER FILE

#include "platform/sql/server/databases.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 6)
        return EXIT_FAILURE;
    const QStringList arguments = QCoreApplication::arguments();
    kavrel::sql::backupDatabase(
        {.host = arguments[1], .port = arguments[2].toInt(), .database = arguments[3], .user = arguments[4]},
        arguments[5]);
}
