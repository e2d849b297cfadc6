#include "documents/invoices/invoice_requests.h"

#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "documents/invoices/invoice_form.h"

#include <cmath>

namespace kavrel {

void startInvoice(const InvoiceRequest& request) {
    Form* opened = ExecuteForm(nullptr, "frmFaturalar", request.kind);
    if (!opened)
        return;
    auto& invoice = roleOf<TfrmFaturalar>(*opened);
    invoice.BTNYeniClick();
    invoice.headerCard() = request.accountId;
    invoice.qryMaster["DESCRIPTION"] = request.description;
    const double amount = std::abs(request.amount);
    invoice.DBGDetail.SetFocus();
    invoice.tmpDetail.Append();
    invoice.tmpDetail["DESCRIPTION"] = request.lineDescription;
    invoice.tmpDetail["CURREXC"] = request.rate;
    invoice.tmpDetail["QUANTITY"] = 1;
    invoice.tmpDetail["PRICE"] = amount;
    invoice.tmpDetail["CURRPRICE"] = request.rate == 0 ? 0.0 : amount / request.rate;
    invoice.tmpDetail["TOTAL"] = amount;
}

} // namespace kavrel
