#include "documents/prices/contract_prices.h"
#include "documents/prices/line_amounts.h"
#include "documents/prices/line_changes.h"
#include "documents/prices/price_difference.h"
#include "documents/prices/price_list_update.h"
#include "documents/tests/support/loose_document.h"
#include "platform/data/query.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr int Supplier = 5, SalesList = 61, DealerList = 62, PurchaseList = 63;

class LinePrices : public CompanyTest {
protected:
    LinePrices() {
        insert("ACT", {{"ACTID", Supplier}, {"ACTNO", "320.001"}});
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"DEPOTID", 7}});
        insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "SILGI"}});
        for (const auto& [id, name, kind] :
             {std::tuple{SalesList, "Satış", 1700}, {DealerList, "Bayi", 1700}, {PurchaseList, "Alış", 1701}}) {
            insert("STOCKPRICETYPE", {{"STOCKPRICETYPEID", id},
                                      {"STOCKPRICETYPENAME", name},
                                      {"STOCKPRICETYPETYPE", kind},
                                      {"CURRCODE", "TL"}});
            insert("STOCKPRICE",
                   {{"STOCKID", 1}, {"GRADEID", 0}, {"STOCKPRICETYPEID", id}, {"PRICE", 50}, {"CURRCODE", "TL"}});
        }
    }

    static void contract(int stockId, QDate start, Row terms) {
        terms.insert(terms.end(),
                     {{"ACTID", Supplier}, {"STOCKID", stockId}, {"GRADEID", 0}, {"CONTSTARTDATE", start}});
        insert("ACTSTOCKCONT", terms);
    }

    static QStringList listPrices() { return rows("SELECT PRICE FROM STOCKPRICE ORDER BY STOCKPRICETYPEID"); }

    static QString choose(LooseDocument& document, const QString& shown) {
        DataSet& line = document.startLine({{"VAT", 20}});
        int priceType = SalesList;
        SetLinePriceForStock(document.header, line, line["STOCKNO"], priceType, {}, "STOCKID", "STOCK");
        return valuesOf(line, shown);
    }
};

TEST_F(LinePrices, AmountsFollowTheFieldThatWasTyped) {
    const Row dollars{{"CURRCODE", "USD"}, {"CURREXC", 30.5}};
    const struct {
        const char* headerCurrency;
        Row currency, typed; ///< the last value is the change
        const char* result;
    } cases[] = {
        {"TL", {}, {{"QUANTITY", 3}, {"PRICE", 0.335}}, "3|0.335|1.01|0.335|1.005"},
        {"TL", {}, {{"PRICE", 20}, {"TOTAL", 100}}, "5|20|100|20|100"},
        {"TL", {}, {{"QUANTITY", 3}, {"PRICE", 20}, {"TOTAL", 100}}, "3|33.33333|100|33.33333|100"},
        {"TL", {}, {{"PRICE", 2}, {"QUANTITY", 3}, {"QUANTITY2", 36}, {"QTYSELECT", "2"}}, "3|2|72|2|72"},
        {"TL", {}, {{"PRICE", 2}, {"QUANTITY", 3}, {"DISCOUNT1", 5}}, "3|2|0|0|0"},
        {"USD", dollars, {{"CURRPRICE", 10}, {"QUANTITY", 3}}, "3|305|915|10|30"},
        {"USD", dollars, {{"QUANTITY", 3}, {"CURRPRICE", 0.335}}, "3|10.26833|30.81|0.335|1.005"},
        {"TL", dollars, {{"QUANTITY", 3}, {"CURRPRICE", 0.335}}, "3|10.2175|30.65|0.335|1.005"},
        {"USD", dollars, {{"CURRPRICE", 10}, {"CURRTOTAL", 40}}, "4|305|1220|10|40"},
    };
    for (const auto& change : cases) {
        LooseDocument document({{"CURRCODE", change.headerCurrency}});
        DataSet& line = document.startLine(change.currency);
        LooseDocument::set(line, change.typed);
        RecalcLineAmounts(line[change.typed.back().first]);
        EXPECT_EQ(valuesOf(line, "QUANTITY;PRICE;TOTAL;CURRPRICE;CURRTOTAL"), change.result);
    }
}

TEST_F(LinePrices, AMoneyLineTakesItsCardsCurrencyAndFindsAMissingRate) {
    insert("BANK", {{"BANKID", 3}, {"BANKNO", "B'1"}, {"CURRCODE", "USD"}});
    LooseDocument document({{"CURRCODE", "USD"}, {"CURREXC", 40}});
    DataSet& line = document.startLine({{"CURREXC", 0}, {"CURRTOTAL", 50}, {"TOTAL", 1500}});
    line.removeField(line["QUANTITY"]);

    SetLineCurrencyForCard(document.header, line, line["TOTAL"], "B'1", "DBGDetailTVCARDNO", "BANK");
    EXPECT_EQ(valuesOf(line, "CURRCODE;CURREXC;TOTAL"), "USD|30|1500");
    SetLineCurrencyForCard(document.header, line, line["CURRCODE"], {}, {}, "BANK");
    EXPECT_EQ(valuesOf(line, "CURREXC;TOTAL"), "40|2000");
}

