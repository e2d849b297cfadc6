#pragma once

#include "documents/slips/money_slip.h"
#include "platform/os/owned_part.h"

namespace kavrel {

enum class Withdrawal;
class Carriage;
class DeliveryPages;
struct ItemDocumentRecord;

/// `PAYMENTTYPE`
enum PaymentType { PaymentOnAccount = 5000, PaymentAtOnce = 5001 };

/// `SALESTYPE` of an invoice.
enum SalesType { PlainSale, RetailSale, InstalmentSale, RestaurantBill, EInvoiceSale, EArchiveSale };

/// The service desk runs on this class under a form code that is no document kind.
inline constexpr int ServiceDeskCode = 7524;

/// The button code of "Evrak İptal Et".
inline constexpr int RightCancelDocument = 100013;

/// A document with priced lines of goods, services or fixed assets. As it stands it is the screen of dispatches and
/// stock receipts; invoices, returns, orders and offers derive from it, so it knows their kinds too.
///
/// A descendant adds to a save in three places: checks in `prepareSave`, writes in `writeWithDocument`, and whatever
/// leaves the database in `afterSaveCommitted`.
class TfrmFISPARAMIKTARCLASS : public TfrmFISPARACLASS, public ItemDocumentScreen {
public:
    TfrmFISPARAMIKTARCLASS();
    ~TfrmFISPARAMIKTARCLASS() override;

    // Where the lines came from
    const QString TeklifHareket = offerLinkTable();
    TupMemoryData& tmpOrdersTrans = linkTable("OrdersTrans", "ORDERSTRANS");
    TupQuery& qryOrdersTrans = stored(tmpOrdersTrans);
    TupMemoryData& tmpTeklifTrans = linkTable("TeklifTrans", TeklifHareket); ///< offers
    TupQuery& qryTeklifTrans = stored(tmpTeklifTrans);
    TupMemoryData& tmpTalepTrans = linkTable("TalepTrans", "REQUESTTRANS"); ///< purchase requests
    TupQuery& qryTalepTrans = stored(tmpTalepTrans);
    const DataSet* orderLinks() const override { return &tmpOrdersTrans; }
    const DataSet* requestLinks() const override { return &tmpTalepTrans; }
    TupMemoryData& tmpStockTransRecTrans = linkTable("StockTransRecTrans", "STOCKTRANSRECTRANS"); ///< transfers
    TupQuery& qryStockTransRecTrans = stored(tmpStockTransRecTrans);
    TupMemoryData& tmpPDeliveryTrans = linkTable("PDeliveryTrans", "PDELIVERYTRANS"); ///< delivery plans
    TupQuery& qryPDeliveryTrans = stored(tmpPDeliveryTrans);
    TupMemoryData& tmpInvoiceTrans = linkTable("InvoiceTrans", "INVOICETRANS");
    TupQuery& qryInvoiceTrans = stored(tmpInvoiceTrans);
    TupMemoryData& tmpBakimTrans = linkTable("BakimTrans", "MSERVICETRANS"); ///< maintenance services
    TupQuery& qryBakimTrans = stored(tmpBakimTrans);
    /// The purchase requests behind the offer and request links, noted before a change for after it.
    TupMemoryData& tmpBagliTalepler = add<TupMemoryData>("tmpBagliTalepler");

    /// What the features behind `item_ports.h` are given of this document.
    ItemDocumentRecord asRecord();

    // Settings of the kind and of the document type
    bool DefMergeSameStockOrd = false; ///< an order line joins an equal line
    int MaliyetTipi = 0;               ///< the cost method that prices the lines; 0 for none
    bool Exportentry = false;          ///< an export sale, whose lines have no VAT

    bool MiktarElleDegismedi = false; ///< a changed quantity leaves the request links alone
    bool isFromInComingEDoc = false;
    /// While an incoming e-document fills the form its lines may lack cards, which the user completes before saving.
    void loadingIncomingEDocument(bool loading) { BeforeShowOnloadEBelge = loading; }
    bool AutoClose = false;
    bool PEskiOnayDurum = false; ///< APPROVE before this edit
    QDateTime TRANSDATEVALUE;    ///< the date before this edit

