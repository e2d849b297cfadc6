// A second workstation for the record-lock test of the warehouse card: test-warehouse-editor
//
// Connects to the test's database, named in KAVREL_OTHER_PROGRAM as five lines (host, port, database, user, password),
// opens the first warehouse for change as the program TAVELO, says "editing" on its standard error, and keeps the
// record until it is killed. When it is refused, it says so with the messages that it was shown, and ends.

#include "core/screens/form_codes.h"
#include "core/session/session.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/workstation.h"

#include <QApplication>
#include <QThread>

#include <iostream>

int main(int argc, char** argv) {
    using namespace kavrel;

    const QApplication application(argc, argv);
    const QStringList server = qEnvironmentVariable("KAVREL_OTHER_PROGRAM").split('\n');
    if (server.size() != 5) {
        std::cerr << "KAVREL_OTHER_PROGRAM names no database" << std::endl;
        return EXIT_FAILURE;
    }
    const ScreenScript script;
    startWorkstation({server[0], server[1].toInt(), server[2], server[3], server[4]});
    session().ProgramName = "TAVELO";
    if (!openCard("frmDepo", formcode::DepotCard).change().editing()) {
        std::cerr << "the warehouse could not be changed: " << script.messages().join(" / ").toStdString() << std::endl;
        return EXIT_FAILURE;
    }
    std::cerr << "editing" << std::endl;
    QThread::sleep(60);
    return EXIT_SUCCESS;
}
