#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/messages/dialogs.h"
#include "core/session/system_parameters.h"
#include "documents/slips/voucher_writing.h"
#include "finance/slips/debit_credit_slip.h"
#include "forms/base/record_checks.h"
#include "posting/engine/movement_types.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"

namespace kavrel {

/// Debits and credits current accounts without goods or money.
class TfrmCariDekont final : public DebitCreditSlip {
public:
    TfrmCariDekont()
        : DebitCreditSlip({kind::DebitNote, "Cari Dekont İşlemleri", "ACTRECEIPTDC", "ACT", "Cari", movement::Note}) {}

private:
    const QString DefaultAciklama = GetSysParam("DEFAULTACIKLAMA_414");

    void define() override {
        const auto offersTypes = [](CustomEdit& edit) { LoadReceiptType(edit.Properties, kind::DebitNote); };
        DebitCreditSlip::define();
        insertBefore(get<Control>("EDTTRANSDATE"),
                     Choice{"RECEIPTTYPE", "Evrak Türü"}.named("EDTRECEIPTTYPE").with(offersTypes));
        get<Control>("EDTDOCUMENTNO").Caption = qryMaster["DOCUMENTNO"].DisplayLabel = "Döküman No";
        group(otherGroup, Lookup{"PROJECTNO", "Proje No"});
        list({{"DOCUMENTNO", "Döküman No"}, {"RECEIPTTYPE", "Evrak Türü"}, {"ACCCHECK", "Muhasebe Kayıt"}});
        lines({Column{"ACCNO", "Muh. No"}.lookup(), Column{"ACCNAME", "Muh. Adı"}.lookup().hidden()}, "DUETOTAL");

        qryMaster["PROJECTID"].OnChange += [this] { qryMasterPROJECTIDChange(); };
        btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
        btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
        btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
    }

    Value documentTypeValue(const QString& column) const {
        return GetDocumentTypeValue(qryMaster["RECEIPTTYPE"].AsInteger(), column);
    }

    // Entering

    void qryMasterAfterInsert() override {
        DebitCreditSlip::qryMasterAfterInsert();
        qryMaster["RECEIPTTYPE"] = GetDefaultReceiptType(Root.Root);
    }

    void qryMasterPROJECTIDChange() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        tmpDetail.forEach([this] {
            tmpDetail.Edit();
            tmpDetail["PROJECTID"] = qryMaster["PROJECTID"];
            tmpDetail.Post();
        });
    }

    void tmpDetailAfterInsert() override {
        DebitCreditSlip::tmpDetailAfterInsert();
        if (OnLoadTmp || !qryMaster.editing() || !tmpDetail.editing())
            return;
        const QString ofType = documentTypeValue("DEFAULTDESC").toString();
        tmpDetail["DESCRIPTION"] = ofType.isEmpty() ? DefaultAciklama : ofType;
    }

    // Saving, changing and deleting

    bool userConfirmsSave() override {
        return qryMaster["DEBITSUM"].value() == qryMaster["CREDITSUM"].value() ||
               MsgSor("Borç Alacak Eşit Değil Kayıt Etmek İstediğinize Eminisiniz?");
    }

    void qryMasterBeforePost() override {
        DebitCreditSlip::qryMasterBeforePost();
        defaultDocumentNumber();
    }

    void afterSaveCommitted() override {
        if (isCancelled())
            return;
        if (documentTypeValue("AUTOACC").toBool())
            guarded([this] { btnMuhKayitAtClick(); });
        inTransaction([this] { OtoBakiyeKapama(Root.Root); });
    }

    void BTNDuzeltClick() override {
        if (isFreeOfClosings())
            DebitCreditSlip::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (isFreeOfClosings())
            DebitCreditSlip::BTNSilClick();
    }

    void qryMasterBeforeDelete() override {
        fillRootRecord();
        if (kavrel::MuhasebeFisiVar(Root.Root, Root.RootId)) {
            requireChangeableVoucher();
            deleteVoucherRows(Root);
        }
        DebitCreditSlip::qryMasterBeforeDelete();
        OtoBakiyeKapamaSil(Root.Root, Root.RootId, "Sil");
    }

    // The accounting voucher

    void requireChangeableVoucher() {
        if (!MuhFisindeIslemYap(Root.TransDate, false, Root.Root, Root.RootId))
            throw Abort();
    }

    void btnMuhKayitAtClick() {
        YetkiKontrol(*this, btnMuhKayitAt, true);
        if (MuhasebeFisiVar(false))
            MessageAbort("Muhasebe Kaydı Var.");
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        if (isCancelled()) {
            MsgUyar("İptal Edilmiş İşleme Muhasebe Entegrasyonu Yapılamaz!");
            return;
        }
        CheckTransDateInPeriod(qryMaster, MasterTblName);
        fillRootRecord();
        writeVoucher(*this, [this] { CariDekontMuhasebe(Root, TopluIslem); });
    }

    void btnMuhKayitSilClick() {
        DetayKayitAc();
        fillRootRecord();
        requireChangeableVoucher();
        MuhasebeFisiniGeriAl(Root);
    }

    void btnMuhFisBulClick() {
        YetkiKontrol(*this, btnMuhFisBul, true);
        if (!MuhasebeFisiVar(true))
            return;
        fillRootRecord();
        MuhasebeFisiGetir(Root);
    }
};

const RegisterForm<TfrmCariDekont> debitCreditNote{"TfrmCariDekont"};

} // namespace kavrel
