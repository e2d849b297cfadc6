// The quality and sample forms of the back office, and its lira calculator.
#include "platform/data/query.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class QualityForms : public CompanyTest {
protected:
    QualityForms() {
        insert("STOCK", {{"STOCKID", 5}, {"STOCKNO", "ST5"}, {"STOCKNAME", "Pirinç"}, {"STATUS", 2}});
        insert("ACT", {{"ACTID", 8}, {"ACTNO", "120.008"}, {"ACTNAME", "Lokanta Deniz"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 3},
                            {"EMPLOYEETYPE", 1},
                            {"EMPLOYEENO", "P3"},
                            {"EMPLOYEENAME", "Çağrı Öz"},
                            {"STATUS", 2}});
    }
};

TEST_F(QualityForms, APartHistoryKeepsItsEntriesAndAStockTestDropsALineWithoutDate) {
    CardDriver history = openCard("frmPQStockHistory", 8066);
    history.add()
        .enter({{"STOCKNO", "ST5"}, {"DESCRIPTION", "Çeltik partisi"}})
        .addLine({{"TRANSDATE", "29.12.2026"}, {"DESCRIPTION", "Nem ölçüldü"}})
        .save()
        .screenshot("tavelo_part_history");
    EXPECT_THAT(rows("SELECT H.DESCRIPTION, D.ITEMNO, D.DESCRIPTION FROM PQSTOCKHISTORY H JOIN PQSTOCKHISTORYD D "
                     "ON D.PQSTOCKHISTORYID = H.PQSTOCKHISTORYID WHERE H.STOCKID = 5"),
                ElementsAre("Çeltik partisi|1|Nem ölçüldü"));

    CardDriver tests = openCard("frmPQStockTest", 8068);
    tests.add()
        .enter({{"STOCKNO", "ST5"}, {"DESCRIPTION", "Aylık test"}})
        .addLine({{"TRANSDATE", "29.12.2026"}, {"RESULTDESC", "Uygun"}})
        .addLine({{"DESCRIPTION", "Tarihsiz"}})
        .save();
    EXPECT_THAT(rows("SELECT RESULTDESC FROM PQSTOCKTESTD"), ElementsAre("Uygun")) << "a test without a date goes";
}

TEST_F(QualityForms, ACorrectiveActionIsNumberedAndCountsTheEarlierNoticesOfItsError) {
    insert("PERRORS", {{"PERRORSID", 4}, {"PERRORSNO", "H4"}, {"PERRORSNAME", "Taş çıktı"}});
    insert("PQCUSTERRORFORM", {{"CPERIODID", session().CPeriodId},
                               {"PQCUSTERRORFORMID", 70},
                               {"PQCUSTERRORFORMNO", "000001"},
                               {"STOCKID", 5},
                               {"PERRORSID", 4},
                               {"TRANSDATE", thisYear(12, 1)}});
    CardDriver actions = openCard("frmPQCustErrorForm", 8067);
    actions.add().enter(
        {{"TRANSDATE", shownThisYear(12, 29)}, {"ACTNO", "120.008"}, {"STOCKNO", "ST5"}, {"PERRORSID", "Taş çıktı"}});
    EXPECT_EQ(actions["REPEATCOUNT"].AsInteger(), 1) << "the notice of the first of the month";
    actions.save().screenshot("tavelo_corrective_action");
    EXPECT_THAT(rows("SELECT PQCUSTERRORFORMNO, REPEATCOUNT FROM PQCUSTERRORFORM WHERE ACTID = 8"),
                ElementsAre("000002|1"));
}

TEST_F(QualityForms, ASampleKeepsItsNoteAndGivesItsOperationsTheirState) {
    insert(
        "PPROCONFOPSPRO",
        {{"PPROCONFOPSPROID", 21}, {"PPROCONFOPSPRONO", "OP21"}, {"PPROCONFOPSPRONAME", "Paketleme"}, {"STATUS", 0}});
    CardDriver samples = openCard("frmNumuneTakip", 8012);
    samples.add()
        .enter({{"TRANSDATE", shownThisYear(12, 29)}, {"ACTNO", "120.008"}, {"STOCKNO", "ST5"}})
        .addLine({{"PPROCONFOPSPRONO", "OP21"}, {"STATUS", "Pasif"}});
    samples.fill("memoNot", "Baldo, 5 kg");
    samples.save().screenshot("tavelo_sample");
    EXPECT_THAT(rows("SELECT N.NOTES FROM PSAMPLEFOLLOW S JOIN NOTES N ON N.NOTESID = S.NOTEID"),
                ElementsAre("Baldo, 5 kg"));
    EXPECT_THAT(rows("SELECT STATUS FROM PPROCONFOPSPRO WHERE PPROCONFOPSPROID = 21"), ElementsAre("3"));
}

TEST_F(QualityForms, TheCalculatorShowsWhatIsDueInBothCurrencies) {
    Screen calculator = open("TfrmTlYtlCalc");
    calculator.fill("edtTLTutar", "1.500.000").fill("edtTLVerilen", "500.000").fill("edtYTLVerilen", "0,50");
    calculator.screenshot("tavelo_calculator");
    EXPECT_EQ(calculator.text("edtYTLTutar"), "1,50");
    EXPECT_EQ(calculator.text("edtTLKalan"), "500.000");
    EXPECT_EQ(calculator.text("edtYTLKalan"), "0,50");
    calculator.click("btnSifirla");
    EXPECT_EQ(calculator.text("edtTLTutar"), "0");
}

TEST_F(QualityForms, TheStatementListsTheChosenLedgerWithItsCardsAndTheAddressCardKeepsItsType) {
    insert(
        "ACTTRANS",
        {{"ITEMNO", 1}, {"ACTID", 8}, {"TRANSDATE", QDate(2026, 12, 2)}, {"DEBIT", 150.0}, {"DESCRIPTION", "Açılış"}});
    Screen statement = open("TfrmClassList");
    EXPECT_EQ(statement.rows("grdEkstre", {"CARDNO", "CARDNAME", "DEBIT"}),
              QStringList{"120.008|Lokanta Deniz|150,00"});
    statement.screenshot("tavelo_statement");
    statement.fill("cbModul", "Kasa Ekstre");
    EXPECT_TRUE(statement.rows("grdEkstre", {"CARDNO"}).isEmpty());
    EXPECT_EQ(statement.form().get<TupQuery>("qryEkstre")["CARDNAME"].DisplayLabel, "Kasa Adı");
    statement.screenshot("tavelo_statement_cash");

    Screen wizard = open("TfrmDownload");
    EXPECT_FALSE(wizard.control("btnGuncelle").Enabled()) << "this edition fetches no update";
    wizard.screenshot("tavelo_update_wizard");

    CardDriver addresses = openCard("frmAdres", 4191);
    addresses.add().enter({{"GLBADDRESSNO", "A1"}, {"GLBADDRESSNAME", "Merkez"}, {"ADDRESS1", "Gül Sok. 5"}});
    addresses.screenshot("tavelo_address_card");
    addresses.save();
    EXPECT_THAT(rows("SELECT GLBADDRESSNO, CARDID, CASE WHEN DESCRIPTION <> '' THEN 1 ELSE 0 END FROM GLBADDRESS"),
                ElementsAre("A1|0|1"))
        << "an address without a description is described by its type";
}

} // namespace
} // namespace kavrel
