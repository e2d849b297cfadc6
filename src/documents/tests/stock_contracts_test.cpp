#include "documents/prices/contract_line_prices.h"
#include "documents/tests/support/printed_records.h"
#include "stock/stock_card/stock_card_ports.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QScopeGuard>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ContractLinePrices, DiscountsOneAfterTheOtherThenProfitAndVat) {
    const ContractLinePrices prices = contractLinePrices(100, {10, 5, 0, 0, 0, 0}, 18, 20);
    EXPECT_DOUBLE_EQ(prices.costWithoutVat, 85.5);
    EXPECT_DOUBLE_EQ(prices.costWithVat, 100.89);
    EXPECT_NEAR(prices.salesPrice, 121.068, 1e-9);
}

class StockContracts : public TradingTest {
protected:
    static QString yearStart() { return session().glbPeriodStart.toString("dd.MM.yyyy"); }

    static CardDriver contract(const QString& description) {
        auto contracts = openCard("frmCariStokSozlesmeleri", 351);
        contracts.add().enter({{"ACTNO", "320.001"},
                               {"DEFINITION", description},
                               {"SDATE", yearStart()},
                               {"LDATE", "31.12." + yearStart().right(4)}});
        return contracts;
    }
    static QStringList mirrored() {
        return rows("SELECT STOCKID, PRICE, ROUND(CURRPRICE, 6), DISCOUNT1, DISCOUNT2, YEAR(CONTFINISHDATE) "
                    "FROM ACTSTOCKCONT");
    }
};

TEST_F(StockContracts, EachSavedLineIsTheAccountsPriceOnceAndGoesWithTheContract) {
    auto contracts = contract("Yıllık alış");
    contracts.addLine(
        {{"STOCKNO", "KALEM"}, {"AMOUNT", "100"}, {"DISCOUNT1", "10"}, {"DISCOUNT2", "5"}, {"PROFITRATE", "20"}});
    contracts.screenshot("stock_contract");
    contracts.save();
    // The pen's VAT is 20 %: 85.50 a unit, 102.60 with VAT, sold at 102.60 × 1.20.
    EXPECT_THAT(contracts.lines({"VAT", "COSTPRICEVATOUT", "COSTPRICEVATIN", "SPRICE"}),
                ElementsAre("20|85,50|102,60|123,12"));
    const QString year = yearStart().right(4);
    EXPECT_THAT(mirrored(), ElementsAre(QString("%1|100|123.12|10|5|%2").arg(firm::Pen).arg(year)));
    const PrintedRecords printed;
    contracts.click("BTNYaz");
    EXPECT_THAT(printed.filters(), ElementsAre("{STOCKACTCONTRACT.COMPANYID} =11 AND "
                                               "{STOCKACTCONTRACT.STOCKACTCONTRACTID} =" +
                                               contracts["STOCKACTCONTRACTID"].AsString()));
    contracts.change().save();
    EXPECT_THAT(mirrored(), ElementsAre(QString("%1|100|123.12|10|5|%2").arg(firm::Pen).arg(year)));

    // A second contract of the same account and start takes no stock of the first.
    auto other = contract("Aynı günden");
    expectMessage("kaydı mevcut!");
    other.addLine({{"STOCKNO", "KALEM"}, {"AMOUNT", "90"}}).press("Down");
    other.addLine({{"STOCKNO", "DEFTER"}, {"AMOUNT", "20"}}).save();
    EXPECT_THAT(rows("SELECT STOCKID FROM STOCKACTCONTRACTITEM ORDER BY STOCKID"),
                ElementsAre(QString::number(firm::Pen), QString::number(firm::Notebook)));

    answer(Yes).to("Silmek");
    other.remove();
    EXPECT_THAT(mirrored(), ElementsAre(QString("%1|100|123.12|10|5|%2").arg(firm::Pen).arg(year)));
}

TEST_F(StockContracts, TheHeadersProfitRateCanGoToEveryLine) {
    auto contracts = contract("Kâr");
    contracts.addLine({{"STOCKNO", "KALEM"}, {"AMOUNT", "100"}});
    contracts.addLine({{"STOCKNO", "DEFTER"}, {"AMOUNT", "50"}});
    answer(Yes).to("Listenin Kâr Oranları Değiştirilsin mi?");
    contracts.enter({{"PROFITRATE", "10"}}).save();
    EXPECT_THAT(contracts.lines({"PROFITRATE", "SPRICE"}), ElementsAre("10,00|132,00", "10,00|60,50"));
}

TEST_F(StockContracts, UpdatesTheSalesPricesAndPrintsShelfLabels) {
    auto contracts = contract("Satış fiyatı");
    contracts.addLine({{"STOCKNO", "KALEM"}, {"AMOUNT", "10"}, {"PROFITRATE", "50"}}).save();
    expectMessage("İşlem Başarıyla Tamamlandı");
    contracts.chooseFromMenu("DBGDetail", "SatFiyatlarnGncelle1");
    EXPECT_THAT(rows("SELECT STOCKPRICETYPEID, PRICE FROM STOCKPRICE WHERE STOCKID = :ID ORDER BY 1", {firm::Pen}),
                ElementsAre(QString("%1|18").arg(firm::SalesPrices), QString("%1|6").arg(firm::PurchasePrices)));

    struct Labels : LabelPrinter {
        QStringList printed;
        void BarkodPrint(DataSet& row, int labelNo, const QString& printerPath, const QString&) override {
            printed << QString("%1 %2 %3").arg(row["STOCKNO"].AsString()).arg(labelNo).arg(printerPath);
        }
    };
    const Labels& labels = labelPrinter.connect<Labels>();
    const auto unplug = qScopeGuard([] { labelPrinter.disconnect(); });
    session().SUBEID = 3;
    insert("SUBE", {{"SUBEID", 3}, {"DIGERLABELNO", 4}, {"BARKODYAZICIYOLU", "raf"}});
    contracts.click("BTNBarkodYazdir");
    EXPECT_THAT(labels.printed, ElementsAre("KALEM 4 raf"));
    db().execute("UPDATE STOCK SET EDITDATE = '20000101'");
    contracts.focus("rgUrunler").press("Right").click("BTNBarkodYazdir");
    EXPECT_THAT(labels.printed, ElementsAre("KALEM 4 raf")) << "the pen has not changed today";
}

} // namespace
} // namespace kavrel
