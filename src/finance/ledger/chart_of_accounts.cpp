#include "finance/ledger/chart_of_accounts.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/ledger/account_rules.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "finance/ledger/amount_column.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

bool refuseParentAccount(const QString& number) {
    const bool isParent = MuhHesapAltVarmi(number);
    if (isParent)
        MsgUyar("Bu Hesabın Alt Hesabı Var. Alt Hesap Seçiniz ");
    return isParent;
}

/// The ledger accounts of the period. Their numbers make them a tree: 120.01 lies under 120.
class TfrmMuhHesap final : public TfrmCardParaClass {
    QString formerNumber; ///< when the edit began; empty for a new account
    bool prefilling = false;

    void define() override {
        Caption = "Hesap Planı";
        card({.table = "VE_ACC", .key = "ACCID", .noun = "Hesap"});
        group(codesGroup, Choice{"SPECCODE3", "Özel Kod 3"}, Choice{"SPECCODE4", "Özel Kod 4"});
        const auto amount = [](const char* field, const char* caption) {
            return Number{field, caption}.format(AmountFormat).readOnly();
        };
        page("Hesap Bilgileri",
             Columns{Group{"Ayarlar", Edit{"ACCNAME2", "Hesap Adı 2"}, Choice{"CURREXCTYPE", "Kur Tipi"},
                           Choice{"UNITID", "Birim"}, Check{"ACCCOSTCENTERREQ", "Masraf Merkezi Gerekli"}},
                     Group{"Bakiye", amount("DEBIT", "Borç"), amount("CREDIT", "Alacak"), amount("REMTOTAL", "Bakiye"),
                           Choice{"REMTYPE", "Bakiye Tipi"}.readOnly()},
                     Group{"Döviz Bakiyesi", amount("CURRDEBIT", "Döviz Borç"), amount("CURRCREDIT", "Döviz Alacak"),
                           amount("CURRREMTOTAL", "Döviz Bakiye"),
                           Choice{"CURRREMTYPE", "Döviz Bakiye Tipi"}.readOnly()},
                     Group{"Miktar", amount("QENTRY", "Giren"), amount("QEXIT", "Çıkan"), amount("QREM", "Kalan")}},
             Memo{"NOTES", "Hesap Notu"});
        qryMaster["CURRREMTYPE"].LookupKeyFields = "REMTYPE";
        list({Column{"ACCNO"}.width(16), Column{"ACCNAME"}.width(44), Column{"GROUPCODE"}.hidden(),
              Column{"DESCRIPTION"}.hidden(), amountColumn("DEBIT"), amountColumn("CREDIT"), amountColumn("REMTOTAL"),
              Column{"REMTYPE"}.choice()});
        nameStatuses();
        qryMasterNO().OnChange += [this] {
            if (!prefilling && !OnInsert && !OnLoadTmp && refuseParentAccount(number()) && EDTNO.CanFocus())
                EDTNO.SetFocus();
        };
    }

    QString number() { return qryMasterNO().AsString(); }

    void nameStatuses() {
        const auto caption = [this](const char* text, int item) {
            return TranslateText(text, ClassName(), Tag, item, "EDTSTATUS");
        };
        const ChoiceItems statuses{
            {Null, ""}, {StatusOpen, caption("Çalışıyor", 1)}, {StatusClosed, caption("Çalışmıyor", 2)}};
        get<CustomEdit>("edtSTATUS").Properties.setItems(statuses);
        list({Column{"STATUS"}.choice(statuses)});
    }

    /// A new account starts under the one that is shown.
    void BTNYeniClick() override {
        if (qryMaster.editing())
            return;
        DetayKayitAc();
        const QString parent = number();
        formerNumber.clear();
        TfrmCardParaClass::BTNYeniClick();
        const Override quietly(prefilling, true);
        qryMasterNO() = parent + u'.';
    }

    void qryMasterBeforeEdit() override { formerNumber = number(); }

