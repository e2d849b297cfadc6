#pragma once

#include "documents/items/item_document.h"

namespace kavrel {

/// The retail sales slip: a counter sale, scanned line by line and paid at once in cash, by cards, with bonus
/// points or in foreign money, or put on the customer's account. It is stored as a sales invoice flagged as a slip,
/// so the invoice screen opens it too; a sale paid at once is posted by the database in one pass.
class TfrmSatisFisi : public TfrmFISPARAMIKTARCLASS {
public:
    TfrmSatisFisi();
    ~TfrmSatisFisi() override;

    /// Further card payments of the slip, beside the header's first card.
    TupMemoryData& tmpInvPayBanka = detail("InvPayBanka", R"(
        SELECT * FROM VE_INVOICEPAYMENTBANK
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID)");
    TupQuery& qryInvPayBanka = stored(tmpInvPayBanka);
    /// The slip's sales by VAT rate.
    TupMemoryData& tmpKdv =
        add<TupMemoryData>("tmpKdv").with({{"ORAN", ftInteger, 0, "%"}, {"TUTAR", ftFloat, 0, "Tutar"}});

    bool TopluIslem = false;    ///< driven by another routine: the payment window is not waited for
    bool KayitBasarili = false; ///< the last save succeeded
    int OncekiReceiptType = 0;  ///< the document type last saved in this window
    int DefaultActId = 0, DefaultCashId = 0, DefaultBankId = 0;

    const DataSet* furtherCardPayments() const override { return &tmpInvPayBanka; }
    void KdvTabloHesap();
    void BaslikHesapla() override;
    void TmpDetailSatirTopla() override;
    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void FormKeyDown(KeyEvent& key) override;

protected:
    void define() override;
    void FormShow() override;
    void prepareSave() override;
    /// The card payments beyond the header's first go with the slip. A sale is posted by the database procedure and a
    /// return by the posting engine; both spend and earn the customer's bonus points.
    DocumentDraft draft() override;
    /// The slip's voucher is made with the accounting button, whatever its document type says.
    void describeForPosting(TRootRecord& document) override;
    void afterSave() override;

    void qryMasterAfterInsert() override;
    void qryMasterBeforeDelete() override;
    /// The points that the slip gave its customer.
    void beforeWithdraw() override;
    void qryMasterCalcFields(DataSet& data) override;
    void qryMasterCARDIDChange(Field& Sender) override;
    void qryMasterRECEIPTTYPEChange() override;
    void tmpDetailAfterInsert() override;
    void tmpDetailBeforePost() override;

    /// Takes the payment in the payment window; false when the cashier closed it without taking it.
    virtual bool takePayment();
    void printByDocumentType(bool preview);
    virtual void printInformationSlip();
    void BTNSendFaturaClick();

    TupDBRadioGroup& rgOdemeSekli = add<TupDBRadioGroup>("rgOdemeSekli");
    TupCheckBox& cbIade = add<TupCheckBox>("cbIade");
    int typesRoot = 105;     ///< the kind whose document types the slip takes
    int EskiRoot = 0;        ///< the kind before a return was saved
    bool printing = false;   ///< a save for a printout starts no new slip
    bool counterSlip = true; ///< a slip done, saved or printed, starts the next; a sale by instalments stays shown

private:
    bool typedInStockColumn();
    void addTypedStock();
    void applyTypeDefaults(bool customerAlso);
    void takeCustomerDiscounts();
    void setPaymentFields();
};

} // namespace kavrel