    /// 0 where the header's card is not an account.
    int accountId() const;
    /// Its lines use up what orders reserved: what a save writes, its edit and delete must take back.
    bool consumesReservations() const {
        return kindHas(KindTrait::DeliversReservations) || kindHas(KindTrait::IssuesReservedStock);
    }
    /// The carrier and the drivers; null unless the document is a dispatch that can have them.
    Carriage* carriage() const { return carriage_.get(); }
    DeliveryPages& deliveryPages() const { return *delivery_; }

    /// Opens the cash and card edits of a document that is paid at once, and empties them otherwise.
    void PaymentTypeAyarla();
    /// The part of the total that is paid by card.
    virtual double GetBankTotal();
    /// Card payments besides the header's BANKID, BANKTOTAL and PARTCOUNT: rows of BANKID, PARTCOUNT and TOTAL.
    virtual const DataSet* furtherCardPayments() const { return nullptr; }
    bool EvraktaStokTransferFisiSecildi() const override { return tmpStockTransRecTrans.RecordCount() > 0; }
    void OdemeTipiDoldur();
    void BaslikHesapla() override;
    /// The same, also where a long document is otherwise calculated only on demand.
    void recalculateNow();
    void TmpDetailSatirTopla() override;
    void TmpDetailSatirAlanDegisti(Field& field) override;
    /// The current line's quantity changed: it is never below zero, and the line shows as the last one entered.
    void tmpDetailQUANTITYChange();
    /// Attaches a handler to a header field, if the header has it. It runs only for changes that are part of an edit.
    void whenEdited(const QString& fieldName, std::function<void()> handler);
    /// Opens each line, calls `change` and posts it; then recalculates the header once.
    void changeEachLine(const std::function<void()>& change);
    /// Refuses the current line, cancelling its edit, where its stock's new-product introduction or the production
    /// order of one of its batches has not approved it, or it passes the date or quantity of the deviation approved;
    /// `Tip` 2 deletes a refused line that was stored before. The document screens built on this one call it where
    /// their lines need it.
    void SapmaOnayKontrol(int Tip);
    /// What the rows of a link table have taken for a line.
    static double TransToplamMiktar(const DataSet& ADataSet, int AItemNo);

    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void BTNSilClick() override;
    /// Takes the postings and links of the list's document back, and marks it as cancelled.
    void miEvrakIptalClick();

    void TransTableBeforeDelete() override;
    /// Where a line's invoice links came from, as the question before its delete says.
    virtual QString invoiceLinksSource() const { return "Faturadan"; }

    void IslemKartiniDuzenle() override;
    void SetDefaultSetting() override;
    void OnAfterScroll(DataSet& data) override;
    void MainPopupMenuOnPopup() override;
    void SetButtons() override;
    void BaslikFocus() override;
    void FormKeyDown(KeyEvent& key) override;

    /// While the request screens check budgets, a purchase order or invoice made of requests through orders or
    /// dispatches brings the budgets of those requests up to date; `RunQuery` reads them, `VExit` leaves them.
    void UpdateButce(int VRoot, int VFisRef, bool VExit, bool RunQuery);

protected:
    /// CASHTOTAL is the cash that the customer handed over, stored with the document, rather than what the cards left.
    bool storesCashReceived = false;

    void define() override;
    bool mixesLineCards() override;
    void FormCreate() override;
    void upFormBeforeCreate() override;
    void upFormAfterCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void pcMainChange() override;
    void pcAyrintiChange() override;
    void DBGDetailEnter() override;
    void DBGDetailBandEditValueChanged(GridColumn& column) override;

