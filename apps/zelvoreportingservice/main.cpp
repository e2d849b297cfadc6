#include "service/daemon/run_service.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A daemon has no display; reports are still laid out and painted into PDF.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return kavrel::service::runService(application.arguments());
}
