// A conditional message that is mailed as well as shown.
#include "core/screens/form_codes.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/mail/smtp_server.h"

#include <QFile>
#include <QTest>

namespace kavrel {
namespace {

using testing::ElementsAre;

class EventConditionMail : public CompanyTest {};

TEST_F(EventConditionMail, GoesToItsAddressesThroughTheOfficeServer) {
    const SmtpServer server;
    const auto restore = qScopeGuard([] { QFile::remove(SettingsFilePath()); });
    for (const auto& [key, value] : {std::pair<QString, QString>{"SmtpServerName", server.address().host},
                                     {"SmtpServerPort", QString::number(server.address().port)},
                                     {"SmtpServerUser", "ofis@example.com"},
                                     {"SmtpServerPassword", LibEncryptString(SmtpServer::password)},
                                     {"AlertServerEmailAddr", "uyari@example.com"}})
        WriteSystemIni("AlertService", key, value);
    IniWriteString("Mail", "TrustedCertificates", server.address().trustedCertificates);
    insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}, {"STATUS", 2}});
    insert("GLBEVENTCONDITION", {{"TAGNO", formcode::DepotCard},
                                 {"ITEMNO", 1},
                                 {"CONEVENTTYPE", "BEFOREEDIT"},
                                 {"CONDITIONFIELD", "DEPOTNO"},
                                 {"CONDITION", "0"},
                                 {"CONDITIONVALUE", "D1"},
                                 {"CONMSGTYPE", "MESSAGE"},
                                 {"CONMSG", "Merkez depo düzeltiliyor"},
                                 {"CONMAIL", "mudur@example.com"}});
    CardDriver depots = openCard("frmDepo", formcode::DepotCard);
    answer(Yes).to("Merkez depo düzeltiliyor");
    depots.goTo("DEPOTNO", "D1").change();
    EXPECT_TRUE(depots.editing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.deliveries().empty(); }, 10000));
    EXPECT_THAT(server.deliveries()[0].to, ElementsAre("mudur@example.com"));
    EXPECT_TRUE(server.deliveries()[0].text.contains(QString("Merkez depo düzeltiliyor").toUtf8().toBase64()));
}

} // namespace
} // namespace kavrel
