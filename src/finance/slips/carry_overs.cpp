// The slips that bring opening balances onto the cards of the four money ledgers.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "finance/slips/debit_credit_slip.h"
#include "finance/slips/pos_transfers.h"
#include "posting/engine/movement_types.h"

namespace kavrel {

class TfrmClassDevir : public DebitCreditSlip {
protected:
    TfrmClassDevir(int root, const char* caption, const char* table, const char* card, const char* noun)
        : DebitCreditSlip({root, caption, table, card, noun, movement::CarryOver}) {}

    // Opening balances reach the general ledger by its own opening voucher.
    void SetButtons() override {
        DebitCreditSlip::SetButtons();
        btnMuhKayitAt.Visible = btnMuhKayitSil.Visible = btnMuhFisBul.Visible = false;
    }
};

class TfrmCariDevir final : public TfrmClassDevir {
public:
    TfrmCariDevir() : TfrmClassDevir(415, "Cari Devir", "ACTPASS", "ACT", "Cari") {}

private:
    void BTNDuzeltClick() override {
        if (isFreeOfClosings())
            TfrmClassDevir::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (isFreeOfClosings() && (InTopluSil || MsgSor("Detayındaki cari bilgiler de silinecektir.\rEmin misiniz?")))
            TfrmClassDevir::BTNSilClick();
    }
};

class TfrmBankaDevir final : public TfrmClassDevir {
public:
    TfrmBankaDevir() : TfrmClassDevir(612, "Banka Devir İşlemleri", "BANKPASS", "BANK", "Banka") {}

private:
    void define() override {
        TfrmClassDevir::define();
        lines({Column{"ACTID", "Cari Ref"}.readOnly().hidden(), Column{"ACTNO", "Cari No"}.lookup()});
    }

    void BTNDuzeltClick() override {
        DetayKayitAc();
        refuseWhenTransferred(Root.Root, masterKey().AsInteger());
        TfrmClassDevir::BTNDuzeltClick();
    }

    // Deleting would take back an opening balance whose money a transfer has already moved on.
    void qryMasterBeforeDelete() override {
        refuseWhenTransferred(Root.Root, masterKey().AsInteger());
        TfrmClassDevir::qryMasterBeforeDelete();
    }
};

class TfrmKasaDevir final : public TfrmClassDevir {
public:
    TfrmKasaDevir() : TfrmClassDevir(711, "Kasa Devir İşlemleri", "CASHPASS", "CASH", "Kasa") {}
};

class TfrmPersonelDevir final : public TfrmClassDevir {
public:
    TfrmPersonelDevir() : TfrmClassDevir(887, "Personel Devir İşlemleri", "WORKERPASS", "WORKER", "Personel") {}
};

const RegisterForm<TfrmCariDevir> accountCarryOver{"TfrmCariDevir"};
const RegisterForm<TfrmBankaDevir> bankCarryOver{"TfrmBankaDevir"};
const RegisterForm<TfrmKasaDevir> cashCarryOver{"TfrmKasaDevir"};
const RegisterForm<TfrmPersonelDevir> personnelCarryOver{"TfrmPersonelDevir"};

} // namespace kavrel
