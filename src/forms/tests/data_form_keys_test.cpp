#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

int closings = 0;

/// A tool window: a filter, a list, and the close button that the data form hands Esc to.
class TfrmToolWindow final : public TfrmupDBForm {
public:
    TupMemoryData& tmpRows = add<TupMemoryData>("tmpRows").with({{"NAME", ftWideString, 20}});

private:
    TupTextEdit& edtFilter = add<TupTextEdit>("edtFilter");

    void define() override {
        Caption = "Araç";
        tmpRows.Open();
        tmpRows.append({{"NAME", "Kalem"}});
        layout({Edit{edtFilter, "Süzgeç"}, Grid{tmpRows, {{"NAME", "Ad"}}}.named("grdRows"),
                Buttons{closeButton(Button{"btnKapat", "Kapat", [this] {
                                               ++closings;
                                               Close();
                                           }})}});
    }
};

const RegisterForm<TfrmToolWindow> toolWindow{"TfrmToolWindow"};

using DataFormKeys = CompanyTest;

TEST_F(DataFormKeys, EscClicksTheCloseButtonOnceNoEditOrRowWantsTheKey) {
    closings = 0;
    Screen window = open("TfrmToolWindow");
    window.focus("edtFilter").type("Kal").press("Esc");
    EXPECT_TRUE(window.isOpen()) << "the filter drops what was typed";
    window.press("Esc");
    EXPECT_TRUE(window.isOpen()) << "an edit keeps the key";

    DataSet& rows = window.as<TfrmToolWindow>().tmpRows;
    window.clickCell("grdRows", 0, "NAME");
    rows.Edit();
    rows["NAME"] = "Defter";
    window.press("Esc");
    EXPECT_TRUE(window.isOpen()) << "the row drops what was typed";
    EXPECT_EQ(rows["NAME"].AsString(), "Kalem");
    EXPECT_EQ(closings, 0);
    window.press("Esc");
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(closings, 1) << "Esc went through the button's own handler";
}

TEST_F(DataFormKeys, HoldsNoControlsWhenTransactionsAreSwitchedOff) {
    Screen window = open("TfrmToolWindow");
    auto& form = window.as<TfrmToolWindow>();
    const Override tracing(session().NoTransaction, true);
    form.SetDataSetControls(false, "Import");
    form.SetGridUpdate(false, "Import");
    EXPECT_FALSE(form.tmpRows.ControlsDisabled());
    form.SetDataSetControls(true, "Import");
    form.SetGridUpdate(true, "Import");
    EXPECT_FALSE(form.tmpRows.ControlsDisabled());
}

} // namespace
} // namespace kavrel
