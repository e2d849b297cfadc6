#pragma once

#include "forms/selections/tick_list_form.h"

namespace kavrel {

/// The open credit movements of current accounts that fall due between two days and that no bank payment order
/// has taken yet. After OK, `tmpSecilen` holds the ticked ones, each with what is left to pay of it in `BAKIYE`
/// and `DOVIZBAKIYE`.
class TfrmOdemeListSec final : public TfrmUpSecimClass {
public:
    TfrmOdemeListSec();

    TupDateEdit &edtIlkVade = add<TupDateEdit>("edtIlkVade"), &edtSonVade = add<TupDateEdit>("edtSonVade");

    /// Reads the list again for the days shown.
    void btnGetirClick();

protected:
    void define() override;
    void FormCreate() override;
};

} // namespace kavrel
