#pragma once

#include "documents/pickers/quantity_picker.h"

namespace kavrel {

/// The form code of both windows.
inline constexpr int InvoicePickerCode = 900025;

/// The lines of an account's invoices that have not been returned yet.
class TfrmFaturaSelect final : public TfrmUpMiktarSecimClass {
    void define() override;
    void tmpSecilenSQUANTITYChange() override;
};

/// Finds invoices of one kind by their number and account.
class TfrmFaturaSec final : public TfrmUpSecimClass {
public:
    int FaturaTag = 0; ///< the kind of invoice

private:
    void define() override;
    void btnBulClick();

    TupMemoryData& tmpFiltre =
        add<TupMemoryData>("tmpFiltre")
            .with({{"ACTID", ftInteger}, {"ACTNO", ftWideString, 50}, {"ACTNAME", ftWideString, 100}});
    TupTextEdit& edtNumber = add<TupTextEdit>("edtNumber");
};

} // namespace kavrel
