#pragma once

#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/session/clock.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {

/// Two warehouses, a sales and a purchase price type, and one stock.
class StockScreens : public CompanyTest {
protected:
    static constexpr int Pen = 900, Box = 11, Retail = 1, Purchase = 2;

    StockScreens() {
        insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}, {"STATUS", 2}});
        insert("DEPOT", {{"DEPOTID", 2}, {"DEPOTNO", "D2"}, {"DEPOTNAME", "Şube"}, {"STATUS", 2}});
        for (const auto& [id, name] : {std::pair{Retail, "Perakende"}, {Purchase, "Alış"}})
            insert("STOCKPRICETYPE", {{"STOCKPRICETYPEID", id},
                                      {"STOCKPRICETYPENO", QString::number(id)},
                                      {"STOCKPRICETYPENAME", name},
                                      {"STOCKPRICETYPETYPE", 1699 + id},
                                      {"CURRCODE", "TL"},
                                      {"STATUS", 2}});
        insert("STOCK", {{"STOCKID", Pen},
                         {"STOCKNO", "KALEM"},
                         {"STOCKNAME", "Kurşun Kalem"},
                         {"STOCKTYPE", 900},
                         {"UNITID", 1},
                         {"DEPOTID", 1},
                         {"STATUS", 2},
                         {"CURRCODE", "TL"},
                         {"VATSALES", 20}});
        insert("STOCKBARCODES", {{"STOCKID", Pen}, {"UNITID", 1}, {"BARCODETYPE", 1}, {"BARCODE", "96385074"}});
        for (const auto& [type, price] : {std::pair{Retail, 15.0}, {Purchase, 9.0}})
            insert(
                "STOCKPRICE",
                {{"STOCKID", Pen}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"PRICE", price}, {"CURRCODE", "TL"}});
    }

    static CardDriver openStocks() { return openCard("frmStokKart", formcode::StockCard); }
    static QStringList pricesOf(const QString& stockNo) {
        return rows("SELECT STOCKPRICETYPEID, PRICE FROM VE_STOCKPRICE WHERE STOCKNO = :NO ORDER BY 1", {stockNo});
    }
};

} // namespace kavrel
