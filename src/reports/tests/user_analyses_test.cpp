// An analysis fills its designed table with the rows of its query, each column computed by its formula.
#include "platform/data/database.h"
#include "reports/analyses/user_analyses.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class UserAnalyses : public CompanyTest {
protected:
    UserAnalyses() {
        insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık Ltd"}, {"DEBIT", 1500}, {"CREDIT", 200}});
        insert("ACT", {{"ACTID", 2}, {"ACTNO", "120.2"}, {"ACTNAME", "Çınar Gıda"}, {"DEBIT", 10}, {"CREDIT", 40}});
        insert("ACT", {{"ACTID", 3}, {"ACTNO", "320.1"}, {"ACTNAME", "Ege Kâğıt"}, {"DEBIT", 7}, {"CREDIT", 0}});
        db().execute("CREATE TABLE USR_ANALIZ_1 (USR_ANALIZ_1ID INT IDENTITY(1, 1) PRIMARY KEY, ACTNAME NVARCHAR(50), "
                     "BAKIYE FLOAT, SIRA INT, JeltANALIZID INT)");
        db().execute("CREATE TABLE USR_ANALIZ_1P (USR_ANALIZ_1PID INT IDENTITY(1, 1) PRIMARY KEY, ALT FLOAT, "
                     "JeltANALIZID INT)");
        insert("JELTUTABLE", {{"JELTUTABLEID", 1},
                              {"TABLENAME", "USR_ANALIZ_1"},
                              {"DESCRIPTION", "Cari Bakiyeleri"},
                              {"DETAILSQL", "SELECT ACTNAME, DEBIT - CREDIT AS BAKIYE FROM ACT WHERE COMPANYID = "
                                            ":COMPANYID AND DEBIT - CREDIT >= :ALT ORDER BY ACTNO"}});
        insert("JELTUTABLEC", {{"JELTUTABLEID", 1}, {"ITEMNO", 1}, {"FIELDNAME", "ACTNAME"}});
        insert("JELTUTABLEC", {{"JELTUTABLEID", 1}, {"ITEMNO", 2}, {"FIELDNAME", "BAKIYE"}});
        // The rank of a balance among the company's: a formula reads the row being computed.
        insert("JELTUTABLEC", {{"JELTUTABLEID", 1},
                               {"ITEMNO", 3},
                               {"FIELDNAME", "SIRA"},
                               {"DISPLAYLABEL", "Sıra"},
                               {"FORMULA", "SELECT COUNT(*) FROM ACT WHERE COMPANYID = :COMPANYID AND "
                                           "DEBIT - CREDIT >= :BAKIYE"}});
        insert("JELTUTABLEP", {{"JELTUTABLEID", 1}, {"FIELDNAME", "ALT"}, {"DISPLAYLABEL", "En Az Bakiye"}});
    }

    static CardDriver newAnalysis(const QString& number, const QString& name) {
        CardDriver analyses = openCard("frmJeltANALIZ", 18);
        analyses.add().enter({{"JELTANALIZNO", number}, {"JELTANALIZNAME", name}, {"JELTUTABLEID", "Cari Bakiyeleri"}});
        return analyses;
    }
};

TEST_F(UserAnalyses, FillTheirOwnRowsFromTheQueryAndTheFormulas) {
    CardDriver analyses = newAnalysis("A1", "Borçlular");
    analyses.click("TsTabAyrinti1");
    analyses.screenshot("user_analysis_parameters");
    analyses.fill("edtALT", "0");
    analyses.click("btnHesapla");
    analyses.click("TsTabAyrinti2");
    EXPECT_THAT(analyses.rows("grdResult", {"ACTNAME", "BAKIYE", "SIRA"}),
                ElementsAre("Işık Ltd|1.300,00|1", "Ege Kâğıt|7,00|2"));
    analyses.screenshot("user_analysis");
    EXPECT_FALSE(analyses.control("edtJELTUTABLEID").Enabled());

    // A second analysis of the same table keeps its own rows; computing again replaces only them.
    analyses.close();
    CardDriver all = newAnalysis("A2", "Hepsi");
    all.click("TsTabAyrinti1").fill("edtALT", "-1000");
    all.click("btnHesapla");
    answer(Yes).to("Kayıtlar Silinecektir");
    all.click("btnHesapla");
    EXPECT_THAT(rows("SELECT A.JELTANALIZNO, COUNT(*) FROM USR_ANALIZ_1 U JOIN JELTANALIZ A "
                     "ON A.JELTANALIZID = U.JeltANALIZID GROUP BY A.JELTANALIZNO ORDER BY 1"),
                ElementsAre("A1|2", "A2|3"));

    // A formula that fails rolls the whole computation back, and the earlier rows stay.
    db().execute("UPDATE JELTUTABLEC SET FORMULA = 'SELECT NOSUCHCOLUMN FROM ACT' WHERE FIELDNAME = 'SIRA'");
    answer(Yes).to("Kayıtlar Silinecektir");
    expectMessage("NOSUCHCOLUMN");
    all.click("btnHesapla");
    EXPECT_EQ(count("USR_ANALIZ_1"), 5);

    // Deleting an analysis takes its rows and its parameters with it.
    answer(Yes).to("Kaydı Silmek İstediğinize Eminmisiniz?");
    all.remove();
    EXPECT_THAT(rows("SELECT A.JELTANALIZNO, P.ALT FROM USR_ANALIZ_1P P JOIN JELTANALIZ A "
                     "ON A.JELTANALIZID = P.JeltANALIZID"),
                ElementsAre("A1|0"));
    EXPECT_EQ(count("USR_ANALIZ_1"), 2);
}

TEST_F(UserAnalyses, AFormulaReadsTheRowAsItIsStoredWithWhatTheFormulasBeforeItComputed) {
    // PUAN is not in the query: its formula gets it as 0, and the rank that SIRA's formula has just computed.
    db().execute("ALTER TABLE USR_ANALIZ_1 ADD PUAN FLOAT");
    insert("JELTUTABLEC",
           {{"JELTUTABLEID", 1}, {"ITEMNO", 4}, {"FIELDNAME", "PUAN"}, {"FORMULA", "SELECT :PUAN + 10 * :SIRA"}});
    CardDriver analyses = newAnalysis("A1", "Borçlular");
    analyses.click("TsTabAyrinti1").fill("edtALT", "0");
    analyses.click("btnHesapla");
    EXPECT_THAT(rows("SELECT ACTNAME, SIRA, PUAN FROM USR_ANALIZ_1 ORDER BY SIRA"),
                ElementsAre("Işık Ltd|1|10", "Ege Kâğıt|2|20"));
}

TEST(AnalysisFormulaParameters, AnEmptyNumberIsPassedAsZero) {
    EXPECT_EQ(useranalysis::parameterValue(Value(), ftFloat), Value(0));
    EXPECT_EQ(useranalysis::parameterValue(Value(), ftInteger), Value(0));
    EXPECT_TRUE(useranalysis::parameterValue(Value(), ftWideString).isNull());
    EXPECT_EQ(useranalysis::parameterValue(Value(5), ftInteger), Value(5));
}

} // namespace
} // namespace kavrel
