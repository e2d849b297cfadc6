#include "core/startup/startup.h"
#include "platform/ui/application.h"
#include "shell/login/domain_users.h"
#include "shell/login/login.h"
#include "shell/main_window/main_window.h"
#include "shell/menu/menu_library.h"

#include <QApplication>

// The restaurant's back office: Kavrel's tools, finance and restaurant modules, with its own quality forms.
int main(int argc, char** argv) {
    using namespace kavrel;

    const QApplication application(argc, argv);
    setUpApplication();
    return ApplicatioRun({
        .logOn = showLogin,
        .makeMainWindow =
            [] { return makeMainWindow({.fillMenu = [](MenuItem& menu) { addModules(menu, Edition::Tavelo); }}); },
        .logOnAutomatically = logOnAutomatically,
        .IsDomainUser = IsDomainUser,
    });
}
