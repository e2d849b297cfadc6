// Scores of performance evaluations, the results that their ranges give, and an evaluation on its form.
#include "crm/hr/performance_scores.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

struct ScoreCase {
    const char* what;
    std::vector<ScoredCriterion> criteria;
    int weighted, plain;
};

void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.what; }

class PerformanceScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(PerformanceScore, IsTheAverageOfTheScoredAndWeightedCriteria) {
    EXPECT_EQ(scoreOf(GetParam().criteria, true), GetParam().weighted);
    EXPECT_EQ(scoreOf(GetParam().criteria, false), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Criteria, PerformanceScore,
                         testing::Values(ScoreCase{"an unscored criterion", {{80, 3}, {50, 1}, {0, 2}}, 72, 65},
                                         ScoreCase{"an unweighted criterion", {{80, 3}, {50, 0}}, 80, 80},
                                         ScoreCase{"the remainder dropped", {{70, 1}, {71, 1}}, 70, 70},
                                         ScoreCase{"nothing that counts", {{0, 1}, {40, 0}}, 0, 0},
                                         ScoreCase{"no criteria", {}, 0, 0}));

TEST(PerformanceRanges, TheDefaultsGradeFromOneToAHundred) {
    const std::vector<ResultRange> ranges = DefaultResultRanges();
    ASSERT_EQ(ranges.size(), 10u);
    EXPECT_EQ(rangeOf(ranges, 70)->description, "İyi");
    EXPECT_EQ(rangeOf(ranges, 70)->itemNo, 4);
    EXPECT_EQ(rangeOf(ranges, 21)->description, "Gelişmeli");
    EXPECT_FALSE(rangeOf(ranges, 120));
    EXPECT_TRUE(ranges[9].add);
}

class PerformanceEvaluation : public CompanyTest {
protected:
    PerformanceEvaluation() {
        insert("EMPLOYEE", {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 2}, {"EMPLOYEENO", "P2"}, {"EMPLOYEENAME", "Zeynep Ak"}});
        insert("HRMPERFPERIOD", {{"HRMPERFPERIODID", 1}, {"DESCRIPTION", "2026"}});
    }
};

TEST_F(PerformanceEvaluation, CriteriaAndGroupsStartWithTheDefaultRanges) {
    CardDriver criteria = openCard("frmHRMPERFTYPEDEF", 2615);
    for (const char* name : {"Satış Hedefi", "Ekip Çalışması"})
        criteria.add().enter({{"DESCRIPTION", name}, {"HRMPERFTYPE", "Hedef"}}).save();
    criteria.screenshot("performance_criterion");
    EXPECT_THAT(rows("SELECT COUNT(*), SUM(LASTRANGE), MIN(DESCRIPTION) FROM HRMPERFTYPEDEFRESULT "
                     "WHERE ITEMNO <= 5 GROUP BY HRMPERFTYPEDEFID"),
                ElementsAre("5|300|Çok İyi", "5|300|Çok İyi"));
    EXPECT_EQ(count("HRMPERFTYPEDEFRESULT", "ITEMNO > 5 AND DESCRIPTION = '' AND AWARDADD = 1"), 10);

    CardDriver groups = openCard("frmHRMPERFGRP", 2613);
    groups.add()
        .enter({{"DESCRIPTION", "Satış Ekibi"}, {"HRMPERFPERIODID", "2026"}, {"EVALEMPLOYEEID", "Zeynep Ak"}})
        .addRow("grdItems", {{"HRMPERFTYPEDEFID", "Satış Hedefi"}, {"GRAVITY", "3"}})
        .addRow("grdItems", {{"HRMPERFTYPEDEFID", "Ekip Çalışması"}})
        .save();
    groups.screenshot("performance_group");
    EXPECT_THAT(rows("SELECT ITEMNO, GRAVITY FROM HRMPERFGRPITEM ORDER BY ITEMNO"), ElementsAre("1|3", "2|1"));
    EXPECT_EQ(count("HRMPERFGRPRESULT"), 10);
}

