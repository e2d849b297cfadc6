#include "admin/companies/companies.h"
#include "admin/startup/first_start.h"
#include "core/messages/dialogs.h"
#include "core/startup/startup.h"
#include "platform/os/programs.h"
#include "platform/ui/application.h"
#include "shell/login/login.h"
#include "shell/main_window/main_window.h"
#include "shell/menu/menu_library.h"

#include <QApplication>

using namespace kavrel;

namespace {

void offerKavrel() {
    if (!MsgSor("Şirketiniz hazır.\nKavrel'e ADMIN kullanıcısı ve şifrenizle girin.\n\n"
                "Kavrel açılsın mı?"))
        return;
    startProgram({QCoreApplication::applicationDirPath() + "/kavrel", QCoreApplication::arguments().mid(1)});
    QCoreApplication::exit();
}

Owned<> makeWindow() {
    const auto fillMenu = [](MenuItem& menu) { addMenuFile(menu, ":/admin/startup/vovudiv.menu"); };
    Owned<> window = makeMainWindow({.fillMenu = fillMenu, .logOn = showAdministrationLogin});
    if (!anyCompanyIsReady())
        later([] { guideToFirstCompany(offerKavrel); });
    return window;
}

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    setUpApplication();
    return ApplicatioRun({.logOn = logOnToAdministration, .makeMainWindow = makeWindow});
}
