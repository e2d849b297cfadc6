#include "platform/ui/application.h"
#include "service/console/console_program.h"

#include <QApplication>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    kavrel::setUpApplication();
    return kavrel::service::runConsole();
}
