#include "service/worker/worker.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The worker opens no window; reports are still laid out and painted into their files.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return kavrel::service::runWorker(application.arguments().mid(1));
}
