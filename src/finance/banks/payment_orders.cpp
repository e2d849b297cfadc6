// Payments to current accounts that the company instructs a bank to make. A bank document that takes an order over
// realises it (documents/slips/bank_instructions.cpp); a realised order stays as it is.

#include "core/messages/dialogs.h"
#include "documents/slips/money_slip.h"

namespace kavrel {
namespace {

constexpr int Realised = 3;

class TfrmBankaTalimat final : public TfrmFISPARACLASS {
    void define() override {
        TfrmFISPARACLASS::define();
        group(otherGroup, Memo{"DESCRIPTION2", "Diğer Bilgiler"}.height(3));
        lines({Column{"ACTBANKNAME", "Cari Banka"}.width(20), Column{"TRANSDATE", "Tarih"}.hidden()}, "DESCRIPTION");
    }

    bool realised() { return qryMaster["STATUS"].AsInteger() == Realised; }

    void BTNDuzeltClick() override {
        if (realised())
            MessageAbort("Bu Talimat Gerçekleşmiş. Düzeltemezsiniz");
        TfrmFISPARACLASS::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (realised())
            MessageAbort("Bu Talimat Gerçekleşmiş. Silemezsiniz");
        TfrmFISPARACLASS::BTNSilClick();
    }
};

const RegisterForm<TfrmBankaTalimat> paymentOrders{"TfrmBankaTalimat"};

} // namespace
} // namespace kavrel
