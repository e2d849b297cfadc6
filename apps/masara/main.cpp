#include "core/startup/startup.h"
#include "platform/ui/application.h"
#include "restaurant/screens/order_window.h"
#include "restaurant/screens/touch_dialogs.h"
#include "shell/login/domain_users.h"
#include "shell/login/login.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace kavrel;

    const QApplication application(argc, argv);
    setUpApplication();
    restaurant::installTouchDialogs();
    return ApplicatioRun({
        .logOn = showLogin,
        .makeMainWindow = restaurant::makeOrderWindow,
        .logOnAutomatically = logOnAutomatically,
        .IsDomainUser = IsDomainUser,
    });
}
