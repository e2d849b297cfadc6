#include "documents/slips/line_menus.h"

#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "stock/prices/line_menus.h"
#include "stock/prices/price_list.h"

namespace kavrel {

LineMenus::LineMenus(TfrmFISCLASS& form)
    : slip(form), prices(form.add<PopupMenu>("pmPrice")), balances(form.add<PopupMenu>("pmDepoBakiye")) {
    prices.OnPopup += [this] {
        StockFiyatPopupDoldur(slip.Root.Root, integerIn(slip.qryMaster, "ACTID"), integerIn(slip.tmpDetail, "STOCKID"),
                              integerIn(slip.tmpDetail, "GRADEID"), prices,
                              [this](const ListPrice& price) { takePrice(price); });
    };
    balances.OnPopup += [this] {
        StockDepoBakiyePopupDoldur(slip.Root.Root, slip.documentId(), integerIn(slip.tmpDetail, "STOCKID"),
                                   slip.qryMaster["TRANSDATE"].AsDateTime(), balances);
    };
    slip.DBGDetailBand.OnFocusedColumnChanged += [this] { slip.DBGDetail.Menu = &menuOfFocusedColumn(); };
}

PopupMenu& LineMenus::menuOfFocusedColumn() const {
    static const QStringList priceFields{"PRICE", "CURRCODE", "CURRPRICE"};
    const GridColumn* column = slip.DBGDetailBand.FocusedColumn();
    if (!column || !slip.tmpDetail.has("STOCKID"))
        return slip.MainPopupMenu;
    if (priceFields.contains(column->FieldName()) && slip.tmpDetail.has("CURRPRICE"))
        return prices;
    // The warehouses that a line leaves or enters; a requesting warehouse holds nothing of the line yet.
    static const QStringList warehouseFields{"STOCKID", "DEPOTID", "DEPOTIDENTRY", "DEPOTIDEXIT"};
    return warehouseFields.contains(column->FieldName()) ? balances : slip.MainPopupMenu;
}

void LineMenus::takePrice(const ListPrice& price) {
    if (!slip.qryMaster.editing())
        return;
    DataSet& line = slip.tmpDetail;
    line.Edit();
    if (!price.CURRCODE.isEmpty() && price.CURRCODE != line["CURRCODE"].AsString())
        line["CURRCODE"] = price.CURRCODE;
    const bool foreign = !price.CURRCODE.isEmpty() && !isLocalCurrency(price.CURRCODE);
    Field& field = line[foreign ? "CURRPRICE" : "PRICE"];
    field = price.PRICE;
    slip.TmpDetailSatirAlanDegisti(field);
}

} // namespace kavrel
