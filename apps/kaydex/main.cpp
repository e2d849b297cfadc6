#include "platform/ui/application.h"
#include "schema/manager/kaydex.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace kavrel;

    if (argc > 1 && schema::isUnattended({argv[1]})) {
        const QCoreApplication application(argc, argv);
        return schema::runUnattended(application.arguments().mid(1));
    }
    const QApplication application(argc, argv);
    setUpApplication();
    return schema::runManager();
}