TEST_F(LinePrices, FabricConvertsByWidthAndWeightInADyeHouseOnly) {
    LooseDocument document;
    DataSet& line = document.startLine({{"WIDTH", 150}, {"GRAMS", 200}, {"QUANTITY", 30}});
    ConvertLineUnits(line, "QUANTITY");
    EXPECT_EQ(valuesOf(line, "QUANTITY2"), "0");

    setParameter("ERPTYPE", "5913");
    ConvertLineUnits(line, "QUANTITY");
    EXPECT_EQ(valuesOf(line, "QUANTITY2"), "100");
    line["QUANTITY2"] = 50;
    ConvertLineUnits(line, "QUANTITY2");
    EXPECT_EQ(valuesOf(line, "QUANTITY"), "15");
}

TEST_F(LinePrices, AChosenStockGetsItsWarehouseAndPrice) {
    LooseDocument sale({{"TRANSTYPE", 101}, {"ACTID", Supplier}});
    EXPECT_EQ(choose(sale, "DEPOTID;QUANTITY;PRICE;TOTAL;NETTOTAL;VATTOTAL"), "7|1|50|50|50|10");

    setSwitch("YESNO_SONSATINALMAGECERLI");
    for (const int month : {2, 1}) {
        insert("INVOICE", {{"RECEIPTID", month}, {"ACTID", Supplier}, {"TRANSDATE", QDate(2026, month, 1)}});
        insert(
            "INVOICEITEM",
            {{"RECEIPTID", month}, {"STOCKID", 1}, {"CURRCODE", "TL"}, {"CURRPRICE", 10 * month}, {"DISCOUNT1", 25}});
    }
    LooseDocument purchaseReturn({{"TRANSTYPE", 204}, {"ACTID", Supplier}, {"DEPOTID", 9}});
    EXPECT_EQ(choose(purchaseReturn, "DEPOTID;PRICE;DISCOUNTTOTAL;NETPRICE"), "9|20|5|15");

    setParameter("MALIYETTIPI_102", "3603");
    setParameter("KARYUZDE_102", "20");
    insert("STOCKTRANS",
           {{"STOCKID", 1}, {"ROOT", 201}, {"TRANSDATE", QDate(2026, 1, 5)}, {"QENTRY", 4}, {"PRICE", 30}});
    LooseDocument dispatch({{"TRANSTYPE", 102}, {"ACTID", Supplier}});
    EXPECT_EQ(choose(dispatch, "FQUANTITY3;PRICE;TOTAL"), "30|36|36");
}

TEST_F(LinePrices, OnlyTheLatestContractCounts) {
    LooseDocument document({{"ACTID", Supplier}});
    DataSet& line = document.startLine({});
    const auto found = [&] { return CariSozlesmeFiyatiBul(document.header, line); };
    EXPECT_EQ(found().value().price, 0);

    contract(1, {2026, 1, 1},
             {{"PRICE", 100},
              {"DISCOUNT1", 10},
              {"DISCOUNT2", 5},
              {"STOCKPRICETYPEID", PurchaseList},
              {"CONTFINISHDATE", QDate(2026, 3, 1)}});
    EXPECT_EQ(found().value().price, 85.5);
    EXPECT_EQ(found().value().typePrice, 50);
    // A received e-invoice is dated to the minute: its day is still the contract's last.
    document.header["TRANSDATE"] = QDateTime({2026, 3, 1}, {14, 25});
    EXPECT_TRUE(found());
    document.header["TRANSDATE"] = QDate(2026, 3, 2);
    EXPECT_FALSE(found());
    document.header["TRANSDATE"] = QDate(2026, 3, 1);

    contract(1, {2026, 3, 2}, {{"PRICE", 120}});
    EXPECT_FALSE(found());
}

TEST_F(LinePrices, ContractsLearnFromTheLines) {
    contract(1, {2026, 1, 1}, {{"PRICE", 10}, {"CURRCODE", "TL"}, {"SPECCODE1", "A"}});
    LooseDocument document;
    document.addLine({{"PRICE", 12}, {"CURRPRICE", 12}, {"DISCOUNT1", 5}, {"SPECCODE1", "B"}});
    document.addLine({{"STOCKID", 2}, {"PRICE", 80}, {"CURRPRICE", 2}, {"CURRCODE", "USD"}});
    document.addLine({{"STOCKID", 3}, {"PRICE", 0}});
    const auto contracts = [] {
        return rows(
            "SELECT PRICE, CURRCODE, ISNULL(DISCOUNT1, 0), SPECCODE1, MONTH(CONTSTARTDATE) FROM ACTSTOCKCONT ORDER BY STOCKID");
    };

    UpdateContractPrices(Supplier, document.lines, false, QDate(2026, 3, 1).startOfDay());
    EXPECT_THAT(contracts(), ElementsAre("10|TL|0|A|1", "2|USD|0||3"));
    UpdateContractPrices(Supplier, document.lines, true, QDate(2026, 4, 1).startOfDay());
    EXPECT_THAT(contracts(), ElementsAre("12|TL|5|A|4", "2|USD|0||3"));
}

