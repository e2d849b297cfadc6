#pragma once

#include "documents/items/item_document.h"

namespace kavrel {

class ExportDetails;
class InvoicePayments;

/// Sales and purchase invoices.
class TfrmFaturalar : public TfrmFISPARAMIKTARCLASS {
public:
    TfrmFaturalar();
    ~TfrmFaturalar() override;

    /// The screen serves the sales invoice and the purchase invoice.
    bool sells() const { return kindHas(KindTrait::Sale); }

    /// When the invoice falls due, part by part.
    TupMemoryData& tmpDCPlan = withRole(DataRole::PaymentPlan, detail("DCPlan", R"(
        SELECT * FROM DCPLAN
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :TRANSTYPE AND ROOTID = :RECEIPTID
        ORDER BY TRANSDATE)"));
    TupQuery& qryDCPlan = stored(tmpDCPlan);
    /// The cards that paid, beside the header's.
    TupMemoryData& tmpInvPayBanka = detail("InvPayBanka", R"(
        SELECT * FROM VE_INVOICEPAYMENTBANK
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID)");
    TupQuery& qryInvPayBanka = stored(tmpInvPayBanka);
    /// Links to the lines of instalment sales.
    TupMemoryData& tmpRootTrans = withRole(DataRole::SourceLinks, detail("RootTrans", R"(
        SELECT * FROM ROOTTRANS
        WHERE COMPANYID = :COMPANYID AND TROOT = :TRANSTYPE AND TROOTID = :RECEIPTID AND ROOT = 112)"));
    TupQuery& qryRootTrans = stored(tmpRootTrans);

    /// Locks what an e-invoice has told the tax office, or opens it again.
    void BaslikDuzenlenebilir(bool Enabled);
    double GetBankTotal() override;
    const DataSet* furtherCardPayments() const override { return &tmpInvPayBanka; }
    void TmpDetailSatirAlanDegisti(Field& field) override;
    void FFHesapla(const QString& Islem);
    bool FFHesaplaniyor = false; ///< the price-difference columns are being recalculated
    /// The purchase lines that a price-difference invoice was spread over.
    TupQuery& qrySPRICEDIFF = ownQuery("qrySPRICEDIFF");

    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void btnVazgecClick() override;
    void BTNSilClick() override;

    void TransTableBeforeDelete() override;
    void OnAfterScroll(DataSet& data) override;
    void MainPopupMenuOnPopup() override;

protected:
    void define() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void DBGDetailEnter() override;

    DocumentDraft draft() override;
    void describeForPosting(TRootRecord& document) override;
    void prepareSave() override;
    /// A sales invoice in a foreign currency states its rate in its note.
    void completeRecord() override;
    void afterSaveCommitted() override;
    void afterSave() override;

    void pcAyrintiChange() override;
    void qrySPRICEDIFFBeforeOpen();
    void qryMasterAfterInsert() override;
    void drawKeysOfNewSlip() override;
    void qryMasterAfterEdit() override;
    void qryMasterRECEIPTTYPEChange() override;
    void qryMasterCARDIDChange(Field& Sender) override;
    void tmpDetailBeforePost() override;
    void tmpDetailBeforeCancel() override;

private:
    // invoice_form.cpp
    void defineInvoicePage();
    void defineInvoiceLines();
    void defineInvoiceMenus();
    void wireInvoiceHeader();
    void shippingChanged(const QString& fieldName);
    void noteCurrency();
    void offerEarlierInvoice(const QString& fieldName, const QString& noun);
    void openMoneySlip(bool inCash);
    void offerNamedDispatches();
    void checkStockUnit();
    // invoice_saving.cpp
    void checkLineCurrencies();
    void checkDispatchesStillOpen();
    void EvrakNoKontrol();
    bool FiyatFarkiKesilmis() const;

    std::unique_ptr<ExportDetails> export_;
    std::unique_ptr<InvoicePayments> payments_;
    bool NakliyeHesapla = false;
    bool namedDispatchesOffered_ = false;
};

} // namespace kavrel
