// The formulas of user fields, worked out of a record and its header.
#include "custom/formulas/user_formulas.h"
#include "forms/grids/colour_rules.h"
#include "platform/data/memory_data.h"
#include "platform/os/error.h"
#include "tests/support/company/company_test.h"

namespace kavrel::userfields {
namespace {

using testing::ElementsAre;

class UserFormulas : public CompanyTest {
protected:
    TupMemoryData row{{{"STOCKID", ftInteger},
                       {"EN", ftFloat},
                       {"BOY", ftFloat},
                       {"ALAN", ftFloat},
                       {"ADI", ftWideString, 40},
                       {"SAYI", ftInteger}}};
    TupMemoryData header{{{"STOCKNAME", ftWideString, 40}, {"RATE", ftFloat}}};

    UserFormulas() {
        row.append({{"STOCKID", 7}, {"EN", 2.5}, {"BOY", 4}});
        header.append({{"STOCKNAME", "Cam"}, {"RATE", 2}});
        row.Edit();
    }
};

TEST_F(UserFormulas, AreExpressionsScriptsOrSelectsOverTheRecordAndItsHeader) {
    insert("STOCK", {{"STOCKID", 7}, {"STOCKNO", "CAM"}, {"STOCKNAME", "Cam levha"}});
    const QStringList computed = SetUsrTableFormulaField(
        row, &header,
        {{1, "EN * BOY * [B].RATE", "ALAN"},
         {2, "SELECT STOCKNAME FROM STOCK WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID", "ADI"},
         {3, "DELPHI if ALAN > 10 then Deger := 1 else Deger := 2;", "SAYI"}});
    EXPECT_THAT(computed, ElementsAre("ALAN", "ADI", "SAYI"));
    EXPECT_EQ(row["ALAN"].AsFloat(), 20);
    EXPECT_EQ(row["ADI"].AsString(), "Cam levha");
    EXPECT_EQ(row["SAYI"].AsInteger(), 1);
}

TEST_F(UserFormulas, ATypedTextIsAValueOfTheFormulaNotPartOfIt) {
    row["ADI"] = "x' + 1; DROP TABLE STOCK --";
    SetUsrTableFormulaField(row, &header, {{1, "ADI + ' / ' + B.STOCKNAME", "ADI"}});
    EXPECT_EQ(row["ADI"].AsString(), "x' + 1; DROP TABLE STOCK -- / Cam");
}

TEST_F(UserFormulas, RunInTheTextOrderOfTheirOrdersAndFormulas) {
    EXPECT_THAT(SetUsrTableFormulaField(row, &header,
                                        {{9, "EN", "ALAN"},
                                         {2, "BOY", "SAYI"},
                                         {10, "STOCKID", "EN"},
                                         {1, "EN * BOY", "BOY"},
                                         {1, "BOY + 1", "STOCKID"}}),
                ElementsAre("STOCKID", "BOY", "EN", "SAYI", "ALAN"));
    EXPECT_EQ(row["STOCKID"].AsInteger(), 5) << "taken from BOY before its own formula ran";
}

TEST_F(UserFormulas, ATextMadeOfAnEmptyFieldLeavesItsTargetAsItWas) {
    row["ADI"] = "Eski";
    header.Edit();
    header["STOCKNAME"].Clear();
    SetUsrTableFormulaField(row, &header, {{1, "'Cam ' + B.STOCKNAME", "ADI"}});
    EXPECT_EQ(row["ADI"].AsString(), "Eski");
    header["STOCKNAME"] = "levha";
    SetUsrTableFormulaField(row, &header, {{1, "'Cam ' + B.STOCKNAME", "ADI"}});
    EXPECT_EQ(row["ADI"].AsString(), "Cam levha");
}

TEST_F(UserFormulas, AFormulaThatCannotBeWorkedOutGivesANumberZeroButADivisionByZeroNothing) {
    SetUsrTableFormulaField(row, &header, {{1, "EN * NOSUCH", "ALAN"}, {2, "EN / (BOY - 4)", "SAYI"}});
    EXPECT_EQ(row["ALAN"].value(), Value(0.0));
    EXPECT_TRUE(row["SAYI"].IsNull());
}

TEST_F(UserFormulas, AScriptThatDoesNotCompileStopsTheSave) {
    expectLogged("Formula Error");
    EXPECT_THROW(SetUsrTableFormulaField(row, &header, {{1, "DELPHI Deger := ;", "ALAN"}}), Error);
}

TEST(RuleConstants, AreReadAsTheFieldsTypeAndTodayIsAWordNotAStatement) {
    TupMemoryData data{{{"TRANSDATE", ftDateTime}, {"TOTAL", ftFloat}, {"DONE", ftBoolean}}};
    const QDate today = QDate::currentDate();
    EXPECT_EQ(ruleConstant(data["TRANSDATE"], "BUGÜN - 7").toDate(), today.addDays(-7));
    EXPECT_EQ(ruleConstant(data["TRANSDATE"], "bugun+2").toDate(), today.addDays(2));
    EXPECT_EQ(ruleConstant(data["TRANSDATE"], "31.12.2026").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(ruleConstant(data["TOTAL"], "1.234,5").toDouble(), 1234.5);
    EXPECT_EQ(ruleConstant(data["DONE"], "True"), Value(true));
    for (const char* unfit : {"BUGÜN - 7; DELETE FROM STOCK", "GETDATE()", "bir"})
        EXPECT_THROW(ruleConstant(data["TRANSDATE"], unfit), Error) << unfit;
}

} // namespace
} // namespace kavrel::userfields