TEST_F(LinePrices, APurchaseUpdatesThePriceListWithItsShareOfShippingAndExcise) {
    LooseDocument purchase({{"SHIPPING", 100}, {"BREAKTOTAL", 1000}});
    purchase.lines.declare("UPDATEPURCHASEPRICE", ftFloat);
    purchase.addLine({{"STOCKNAME", "Kalem"},
                      {"UPDATEPURCHASEPRICE", 100.12349},
                      {"QUANTITY", 5},
                      {"TOTAL", 500},
                      {"TAXPRIVATETOTAL", 5}});
    purchase.addLine({{"QUANTITY", 5}, {"TOTAL", 500}}); // no price is asked for
    expectMessage("'Kalem' adlı stoğun 'Alış' fiyat tipi : 111,1234 TL");
    UpdateStockPricesFromInvoice(201, purchase.lines, PurchaseList, "UPDATEPURCHASEPRICE");
    UpdateStockPricesFromInvoice(201, purchase.lines, PurchaseList, "UPDATEPURCHASEPRICE"); // nothing new to tell

    expectMessage("'Satış' Fiyat Tipi 'ALIŞ FİYATI' değildir.");
    UpdateStockPricesFromInvoice(201, purchase.lines, SalesList, "UPDATEPURCHASEPRICE");
    EXPECT_THAT(listPrices(), ElementsAre("50", "50", "111.1234"));
}

TEST_F(LinePrices, ASalesPriceMayGoToEverySalesList) {
    setSwitch("YESNO_PRICETYPEALLUPDATE");
    LooseDocument sale;
    sale.lines.declare("TMPSALESPRICE", ftFloat);
    sale.lines.declare("TMPKAR", ftFloat);
    sale.addLine({{"TMPSALESPRICE", 75}, {"TMPKAR", 25}});
    expectMessage("Olarak Değiştirildi");
    UpdateStockPricesFromInvoice(101, sale.lines, SalesList, "TMPSALESPRICE");
    EXPECT_THAT(listPrices(), ElementsAre("75", "75", "50"));
    EXPECT_THAT(rows("SELECT STOCKID, ADVRATE, ADVROTATE FROM STOCK WHERE ADVRATE > 0"), ElementsAre("1|25|2"));
}

TEST_F(LinePrices, LinesDearerThanTheirContractAreOfferedForInvoicingBack) {
    setSwitch("YESNO_OTOFIYATFARKI");
    // A lira contract whose currency is left blank.
    contract(1, {2026, 1, 1}, {{"PRICE", 10}, {"CURRCODE", ""}});
    contract(2, {2026, 1, 1}, {{"PRICE", 2}, {"CURRCODE", "USD"}});
    insert("INVOICE", {{"RECEIPTID", 1}, {"ACTID", Supplier}, {"TRANSDATE", QDate(2026, 3, 1)}});
    TupQuery header("SELECT * FROM INVOICE");
    LooseDocument purchase;
    const auto buy = [&](int stockId, const char* name, double netPrice, const char* currency, double rate) {
        purchase.addLine({{"STOCKID", stockId},
                          {"STOCKNO", upperTurkish(QString(name))},
                          {"STOCKNAME", name},
                          {"QUANTITY", 10},
                          {"NETPRICE", netPrice},
                          {"NETTOTAL", 10 * netPrice},
                          {"CURRCODE", currency},
                          {"CURREXC", rate}});
    };
    buy(1, "Kalem", 9, "TL", 1);
    buy(2, "Silgi", 90, "TL", 1);
    CreateAutoPriceDiffInvoice(201, header, purchase.lines); // no window

    buy(1, "Kalem", 12, "TL", 1);
    buy(2, "Silgi", 100, "USD", 40);
    whenShown("TfrmFiyatFarkiFatOlustur", [](Screen window) {
        EXPECT_THAT(window.rows({}, {"STOCKNAME", "CONTTOTAL", "REM"}),
                    ElementsAre("FF-Kalem|100,00|", "FF-Silgi|20,00|", "FF-Kalem|100,00|20,00", "FF-Silgi|20,00|5,00"));
        window.clickCell({}, 2, "REM").type("18\n");
        EXPECT_EQ(window.rows({}, {"REM"})[2], "18,00");
        window.screenshot("price-differences");
        window.click("btnCancel");
    });
    CreateAutoPriceDiffInvoice(201, header, purchase.lines);
    EXPECT_EQ(count("INVOICE", "TRANSCODE = 'FIYATFARKI'"), 0);
}

} // namespace
} // namespace kavrel
