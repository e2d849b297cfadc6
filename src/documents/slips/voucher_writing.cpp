#include "documents/slips/voucher_writing.h"

#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "documents/slips/duplicate_vouchers.h"
#include "forms/cards/card_form.h"
#include "platform/os/error.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_store.h"

#include <optional>

namespace kavrel {

void writeVoucher(TfrmUpKartForm& form, const std::function<void()>& post) {
    try {
        {
            // What the screen reads of its record once the voucher is stored goes with the voucher's commit; the
            // record shows the voucher's mark while the server makes that commit durable.
            std::vector<sql::Connection::Batch> readings = form.readingsOfVoucherMark();
            std::optional<WhileVoucherCommits> marking;
            if (!readings.empty())
                marking.emplace([&form](int voucher) { form.takeVoucherMarkMeanwhile(voucher); },
                                [&form] { form.putVoucherMarkBack(); });
            const ReadingsAfterVoucher reading(std::move(readings));
            post();
        }
        form.MuhasebeEntSonu();
    } catch (const Error& error) {
        MsgUyar(messageText("MsgHataOlustuTekrarDeneyiniz") + error.message());
    }
}

void writeVoucherByButton(TfrmUpKartForm& form, const std::function<void()>& describe,
                          const std::function<void()>& post) {
    YetkiKontrol(form, form.btnMuhKayitAt, true);
    if (form.MuhasebeFisiVar(false))
        MessageAbort("Muhasebe Kaydı Var.");
    if (!form.isDetailPageShown())
        form.DetayKayitAc();
    if (form.qryMaster.IsEmpty() || form.qryMaster.editing())
        return;
    if (MukerrerMuhasebeVarmi())
        throw Abort();
    describe();
    writeVoucher(form, post);
}

void takeVoucherBackByButton(TfrmUpKartForm& form, const TRootRecord& document, const std::function<void()>& describe) {
    form.DetayKayitAc();
    describe();
    form.MuhasebeFisiniGeriAl(document);
}

void showVoucherByButton(TfrmUpKartForm& form, const TRootRecord& document, const std::function<void()>& describe) {
    YetkiKontrol(form, form.btnMuhFisBul, true);
    if (!form.MuhasebeFisiVar(true))
        return;
    describe();
    MuhasebeFisiGetir(document);
}

} // namespace kavrel
