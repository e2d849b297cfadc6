#pragma once

#include "admin/companies/period_definitions.h"
#include "forms/base/root_form.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// Asks from which period a new one takes its definitions.
class TfrmDonemSecim final : public TfrmUpForm {
public:
    /// Shows the dialog; nothing stands for the standard definitions.
    std::optional<DefinitionSource> ask();

private:
    void define() override;
    void btnTanimAlClick();

    TupQuery& qDonem = add<TupQuery>("qDonem");
    TupCheckBox& cbHesap = add<TupCheckBox>("cbHesap");
    TupCheckBox& cbOzelKodlar = add<TupCheckBox>("cbOzelKodlar");
    TupCheckBox& cbPersonel = add<TupCheckBox>("cbPersonel");
};

} // namespace kavrel
