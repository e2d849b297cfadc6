#include "core/session/passwords.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "platform/ui/screen.h"
#include "schema/builtin/loader.h"
#include "shell/login/login.h"
#include "shell/main_window/main_window.h"
#include "tests/support/schema/installed_database.h"
#include "tools/bench/bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace kavrel::bench {
namespace {

constexpr auto Password = "deneme";

void addCompany(sql::Connection& connection) {
    connection.execute(R"(
        INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, COMPANYNO, PARENTID) VALUES (1, 1, 'DENEME', NULL), (2, 2, '2026', 1)
        INSERT INTO AUTUSERSPERIOD (COMPANYID, USERID, ACCCOMPANYID, ISDEFAULT) VALUES (1, 1, 2, 1)
        UPDATE AUTUSERS SET PASS = :PASS)",
                       hashUserPassword(Password));
    schema::loadStandardDefinitions(connection, 1, 2);
}

void pointSettingsAt(const sql::Address& address) {
    IniWriteString("DataBase", "ServerName", address.host + u':' + QString::number(address.port));
    IniWriteString("DataBase", "DatabaseName", address.database);
    IniWriteString("DataBase", "SQLUserName", address.user);
    writeSqlPassword(address.password);
}

/// Logs on as soon as the window has been painted, and declines whatever else is asked.
class PromptUser final : public Dialogs {
public:
    QElapsedTimer clock;

private:
    TModalResult message(const Message&) override { return mrNo; }

    void runModal(Form& login) override {
        login.widget()->repaint();
        report("start.login_window", double(clock.restart()), "ms");
        login.get<CustomEdit>("edtUserCode").setEditValue("ADMIN");
        login.get<CustomEdit>("edtSifre").setEditValue(Password);
        login.get<CustomEdit>("edtCompany").setEditValue("DENEME");
        login.get<TupFlatButton>("btnOk").Click();
        login.settleModalResult();
    }
};

/// From the settings file to the painted log-on window, and from "Giriş" to the painted main window. The server runs
/// already, and the loading of the libraries is not in the first figure.
void measureStart() {
    const QTemporaryDir home;
    qputenv("KAVREL_HOME", home.path().toUtf8());
    const InstalledDatabase database("start", addCompany);
    pointSettingsAt(database.address());
    setCommandLine({"kavrel"});

    PromptUser user;
    Dialogs* const formerDialogs = setDialogs(&user);
    const auto makeWindow = [&] {
        Owned<> window = makeMainWindow();
        later([&user, shown = window.get()] {
            shown->widget()->repaint();
            report("start.main_window", double(user.clock.elapsed()), "ms");
            QApplication::exit();
        });
        return window;
    };
    user.clock.start();
    setUpApplication();
    ApplicatioRun({.logOn = showLogin, .makeMainWindow = makeWindow});
    setDialogs(formerDialogs);
}

const Benchmark start{"start", measureStart};

} // namespace
} // namespace kavrel::bench