    /// Stores what is being typed, and brings the totals up to date: what the checks of a save need first.
    void completeEntry();
    /// Whether a save checks the account's risk before it locks anything.
    bool checksRiskAtStart();
    /// The account's risk, once a save, for what the document adds since it was last stored.
    void askBeforeLocking() override;
    void prepareSave() override;
    /// The warnings of the save are collected, and shown together at its end.
    void aroundSave(const std::function<void()>& save) override;
    /// Inside the transaction of a save, once the document is written, posted and its reservations made: what a
    /// screen still writes with its document beside what the kind's rules write.
    virtual void writeWithDocument() {}
    /// Its links to orders, offers, requests, transfers, invoices and production deliveries.
    DocumentDraft draft() override;
    void draftPosting(DocumentDraft& document) override;
    /// `writeWithDocument`.
    void writeWithDraft() override;
    void afterSaveCommitted() override;
    std::vector<sql::Connection::Batch> readingsAfterVoucher() override;
    void afterSave() override;
    /// Inside the transaction of a delete or of a cancellation, while the stored lines and links are still there.
    virtual void withdrawDocument();
    /// A command of the menu that takes lines over from another kind of document.
    virtual void miFaturaClick();
    /// "Faturalaştır": one invoice of the documents selected in the list, or of the one shown.
    void miFaturalastirClick();

    void qryMasterAfterInsert() override;
    void qryMasterBeforeEdit() override;
    void qryMasterAfterEdit() override;
    void qryMasterBeforeDelete() override;
    void qryMasterAfterDelete() override;
    /// The screen's `withdrawDocument`; the link rows, shelf movements, fabric rolls and packages go by the kind's
    /// withdraw.
    void beforeWithdraw() override;
    void qryMasterCalcFields(DataSet& data) override;
    void qryMasterCARDIDChange(Field& Sender) override;
    void qryMasterRECEIPTTYPEChange() override;
    void qryMasterTRANSDATEChange() override;
    void qryMasterCURREXCChange() override;

    void tmpDetailAfterInsert() override;
    void tmpDetailBeforeEdit() override;
    void tmpDetailBeforePost() override;
    void tmpDetailAfterPost() override;
    void tmpDetailBeforeCancel() override;
    void tmpDetailBeforeDelete() override;
    void tmpDetailCalcFields() override;
    void tmpDetailCARDIDChange(Field& Sender) override;
    void qryDetailBeforeDelete() override;

private:
    // Settings that only this level uses
    double KarYuzde = 0; ///< the margin on such prices

    /// The groups of the system types that name a document's status.
    static constexpr int OpenOrClosedGroup = 2, CancelledGroup = 25;

    QString offerLinkTable() const;

    // item_layout.cpp
    void defineHeaderEdits();
    void defineItemLines();
    void defineTotals();
    void defineItemPages();
    // item_menus.cpp
    void defineItemMenus();
    void printListedDocuments();
    // item_document.cpp
    void readSettings();
    // item_header.cpp
    void wireHeader();
    bool repriceForAccount();
    void applyDocumentTypeToLines();
    void repriceByHeaderPriceType();
    QDate dueBase();
    void dueDaysChanged();
    void dueDateChanged();
    // item_lines.cpp
    void wireItemLines();
    void guardLinkedLine(const QString& fieldName);
    void guardPrice(const QString& fieldName);
    void priceAtCost();
    void checkLineHasSource();
    void checkLineValues();
    // item_saving.cpp
    void checkOrderLinks();
    void checkPayment();
    // item_commands.cpp
    void refuseWhenTakenOver(Withdrawal action);
    void cancelDocument(const QString& reason);

    OwnedPart<Carriage> carriage_;
    OwnedPart<DeliveryPages> delivery_;
    QString tmpBarCode; ///< of the line before this edit
    // The calculation of the lines runs after each assignment to a line.
    KeptField lineNetPrice{tmpDetail, "NETPRICE"}, linePurchasePrice{tmpDetail, "UPDATEPURCHASEPRICE"};
    /// The serial numbers that the running save takes out of stock, until they are drafted.
    std::unique_ptr<TupMemoryData> freeSerials_;
    bool dataFilesFollow_ = false; ///< the customer's data files are written once the save's voucher is made
    /// The revisions of the header and the lines after a calculation of the totals that changed nothing in them.
    std::optional<std::pair<quint64, quint64>> settledTotals_;
};

} // namespace kavrel
