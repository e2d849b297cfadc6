#include "core/documents/document_kinds.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/debit_credit_lines.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/voucher_writing.h"
#include "posting/engine/movement_types.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {

/// Debits and credits current accounts without goods or money: each line an account, or a ledger account alone for
/// the voucher. The document base brings its header, numbering, save, delete, balance closings and print.
class TfrmCariDekont final : public TfrmFISCLASS {
    DebitCreditLines amounts{*this, "ACT"};
    const QString DefaultAciklama = GetSysParam("DEFAULTACIKLAMA_414");

    void define() override {
        Root.DetayCard = "ACT";
        Root.DetayBos = true; // a line that names only a ledger account goes to the voucher alone
        master({.table = "VE_ACTRECEIPTDC", .key = "RECEIPTID", .lines = "VE_ACTRECEIPTDCITEM"});
        TfrmFISCLASS::define();
        Caption = "Cari Dekont İşlemleri";
        MasterNoField = "RECEIPTNO";
        group(documentGroup, Edit{"DOCUMENTNO", "Döküman No"});
        qryMaster["DOCUMENTNO"].DisplayLabel = "Döküman No";
        list({Column{"TRANSTYPE"}.hidden(),
              {"DOCUMENTNO", "Döküman No"},
              {"RECEIPTTYPE", "Evrak Türü"},
              {"DEBITSUM", "Borç Toplam", Footer::Sum},
              {"CREDITSUM", "Alacak Toplam", Footer::Sum},
              {"ACCCHECK", "Muhasebe Kayıt"}});
        lines({Column{"ACCNO", "Muh. No"}.lookup(), Column{"ACCNAME", "Muh. Adı"}.lookup().hidden(),
               Column{"DEBIT", "Borç", Footer::Sum}.width(13), Column{"CREDIT", "Alacak", Footer::Sum}.width(13)},
              "DESCRIPTION");
        lines({Column{"DUEDATE", "Vade"}.width(11),
               {"DUETOTAL", "Vade Tutar"},
               Column{"CURRCODE", "Döviz"}.choice().width(7),
               Column{"CURRDATE", "Döviz Tarihi"}.hidden(),
               Column{"CURREXC", "Döviz Kuru"}.width(10),
               Column{"CURRDEBIT", "Döviz Borç"}.width(12),
               Column{"CURRCREDIT", "Döviz Alacak"}.width(12),
               Column{"PROJECTNO", "Proje No"}.lookup()});
        const auto sum = [](const char* field, const char* caption) {
            return Number{field, caption}.readOnly().noTabStop().bold();
        };
        totals(Fields{sum("DEBITSUM", "Borç Toplam"), sum("CREDITSUM", "Alacak Toplam")}.width(34));
        amounts.wire();
    }

    bool isCancelled() const { return qryMaster["STATUS"].AsInteger() == StatusCancelled; }

    // Entering

    void qryMasterAfterInsert() override {
        TfrmFISCLASS::qryMasterAfterInsert();
        qryMaster["DEBITSUM"] = qryMaster["CREDITSUM"] = 0; // until the first line sums them
    }

    /// The lines take the header's project without a question.
    void qryMasterPROJECTIDChange() override {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        tmpDetail.forEach([this] {
            tmpDetail.Edit();
            tmpDetail["PROJECTID"] = qryMaster["PROJECTID"];
            tmpDetail.Post();
        });
    }

    void tmpDetailAfterInsert() override {
        TfrmFISCLASS::tmpDetailAfterInsert();
        amounts.lineInserted();
        if (!OnLoadTmp && qryMaster.editing() && tmpDetail.editing()) {
            const QString ofType = documentType().defaultDescription;
            tmpDetail["DESCRIPTION"] = ofType.isEmpty() ? DefaultAciklama : ofType;
        }
    }

    void tmpDetailBeforePost() override {
        amounts.refuseBlankLine();
        TfrmFISCLASS::tmpDetailBeforePost();
    }

    void TmpDetailSatirTopla() override { amounts.sum(); }

    // Saving

    void Kaydet(DataSet& Dosya) override {
        if (&Dosya == &tmpDetail)
            amounts.dropBlankLine();
        TfrmFISCLASS::Kaydet(Dosya);
    }

    void prepareSave() override {
        commit();
        Kaydet(tmpDetail);
        amounts.sum();
        if (qryMaster["DEBITSUM"].value() != qryMaster["CREDITSUM"].value() &&
            !MsgSor("Borç Alacak Eşit Değil Kayıt Etmek İstediğinize Eminisiniz?"))
            throw Abort();
        TfrmFISCLASS::prepareSave();
    }

    void afterSaveCommitted() override {
        TfrmFISCLASS::afterSaveCommitted();
        if (!isCancelled() && documentType().automaticVoucher)
            guarded([this] { btnMuhKayitAtClick(); });
    }

    // The accounting voucher; the base takes it back and finds it.

    void btnMuhKayitAtClick() override {
        if (qryMaster.editing())
            return;
        TfrmFISCLASS::btnMuhKayitAtClick();
        if (isCancelled()) {
            MsgUyar("İptal Edilmiş İşleme Muhasebe Entegrasyonu Yapılamaz!");
            return;
        }
        amounts.describe(Root);
        writeVoucher(*this, [this] { CariDekontMuhasebe(Root, TopluIslem); });
    }
};

const RegisterForm<TfrmCariDekont> debitCreditNote{"TfrmCariDekont"};

} // namespace kavrel
