#include "core/session/clock.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_withdraw.h"
#include "documents/tests/support/loose_document.h"
#include "documents/tests/support/printed_records.h"
#include "platform/data/document_writes.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QScopeGuard>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace price_differences;

TEST(PriceDifferenceRules, TheColumnsFollowTheOneTyped) {
    struct Case {
        Difference typed;
        Changed changed;
        double price, quantity;
        Difference expected;
    } const cases[] = {
        {{.percent = 10}, Changed::Percent, 50, 4, {10, 5, 20}},
        {{.total = 30}, Changed::Total, 50, 4, {15, 7.5, 30}},
        {{.unit = 2}, Changed::Unit, 0, 4, {0, 2, 8}},
        {{.total = 30}, Changed::Total, 50, 0, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        const Difference result = recalculate(c.typed, c.changed, c.price, c.quantity);
        EXPECT_DOUBLE_EQ(result.percent, c.expected.percent);
        EXPECT_DOUBLE_EQ(result.unit, c.expected.unit);
        EXPECT_DOUBLE_EQ(result.total, c.expected.total);
    }
}

TEST(PriceDifferenceRules, SharesAddUpToTheKurus) {
    EXPECT_THAT(shares({100, 300}, 40), ElementsAre(10, 30));
    EXPECT_THAT(shares({1, 1, 1}, 100), ElementsAre(33.33, 33.33, 33.34));
    // An unticked line last in the list has no share, and no rest either.
    EXPECT_THAT(shares({1, 1, 1, 0}, 100), ElementsAre(33.33, 33.33, 33.34, 0));
    EXPECT_THAT(shares({0, 0}, 50), ElementsAre(0, 0));
    EXPECT_DOUBLE_EQ(contractNetPrice(100, {5, 5, 0, 0, 0, 0}), 90.25);
    EXPECT_DOUBLE_EQ(differencePerUnit(30, 10), 3);
    const Difference over = overContract(120, 100, {10, 0, 0, 0, 0, 0}, 5);
    EXPECT_DOUBLE_EQ(over.unit, 30);
    EXPECT_DOUBLE_EQ(over.total, 150);
    EXPECT_DOUBLE_EQ(over.percent, 25);
    const Difference equal = overContract(116.4, 120, {3, 0, 0, 0, 0, 0}, 5);
    EXPECT_EQ(equal.unit, 0);
    EXPECT_EQ(equal.total, 0);
    const Profit overLast = profitOver(120, 100), overInvoice = profitOver(120, 96), unbought = profitOver(120, 0);
    EXPECT_DOUBLE_EQ(overLast.percent, 20);
    EXPECT_DOUBLE_EQ(overInvoice.percent, 25);
    EXPECT_DOUBLE_EQ(overInvoice.amount, 24);
    EXPECT_DOUBLE_EQ(unbought.percent, -100);
}

class PriceDifferences : public TradingTest {
protected:
    static void contract(double price, const QString& currency = "TL") {
        insert("ACTSTOCKCONT", {{"ACTID", firm::Supplier},
                                {"STOCKID", firm::Pen},
                                {"GRADEID", 0},
                                {"CONTSTARTDATE", session().glbPeriodStart},
                                {"PRICE", price},
                                {"CURRCODE", currency}});
    }
    /// A purchase of ten pens at 10 and ten notebooks at 30, and a price-difference invoice of 40 spread over its
    /// lines.
    std::pair<CardDriver, CardDriver> spreadOverAPurchase() {
        expectMessage("Olarak Değiştirildi");
        auto purchase = buy("320.001", {{"KALEM", 10, 10}, {"DEFTER", 10, 30}});
        // Dated at an hour of the day of the difference invoice, which still spreads over it.
        seedDocuments(
            [] { db().execute("UPDATE INVOICE SET TRANSDATE = :D", QDateTime(ServerDate(), QTime(14, 25))); });
        const QString number = purchase["RECEIPTNO"].AsString();
        setDocumentType(101, {{"PRICEDIFF", true}});
        answer(Yes).to("Alış Faturalarına Maliyet Dağıtımı");
        whenShown("TfrmInvoiceSelect", [number](Screen list) {
            list.focus("edtFisNo").type(number + "\n");
            list.screenshot("price_difference_invoices");
            list.click("BtnTamam");
        });
        whenShown("TfrmInvoiceItemSelect", [number](Screen lines) {
            lines.focus("edtFisNo").type(number + "\n");
            settleEvents();
            lines.screenshot("price_difference_lines");
            EXPECT_THAT(lines.rows("grdPDiff", {"ITEMNO", "PRICE"}), ElementsAre("1|10,00", "2|30,00"));
            lines.click("BtnTamam");
        });
        CardDriver difference = sell("320.001", {{"KALEM", 1, 40}});
        return {std::move(purchase), std::move(difference)};
    }
    static QStringList differences() {
        return rowsOf(TupQuery("SELECT * FROM INVOICEITEM ORDER BY ITEMNO"), "DIFFPRICEUNIT;DIFFPRICETOTAL");
    }
};

TEST_F(PriceDifferences, APurchaseAboveItsContractNotesTheDifferencePerUnit) {
    contract(90.25);
    setSwitch("YESNO_OTOFIYATFARKI2");
    buy("320.001", {{"KALEM", 3, 110}});
    EXPECT_THAT(differences(), ElementsAre("19.75|59.25"));

    // A line whose total, but not its price, lies above the contract's price costs nothing more.
    {
        const DocumentSeeding seeding;
        db().execute("DELETE FROM INVOICEITEM");
    }
    buy("320.001", {{"KALEM", 3, 90}});
    EXPECT_THAT(differences(), ElementsAre("0|0"));
}

TEST_F(PriceDifferences, AContractInTheLinesCurrencyIsComparedAtItsRate) {
    contract(1.805, "USD"); // 72.20 lira
    setSwitch("YESNO_OTOFIYATFARKI2");
    buy("320.001", {{"KALEM", 2, 2}}, {{"CURRCODE", "USD"}});
    EXPECT_THAT(differences(), ElementsAre("7.8|15.6"));
}

TEST_F(PriceDifferences, WithTheSwitchOffNothingIsApplied) {
    contract(90.25);
    buy("320.001", {{"KALEM", 1, 110}});
    EXPECT_THAT(differences(), ElementsAre("0|0"));
}

const QString spreadCosts = "SELECT ROOTRECEIPTITEMNO, PRICEDIFF, COSTPRICE FROM STOCKTRANS WHERE ROOT = 201 "
                            "ORDER BY ROOTRECEIPTITEMNO";

TEST_F(PriceDifferences, APriceDifferenceInvoiceLowersWhatEachUnitOfThePurchaseCost) {
    auto [purchase, difference] = spreadOverAPurchase();
    const QString number = purchase["RECEIPTNO"].AsString();
    EXPECT_THAT(rows("SELECT ITEMNO, PRICE FROM SPRICEDIFF ORDER BY ITEMNO"), ElementsAre("1|10.00", "2|30.00"));
    EXPECT_THAT(rows(spreadCosts), ElementsAre("1|10.00|9", "2|30.00|27"));

    difference.click("Bağlı Evrak Detayı");
    difference.screenshot("price_difference_detail");
    EXPECT_THAT(difference.rows("grdSPRICEDIFF", {"RECEIPTNO", "PRICE"}),
                ElementsAre(number + "|10,00", number + "|30,00"));

    expectMessage("Bu Fatura İçin Fiyat Farkı Kesilmiş");
    purchase.change();
    EXPECT_FALSE(purchase.editing());

    answer(Yes).to("Silmek");
    difference.remove();
    EXPECT_THAT(rows("SELECT * FROM SPRICEDIFF"), IsEmpty());
    EXPECT_THAT(rows(spreadCosts), ElementsAre("1||", "2||"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM INVOICE WHERE RECEIPTID = :ID", purchase["RECEIPTID"].value()).toInt(),
              1);
}

// Whoever withdraws it, the kind takes back what the difference invoice spread.
TEST_F(PriceDifferences, APriceDifferenceInvoiceCancelledByCodeGivesThePurchaseItsCostBack) {
    auto [purchase, difference] = spreadOverAPurchase();
    withdrawDocument({.kind = 101, .id = difference["RECEIPTID"].AsInteger(), .cancels = true});
    EXPECT_THAT(rows("SELECT * FROM SPRICEDIFF"), IsEmpty());
    EXPECT_THAT(rows(spreadCosts), ElementsAre("1||", "2||"));
}

TEST_F(PriceDifferences, AnAccountWithoutPurchasesHasNothingToSpreadOver) {
    setDocumentType(101, {{"PRICEDIFF", true}});
    answer(Yes).to("Alış Faturalarına Maliyet Dağıtımı");
    whenShown("TfrmInvoiceSelect", [](Screen list) { list.click("BtnTamam"); });
    expectMessage("Kayıt Bulunamadı");
    sell("120.001", {{"KALEM", 1, 40}});
    EXPECT_THAT(rows("SELECT * FROM SPRICEDIFF"), IsEmpty());
}

TEST_F(PriceDifferences, FreeGoodsLowerTheCostOfTheOtherLines) {
    auto purchase = draft(201, "320.001", {{"KALEM", 10, 10}, {"DEFTER", 10, 40}, {"KAGIT", 1, 50}});
    whenShown("TfrmMalFazlasi", [](Screen window) {
        EXPECT_THAT(window.rows("dbgMalFazlasi", {"STOCKNO", "MINUSCOST"}), ElementsAre("KALEM|10,00", "DEFTER|40,00"));
        window.screenshot("goods_surplus");
        window.click("BtnTamam");
    });
    purchase.clickCell("DBGDetail", 2, "QUANTITY").chooseFromMenu("DBGDetail", "miMalFazlasi");
    EXPECT_THAT(purchase.lines({"CARDNO", "MINUSCOST", "DISCOUNT1"}),
                ElementsAre("KALEM|10,00|0", "DEFTER|40,00|0", "KAGIT|0,00|100"));
    expectMessage("Olarak Değiştirildi");
    purchase.save();
    // The free goods cost nothing; what they were worth is taken off the cost of the others.
    EXPECT_THAT(rows("SELECT NETTOTAL, MINUSCOST FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre("100.00|10", "400.00|40", "0.00|0"));
}

TEST_F(PriceDifferences, AnUntickedLineKeepsNoKurusOfTheFreeGoods) {
    auto purchase = draft(201, "320.001",
                          {{"KAGIT", 1, 100}, {"KALEM", 1, 10}, {"KALEM", 1, 10}, {"KALEM", 1, 10}, {"DEFTER", 1, 10}});
    whenShown("TfrmMalFazlasi", [](Screen window) {
        window.clickCell("dbgMalFazlasi", 3, "SEC").press("Up");
        window.screenshot("goods_surplus_unticked");
        EXPECT_THAT(window.rows("dbgMalFazlasi", {"STOCKNO", "MINUSCOST"}),
                    ElementsAre("KALEM|33,33", "KALEM|33,33", "KALEM|33,34", "DEFTER|0,00"));
        window.click("BtnTamam");
    });
    purchase.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miMalFazlasi");
    EXPECT_THAT(purchase.lines({"MINUSCOST"}), ElementsAre("0,00", "33,33", "33,33", "33,34", "0,00"));
}

TEST_F(PriceDifferences, TheProfitAnalysisComparesAChosenSalesPriceWithTheLastPurchase) {
    expectMessage("Olarak Değiştirildi");
    buy("320.001", {{"KALEM", 10, 8}});
    sell("120.001", {{"KALEM", 2, 11}});
    auto purchase = draft(201, "320.001", {{"KALEM", 5, 6}});
    whenShown("TfrmSatinalmaFatKarZarar", [](Screen window) {
        EXPECT_EQ(window.form().Tag, 900081);
        // Until a price type is chosen, the last sale is what the goods would earn.
        EXPECT_THAT(window.rows("dbgKarZarar", {"SONSATIS", "KARSONALIS", "KARFATURA"}),
                    ElementsAre("11,00|15,00|25,00"));
        window.fill("cbFiyatTipi", "Satış Fiyatı");
        window.screenshot("profit_analysis");
        EXPECT_THAT(window.rows("dbgKarZarar", {"STOCKNO", "SONALIS", "SECILENFIYAT", "SKARYUZDE", "FKARYUZDE"}),
                    ElementsAre("KALEM|8,00|8,33|4,17|38,89"));
        window.click("btnCancel");
    });
    purchase.clickCell("DBGDetail", 0, "QUANTITY").chooseFromMenu("DBGDetail", "miKarZararAnalizi");
}

TEST_F(PriceDifferences, APriceDifferenceInvoiceTakesTheDifferencesOneLineForEachVatRate) {
    expectMessage("Olarak Değiştirildi");
    auto purchase = buy("320.001", {{"KALEM", 10, 12}, {"KAGIT", 2, 45}, {"DEFTER", 4, 30}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICEITEM SET DIFFPRICEUNIT = 2, DIFFPRICETOTAL = 2 * QUANTITY");
    }
    const QString number = purchase["RECEIPTNO"].AsString();

    auto invoice = openDocuments(101);
    invoice.add().enter({{"ACTNO", "320.001"}});
    whenShown("TfrmFFFaturasiSec", [number](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "DIFFPRICETOTAL", "VAT"}),
                    ElementsAre("KALEM|20,00|20,00", "KAGIT|4,00|20,00", "DEFTER|8,00|10,00"));
        picker.focus("edtFisNo").type(number + "\n");
        picker.screenshot("price_difference_picker");
        picker.click("BtnTamam");
    });
    invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
    invoice.screenshot("price_difference_invoice_lines");
    auto& document = invoice.as<TfrmFISPARAMIKTARCLASS>();
    EXPECT_THAT(rowsOf(document.tmpDetail, "ACTIONCODE;CARDID;VAT;TOTAL"),
                ElementsAre("EXPREV|0|20|24", "EXPREV|0|10|8"));
    EXPECT_THAT(rowsOf(document.tmpInvoiceTrans, "ITEMNO;ROOTRECEIPTITEMNO;QUANTITYTRANS;FF;MANUELCLOSE"),
                ElementsAre("1|1|20|1|1", "2|1|4|1|1", "3|2|8|1|1"));

    // Taken once more with one line unticked: its link and its difference go, the others are not added twice, and no
    // card-less line is left empty.
    whenShown("TfrmFFFaturasiSec", [](Screen picker) { picker.clickCell("dbgSecilen", 2, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
    EXPECT_THAT(rowsOf(document.tmpDetail, "ACTIONCODE;CARDID;VAT;TOTAL"), ElementsAre("EXPREV|0|20|24"));
    EXPECT_THAT(rowsOf(document.tmpInvoiceTrans, "ITEMNO;ROOTRECEIPTITEMNO;QUANTITYTRANS"),
                ElementsAre("1|1|20", "2|1|4"));
    invoice.screenshot("price_difference_invoice_lines_again");
}

// Differences of 20 and 4 at 20 % and of 8 at 10 %: a line of one unit a rate, priced at its total, whose tax the
// totals show once its income card is chosen, as the save stores it.
TEST_F(PriceDifferences, ALineOfDifferencesIsOneUnitAtItsTotal) {
    expectMessage("Olarak Değiştirildi");
    auto purchase = buy("320.001", {{"KALEM", 10, 12}, {"KAGIT", 2, 45}, {"DEFTER", 4, 30}});
    seedDocuments([] {
        db().execute("UPDATE INVOICEITEM SET DIFFPRICEUNIT = 2, DIFFPRICETOTAL = 2 * QUANTITY");
        // Received at an hour of the day on which the difference is invoiced, as an e-invoice is dated.
        db().execute("UPDATE INVOICE SET TRANSDATE = :D", QDateTime(ServerDate(), QTime(14, 25)));
    });
    const QString number = purchase["RECEIPTNO"].AsString();
    auto invoice = openDocuments(101);
    invoice.add().enter({{"ACTNO", "320.001"}});
    whenShown("TfrmFFFaturasiSec", [number](Screen picker) {
        picker.focus("edtFisNo").type(number + "\n");
        picker.click("BtnTamam");
    });
    invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
    const QStringList amounts{"QUANTITY", "PRICE", "TOTAL", "VAT"};
    EXPECT_THAT(invoice.lines(amounts), ElementsAre("1|24,00|24,00|20", "1|8,00|8,00|10"));
    // A line without its card counts in the sum, but bears no tax until the card is chosen.
    const QStringList totals{"BREAKTOTAL", "VATSUM", "TOTAL"};
    EXPECT_EQ(valuesOf(invoice.as<TfrmFISPARAMIKTARCLASS>().qryMaster, totals.join(';')), "32|0|32");

    invoice.clickCell("DBGDetail", 0, "CARDNO").type("602.001\n");
    invoice.clickCell("DBGDetail", 1, "CARDNO").type("602.001\n").clickCell("DBGDetail", 0, "QUANTITY");
    invoice.screenshot("price_difference_lines_with_cards");
    // The income card brings its own rate, 20 %.
    EXPECT_THAT(invoice.lines(amounts), ElementsAre("1|24,00|24,00|20", "1|8,00|8,00|20"));
    EXPECT_EQ(valuesOf(invoice.as<TfrmFISPARAMIKTARCLASS>().qryMaster, totals.join(';')), "32|6.4|38.4");
    invoice.save();
    const Value id = invoice["RECEIPTID"].value();
    EXPECT_THAT(rows("SELECT QUANTITY, PRICE, TOTAL, NETTOTAL, VATTOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID "
                     "ORDER BY ITEMNO",
                     {id}),
                ElementsAre("1|24|24.00|24.00|4.80", "1|8|8.00|8.00|1.60"));
    EXPECT_THAT(rows("SELECT BREAKTOTAL, VATSUM, TOTAL FROM INVOICE WHERE RECEIPTID = :ID", {id}),
                ElementsAre("32|6.40|38.40"));
}

// The differences are lira, held in dollars at the document's rate; without a rate they would come to nothing.
TEST_F(PriceDifferences, ADocumentInAnotherCurrencyTakesDifferencesOnlyAtARate) {
    expectMessage("Olarak Değiştirildi");
    auto purchase = buy("320.001", {{"KALEM", 10, 12}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICEITEM SET DIFFPRICEUNIT = 2, DIFFPRICETOTAL = 2 * QUANTITY");
    }
    auto invoice = openDocuments(101);
    invoice.add().enter({{"ACTNO", "320.001"}, {"CURRCODE", "USD"}, {"CURREXC", "0"}});
    auto& document = invoice.as<TfrmFISPARAMIKTARCLASS>();
    expectMessage("Döviz Kuru Giriniz");
    invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
    EXPECT_THAT(rowsOf(document.tmpDetail, "TOTAL"), IsEmpty());
    EXPECT_THAT(rowsOf(document.tmpInvoiceTrans, "ITEMNO"), IsEmpty());

    invoice.enter({{"CURREXC", "40"}});
    const QString number = purchase["RECEIPTNO"].AsString();
    whenShown("TfrmFFFaturasiSec", [number](Screen picker) {
        picker.focus("edtFisNo").type(number + "\n");
        picker.click("BtnTamam");
    });
    invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
    EXPECT_THAT(invoice.lines({"QUANTITY", "TOTAL", "CURRTOTAL"}), ElementsAre("1|20,00|0,50"));
    EXPECT_THAT(rowsOf(document.tmpInvoiceTrans, "ITEMNO;ROOTRECEIPTITEMNO;QUANTITYTRANS"), ElementsAre("1|1|20"));
}

TEST_F(PriceDifferences, ContractedStocksBecomeLinesWithTheContractsTerms) {
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Pen},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", session().glbPeriodStart},
                            {"CONTFINISHDATE", QDateTime(ServerDate(), QTime())},
                            {"PRICE", 12.5},
                            {"DISCOUNT1", 10},
                            {"STOCKCODEACT", "MK-KALEM"},
                            {"CURRCODE", ""}});
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Paper},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", session().glbPeriodStart},
                            {"PRICE", 99},
                            {"STOCKPRICETYPEID", firm::SalesPrices},
                            {"STOCKCODEACT", "MK-KAGIT"},
                            {"CURRCODE", ""}});
    auto invoice = openDocuments(101);
    invoice.add().enter({{"ACTNO", "120.001"}});
    // Dated at an hour of the first contract's last day, which it still covers.
    invoice["TRANSDATE"] = QDateTime(ServerDate(), QTime(14, 25));
    whenShown("TfrmStokSozlesmeleri", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgActStockCont", {"YERI", "STOCKNO"}),
                    ElementsAre("Stok Bazında Sözleşme|KALEM", "Stok Bazında Sözleşme|KAGIT"));
        picker.focus("edtAraDeger").type("mk*kag\n");
        EXPECT_THAT(picker.rows("dbgActStockCont", {"STOCKNO"}), ElementsAre("KAGIT"));
        picker.focus("edtAraDeger").type("\n");
        picker.click("cbSec");
        picker.screenshot("contracted_stocks");
        picker.click("BTNSec");
    });
    invoice.focus("DBGDetail").chooseFromMenu("DBGDetail", "miSozlesmeliStoklar");
    EXPECT_THAT(invoice.lines({"CARDNO", "PRICE", "DISCOUNT1"}), ElementsAre("KALEM|12,50|10", "KAGIT|40,00|0"));

    // A stock is ticked by itself too.
    whenShown("TfrmStokSozlesmeleri", [](Screen picker) {
        picker.clickCell("dbgActStockCont", 0, "SEC").press("Down");
        picker.screenshot("contracted_stocks_one_ticked");
        picker.click("BTNSec");
    });
    invoice.focus("DBGDetail").chooseFromMenu("DBGDetail", "miSozlesmeliStoklar");
    EXPECT_THAT(invoice.lines({"CARDNO"}), ElementsAre("KALEM", "KAGIT", "KALEM"));
}

