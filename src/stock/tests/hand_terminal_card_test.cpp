// The hand terminal definitions, and the flag that tells a terminal that fresh data waits for it.
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class HandTerminals : public CompanyTest {
protected:
    HandTerminals() {
        for (int id = 1; id <= 4; ++id)
            insert("ELTERMINALI", {{"CPERIODID", session().CPeriodId},
                                   {"ELTERMINALIID", id},
                                   {"ELTERMINALINO", QString("T%1").arg(id)},
                                   {"DESCRIPTION", QString("Depo el terminali %1").arg(id)},
                                   {"IPADDRESS", QString("192.168.1.%1").arg(20 + id)},
                                   {"POSMESSAGE", "1002"}});
        insert("ELTERMINALI", {{"CPERIODID", session().CPeriodId + 1},
                               {"ELTERMINALIID", 2},
                               {"ELTERMINALINO", "T2"},
                               {"POSMESSAGE", "1002"}});
    }
    static QStringList states() {
        return rows("SELECT CPERIODID, ELTERMINALIID, POSMESSAGE FROM ELTERMINALI ORDER BY CPERIODID, ELTERMINALIID");
    }
};

TEST_F(HandTerminals, SendingFlagsExactlyTheSelectedTerminalsOfThePeriod) {
    CardDriver terminals = openCard("frmElTerminali", 53);
    for (const int record : {0, 2, 3})
        terminals.grid("dbgSorgula").select(record);
    terminals.click("upButton1");
    const int period = session().CPeriodId;
    EXPECT_EQ(states(), QStringList({QString("%1|1|1001").arg(period), QString("%1|2|1002").arg(period),
                                     QString("%1|3|1001").arg(period), QString("%1|4|1001").arg(period),
                                     QString("%1|2|1002").arg(period + 1)}));
    EXPECT_THAT(terminals.listed({"ELTERMINALINO", "POSMESSAGE"}),
                ElementsAre("T1|Kasanın Veri Alması Bekleniyor", "T2|Kasa Veriyi Aldı",
                            "T3|Kasanın Veri Alması Bekleniyor", "T4|Kasanın Veri Alması Bekleniyor"));
    terminals.screenshot("hand_terminals");

    terminals.add().enter({{"ELTERMINALINO", "T9"}, {"IPADDRESS", "10.0.0.9"}, {"TERMAUTPASS", "Gizli-42"}}).save();
    terminals.screenshot("hand_terminal_card");
    EXPECT_THAT(rows("SELECT ELTERMINALINO, IPADDRESS, POSMESSAGE FROM ELTERMINALI WHERE ELTERMINALIID > 4"),
                ElementsAre("T9|10.0.0.9|"));
    const QString password = rows("SELECT TERMAUTPASS FROM ELTERMINALI WHERE ELTERMINALIID > 4").value(0);
    EXPECT_NE(password, "Gizli-42");
    EXPECT_EQ(LibDecryptString(password), "Gizli-42");
    terminals.change().enter({{"DESCRIPTION", "Sevkiyat"}}).save(); // saved again, it is not enciphered twice
    EXPECT_EQ(LibDecryptString(rows("SELECT TERMAUTPASS FROM ELTERMINALI WHERE ELTERMINALIID > 4").value(0)),
              "Gizli-42");
}

} // namespace
} // namespace kavrel
