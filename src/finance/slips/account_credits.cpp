// Prepaid credit of a customer: cash paid in as credit, and credit paid back in cash.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "documents/slips/money_slip.h"
#include "documents/slips/record_fields.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

constexpr int CreditBalance = 551, DebitBalance = 552;

/// Shows the customer's credit as it will stand after this slip.
class AccountCreditSlip : public TfrmFISPARACLASS {
protected:
    TupMemoryData& tmpKredi = add<TupMemoryData>("tmpKredi").with({{"REMTOTAL", ftFloat}, {"REMTYPE", ftInteger}});
    double totalWhenEditingBegan = 0;

    virtual bool loads() const = 0;

    void define() override {
        TfrmFISPARACLASS::define();
        totalsBefore(Group{" TOPLAM KREDİ ", Number{"REMTOTAL", "Bakiye"}.format("#,##0.00").readOnly().on(tmpKredi)});
        tmpKredi.Open();
        tmpKredi.Append();
        qryMaster["ACTID"].OnChange += [this] { BakiyeHesapla(); };
        qryMaster["TOTAL"].OnChange += [this] { BakiyeHesapla(); };
        tmpDetail["TOTAL"].OnChange += [this] { BakiyeHesapla(); };
        get<Control>("edtTOTAL").Caption = loads() ? " YÜKLENEN KREDİ " : " GERİ ÖDENEN KREDİ ";
    }

    /// From the customer's number straight to the amount.
    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter") && slot(Slot::CardNo).Focused()) {
            key.swallow();
            focus(&DBGDetail);
            DBGDetailBand.setFocusedColumn(DBGDetailBand.column("TOTAL"));
            return;
        }
        TfrmFISPARACLASS::FormKeyDown(key);
    }

    /// A new line takes the cash box of the slip's document type.
    void tmpDetailAfterInsert() override {
        TfrmFISPARACLASS::tmpDetailAfterInsert();
        if (!OnLoadTmp && tmpDetail.editing() && DefCashId > 0)
            assignIfPresent(tmpDetail, "CASHID", DefCashId);
    }

    void qryMasterAfterInsert() override {
        TfrmFISPARACLASS::qryMasterAfterInsert();
        totalWhenEditingBegan = 0;
        BakiyeHesapla();
    }

    void qryMasterAfterEdit() override {
        TfrmFISPARACLASS::qryMasterAfterEdit();
        totalWhenEditingBegan = qryMaster["TOTAL"].AsFloat();
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmFISPARACLASS::OnAfterScroll(data);
        if (&data == &qryMaster)
            BakiyeHesapla();
    }

    void tmpDetailAfterPost() override {
        TfrmFISPARACLASS::tmpDetailAfterPost();
        BakiyeHesapla();
    }

    void afterSave() override {
        TfrmFISPARACLASS::afterSave();
        BakiyeHesapla();
    }

    /// The lines' amounts, the one being typed with what it shows.
    double typedTotal() {
        double total = 0;
        const int current = tmpDetail.IsEmpty() && tmpDetail.State() == dsBrowse ? -1 : tmpDetail.currentRow();
        for (int row = 0; row < tmpDetail.rowCount(); ++row)
            if (row != current)
                total += tmpDetail.valueAt(row, tmpDetail["TOTAL"]).toDouble();
        return total + (current >= 0 || tmpDetail.State() != dsBrowse ? tmpDetail["TOTAL"].AsFloat() : 0);
    }

    /// The stored balance of the account, with what this slip adds to it or takes from it.
    void BakiyeHesapla() {
        if (!qryMaster.Active() || !tmpKredi.Active())
            return;
        // While the slip is typed, its header's total follows its lines only when they are summed.
        const double total = qryMaster.editing() ? typedTotal() : qryMaster["TOTAL"].AsFloat();
        const double change = !qryMaster.editing()                                 ? 0
                              : qryMaster.State() == dsInsert || documentId() == 0 ? total
                                                                                   : total - totalWhenEditingBegan;
        const TupQuery account("SELECT REMTYPE, REMTOTAL FROM ACT WHERE" + CompanyCond() + " AND ACTID = :ID",
                               qryMaster["ACTID"].AsInteger());
        const int side = account["REMTYPE"].AsInteger();
        const double balance = account["REMTOTAL"].AsFloat();
        tmpKredi.Edit();
        tmpKredi["REMTYPE"] = side;
        if (side != CreditBalance && side != DebitBalance)
            tmpKredi["REMTOTAL"] = Value();
        else if (loads())
            tmpKredi["REMTOTAL"] = side == DebitBalance ? -balance + change : balance + change;
        else
            tmpKredi["REMTOTAL"] = side == DebitBalance ? -(balance + change) : balance - change;
        tmpKredi.Post();
    }
};

class TfrmCariKrediYukle final : public AccountCreditSlip {
    bool loads() const override { return true; }

    void define() override {
        AccountCreditSlip::define();
        Caption = "Kredi Yükle";
    }

    void prepareSave() override {
        if (qryMaster["ACTID"].AsInteger() == 0 || tmpDetail.IsEmpty() || tmpDetail["TOTAL"].AsFloat() == 0)
            MessageAbort("Eksik Bilgi. Kayıt Yapamazsınız!");
        AccountCreditSlip::prepareSave();
    }
};

class TfrmCariKrediGeriOde final : public AccountCreditSlip {
    bool loads() const override { return false; }

    void define() override {
        AccountCreditSlip::define();
        Caption = "Kredi Geri Ödeme";
    }

    void BTNYeniClick() override {
        AccountCreditSlip::BTNYeniClick();
        focus(&slot(Slot::CardNo));
    }
};

const RegisterForm<TfrmCariKrediYukle> creditLoading{"TfrmCariKrediYukle"};
const RegisterForm<TfrmCariKrediGeriOde> creditRefund{"TfrmCariKrediGeriOde"};

} // namespace
} // namespace kavrel
