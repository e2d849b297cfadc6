// Remittances, transfers between bank accounts, and card collections and payments.
#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "documents/slips/money_slip.h"
#include "finance/slips/bank_transfers.h"
#include "finance/slips/pos_transfers.h"

namespace kavrel {

class BankSlip : public TfrmFISPARACLASS {
protected:
    void define() override {
        TfrmFISPARACLASS::define();
        group(cardGroup(), Edit{"BANKREFNO", "Banka Ref. No"});
    }
};

/// An incoming or outgoing remittance. It may be changed although some of its lines are closed; those may not.
class TfrmBankaHavale final : public BankSlip {
    void define() override {
        BankSlip::define();
        lines({Column{"ACTBANKNAME", "Cari Banka Adı"}, Column{"ACTBANKBRANCH", "Cari Banka Şubesi"}.hidden(),
               Column{"ACTBANKBILLNO", "Cari Hesap No"}.hidden()});
        if (Root.Root != kind::OutgoingTransfer)
            return;
        totalsBefore(Group{" Gider Bilgileri ",
                           Inline{Lookup{"EXPREVNO", "Gider No"}.width(14), Lookup{"EXPREVNAME", "Gider Adı"}.width(26),
                                  Number{"EXPREVTOTAL", "Gider Tutar"}.width(12)}}
                         .named("gbGider"));
        qryMaster["EXPREVID"].DisplayLabel = "Gider Ref.";
        // The fee counts in TOTAL, as the lines do.
        qryMaster["EXPREVTOTAL"].OnChange += [this] { TmpDetailSatirTopla(); };
    }

    void CheckLineClosing() {
        if (!OnLoadTmp && documentId() > 0 && !tmpDetail.IsEmpty())
            BakiyeKapamaKontrolItem(Root.Root, tmpDetail["ITEMNO"].AsInteger());
    }

    void tmpDetailBeforeEdit() override {
        CheckLineClosing();
        BankSlip::tmpDetailBeforeEdit();
    }

    void tmpDetailBeforeDelete() override {
        CheckLineClosing();
        BankSlip::tmpDetailBeforeDelete();
    }

    void checkHeader() {
        const double fee = qryMaster["EXPREVTOTAL"].AsFloat();
        if (fee < 0 || (fee > 0 && qryMaster["EXPREVID"].AsInteger() == 0))
            MessageAbort(fee < 0 ? "Gider tutarı eksi olamaz." : "Gider tutarı için bir gider kartı seçiniz.");
        // Cancelling takes away the movements of all lines.
        if (qryMaster["STATUS"].AsInteger() == StatusCancelled)
            BakiyeKapamaKontrolItem(Root.Root, 0);
    }

    void prepareSave() override {
        commit();
        checkHeader();
        BankSlip::prepareSave();
    }
};

/// A transfer between two of the company's bank accounts. Its lines may pay instalments of a loan, and the POS closing
/// writes such slips to move card collections on.
class TfrmBankaVirman final : public BankSlip {};

/// A collection or a payment by credit card.
class TfrmBankaPosIslem final : public BankSlip {
    void define() override {
        BankSlip::define();
        qryMaster.calculated("BANKTOTAL", ftFloat);
        totalsBefore(
            Fields{Number{"PARTCOUNT", "Taksit Sayısı"}, DateEdit{"DUEAVG", "Ortalama Vade"}.readOnly().noTabStop()}
                .width(30));
        qryMaster["PARTCOUNT"].OnChange += [this] { qryMasterCURREXCChange(); };
    }

    void qryMasterCalcFields(DataSet& data) override {
        BankSlip::qryMasterCalcFields(data);
        if (data.has("BANKTOTAL") && data.has("TOTAL"))
            data["BANKTOTAL"] = data["TOTAL"];
    }

    void BTNDuzeltClick() override {
        DetayKayitAc();
        refuseWhenTransferred(Root.Root, documentId());
        BankSlip::BTNDuzeltClick();
    }

    // Deleting would take back a collection whose money a transfer has already moved on: asked before the questions,
    // as the withdraw refuses it.
    void BTNSilClick() override {
        if (dbgSorgulaTv.selectedRecords().size() <= 1) {
            DetayKayitAc();
            if (!qryMaster.IsEmpty())
                refuseWhenTransferred(Root.Root, documentId());
        }
        BankSlip::BTNSilClick();
    }
};

const RegisterForm<TfrmBankaHavale> remittance{"TfrmBankaHavale"};
const RegisterForm<TfrmBankaVirman> bankTransfer{"TfrmBankaVirman"};
const RegisterForm<TfrmBankaPosIslem> cardTransaction{"TfrmBankaPosIslem"};

} // namespace kavrel
