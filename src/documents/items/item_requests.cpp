#include "documents/items/item_requests.h"

#include "core/documents/document_kinds.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "documents/items/item_document.h"

namespace kavrel {

void startItemDocument(int kind, const std::vector<ItemLineRequest>& lines) {
    Form* opened = ExecuteForm(nullptr, kind::isInvoice(kind) ? "frmFaturalar" : "frmFISPARAMIKTARCLASS", kind);
    if (!opened)
        return;
    auto& document = roleOf<TfrmFISPARAMIKTARCLASS>(*opened);
    document.BTNYeniClick();
    document.DBGDetail.SetFocus();
    for (const ItemLineRequest& line : lines) {
        if (line.stockId == 0)
            continue;
        document.tmpDetail.Append();
        document.tmpDetail["CARDID"] = line.stockId; // the line takes the stock's name, unit and VAT
        document.tmpDetail["QUANTITY"] = line.quantity;
        document.tmpDetail["PRICE"] = line.price;
        document.tmpDetail.Post();
    }
    document.recalculateNow();
}

} // namespace kavrel
