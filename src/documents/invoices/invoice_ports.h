#pragma once

#include "platform/data/port.h"

/// What the invoice asks of features that a program may lack.
namespace kavrel {

class Container;
class DataSet;
struct ItemDocumentRecord;

/// Purchase prices that differ from the contract, and the invoices that make up for them. Observes, and writes inside
/// the invoice's transaction.
class InvoicePriceDifferences {
public:
    virtual ~InvoicePriceDifferences() = default;
    /// Before a purchase invoice is saved: notes on each line what it costs above the contract.
    virtual void SozlesmeFiyatFarki(const ItemDocumentRecord& invoice) = 0;
    /// After the commit: lets the user spread a price-difference invoice over purchase lines.
    virtual void FiyatFarkiIslemleri(const ItemDocumentRecord& invoice) = 0;
    /// Corrects the price of a purchase line by what is spread over it now.
    virtual void FiyatDuzenle(int purchaseInvoiceId, int itemNo) = 0;
};
inline Port<InvoicePriceDifferences> invoicePriceDifferences{"Fiyat farkı dağıtımı"};

/// The windows that work on the lines of a purchase invoice.
class PurchaseAnalyses {
public:
    virtual ~PurchaseAnalyses() = default;
    virtual void showProfitAndLoss(const ItemDocumentRecord& invoice) = 0;
    virtual void spreadGoodsSurplus(DataSet& lines) = 0;
};
inline Port<PurchaseAnalyses> purchaseAnalyses{"Kar zarar analizi ve mal fazlası"};

/// The picture of the e-invoice that a purchase invoice was made from. Observes.
class IncomingInvoiceViewer {
public:
    virtual ~IncomingInvoiceViewer() = default;
    /// The form is being defined: adds the panel to `place`; it follows the invoice's header from then on.
    virtual void attach(Container& place, DataSet& header) = 0;
};
inline Port<IncomingInvoiceViewer> incomingInvoiceViewer{"Gelen fatura görüntüsü"};

} // namespace kavrel
