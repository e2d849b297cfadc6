// Stock formulas: defined on their screen, and worked out in the window that a line's quantity asks.
#include "custom/formulas/stock_formula.h"
#include "forms/base/form_ports.h"
#include "platform/os/error.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using stockformula::Input;
using testing::ElementsAre;

TEST(StockFormula, WorksTheExpressionsOutWithTheTypedValuesAsValues) {
    const std::vector<Input> measures{{"En", "FLOAT", 2.5}, {"Boy", "FLOAT", 4}};
    EXPECT_EQ(stockformula::calculate("En*Boy", "", measures).first, 10.0);
    EXPECT_EQ(stockformula::calculate("(En + Boy) * 0,5", "Boy / 0,5", measures).second, 8.0);
    EXPECT_TRUE(stockformula::calculate("En", "", measures).second.isNull());

    // A typed text stays a value: it cannot change what the expression does.
    const std::vector<Input> named{{"Ad", "VARCHAR", "x' + Boy + '"}, {"Boy", "FLOAT", 4}};
    EXPECT_EQ(stockformula::calculate("'Bay ' + Ad", "", named).first, "Bay x' + Boy + '");
    EXPECT_THROW(stockformula::calculate("En *", "", measures), Error);
}

TEST(StockFormula, KeepsTheTypedValuesAsLabelledPairs) {
    std::vector<Input> inputs{{"A", "FLOAT", "1"}, {"C", "FLOAT", {}}, {"B", "FLOAT", "2"}};
    EXPECT_EQ(stockformula::storedValues(inputs), R"("A=1";"B=2")");
    EXPECT_EQ(stockformula::storedValues({inputs[0], inputs[2], inputs[1]}), R"("A=1";"B=2";)")
        << "the last input is empty";
    for (Input& input : inputs)
        input.value = {};
    stockformula::takeStoredValues(inputs, R"("A=7";=3;"C=";B=2,5)");
    EXPECT_EQ(inputs[0].value, "7");
    EXPECT_TRUE(inputs[1].value.isNull());
    EXPECT_EQ(inputs[2].value, "2,5");
}

class StockFormulaScreens : public CompanyTest {};

TEST_F(StockFormulaScreens, AFormulaIsDefinedAndGivesAQuantityFromWhatIsTyped) {
    CardDriver formulas = openCard("frmStokFormula", 329);
    formulas.add().enter({{"DESCRIPTION", "Cam alanı"}, {"FORMULA", "En*Boy"}, {"FORMULA2", "2 * (En + Boy)"}});
    formulas.addLine({{"DESCRIPTION", "En"}});
    formulas.addLine({{"DESCRIPTION", "Boy"}});
    formulas.screenshot("stock_formula_definition");
    formulas.save();
    EXPECT_THAT(rows("SELECT F.DESCRIPTION, I.ITEMNO, I.DESCRIPTION, I.VALUETYPE FROM GLBFORMULA F JOIN "
                     "GLBFORMULAITEM I ON I.FORMULAID = F.FORMULAID ORDER BY I.ITEMNO"),
                ElementsAre("Cam alanı|1|En|FLOAT", "Cam alanı|2|Boy|FLOAT"));
    const int formula = formulas["FORMULAID"].AsInteger();

    whenShown("TfrmStokFormulaRun", [this](Screen shown) {
        CardDriver window(shown);
        expectMessage("Lütfen Hesapla'yı tıklanyınız!");
        window.click("btnOk");
        window.enter({{"Field2", "4"}}).press("F7");
        EXPECT_EQ(window.text("edtSonuc"), "10");
        EXPECT_EQ(window.text("edtSonuc2"), "13");
        window.click("chkTopla").press("F7");
        EXPECT_EQ(window.text("edtSonuc"), "20");
        window.screenshot("stock_formula_entry");
        window.click("btnOk");
    });
    const auto result = stockFormulaEntry->ask(formula, R"("En=2,5";"Boy=3")");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->formulaId, formula);
    EXPECT_EQ(result->quantity, 20);
    EXPECT_EQ(result->quantity2, 26);
    EXPECT_EQ(result->storedValues, R"("En=2,5";"Boy=4")");
}

TEST_F(StockFormulaScreens, ALineIsEnteredThroughTheWizardOfTheLineGrid) {
    insert("FIELDWFORM", {{"USERID", UserId},
                          {"TABLENAME", "329"},
                          {"QRYNAME", "DBGDetailBand"},
                          {"FIELDNAME", "DESCRIPTION"},
                          {"WPAGENO", 1},
                          {"WPAGEITEMNO", 1}});
    CardDriver formulas = openCard("frmStokFormula", 329);
    formulas.add().enter({{"DESCRIPTION", "Uzunluk"}, {"FORMULA", "Boy"}});
    whenShown("TfrmglbUserDefineForm", [](Screen shown) {
        CardDriver wizard(shown);
        wizard.enter({{"DESCRIPTION", "Boy"}}).click("btnOk");
    });
    formulas.focus("DBGDetail");
    formulas.save();
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION, VALUETYPE FROM GLBFORMULAITEM"), ElementsAre("1|Boy|FLOAT"));
}

} // namespace
} // namespace kavrel
