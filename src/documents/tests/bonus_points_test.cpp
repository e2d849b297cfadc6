#include "documents/bonus/bonus_points.h"

#include "documents/tests/support/loose_document.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class BonusPoints : public CompanyTest {
protected:
    BonusPoints() {
        setSwitch("YESNO_BONUS");
        for (const int id : {5, 6})
            insert("ACT", {{"ACTID", id}, {"ACTNO", id}, {"BONUS", 0}});
        define(1, {{"BONUSRATE", 5}});
        sale.addLine({{"QUANTITY", 2}, {"NETTOTAL", 1000}});
    }

    static void define(int id, Row terms) {
        terms.insert(
            terms.end(),
            {{"BONUSDEFID", id}, {"STATUS", 2}, {"STARTDATE", QDate(2026, 1, 1)}, {"FINISHDATE", QDate(2026, 3, 1)}});
        insert("BONUSDEF", terms);
    }

    /// Answers the balances of both accounts.
    QString save(const Row& changes = {}, int root = 101) {
        LooseDocument::set(sale.header, changes);
        SaveBonusUsed(sale.header, root);
        SaveBonusEarned(sale.header, sale.lines, root);
        return rows("SELECT CAST(BONUS AS FLOAT) FROM ACT ORDER BY ACTID").join(' ');
    }

    LooseDocument sale{{{"RECEIPTID", 8}, {"ACTID", 5}, {"PAYMENTTYPE", 5001}, {"TOTAL", 1000}}};
};

TEST_F(BonusPoints, TheLedgerFollowsEachSaveOfASale) {
    EXPECT_EQ(save(), "50 0");
    EXPECT_EQ(save({{"BONUS", 200}}), "-160 0");
    EXPECT_THAT(rows("SELECT GETPOINT, USEPOINT FROM BONUSTRANS ORDER BY ITEMNO"), ElementsAre("0|200", "40|0"));
    EXPECT_EQ(save({{"BONUS", 1000}}), "-1000 0");
    EXPECT_EQ(save({{"BONUS", 0}, {"PAYMENTTYPE", 5000}}), "0 0");
    EXPECT_EQ(save({{"PAYMENTTYPE", 5001}}), "50 0");
    EXPECT_EQ(save({{"ACTID", 6}}), "0 50");
    EXPECT_EQ(save({}, 104), "0 0");

    setSwitch("YESNO_BONUS", false);
    DeleteDocBonusTrans(6, 104, 8);
    EXPECT_EQ(count("BONUSTRANS"), 2);
    setSwitch("YESNO_BONUS");
    db().execute("UPDATE ACT SET NOBONUS = 1");
    EXPECT_EQ(save({{"BONUS", 200}}), "0 -50");
}

TEST_F(BonusPoints, EachLineEarnsByItsOwnRuleUntilOneRefusesTheDocument) {
    const auto earned = [this] { return KazanilanPuanHesapla(sale.header, sale.lines); };
    insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "A"}, {"NOBONUS", true}});
    define(2, {{"BONUSRATE", 90}, {"LIMIT", 500}});
    insert("BONUSDEFITEM", {{"BONUSDEFID", 2}, {"STOCKID", 3}, {"BONUSPOINT", 7}});
    for (const int stockId : {2, 3, 1})
        sale.addLine({{"STOCKID", stockId}, {"QUANTITY", 2}, {"NETTOTAL", 100}});
    EXPECT_EQ(earned(), 50 + 0 + 14 + 5);

    sale.header["TOTAL"] = 400;
    EXPECT_EQ(earned(), 50);
    sale.header["TRANSDATE"] = QDate(2026, 3, 2);
    EXPECT_EQ(earned(), 0);
}

} // namespace
} // namespace kavrel