TEST_F(PerformanceEvaluation, ScoresTheCriteriaAndFindsTheResultOfTheForm) {
    insert("HRMPERFTYPEDEF", {{"HRMPERFTYPEDEFID", 1}, {"DESCRIPTION", "Satış Hedefi"}, {"HRMPERFTYPE", 2630101}});
    insert("HRMPERFTYPEDEF", {{"HRMPERFTYPEDEFID", 2}, {"DESCRIPTION", "Ekip Çalışması"}, {"HRMPERFTYPE", 2630102}});
    insert("HRMPERFTYPEDEFRESULT", {{"HRMPERFTYPEDEFID", 1},
                                    {"ITEMNO", 1},
                                    {"FIRSTRANGE", 50},
                                    {"LASTRANGE", 100},
                                    {"DESCRIPTION", "Hedefte"},
                                    {"AWARDAMOUNT", 500},
                                    {"AWARDADD", true}});
    insert("HRMPERFGRP",
           {{"HRMPERFGRPID", 1}, {"DESCRIPTION", "Satış Ekibi"}, {"HRMPERFPERIODID", 1}, {"EVALEMPLOYEEID", 2}});
    insert("HRMPERFGRPITEM", {{"HRMPERFGRPID", 1}, {"ITEMNO", 1}, {"HRMPERFTYPEDEFID", 1}, {"GRAVITY", 3}});
    insert("HRMPERFGRPITEM", {{"HRMPERFGRPID", 1}, {"ITEMNO", 2}, {"HRMPERFTYPEDEFID", 2}, {"GRAVITY", 1}});
    for (const ResultRange& range : DefaultResultRanges())
        insert("HRMPERFGRPRESULT", {{"HRMPERFGRPID", 1},
                                    {"ITEMNO", range.itemNo},
                                    {"FIRSTRANGE", range.first},
                                    {"LASTRANGE", range.last},
                                    {"DESCRIPTION", range.description},
                                    {"AWARDADD", true}});

    CardDriver forms = openCard("frmHRMPERF", 2611);
    forms.add();
    EXPECT_EQ(forms["PERFSTATUS"].AsInteger(), 2630301);
    EXPECT_TRUE(forms["GRAVITYAVG"].AsBoolean());
    answer(Yes).to("Satırlardaki Performans Kriterleri Silinsinmi.");
    forms.enter({{"EMPLOYEEID", "Ali Demir"}, {"HRMPERFGRPID", "Satış Ekibi"}});
    EXPECT_EQ(forms["EVALEMPLOYEEID"].AsInteger(), 2);
    EXPECT_EQ(forms["HRMPERFPERIODID"].AsInteger(), 1);
    EXPECT_THAT(forms.rows("grdItems", {"HRMPERFTYPEDEFID", "GRAVITY", "EVALEMPLOYEEID"}),
                ElementsAre("Satış Hedefi|3|Zeynep Ak", "Ekip Çalışması|1|Zeynep Ak"));
    EXPECT_EQ(forms["EXPVALUE"].AsInteger(), 0); // replacing the rows does not score them

    forms.clickCell("grdItems", 0, "PERVALUE").type("80\n");
    forms.clickCell("grdItems", 1, "PERVALUE").type("50\n");
    forms.clickCell("grdItems", 0, "PERVALUE");
    EXPECT_EQ(forms["EXPVALUE"].AsInteger(), 72);
    EXPECT_THAT(forms.rows("grdItems", {"DESCRIPTION", "AWARDAMOUNT"}), ElementsAre("Hedefte|500", "|"));
    forms.click("Ağırlıklı Ort.");
    EXPECT_EQ(forms["EXPVALUE"].AsInteger(), 65);

    forms.enter({{"PERVALUE", "70"}});
    EXPECT_EQ(forms["AWARDDESC"].AsString(), "İyi");
    EXPECT_EQ(forms["AWARDITEMNO"].AsInteger(), 4);
    forms.enter({{"PERVALUE", "120"}});
    EXPECT_EQ(forms["AWARDDESC"].AsString(), "");
    EXPECT_EQ(forms["AWARDITEMNO"].AsInteger(), 0);
    forms.enter({{"PERVALUE", "70"}}).screenshot("performance_evaluation");
    forms.save();
    EXPECT_THAT(rows("SELECT EMPLOYEEID, EXPVALUE, PERVALUE, AWARDDESC, AWARDITEMNO FROM HRMPERF"),
                ElementsAre("1|65|70|İyi|4"));
    EXPECT_THAT(rows("SELECT ITEMNO, PERVALUE, EVALEMPLOYEEID, DESCRIPTION FROM HRMPERFITEM ORDER BY ITEMNO"),
                ElementsAre("1|80|2|Hedefte", "2|50|2|"));

    // Declining keeps the criteria; accepting without a group leaves none.
    forms.change();
    answer(No).to("Silinsinmi");
    forms.enter({{"HRMPERFGRPID", ""}});
    EXPECT_EQ(forms.rows("grdItems", {"ITEMNO"}).size(), 2);
    answer(Yes).to("Silinsinmi");
    forms.enter({{"HRMPERFGRPID", "Satış Ekibi"}});
    answer(Yes).to("Silinsinmi");
    forms.enter({{"HRMPERFGRPID", ""}});
    EXPECT_TRUE(forms.rows("grdItems", {"ITEMNO"}).isEmpty());
}

} // namespace
} // namespace kavrel