    void dsMasterStateChange() override {
        TfrmCardParaClass::dsMasterStateChange();
        EDTNO.Enabled = qryMaster.State() != dsEdit || !MuhHesapAltVarmi(formerNumber);
    }

    void prepareSave() override {
        commit();
        if (qryMaster["CURREXCTYPE"].AsInteger() == 0)
            MessageAbort("Lütfen Kur tipi giriniz!");
        if (!UstHesapCalistimi(number()))
            MessageAbort("Üst Hesap Çalışmıştır. Alt Hesap Oluşturamazsınız.");
        if (!MasterNoKontrol())
            MessageAbort("Bu Hesap Kodu Kullanılmış Lütfen Hesap Kodunu Değiştiriniz.");
        if (number() != formerNumber && !MuhHesapSeviye(number()))
            throw Abort();
        TfrmCardParaClass::prepareSave();
    }

    void qryMasterAfterPost() override {
        TfrmCardParaClass::qryMasterAfterPost();
        if (number() != formerNumber && (hasVoucherLines() || MuhHesapAltVarmi(number())))
            followNewPlaceInTree();
    }

    /// Whatever the save changed, no voucher line of the period keeps a main account other than its account's.
    void afterSaveCommitted() override {
        TfrmCardParaClass::afterSaveCommitted();
        runWithoutRaising(
            Access::Write,
            [] {
                markDocumentsFrom(
                    "ACCRECEIPTITEM",
                    "SELECT I.RECEIPTID, I.ITEMNO, SUBSTRING(A.ACCNO, 1, 3) AS MAINCODE1 FROM ACCRECEIPTITEM I "
                    "JOIN ACC A ON A.ACCID = I.ACCID AND A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID "
                    "WHERE" +
                        AliasCompanyPeriodCond("I") + " AND ISNULL(I.MAINCODE1, '') <> SUBSTRING(A.ACCNO, 1, 3)",
                    {}, {"MAINCODE1"});
            },
            [](const Error& error) {
                WriteLog("Muhasebe fişi satırlarının ana hesapları düzeltilemedi: " + error.message());
            });
    }

    /// The account's lines now have another main account, and count for other parents.
    void followNewPlaceInTree() {
        lockBooks();
        markDocuments("ACCRECEIPTITEM", "ACCID = :ACCID AND ISNULL(MAINCODE1, '') <> :MAINCODE",
                      {masterKey().AsInteger(), number().left(3)}, {{"MAINCODE1", number().left(3)}});
        db().execute("EXEC SP_UPDATEACCPERIOD :CI, :CPI", session().CompanyId, session().CPeriodId);
    }

    bool hasVoucherLines() {
        return TableHasRecord("ACCRECEIPTITEM", CompanyPeriodCond() + " AND ACCID = :ACCID", {masterKey().AsInteger()});
    }

    bool mayDelete() override {
        const char* refusal = hasVoucherLines()            ? "Hareket Görmüş. Silemezsiniz"
                              : MuhHesapAltVarmi(number()) ? "Alt Hesap Var. Alt Hesapları Siliniz."
                                                           : nullptr;
        if (refusal)
            MsgUyar(refusal);
        return !refusal;
    }

    void BTNSecClick() override {
        DetayKayitAc();
        if (!refuseParentAccount(number()))
            TfrmCardParaClass::BTNSecClick();
    }
};

const RegisterForm<TfrmMuhHesap> chartOfAccounts{"TfrmMuhHesap"};

} // namespace

bool MuhAltHesapEkle(const QString& number, const QString& name) {
    if (!MuhHesapSeviye(number))
        return false;
    db().execute("INSERT INTO ACC (COMPANYID, CPERIODID, ACCID, ACCNO, ACCNAME) VALUES (:CI, :CPI, :ID, :NO, :NAME)",
                 session().CompanyId, session().CPeriodId, GetMaxId("ACC", "ACCID"), number, name);
    return true;
}

} // namespace kavrel
