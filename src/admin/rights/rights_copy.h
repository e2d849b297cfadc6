#pragma once

#include "forms/base/root_form.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// Copies the rights of one user, or role, to another or to all. Show it modally.
class TfrmYetkiKopyala final : public TfrmUpForm {
public:
    int SirketId = 0;
    bool Role = false; ///< lists roles instead of users

private:
    void define() override;
    void FormShow() override;
    void copyTo(const Values& targets);

    TupImageComboBox& edtKaynak = add<TupImageComboBox>("edtKaynak");
    TupImageComboBox& edtHedef = add<TupImageComboBox>("edtHedef");
    TupCheckBox& cbTumOzellikler = add<TupCheckBox>("cbTumOzellikler");
};

} // namespace kavrel
