#pragma once

#include "platform/data/port.h"

/// What the invoice asks of features that a program may lack.
namespace kavrel {

class DataSet;
class TfrmFaturalar;

/// Purchase prices that differ from the contract, and the invoices that make up for them. Observes, and writes inside
/// the invoice's transaction.
class InvoicePriceDifferences {
public:
    virtual ~InvoicePriceDifferences() = default;
    /// Before a purchase invoice is saved: notes on each line what it costs above the contract.
    virtual void SozlesmeFiyatFarki(TfrmFaturalar& invoice) = 0;
    /// After the commit: lets the user spread a price-difference invoice over purchase lines.
    virtual void FiyatFarkiIslemleri(TfrmFaturalar& invoice) = 0;
    /// Corrects the price of a purchase line by what is spread over it now.
    virtual void FiyatDuzenle(int purchaseInvoiceId, int itemNo) = 0;
};
inline Port<InvoicePriceDifferences> invoicePriceDifferences{"Fiyat farkı dağıtımı"};

/// The windows that work on the lines of a purchase invoice.
class PurchaseAnalyses {
public:
    virtual ~PurchaseAnalyses() = default;
    virtual void showProfitAndLoss(TfrmFaturalar& invoice) = 0;
    virtual void spreadGoodsSurplus(DataSet& lines) = 0;
};
inline Port<PurchaseAnalyses> purchaseAnalyses{"Kar zarar analizi ve mal fazlası"};

/// The picture of the e-invoice that a purchase invoice was made from. Observes.
class IncomingInvoiceViewer {
public:
    virtual ~IncomingInvoiceViewer() = default;
    /// The form is being defined: adds the panel, which follows the form's datasets from then on.
    virtual void attach(TfrmFaturalar& invoice) = 0;
};
inline Port<IncomingInvoiceViewer> incomingInvoiceViewer{"Gelen fatura görüntüsü"};

} // namespace kavrel
