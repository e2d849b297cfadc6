#pragma once

#include "documents/items/item_document.h"

#include <memory>
#include <optional>

namespace kavrel {

class OrderPackaging;

/// Sales orders (103) and purchase orders (203).
class TfrmOrders : public TfrmFISPARAMIKTARCLASS {
public:
    TfrmOrders();
    ~TfrmOrders() override;

    bool sells() const { return kindHas(KindTrait::Sale); }
    bool purchases() const { return !sells(); }

    /// When the order is to be paid, or collected, part by part.
    TupMemoryData& tmpDCPlanOrders = withRole(DataRole::PaymentPlan, detail("DCPlanOrders", R"(
        SELECT * FROM DCPLANORDERS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :TRANSTYPE AND ROOTID = :RECEIPTID
        ORDER BY ITEMNO)"));
    TupQuery& qryDCPlanOrders = stored(tmpDCPlanOrders);
    /// What a sales order's lines hold back of the stock until they are delivered.
    TupMemoryData& tmpStockReserve = detail("StockReserve", R"(
        SELECT * FROM STOCKRESERVE WHERE COMPANYID = :COMPANYID AND ROOT = :TRANSTYPE AND ROOTID = :RECEIPTID)");
    TupQuery& qryStockReserve = stored(tmpStockReserve);
    /// The package types that the order's goods go into, with their number of packages ...
    TupMemoryData& tmpOrdPackTip = detail("OrdPackTip", R"(
        SELECT * FROM VE_ORDERSPACKAGETYPE
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");
    TupQuery& qryOrdPackTip = stored(tmpOrdPackTip);
    /// ... and what one package of each holds of the order's stocks.
    TupMemoryData& tmpOrdPackItems = detail("OrdPackItems", R"(
        SELECT * FROM VE_ORDERSPACKAGES WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID)");
    TupQuery& qryOrdPackItems = stored(tmpOrdPackItems);
    /// The values chosen for the configured products of a sales order's lines.
    TupMemoryData& tmpPProConfValue = detail("PProConfValue", R"(
        SELECT * FROM PPROCONFVALUES WHERE COMPANYID = :COMPANYID AND ORDERSID = :RECEIPTID)");
    /// A configured line's row, and the items of its configured product tree: kept in memory, and written with the
    /// order's tree when the order is saved.
    TupMemoryData& tmpPProConfOrd = add<TupMemoryData>("tmpPProConfOrd");
    TupMemoryData& tmpPProConfOrd1 = add<TupMemoryData>("tmpPProConfOrd1");

    int EskiStatus = StatusOpen; ///< the header's status before this edit
    int TransPortDay = 0;        ///< the account's transport time ...
    int TransPortType = 0;       ///< ... and its unit
    int OdemePlanSiraNo = 0;     ///< the last number of the payment plan

    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void BTNSilClick() override;
    void MainPopupMenuOnPopup() override;
    void SetButtons() override;
    void BaslikHesapla() override;
    /// Enables the approval boxes that the employee may tick at this total.
    void SetOnayCheckBoxlari();
    /// "Sipariş Durum": what became of the current line.
    void miSiparisDurumClick();
    /// "Rezervasyon": the current line reserves stock lot by lot.
    void miRezervasyonClick();
    /// "Stok Blokla": the listed order blocks the stock of its lines.
    void miStokBloklaClick();
    /// A new batch size gives each line its quantity from its batches, or its batches from its quantity.
    void PartiMiktarlariniDuzelt();
    /// A line's quantity or batch count changed: the other follows from the header's batch size.
    void PartiBuyukluguHesapla(Field& changed);
    /// Mails the order to those whose purchase requests it took, when its document type says so.
    void SiparisMailGonder();
    /// The mail address of the order's account.
    QString CariMailBul();
    /// "Sipariş Verilecek Cari'ye Mail Gönder": the order goes to its account as a PDF.
    void miSendMailActClick();
    /// Whether the production floor has cut no batch of this order line.
    static bool PartilemeKontrol(int orderId, int itemNo);

protected:
    void define() override;
    void prepareSave() override;
    DocumentDraft draft() override;
    void draftLots(DocumentDraft& document) override;
    void afterSaveCommitted() override;
    void TransTableBeforeDelete() override;
    void writeWithDocument() override;
    void TableLoadAllTemp() override;
    void pcMainChange() override;

    void qryMasterAfterInsert() override;
    void qryMasterBeforeEdit() override;
    void qryMasterCARDIDChange(Field& Sender) override;
    void qryMasterRECEIPTTYPEChange() override;
    void tmpDetailAfterInsert() override;
    void tmpDetailBeforePost() override;
    void tmpDetailCalcFields() override;
    void tmpDetailBeforeDelete() override;
    void tmpDetailCARDIDChange(Field& Sender) override;

private:
    friend class OrderPackaging;

    void defineOrderLines();
    void definePaymentPlan();
    void wireOrder();
    void readTransportTime();
    void offerContacts();
    void defineReservations();
    void wireBatches();
    /// Refuses the account of an order whose batches were cut for another one.
    void refuseOtherAccountOfBatches();

    bool inBatches_ = false;
    std::unique_ptr<OrderPackaging> packaging_;

    bool planInStep_ = false;
    /// The employee's limit of signature for orders, in its currency, and approval stage.
    struct Signer {
        double limit = 0;
        int level = 0;
        QString currency;
    };
    std::optional<Signer> signer_;
};

} // namespace kavrel
