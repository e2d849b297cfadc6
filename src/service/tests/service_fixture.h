#pragma once

#include "core/session/passwords.h"
#include "core/settings/settings.h"
#include "service/console/console_client.h"
#include "service/server/reporting_service.h"
#include "tests/support/company/company_test.h"

#include <QTcpSocket>
#include <QTest>

namespace kavrel::service {

/// A service on a port of its own over the test's database, with three more users: MEHMET, who is no
/// administrator, and PASIF, who is disabled. AYSE is the administrator.
class ServiceTest : public CompanyTest {
public:
    static constexpr auto AdminPassword = "Yonetici1!";
    static constexpr auto ClerkPassword = "Memur1!";

    ServiceTest() {
        IniWriteString("AlertService", "AlertServerPortNo", "0");
        IniWriteString("DataBase", "ServerName", address().host + ":" + QString::number(address().port));
        IniWriteString("DataBase", "DatabaseName", address().database);
        IniWriteString("DataBase", "SQLUserName", address().user);
        setUserPassword(UserId, AdminPassword);
        insert("AUTUSERS", {{"USERID", 22}, {"USERCODE", "MEHMET"}, {"ROLES", false}, {"ADMIN", false}, {"STATUS", 2}});
        setUserPassword(22, ClerkPassword);
        insert("AUTUSERS", {{"USERID", 23}, {"USERCODE", "PASIF"}, {"ROLES", false}, {"ADMIN", true}, {"STATUS", 3}});
        setUserPassword(23, AdminPassword);
    }

    void start() {
        service = std::make_unique<ReportingService>(SettingsFilePath(), [this](Ending asked) { ended = asked; });
        service->Initialize();
    }

    int port() const { return service->messages().port(); }

    /// The console, logged on; fails the test when it is refused.
    struct Console {
        ConsoleClient client;
        QString refusal;
        std::vector<QString> replies;
        bool loggedOn = false, refused = false, disconnected = false;

        Console() {
            client.onLoggedOn = [this] { loggedOn = true; };
            client.onRefused = [this](const QString& reason) {
                refused = true;
                refusal = reason;
            };
            client.onReply = [this](const QString& message) { replies.push_back(message); };
            client.onDisconnected = [this] { disconnected = true; };
        }

        bool logOn(int port, const QString& user, const QString& password) {
            client.open("127.0.0.1", port, user, password);
            return QTest::qWaitFor([&] { return loggedOn || refused || disconnected; }, 10000) && loggedOn;
        }

        /// The first reply of that kind that comes after the request.
        QString ask(const QString& operation, const QString& req, const QString& argument = {}) {
            replies.clear();
            client.operation(operation, argument);
            QString found;
            (void)QTest::qWaitFor(
                [&] {
                    for (const QString& reply : replies)
                        if (GetFieldReq(reply) == req)
                            return found = reply, true;
                    return false;
                },
                10000);
            return found;
        }
    };

    std::unique_ptr<ReportingService> service;
    std::optional<Ending> ended;
};

} // namespace kavrel::service
