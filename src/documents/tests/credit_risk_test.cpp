#include "documents/risk/credit_risk.h"

#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class CreditRisk : public CompanyTest {
protected:
    static constexpr int Account = 5;

    CreditRisk() {
        setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
        insert("ACT", {{"ACTID", Account}, {"ACTNO", "120.1"}, {"ACTNAME", "Akın"}, {"CURRCODE", "USD"}});
        // Of these cheques only the first is still to be collected.
        for (const auto& [id, position] : {std::pair{1, 1500}, {2, 1501}, {3, 1508}})
            insert("CS",
                   {{"CSID", id}, {"ACTID", Account}, {"CSTYPE", 502}, {"LASTPOSITION", position}, {"TOTAL", 3000}});
        insert("CSTRANS", {{"CSID", 3}, {"ITEMNO", 1}, {"TRANSDATE", QDate(2020, 1, 1)}, {"LASTPOSITION", 2004}});
    }

    static void setCard(const QString& assignments) { db().execute("UPDATE ACT SET " + assignments); }
};

TEST_F(CreditRisk, LimitsMayBeReachedButNotExceeded) {
    const struct {
        const char* card;
        int kind;
        double most;
        const char* reason;
    } cases[] = {
        {"CREDITLIMIT = 10000, REMTOTAL = 9000, REMTYPE = 552", 101, 1000, "Kredi Limiti"},
        {"REMTYPE = 551", 403, 19000, "Kredi Limiti"},
        {"REMTYPE = 551", 201, 1000, "Kredi Limiti"},
        {"CREDITLIMIT = 0, DEBITRISK = 5000, REMTOTAL = 1500, REMTYPE = 552", 101, 500, "Borç Riski"},
        {"CREDITRISK = 700", 503, 2000, "Borç Riski"},
        {"CREDITRISK = 700", 504, 700, "Alacak Riski"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.kind);
        setCard(one.card);
        EXPECT_TRUE(CariRiskKontrol(Account, one.kind, one.most, 0));
        expectMessage(QString(one.reason) + " aşıldı");
        EXPECT_FALSE(CariRiskKontrol(Account, one.kind, one.most + 0.01, 0));
    }

    setCard("RISKACTCURR = 1, CREDITLIMIT = 100, CURRREMTOTAL = 60");
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "920");
    EXPECT_TRUE(CariRiskKontrol(Account, 101, 1600, 40));
    expectMessage("60,00 USD");
    EXPECT_TRUE(CariRiskKontrol(Account, 101, 1640, 41));

    // The balance is told as it was compared: one on the other side lowers what the document adds up to.
    setCard("RISKACTCURR = 0, CREDITLIMIT = 10000, REMTOTAL = 9000, REMTYPE = 551");
    expectMessage("Bakiyesi\t\t: \t-9.000,00 ");
    EXPECT_TRUE(CariRiskKontrol(Account, 101, 19000.01, 0));
}

TEST_F(CreditRisk, TheBlackListWarnsOrRefuses) {
    setCard("BLACKLIST = 1, CREDITLIMIT = 10");
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "920");
    expectMessage("Kara Listede.");
    EXPECT_TRUE(CariRiskKontrol(Account, 101, 50, 50));

    setParameter("STOKMIKTARKONTROL_BLACKLIST", "921");
    expectMessage("İşlem yapamazsınız");
    EXPECT_FALSE(accountRisk->mayUseAccount(Account));
}

} // namespace
} // namespace kavrel