class ManualPriceDifferences : public PriceDifferences {
protected:
    static void discountedContract(double price, double discount) {
        contract(price);
        db().execute("UPDATE ACTSTOCKCONT SET DISCOUNT1 = :D", discount);
    }
    static CardDriver calculate(const QString& minimum = {}) {
        auto document = openCard("frmManuelFF", 356);
        const QString start = session().glbPeriodStart.toString("dd.MM.yyyy");
        document.add().enter({{"ACTNO", "320.001"}, {"STARTDATE", start}, {"ENDDATE", "31.12.2099"}});
        if (!minimum.isEmpty())
            document.fill("edtMinFF", minimum);
        document.click("btnHesapla");
        return document;
    }
};

// Two lines of the same stock and terms are listed as one, at their net total over their quantity.
TEST_F(ManualPriceDifferences, ListsWhatEachUnitCostAboveTheContractAndWritesItIntoTheInvoice) {
    discountedContract(100, 10); // 90 a unit
    const CardDriver::Entries undiscounted{{"DISCOUNT1", "0"}};
    buy("320.001", {{"KALEM", 2, 114, undiscounted}, {"KALEM", 3, 124, undiscounted}});
    auto document = calculate();
    EXPECT_THAT(document.lines({"FNETPRICE", "SPRICE", "FFPRICE", "FFTOTAL", "FFPERCENT"}),
                ElementsAre("120,00|100,00|30,00|150,00|25,00"));
    document.screenshot("manual_price_difference");
    expectMessage("Lütfen Fişi kaydettikten sonra Uygulayınız!");
    document.click("btnUygula");
    document.save();
    EXPECT_THAT(rows("SELECT STATUS, TOTAL FROM PRICEDIF"), ElementsAre("2|150.00"));

    EXPECT_EQ(document["RECEIPTNO"].AsString(), document["RECEIPTID"].AsString()) << "numbered by its key";
    const PrintedRecords printed;
    document.click("BTNYaz");
    EXPECT_THAT(printed.filters(),
                ElementsAre("{PRICEDIF.COMPANYID} =11 AND {PRICEDIF.RECEIPTID} =" + document["RECEIPTID"].AsString()));

    answer(Yes).to("Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı!");
    // A mark on the purchase's lines, which the guard of the document's tables lets by.
    document.click("btnUygula");
    EXPECT_THAT(rows("SELECT DIFFPRICEUNIT, DIFFPRICETOTAL, DIFFPRICEPER FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre("30|60|25", "30|90|25"));
    EXPECT_THAT(rows("SELECT STATUS FROM PRICEDIF"), ElementsAre("3"));

    answer(No).to("Bu Fiş Entegre Edilmiş");
    document.click("btnUygula");
}

TEST_F(ManualPriceDifferences, ACheaperLineIsListedOnlyWhenTheMinimumAllowsItAndIsNeverApplied) {
    contract(100);
    buy("320.001", {{"KALEM", 4, 95, {{"DISCOUNT1", "0"}}}});
    auto none = calculate();
    EXPECT_THAT(none.lines({"FFPRICE"}), IsEmpty());
    answer(Yes).to("Vazgeçmek");
    none.cancel();

    auto document = calculate("-50");
    EXPECT_THAT(document.lines({"FFPRICE", "FFTOTAL"}), ElementsAre("-5,00|-20,00"));
    document.fill("edtMinFF", "1000").click("btnHesapla");
    EXPECT_THAT(document.lines({"FFPRICE", "FFTOTAL"}), ElementsAre("-5,00|-20,00")) << "nothing found keeps the lines";
    document.save();
    answer(Yes).to("Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı!");
    document.click("btnUygula");
    EXPECT_THAT(differences(), ElementsAre("0|0"));
}

// A received e-invoice is dated to the minute: its day is still the contract's last and the range's last.
TEST_F(ManualPriceDifferences, APurchaseAtAnHourOfTheLastDayIsStillCompared) {
    contract(100);
    const QDate today = ServerDate();
    db().execute("UPDATE ACTSTOCKCONT SET CONTFINISHDATE = :D", QDateTime(today, QTime()));
    buy("320.001", {{"KALEM", 2, 110, {{"DISCOUNT1", "0"}}}});
    seedDocuments([&] { db().execute("UPDATE INVOICE SET TRANSDATE = :D", QDateTime(today, QTime(14, 25))); });
    auto document = openCard("frmManuelFF", 356);
    document.add().enter({{"ACTNO", "320.001"},
                          {"STARTDATE", session().glbPeriodStart.toString("dd.MM.yyyy")},
                          {"ENDDATE", today.toString("dd.MM.yyyy")}});
    document.click("btnHesapla");
    document.screenshot("manual_price_difference_last_day");
    EXPECT_THAT(document.lines({"TRANSDATE", "FFPRICE", "FFTOTAL"}),
                ElementsAre(today.toString("dd.MM.yyyy") + "|10,00|20,00"));
}

TEST_F(ManualPriceDifferences, RefusesToCalculateWithoutSupplierOrDates) {
    auto document = openCard("frmManuelFF", 356);
    document.add();
    expectMessage("Cari Kart Seçimi Yapınız!");
    document.click("btnHesapla");
    document.enter({{"ACTNO", "320.001"}});
    expectMessage("Başlangıç ve Bitiş tarihlerini seçiniz!");
    document.click("btnHesapla");
}

} // namespace
} // namespace kavrel
