#include "core/data/queries.h"
#include "documents/items/item_document.h"
#include "documents/tests/support/loose_document.h"
#include "documents/tests/support/printed_records.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class TurnoverPremiums : public TradingTest {
protected:
    static CardDriver premium() {
        auto document = openCard("frmCiroPrimTanimlari", 357);
        document.add().enter({{"ACTNO", "320.001"}});
        return document;
    }
    static CardDriver::Entries period() {
        return {{"STARTDATE", session().glbPeriodStart.toString("dd.MM.yyyy")},
                {"ENDDATE", "31.12." + QString::number(session().glbPeriodStart.date().year())}};
    }
};

TEST_F(TurnoverPremiums, TheContractPriceFollowsTheProfitRateOrGivesIt) {
    auto document = premium();
    CardDriver::Entries pen{{"STOCKNO", "KALEM"}, {"SALESPRICE", "118"}, {"VAT", "18"},
                            {"PROFITRATE", "10"}, {"COSTPRICE", "95"},   {"QUANTITY", "40"}};
    document.addLine(pen);
    CardDriver::Entries notebook{{"STOCKNO", "DEFTER"}, {"SALESPRICE", "118"}, {"VAT", "18"}, {"CONTPRICE", "80"}};
    document.addLine(notebook);
    EXPECT_THAT(document.lines({"CONTPRICE", "PROFITRATE", "DIFFPRICE", "TOTAL"}),
                ElementsAre("90,00|10,00|5,00|200,00", "80,00|20,00|-80,00|0,00"));
    expectMessage("'KALEM' Alanı Eklenmiş");
    document.addLine({{"STOCKNO", "KALEM"}, {"SALESPRICE", "1"}}).press("Down");
    document.save();
    EXPECT_THAT(rows("SELECT COUNT(*) FROM GIRODEFITEM"), ElementsAre("2"));
    const PrintedRecords printed;
    document.click("BTNYaz");
    EXPECT_THAT(printed.filters(),
                ElementsAre("{GIRODEF.COMPANYID} =11 AND {GIRODEF.RECEIPTID} =" + document["RECEIPTID"].AsString()));
    EXPECT_THAT(rows("SELECT STATUS, TOTAL FROM GIRODEF"), ElementsAre("2|200.00"));
}

// The pens sold came first out of the opening stock of 100 and then out of the purchase during the period. Pens and
// notebooks share a VAT rate but not their difference, so each keeps a line at its own price.
TEST_F(TurnoverPremiums, TheInvoiceChargesEachPurchaseItsShareOneLineForEachRateAndDifference) {
    // After the day that the premium starts on, whichever day the test runs.
    const CardDriver::Entries later{{"TRANSDATE", shownThisYear(1, 2)}};
    const CardDriver purchase = buy("320.001", {{"KALEM", 50, 6}}, later);
    sell("120.001", {{"KALEM", 120}, {"DEFTER", 10}}, later);
    auto document = premium();
    CardDriver::Entries pen = period();
    pen.insert(pen.begin(), {"STOCKNO", "KALEM"});
    pen.insert(pen.end(), {{"SALESPRICE", "120"}, {"VAT", "20"}, {"PROFITRATE", "10"}, {"COSTPRICE", "95"}});
    document.addLine(pen);
    CardDriver::Entries notebook = period();
    notebook.insert(notebook.begin(), {"STOCKNO", "DEFTER"});
    notebook.insert(
        notebook.end(),
        {{"SALESPRICE", "120"}, {"VAT", "20"}, {"PROFITRATE", "10"}, {"COSTPRICE", "92"}, {"QUANTITY", "5"}});
    document.addLine(notebook);
    expectMessage("İşlem Tamamlandı");
    document.click("btnSatisMiktariOlustur");
    EXPECT_THAT(document.lines({"QUANTITY", "DIFFPRICE", "TOTAL"}), ElementsAre("120|5,00|600,00", "10|2,00|20,00"));
    document.save();
    document.screenshot("turnover_premium");

    whenShown("TfrmFaturalar", [&](Screen screen) {
        auto& invoice = screen.as<TfrmFISPARAMIKTARCLASS>();
        EXPECT_EQ(valuesOf(invoice.qryMaster, "ACTNO;DESCRIPTION"), "320.001|FİYAT FARKI FATURASI");
        EXPECT_THAT(rowsOf(invoice.tmpDetail, "ACTIONCODE;DESCRIPTION;VAT;QUANTITY;PRICE"),
                    ElementsAre("EXPREV|20 Oranlı Kdv|20|120|5", "EXPREV|20 Oranlı Kdv|20|10|2"));
        EXPECT_THAT(rowsOf(invoice.tmpInvoiceTrans, "QUANTITY;QUANTITYTRANS;ROOTRECEIPTITEMNO;FF"),
                    ElementsAre("100|500|1|1", "20|100|1|1", "10|20|2|1"));
        EXPECT_EQ(invoice.tmpInvoiceTrans.valueAt(1, invoice.tmpInvoiceTrans["RECEIPTID"]),
                  purchase["RECEIPTID"].value());
        // The clerk books both lines to an income card and saves.
        for (DataSet& line : invoice.tmpDetail) {
            line.Edit();
            line["EXPREVID"] = firm::Service;
            invoice.TmpDetailSatirAlanDegisti(line["EXPREVID"]);
            line.Post();
        }
        screen.click("BTNKaydet").close();
    });
    document.click("btnUygula");
    EXPECT_THAT(rows("SELECT STATUS FROM GIRODEF"), ElementsAre("3"));
    EXPECT_THAT(rows("SELECT TOTAL FROM INVOICE WHERE TRANSTYPE = 101 AND DESCRIPTION = 'FİYAT FARKI FATURASI'"),
                ElementsAre("744.00"));
    EXPECT_THAT(rows("SELECT QUANTITY, QUANTITYTRANS FROM INVOICETRANS WHERE FF = 1 ORDER BY QUANTITYTRANS DESC"),
                ElementsAre("100|500", "20|100", "10|20"));
    expectMessage("Bu Evrak Üzerinde İşlem Yapılmış");
    document.click("btnUygula");
}

} // namespace
} // namespace kavrel
