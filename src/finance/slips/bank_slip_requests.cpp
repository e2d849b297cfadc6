#include "finance/slips/bank_slip_requests.h"

#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "finance/banks/credit_instalments.h"
#include "forms/slips/slip_form.h"

namespace kavrel {
namespace {

/// The slip that pays an instalment from the account that the credit account hangs under.
constexpr int BankTransfer = 604;

/// The document type named for bank transfers, where the company has one; the slip's own otherwise.
void chooseTransferType(TfrmupFisForm& transfer) {
    for (const ChoiceItem& item : transfer.get<CustomEdit>("EDTRECEIPTTYPE").Properties.Items())
        if (item.description.toUpper().contains("BANKA VIRMAN")) {
            transfer.qryMaster["RECEIPTTYPE"] = item.value;
            return;
        }
}

} // namespace

int startInstalmentTransfer(Component& owner, const DataSet& account, const DataSet& instalments) {
    const Dispatch call("frmBankaVirman_" + QString::number(BankTransfer));
    const Owned<> form = call.make(&owner);
    auto& transfer = roleOf<TfrmupFisForm>(*form);
    transfer.BTNYeniClick();
    transfer.BTNKaydet.ModalResult = mrOk;
    // The document type brings its own defaults, which the instalment's values then replace.
    chooseTransferType(transfer);
    fillInstalmentTransfer(transfer.qryMaster, transfer.tmpDetail, account, instalments);
    if (form->ShowModal() != mrOk)
        return 0;
    return transfer.qryMaster["RECEIPTID"].AsInteger();
}

} // namespace kavrel
