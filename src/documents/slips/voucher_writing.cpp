#include "documents/slips/voucher_writing.h"

#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "forms/cards/card_form.h"
#include "platform/os/error.h"

namespace kavrel {

void writeVoucher(TfrmUpKartForm& form, const std::function<void()>& post) {
    try {
        post();
        form.MuhasebeEntSonu();
    } catch (const Error& error) {
        MsgUyar(messageText("MsgHataOlustuTekrarDeneyiniz") + error.message());
    }
}

} // namespace kavrel
