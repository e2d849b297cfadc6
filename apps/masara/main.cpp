#include "core/startup/startup.h"
#include "platform/ui/application.h"
#include "shell/login/domain_users.h"
#include "shell/login/login.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace kavrel;

    const QApplication application(argc, argv);
    setUpApplication();
    return ApplicatioRun({
        .logOn = showLogin,
        .makeMainWindow = [] { return makeForm("TfrmRestSiparis"); },
        .logOnAutomatically = logOnAutomatically,
        .IsDomainUser = IsDomainUser,
    });
}
