#include "forms/lists/list_form.h"

namespace kavrel {
namespace {

/// Useful lives and rates that a fixed-asset card can take over.
class TfrmFixAmortisman final : public TfrmUpListForm {
    void define() override {
        Caption = "Demirbaş Amortisman Oranları";
        master({.table = "VE_FIXAMORTISMAN", .key = "AMORTID", .order = "AMORTNO"});
        list({Column{"AMORTID", "Ref."}.readOnly().width(8), Column{"AMORTNO", "No"}.required().width(14),
              Column{"AMORTNAME", "Ad"}.width(40), Column{"USEFULLIFE", "Faydalı Ömür"}.format("0"),
              Column{"RATE", "Amortisman Oranı %"}.format("#,##0.00")});
    }
};

const RegisterForm<TfrmFixAmortisman> depreciationRates{"TfrmFixAmortisman"};

} // namespace
} // namespace kavrel
