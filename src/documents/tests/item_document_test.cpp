#include "documents/items/item_document.h"
#include "documents/links/source_links.h"
#include "documents/pickers/line_card.h"
#include "documents/saving/document_withdraw.h"

#include "core/screens/dispatcher.h"
#include "forms/definitions/document_type_form.h"
#include "tests/support/books/books_check.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Document = TfrmFISPARAMIKTARCLASS;

using ItemDocuments = TradingTest;

/// A kind, its account, and what three pens on it do to the stock and to the account.
struct Trade {
    int root;
    const char* account;
    double stock, balance;
    CardDriver::Entries header = {};
};

void PrintTo(const Trade& trade, std::ostream* out) { *out << trade.root << (trade.header.empty() ? "" : " USD"); }

class EveryKind : public TradingTest, public testing::WithParamInterface<Trade> {};

TEST_P(EveryKind, IsEnteredChangedCancelledAndDeleted) {
    const Trade trade = GetParam();
    const auto expectBooks = [&](double times) {
        EXPECT_EQ(onHand("KALEM"), 100 + times * trade.stock);
        EXPECT_EQ(balanceOf("120.001") + balanceOf("320.001"), times * trade.balance);
        EXPECT_THAT(disagreementsInBooks(), IsEmpty());
    };
    setSwitch("YESNO_PRICEUPDATE_201");
    auto document = issue(trade.root, trade.account, {{"KALEM", 3, 10}}, trade.header);
    document.screenshot(QString("document_%1").arg(trade.root));
    expectBooks(1);

    document.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    document.save();
    expectBooks(2);

    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    document.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    expectBooks(0);

    document.add().enter({{"ACTNO", trade.account}}).enter(trade.header);
    enterLine(document, {"KALEM", 3, 10});
    document.save();
    expectBooks(1);
    answer(Yes).to("Silmek");
    document.remove();
    expectBooks(0);
    EXPECT_THAT(document.listed({"STATUS"}), ElementsAre("İptal"));
}

INSTANTIATE_TEST_SUITE_P(ItemDocuments, EveryKind,
                         testing::Values(Trade{102, "120.001", -3, 0}, Trade{104, "120.001", 3, -36},
                                         Trade{120, "120.001", 3, 0}, Trade{201, "320.001", 3, -36},
                                         Trade{202, "320.001", 3, 0}, Trade{204, "320.001", -3, 36},
                                         Trade{220, "320.001", -3, 0}, Trade{302, "", 3, 0}, Trade{303, "", -3, 0}));

const CardDriver::Entries inDollars{{"CURRCODE", "USD"}};
INSTANTIATE_TEST_SUITE_P(InDollars, EveryKind,
                         testing::Values(Trade{102, "120.001", -3, 0, inDollars},
                                         Trade{104, "120.001", 3, -36 * 40, inDollars},
                                         Trade{202, "320.001", 3, 0, inDollars},
                                         Trade{204, "320.001", -3, 36 * 40, inDollars}));

/// Where lots are numbered after their document, a line asks for the document's number before its lots.
TEST_F(ItemDocuments, ALotNumberedAfterItsDocumentWaitsForTheDocumentsNumber) {
    setSwitch("YESNO_LOTNODOCITEM202");
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    auto purchase = draft(201, "320.001", {});
    Field& number = purchase.as<Document>().qryMaster["RECEIPTNO"];
    expectMessage("Lot No Fiş No dan alacak girmemişsiniz. \r " + number.DisplayLabel + " Alanına Değer Giriniz");
    purchase.addLine({{"CARDNO", "KAGIT"}, {"QUANTITY", "3"}}).command("UstPanel");
    purchase.screenshot("lot_waits_for_document_number");
    EXPECT_TRUE(purchase.as<Document>().tmpStockLots.IsEmpty());
    EXPECT_EQ(purchase.as<Document>().tmpStockLots["MANUFACTUREDATE"].DisplayLabel, "Ürt.Tarih");

    number = "A-7";
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    purchase.clickCell("DBGDetail", 0, "QUANTITY").type("3\n");
    purchase.save();
    EXPECT_THAT(rows("SELECT LOTNO FROM STOCKLOTS"), ElementsAre("A-7-1"));
}

TEST_F(ItemDocuments, LotsAndSerialNumbersAreBoughtAndSold) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    db().execute("UPDATE STOCK SET FOLLOWSERIAL = 1 WHERE STOCKNO = 'DEFTER'");
    setCounter("STOCKLOTNO", "L007");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    whenShown("TfrmStockSeriGir",
              [](Screen serials) { serials.fill("edSeriBaslangic", "SN10").click("btnNumarala").click("btnOk"); });
    auto purchase = buy("320.001", {{"KAGIT", 10}, {"DEFTER", 2}});

    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    whenShown("TfrmStockSeriCik",
              [](Screen serials) { serials.doubleClickCell("dbgSeri", 0, "SERIESNO").click("btnOk"); });
    auto sale = sell("120.001", {{"KAGIT", 4}, {"DEFTER", 1}});
    sale.change().enter({{"DISCOUNT1", "10"}}).save();
    const QString inLot = "SELECT SUM(QENTRY) - SUM(QEXIT) FROM STOCKTRANS WHERE STOCKLOTSID > 0";
    const QString serials = "SELECT STATUS FROM STOCKSERIES ORDER BY SERIESNO";
    EXPECT_THAT(rows(inLot), ElementsAre("6"));
    EXPECT_THAT(rows(serials), ElementsAre("3", "2"));
    EXPECT_EQ(count("INVOICE", "GLBALERTID > 0"), 0);

    answer(Yes).to("iptal edilecek");
    answerInput("Neden", "");
    sale.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
    EXPECT_THAT(rows(inLot), ElementsAre("10"));
    EXPECT_THAT(rows(serials), ElementsAre("2", "2"));

    answer(Yes).to("Silmek");
    purchase.remove();
    EXPECT_THAT(rows("SELECT ROOT, STOCKLOTSID FROM STOCKTRANS WHERE STOCKLOTSID > 0"), IsEmpty());
    EXPECT_THAT(rows(serials), ElementsAre("3", "3")) << "Neither is in stock any more.";
    EXPECT_EQ(onHand("KAGIT"), 200);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

/// A change that puts a saved sale on another account, or on account at all, is checked for its whole total.
TEST_F(ItemDocuments, AChangedSaleIsCheckedAgainstTheAccountThatNowOwesIt) {
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
    db().execute("UPDATE ACT SET CREDITLIMIT = 50 WHERE ACTID = " + QString::number(firm::OtherCustomer));
    const struct {
        const char* account;
        CardDriver::Entries before, change;
    } cases[] = {
        {"120.001", {}, {{"ACTNO", "120.002"}}},
        {"120.002", forCash("100.001"), {{"PAYMENTTYPE", "Açık"}}},
    };
    for (const auto& [account, before, change] : cases) {
        SCOPED_TRACE(account);
        auto invoice = issue(101, account, {{"KALEM", 5}}, before);
        expectMessage("Kredi Limiti aşıldı");
        EXPECT_TRUE(invoice.change().enter(change).save().editing());
        answer(Yes).to("Vazgeçmek");
        invoice.cancel();
    }
    // Growing on its own account counts only the growth.
    auto invoice = issue(101, "120.002", {{"KALEM", 4}});
    EXPECT_FALSE(invoice.change().enter({{"DESCRIPTION", "Yeniden"}}).save().editing());
}

TEST_F(ItemDocuments, AQuantityIsPositive) {
    auto slip = draft(303, "", {{"KALEM", -4}});
    expectMessage("Satır Miktar 0 Olamaz");
    slip.addLine({{"STOCKNO", "DEFTER"}, {"QUANTITY", "0"}}).press("Down");
    slip.type("2\t");
    EXPECT_THAT(slip.save().lines({"QUANTITY"}), ElementsAre("4", "2"));
    EXPECT_THAT(notices(), testing::Contains("Miktar eksi olamaz; 4 olarak alındı."));
}

TEST_F(ItemDocuments, TheKeyOfTheLinesWorksFromEveryHeaderField) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    int tried = 0;
    for (CustomEdit* edit : invoice.slip().all<CustomEdit>()) {
        if (!edit->field() || &edit->field()->dataSet() != &invoice.slip().qryMaster || !edit->CanFocus())
            continue;
        SCOPED_TRACE(edit->Name.toStdString());
        invoice.focus(edit->Name).press("Ctrl+D");
        EXPECT_TRUE(invoice.slip().DBGDetail.Focused());
        ++tried;
    }
    EXPECT_GT(tried, 5);
}

TEST_F(ItemDocuments, ATypedConsumptionTaxAmountGivesTheRateCutAtFiveDecimals) {
    auto invoice = draft(101, "120.001", {});
    for (const char* name : {"TAXPRIVATE", "TAXPRIVATETOTAL"})
        invoice.slip().DBGDetailBand.column(name).Visible = true;
    enterLine(invoice, {"KALEM", 3, 10, {{"TAXPRIVATETOTAL", "20"}}});
    EXPECT_EQ(invoice.lines({"TAXPRIVATE", "TAXPRIVATETOTAL"}), QStringList{"66,66666|20,00"});
    EXPECT_DOUBLE_EQ(invoice.slip().tmpDetail["TAXPRIVATE"].AsFloat(), 66.66666);
}

TEST_F(ItemDocuments, ADispatchCanBePricedAtCostWithAMargin) {
    issue(202, "320.001", {{"KALEM", 5, 10}});
    setParameter("MALIYETTIPI_102", "3603");
    setParameter("KARYUZDE_102", "20");
    auto dispatch = draft(102, "120.001", {{"KALEM", 2}});
    EXPECT_THAT(dispatch.lines({"PRICE", "TOTAL", "FQUANTITY3"}), ElementsAre("12,00|24,00|10"));
}

/// The production deliveries are marked as shipped by a dispatch that ships some; a plain one and its change leave
/// them alone.
TEST_F(ItemDocuments, ADispatchThatShipsNoProductionDeliveriesDoesNotTouchThem) {
    int updates = 0;
    db().observeEmittedSql(
        [&](const QString& text) { updates += text.startsWith("UPDATE") && text.contains(R"(dbo."PDELIVERY")"); });
    auto dispatch = draft(102, "120.001", {{"KALEM", 2}});
    dispatch.save();
    dispatch.change().clickCell("DBGDetail", 0, "QUANTITY").type("3\t");
    dispatch.save();
    db().observeEmittedSql({});
    EXPECT_EQ(updates, 0);
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|3"));
}

/// A save that fails once the screen's record holds the stored key and number gives them back with the rest: the
/// dispatch stays as typed, and its next save is its first.
TEST_F(ItemDocuments, ADispatchWhoseSaveFailsAfterItsKeyWasGivenKeepsItsNewKeyAndNumberForTheNextSave) {
    auto dispatch = draft(102, "120.001", {{"KALEM", 2, 10}});
    DataSet& master = dispatch.form().get<DataSet>("qryMaster");
    const Value key = master["RECEIPTID"].value(), number = master["RECEIPTNO"].value();
    bool failing = true;
    // Once the record holds the key that the save gave it, the screen reads its lines as stored.
    DataSet& lines = dispatch.form().get<DataSet>("qryDetail");
    const auto strike = lines.AfterScroll += [&] {
        if (master["RECEIPTID"].AsInteger() > 0 && std::exchange(failing, false))
            throw Error("Satırlar okunamadı");
    };
    expectMessage("Satırlar okunamadı");
    EXPECT_TRUE(dispatch.save().editing());
    EXPECT_FALSE(failing);
    EXPECT_EQ(master["RECEIPTID"].value(), key);
    EXPECT_EQ(master["RECEIPTNO"].value(), number);
    EXPECT_EQ(count("DELIVERY") + count("STOCKTRANS", "ROOT = 102"), 0);

    EXPECT_FALSE(dispatch.save().editing());
    lines.AfterScroll -= strike;
    EXPECT_EQ(rows("SELECT RECEIPTID, RECEIPTNO FROM DELIVERY"),
              QStringList{master["RECEIPTID"].AsString() + "|" + master["RECEIPTNO"].AsString()});
    EXPECT_EQ(onHand("KALEM"), 98);
}

TEST_F(ItemDocuments, TheHeadersWarehouseAndPriceTypeGoToTheLinesWhenTheUserAgrees) {
    auto dispatch = draft(102, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    answer(Yes).to("Detaydaki Depolar");
    dispatch["DEPOTID"] = firm::BranchDepot;
    answer(Yes).to("Fiyatları Tekrar oluşturulacak");
    dispatch["STOCKPRICETYPEID"] = firm::PurchasePrices;
    EXPECT_EQ(dispatch.slip().tmpDetail.sum("DEPOTID"), 2 * firm::BranchDepot);
    EXPECT_EQ(dispatch.text("PRODUCTSUMOUTVAT"), "27,00");
}

TEST_F(ItemDocuments, AScannerAddsToTheLineOfItsCode) {
    insert("STOCKBARCODES", {{"STOCKID", firm::Pen}, {"BARCODE", "8690001"}});
    auto invoice = draft(101, "120.001", {});
    GridColumn& barcode = invoice.slip().DBGDetailBand.column("BARCODE");
    barcode.Visible = true;
    invoice.command("AltPanel").slip().DBGDetailBand.setFocusedColumn(barcode);
    invoice.type("8690001\n8690001\nDEFTER\n");
    EXPECT_THAT(invoice.save().lines({"CARDNO", "QUANTITY", "TOTAL"}), ElementsAre("KALEM|2|20,00", "DEFTER|1|25,00"));
    EXPECT_EQ(balanceOf("120.001"), 51.5);
}

TEST_F(ItemDocuments, AnInvoicedDispatchIsLockedAndGetsItsOwnPriceBackWithoutTheInvoice) {
    auto dispatch = issue(102, "120.001", {{"KALEM", 4}});
    auto invoice = draft(101, "120.001", {{"KALEM", 4, 12}});
    auto other = draft(101, "120.001", {{"KALEM", 4}});
    for (CardDriver* taker : {&invoice, &other}) {
        taker->as<Document>().tmpDeliveryTrans.append({{"RECEIPTID", dispatch["RECEIPTID"].value()},
                                                       {"ITEMNO", 1},
                                                       {"ROOT", 101},
                                                       {"ROOTRECEIPTITEMNO", 1},
                                                       {"QUANTITY", 4}});
    }
    invoice.save();
    EXPECT_EQ(onHand("KALEM"), 96);
    expectMessage("İlgili İrsaliyeye ait fatura oluşturulmuş");
    EXPECT_THAT(other.save().lines({"CARDNO"}), IsEmpty());
    expectMessage("İrsaliye Faturalaşmış.");
    dispatch.change();
    expectMessage("İrsaliye Faturalaşmış. Silemezsiniz");
    dispatch.remove();

    answer(Yes).to("İrsaliyeden Gelen");
    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_THAT(rows("SELECT STATUS FROM DELIVERY"), ElementsAre("2"));
    EXPECT_THAT(rows("SELECT PRICE, TOTAL FROM STOCKTRANS WHERE ROOT = 102"), ElementsAre("10|40.00"));
}

// A cancel from the screen and the same cancel by code take back the same: the invoice stays, cancelled, and its
// dispatch is open again at its own price.
TEST_F(ItemDocuments, AnInvoiceCancelledFromItsScreenOrByCodeGivesItsDispatchItsOwnPriceBack) {
    for (const bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen ? "from its screen" : "by code");
        auto dispatch = issue(102, "120.001", {{"KALEM", 4}});
        const Value dispatchId = dispatch["RECEIPTID"].value();
        auto invoice = draft(101, "120.001", {{"KALEM", 4, 12}});
        invoice.as<Document>().tmpDeliveryTrans.append(
            {{"RECEIPTID", dispatchId}, {"ITEMNO", 1}, {"ROOT", 101}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 4}});
        invoice.save();
        const Value id = invoice["RECEIPTID"].value();
        const QString ofDispatch = "SELECT PRICE, TOTAL FROM STOCKTRANS WHERE ROOT = 102 AND ROOTID = :ID";
        ASSERT_THAT(rows(ofDispatch, {dispatchId}), ElementsAre("12|48.00"));
        if (onScreen) {
            answer(Yes).to("iptal edilecek");
            answerInput("Neden", "");
            invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
        } else {
            withdrawDocument({.kind = 101, .id = id.toInt(), .cancels = true});
        }
        EXPECT_THAT(rows("SELECT STATUS FROM INVOICE WHERE RECEIPTID = :ID", {id}), ElementsAre("4"));
        EXPECT_THAT(rows("SELECT STATUS FROM DELIVERY WHERE RECEIPTID = :ID", {dispatchId}), ElementsAre("2"));
        EXPECT_EQ(count("DELIVERYTRANS", "ROOTID = " + id.toString()), 0);
        EXPECT_EQ(count("STOCKTRANS", "ROOT = 101 AND ROOTID = " + id.toString()), 0);
        EXPECT_EQ(count("DCPLAN", "ROOT = 101 AND ROOTID = " + id.toString()), 0) << "nothing is owed by it any more";
        EXPECT_THAT(rows("SELECT DISTINCT MULTIPLIER FROM INVOICEITEM WHERE RECEIPTID = :ID", {id}), ElementsAre("0"))
            << "it counts in no budget";
        EXPECT_THAT(rows(ofDispatch, {dispatchId}), ElementsAre("10|40.00"));
    }
    EXPECT_EQ(onHand("KALEM"), 92) << "the two dispatches still issue their pens";
}

TEST_F(ItemDocuments, ADispatchWhoseRowsAVoucherHoldsGoesWithThemOnlyWhereTheUserLetsThemGo) {
    auto dispatch = issue(102, "120.001", {{"KALEM", 4}});
    const int id = dispatch["RECEIPTID"].AsInteger();
    const QDateTime date = dispatch["TRANSDATE"].AsDateTime();
    insert("ACCRECEIPT", {{"RECEIPTID", 900}, {"STATUS", 2}, {"TRANSDATE", date}, {"DEBIT", 40}, {"CREDIT", 40}});
    insert("ACCRECEIPTITEM", {{"RECEIPTID", 900}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTID", id}, {"DEBIT", 40}});
    insert("ACCRECEIPTITEM", {{"RECEIPTID", 900}, {"ITEMNO", 2}, {"ROOT", 102}, {"ROOTID", id}, {"CREDIT", 40}});
    const auto stored = [&] { return count("DELIVERY") + count("ACCRECEIPT") + count("ACCRECEIPTITEM"); };

    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = :ID", date, session().CPeriodId);
    expectMessage("Onaylı Yevmiye Tarihinden Önceki Fişlerde İşlem Yapamazsınız");
    dispatch.remove();
    EXPECT_EQ(stored(), 4);
    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = NULL WHERE COMPANYID = :ID", session().CPeriodId);

    answer(No).to("Muhasebe Fişi Silinsin mi");
    dispatch.remove();
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(onHand("KALEM"), 96);

    answer(Yes).to("Silmek");
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    dispatch.remove();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(onHand("KALEM"), 100);
}

/// A line taken over carries the card that its source names last, in its generic card columns too; a source that names
/// none leaves the line without a card there.
TEST(TakenOverLines, TakeTheLastCardThatTheirSourceNames) {
    struct Case {
        int stock, expense, fixture;
        QString action, expected;
    };
    for (const auto& [stock, expense, fixture, action, expected] :
         {Case{3, 0, 0, "", "3|0|0|3|KALEM|Kurşun Kalem|STOCK"}, Case{3, 0, 7, "", "3|0|7|7|MASA|Çalışma Masası|STOCK"},
          Case{0, 4, 0, "EXPREV", "0|4|0|4|KIRA|Kira Gideri|EXPREV"}, Case{0, 0, 0, "", "0|0|0|0|||STOCK"}}) {
        TupMemoryData source({{"STOCKID", ftInteger}, {"EXPREVID", ftInteger}, {"FIXTUREID", ftInteger}});
        source.append({{"STOCKID", stock}, {"EXPREVID", expense}, {"FIXTUREID", fixture}});
        TupMemoryData line({{"STOCKID", ftInteger},
                            {"STOCKNO", ftWideString, 50},
                            {"STOCKNAME", ftWideString, 50},
                            {"EXPREVID", ftInteger},
                            {"EXPREVNO", ftWideString, 50},
                            {"EXPREVNAME", ftWideString, 50},
                            {"FIXTUREID", ftInteger},
                            {"FIXTURENO", ftWideString, 50},
                            {"FIXTURENAME", ftWideString, 50},
                            {"CARDID", ftInteger},
                            {"CARDNO", ftWideString, 50},
                            {"CARDNAME", ftWideString, 50},
                            {"ACTIONCODE", ftWideString, 10}});
        // The names stand as setting the card's id would fill them.
        line.append({{"STOCKNO", "KALEM"},
                     {"STOCKNAME", "Kurşun Kalem"},
                     {"EXPREVNO", "KIRA"},
                     {"EXPREVNAME", "Kira Gideri"},
                     {"FIXTURENO", "MASA"},
                     {"FIXTURENAME", "Çalışma Masası"},
                     {"CARDID", 9},
                     {"CARDNO", "ESKI"},
                     {"CARDNAME", "Eski Kart"},
                     {"ACTIONCODE", action}});
        takeOverLineCard(line, source);
        EXPECT_EQ(line["ACTIONCODE"].AsString(), action) << "a line that is not being edited stays as it is";
        line.Edit();
        takeOverLineCard(line, source);
        line.Post();
        QStringList shown;
        for (const char* id : {"STOCKID", "EXPREVID", "FIXTUREID", "CARDID"})
            shown << QString::number(line[id].AsInteger());
        for (const char* text : {"CARDNO", "CARDNAME", "ACTIONCODE"})
            shown << line[text].AsString();
        EXPECT_EQ(shown.join('|'), expected);
    }
}

// Returns

TEST_F(ItemDocuments, AReturnTakesInvoiceLinesAndKeepsCountOfThem) {
    sell("120.001", {{"KALEM", 10, 9}, {"DEFTER", 2}}, {{"DISCOUNT1", "10"}});
    auto refund = draft(104, "120.001", {});
    whenShown("TfrmFaturaSelect", [](Screen picker) {
        picker.clickCell("dbgSecilen", 1, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t");
        picker.screenshot("return_picker");
        picker.click("BtnTamam");
    });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY", "TOTAL"}), ElementsAre("DEFTER|2|50,00", "KALEM|4|36,00"));
    EXPECT_EQ(refund.text("TOTAL"), "88,38");
    const QString returned = "SELECT ISNULL(DQUANTITY, 0), STATUS FROM INVOICEITEM WHERE RECEIPTID IN"
                             " (SELECT RECEIPTID FROM INVOICE WHERE TRANSTYPE = 101) ORDER BY ITEMNO";
    EXPECT_THAT(rows(returned), ElementsAre("4|2", "2|3"));

    setSwitch("YESNO_SATISFATIADEKONT");
    whenShown("TfrmFaturaSelect", [this](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "QREM", "SQUANTITY"}),
                    ElementsAre("KALEM|10|4", "DEFTER|2|2"));
        expectMessage("Satış miktarından fazlasını");
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("12\t").clickCell("dbgSecilen", 1, "SEC").click("BtnTamam");
    });
    refund.change().chooseFromMenu("DBGDetail", "miFatura");
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|10"));
    EXPECT_THAT(rows(returned), ElementsAre("10|3", "0|2"));
    EXPECT_EQ(onHand("KALEM"), 100);

    answer(Yes).to("Faturalardan Gelen");
    answer(Yes).to("Silmek");
    refund.remove();
    EXPECT_THAT(rows(returned), ElementsAre("0|2", "0|2"));
}

/// Another workstation's return, saved, of this much of the invoice's first line.
void returnedElsewhere(int invoiceId, double quantity) {
    TradingTest::insert("INVOICETRANS", {{"RECEIPTID", invoiceId},
                                         {"ITEMNO", 1},
                                         {"TRANSITEMNO", 9},
                                         {"ROOT", 104},
                                         {"ROOTID", 900},
                                         {"ROOTRECEIPTITEMNO", 1},
                                         {"QUANTITY", quantity}});
    const DocumentSeeding seeding; // what that return took of the sale
    KaynakSatirGuncelle("INVOICETRANS", 104, 900, nullptr, "+");
}

/// What is left of a line partly returned is the difference without its binary noise: 0.3 less 0.1 leaves 0.2, which
/// may all go back, while a thousandth more is refused.
TEST_F(ItemDocuments, TheRestOfALinePartlyReturnedMayGoBackToTheLastDecimal) {
    const auto sale = sell("120.001", {{"KALEM", 0.3}});
    const int invoiceId = sale["RECEIPTID"].AsInteger();
    returnedElsewhere(invoiceId, 0.1);

    setSwitch("YESNO_SATISFATIADEKONT");
    auto refund = draft(104, "120.001", {});
    whenShown("TfrmFaturaSelect", [this](Screen picker) {
        expectMessage("Satış miktarından fazlasını iade alamazsınız!");
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("0,201\t");
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("0,2\t");
        EXPECT_THAT(picker.rows("dbgSecilen", {"QREM", "SQUANTITY"}), ElementsAre("0,2|0,2"));
        picker.screenshot("return_picker_rest");
        picker.click("BtnTamam");
    });
    refund.focus("DBGDetail"); // where only what was sold may come back, the lines open with the invoices' lines
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|0,2"));
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM INVOICEITEM WHERE RECEIPTID = :ID", {invoiceId}),
                ElementsAre("0.3|3"));
}

TEST_F(ItemDocuments, AReturnLineOfTheInvoicesGoesWithItsLinksOnlyOnceTheUserSaysSo) {
    sell("120.001", {{"KALEM", 10}, {"DEFTER", 2}});
    auto refund = draft(104, "120.001", {});
    whenShown("TfrmFaturaSelect", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC").click("BtnTamam");
    });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    refund.save().change();
    for (const TModalResult choice : {No, Yes}) {
        answer(Yes).to("silinsin");
        answer(choice).to("Bu Satır Faturalardan Oluşturulmuş.");
        refund.clickCell("DBGDetail", 0, "QUANTITY").clickCell("DBGDetail", 1, "QUANTITY").press("Ctrl+Del");
    }
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|2"));
    EXPECT_THAT(rows("SELECT ISNULL(DQUANTITY, 0) FROM INVOICEITEM WHERE RECEIPTID IN"
                     " (SELECT RECEIPTID FROM INVOICE WHERE TRANSTYPE = 101) ORDER BY ITEMNO"),
                ElementsAre("0", "2"));
}

/// A document type may take its stock lines only as they are chosen from other documents: a line typed by hand is
/// dropped, and the lines taken from a sale through the line menu are saved.
TEST_F(ItemDocuments, ATypeOfLinesFromSourcesTakesNoneTypedByHand) {
    sell("120.001", {{"KALEM", 7}});
    db().execute("UPDATE DOCUMENTTYPE SET NOTRANSRECORD = 1 WHERE ROOT = 104");
    auto refund = draft(104, "120.001", {});
    expectMessage("İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz");
    enterLine(refund, {"DEFTER", 5});
    EXPECT_THAT(refund.lines({"CARDNO"}), IsEmpty());
    whenShown("TfrmFaturaSelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    refund.screenshot("return_of_lines_from_sources");
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|7"));
    EXPECT_EQ(count("INVOICETRANS"), 1);
}

/// A return's lines stand by their quantities, the smallest first, however they were taken or typed.
TEST_F(ItemDocuments, AReturnsLinesStandByTheirQuantities) {
    sell("120.001", {{"KALEM", 7}, {"DEFTER", 2}});
    auto refund = draft(104, "120.001", {});
    whenShown("TfrmFaturaSelect", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC").click("BtnTamam");
    });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    EXPECT_THAT(refund.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|2", "KALEM|7"));
    enterLine(refund, {"DEFTER", 5});
    refund.screenshot("return_lines");
    EXPECT_THAT(refund.save().lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|2", "DEFTER|5", "KALEM|7"));
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO",
                     {refund["RECEIPTID"].AsInteger()}),
                ElementsAre(QString::number(firm::Pen) + "|7", QString::number(firm::Notebook) + "|2",
                            QString::number(firm::Notebook) + "|5"))
        << "the lines keep their numbers";
}

TEST_F(ItemDocuments, WhatAnotherWorkstationTookBackMeanwhileCannotBeReturnedAgain) {
    const auto sale = sell("120.001", {{"KALEM", 10}});
    auto refund = draft(104, "120.001", {});
    whenShown("TfrmFaturaSelect",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t").click("BtnTamam"); });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    setSwitch("YESNO_SATISFATIADEKONT");

    // Another return of 6 pens of the same line is saved while this one is typed.
    const int invoiceId = sale["RECEIPTID"].AsInteger();
    returnedElsewhere(invoiceId, 6);

    expectMessage("Satış miktarından fazlasını iade alamazsınız!");
    EXPECT_TRUE(refund.save().editing());
    const QString returned =
        "SELECT ISNULL(DQUANTITY, 0), STATUS FROM INVOICEITEM WHERE RECEIPTID = " + QString::number(invoiceId);
    EXPECT_THAT(rows(returned), ElementsAre("6|2"));
    EXPECT_EQ(count("INVOICETRANS"), 1);

    // What is left may go back.
    whenShown("TfrmFaturaSelect",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t").click("BtnTamam"); });
    refund.chooseFromMenu("DBGDetail", "miFatura");
    EXPECT_FALSE(refund.save().editing());
    EXPECT_THAT(rows(returned), ElementsAre("10|3"));
}

TEST_F(ItemDocuments, TheListOfReturnInvoicesShowsTheirEDocumentStateAndType) {
    session().iseDocCompany = true;
    const auto refund = draft(104, "120.001", {});
    const GridView& list = refund.grid("dbgSorgulaTv");
    for (const char* shown : {"EARCHGUID", "EINVSTATUS", "EINVSTATUSDESC", "EINVTYPE"})
        EXPECT_TRUE(list.column(shown).Visible) << shown;
    EXPECT_FALSE(list.column("EINVGUID").Visible);
}

TEST_F(ItemDocuments, AReturnThatIsRefusedLeavesTheFixedAssetAlone) {
    insert("FIXTURE", {{"FIXTUREID", 7}, {"FIXTURENO", "MASA"}, {"FIXTURETYPE", 117}, {"STATUS", 2}});
    auto refund = draft(204, "320.001", {}, {{"PAYMENTTYPE", "Kapalı"}});
    refund.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"PRICE", "500"}});
    expectMessage("Kasa Seçiniz");
    refund.save();
    EXPECT_EQ(count("FIXTURE", "STATUS = 2"), 1);
    refund.enter({{"CASHNO", "100.001"}}).save();
    EXPECT_EQ(count("FIXTURE", "STATUS = 3 AND PURPRICE = 500"), 1);
}

/// A fixed asset is depreciated piece by piece: its line takes one, and a second line does not take it again.
TEST_F(ItemDocuments, AFixedAssetsLineTakesOnePiece) {
    insert("FIXTURE",
           {{"FIXTUREID", 7}, {"FIXTURENO", "MASA"}, {"FIXTURENAME", "Masa"}, {"FIXTURETYPE", 117}, {"STATUS", 2}});
    auto purchase = draft(201, "320.001", {});
    expectMessage("Demirbaş amortisman hesabı yapılabilmesi için \r"
                  "Miktarı 1 adetten fazla olanları yeni satır olarak eklemelisiniz!");
    purchase.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"QUANTITY", "3"}, {"PRICE", "500"}})
        .command("UstPanel");
    purchase.screenshot("fixed_asset_one_piece");
    EXPECT_THAT(purchase.lines({"QUANTITY"}), ElementsAre("1"));
    expectMessage("'Masa' Eklenmiş.");
    purchase.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"PRICE", "500"}}).command("UstPanel");
    EXPECT_THAT(purchase.lines({"QUANTITY"}), ElementsAre("1"));
    EXPECT_FALSE(purchase.save().editing());
    EXPECT_THAT(rows("SELECT QUANTITY FROM INVOICEITEM"), ElementsAre("1"));
}

TEST_F(ItemDocuments, AFixedAssetTakesTheVatRateOfTheSideItIsTradedOn) {
    insert("FIXTURE", {{"FIXTUREID", 7},
                       {"FIXTURENO", "MASA"},
                       {"FIXTURETYPE", 117},
                       {"VATSALES", 20},
                       {"VATPURCHASE", 10},
                       {"STATUS", 2}});
    for (const auto& [kind, account, vat] :
         {std::tuple{101, "120.001", 20}, {104, "120.001", 20}, {201, "320.001", 10}, {204, "320.001", 10}}) {
        auto document = draft(kind, account, {});
        document.addLine({{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}});
        EXPECT_THAT(document.lines({"VAT"}), ElementsAre(QString::number(vat))) << kind;
        answer(Yes).to("Vazgeçmek");
        document.cancel();
    }
}

TEST_F(ItemDocuments, AReturnDispatchOpensTheOrderBehindItAgain) {
    setSwitch("YESNO_IADEIRSSIPARISDUZELT_120");
    const StoredDocument order(103, {{"ACTID", firm::Customer}},
                               {{{"STOCKID", firm::Pen}, {"QUANTITY", 5}, {"PRICE", 10}}});
    auto dispatch = draft(102, "120.001", {{"KALEM", 5}});
    dispatch.as<Document>().tmpOrdersTrans.append(
        {{"RECEIPTID", order.id()}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 5}});
    setParameter("STOKMIKTARKONTROL_PRICEEDIT103", "921");
    expectMessage("Bu satır Sipariş'den geliyor.");
    dispatch.clickCell("DBGDetail", 0, "PRICE").type("1\t");
    dispatch.save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("5|3"));

    auto back = draft(120, "120.001", {{"KALEM", 2}});
    back.as<Document>().tmpDeliveryTrans.append({{"RECEIPTID", dispatch["RECEIPTID"].value()},
                                                 {"ITEMNO", 1},
                                                 {"ROOT", 120},
                                                 {"ROOTRECEIPTITEMNO", 1},
                                                 {"QUANTITY", 2}});
    back.save();
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"), ElementsAre("3|2"));
}

TEST_F(ItemDocuments, ACopyOfADocumentLeavesItsLinksToTheSourcesWithTheOriginal) {
    const StoredDocument order(103, {{"ACTID", firm::Customer}},
                               {{{"STOCKID", firm::Pen}, {"QUANTITY", 8}, {"PRICE", 10}}});
    auto dispatch = draft(102, "120.001", {{"KALEM", 5}});
    dispatch.as<Document>().tmpOrdersTrans.append(
        {{"RECEIPTID", order.id()}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 5}});
    dispatch.save();

    dispatch.copy();
    EXPECT_EQ(dispatch.as<Document>().tmpDetail.rowCount(), 1);
    EXPECT_TRUE(dispatch.as<Document>().tmpOrdersTrans.IsEmpty());
    dispatch.save();
    EXPECT_EQ(count("DELIVERY"), 2);
    EXPECT_THAT(rows("SELECT ROOTID, QUANTITY FROM ORDERSTRANS"), ElementsAre(QString("%1|5").arg(order.id())));
    EXPECT_THAT(rows("SELECT DQUANTITY FROM ORDERSITEM"), ElementsAre("5"));
}

TEST_F(ItemDocuments, ADispatchThatClosesItsOrdersWholeShipsJustWhatItsOrderLinksClose) {
    const StoredDocument order(103, {{"ACTID", firm::Customer}},
                               {{{"STOCKID", firm::Pen}, {"QUANTITY", 8}, {"PRICE", 10}}});
    setSwitch("YESNO_SIPARISSECIMMIKTAR_102");
    auto dispatch = draft(102, "120.001", {{"KALEM", 4}});
    dispatch.as<Document>().tmpOrdersTrans.append(
        {{"RECEIPTID", order.id()}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 5}});
    dispatch.screenshot("dispatch_of_orders_closed_whole");
    expectMessage("Sevk Miktar İle Kapatılan Sipariş Miktarları Farklı\rStok Adı : " +
                  rows("SELECT STOCKNAME FROM STOCK WHERE STOCKID = :ID", {firm::Pen})[0] +
                  "\rSevk Miktar 4:\rKapatılan Miktar : 5");
    EXPECT_TRUE(dispatch.save().editing());
    EXPECT_EQ(count("DELIVERY"), 0);

    dispatch.as<Document>().tmpOrdersTrans.Edit();
    dispatch.as<Document>().tmpOrdersTrans["QUANTITY"] = 4;
    dispatch.as<Document>().tmpOrdersTrans.Post();
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows("SELECT DQUANTITY FROM ORDERSITEM"), ElementsAre("4"));
}

/// Where the company asks each line for its order and a delivery plan's lines for their orders, the screen refuses what
/// the dispatch's kind refuses, before it asks anything, and stores nothing.
TEST_F(ItemDocuments, ADispatchShipsTheOrdersThatTheCompanyAsksOfItsLines) {
    const StoredDocument order(103, {{"ACTID", firm::Customer}},
                               {{{"STOCKID", firm::Pen}, {"QUANTITY", 8}, {"PRICE", 10}},
                                {{"STOCKID", firm::Notebook}, {"QUANTITY", 3}, {"PRICE", 5}}});
    setSwitch("YESNO_NOORDERSRECORD_102");
    setSwitch("YESNO_URETIMSEVKSIPESLE_102");
    auto dispatch = draft(102, "120.001", {{"KALEM", 4}, {"DEFTER", 1}});
    auto& document = dispatch.as<Document>();
    document.tmpPDeliveryTrans.append(
        {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 4}});
    expectMessage("Sevk İşlemlerinden Seçim Yaptınız.Sipariş Eşleştirmeden İşlem Yapamazsınız.");
    EXPECT_TRUE(dispatch.save().editing());

    document.tmpOrdersTrans.append(
        {{"RECEIPTID", order.id()}, {"ITEMNO", 1}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 4}});
    dispatch.screenshot("dispatch_line_of_no_order");
    expectMessage("Sipariş Seçimi Yapılmayan Kayıt Var. İşlem Yapamazsınız");
    EXPECT_TRUE(dispatch.save().editing()) << "the notebook's line ships no order";
    EXPECT_EQ(count("DELIVERY") + count("ORDERSTRANS") + count("PDELIVERYTRANS"), 0);

    document.tmpOrdersTrans.append(
        {{"RECEIPTID", order.id()}, {"ITEMNO", 2}, {"ROOT", 102}, {"ROOTRECEIPTITEMNO", 2}, {"QUANTITY", 1}});
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows("SELECT DQUANTITY FROM ORDERSITEM ORDER BY ITEMNO"), ElementsAre("4", "1"));
}

/// A sale with header discounts, and returns of it in turn: each the picker's row and the quantity given back.
struct Returns {
    const char* name;
    TradeLines sold;
    CardDriver::Entries discounts;
    std::vector<std::pair<int, double>> givenBack;
    /// Of each return: DISCOUNT1, DISCOUNTTOTAL1, DISCOUNTTOTAL2, DISCOUNTSUM and BREAKTOTAL.
    std::vector<QString> expected;
};

void PrintTo(const Returns& returns, std::ostream* out) { *out << returns.name; }

class ReturnedDiscounts : public TradingTest, public testing::WithParamInterface<Returns> {};

/// Rates hold for any part of a sale as they stand. A fixed amount goes back with the part that is returned, as the
/// sale spread it over its lines, and returns of everything give back exactly the whole amount.
TEST_P(ReturnedDiscounts, GoWithThePartThatIsReturned) {
    const Returns& returns = GetParam();
    sell("120.001", returns.sold, returns.discounts);
    std::vector<QString> taken;
    for (const auto& [row, quantity] : returns.givenBack) {
        auto refund = draft(104, "120.001", {});
        whenShown("TfrmFaturaSelect", [row, quantity](Screen picker) {
            picker.clickCell("dbgSecilen", row, "SQUANTITY").type(QString::number(quantity) + "\t").click("BtnTamam");
        });
        refund.chooseFromMenu("DBGDetail", "miFatura");
        refund.save();
        QStringList amounts;
        for (const char* name : {"DISCOUNT1", "DISCOUNTTOTAL1", "DISCOUNTTOTAL2", "DISCOUNTSUM", "BREAKTOTAL"})
            amounts << refund[name].DisplayText();
        taken.push_back(amounts.join('|'));
    }
    EXPECT_THAT(taken, testing::ElementsAreArray(returns.expected));
}

INSTANTIATE_TEST_SUITE_P(
    ItemDocuments, ReturnedDiscounts,
    testing::Values(
        Returns{"a rate", {{"KALEM", 3, 10}}, {{"DISCOUNT1", "10"}}, {{0, 1}}, {"10,00|0,00|0,00|1,00|9,00"}},
        Returns{"an amount at once",
                {{"KALEM", 3, 10}},
                {{"DISCOUNTTOTAL1", "10"}},
                {{0, 3}},
                {"0,00|10,00|0,00|10,00|20,00"}},
        Returns{"an amount in thirds",
                {{"KALEM", 3, 10}},
                {{"DISCOUNTTOTAL1", "10"}},
                {{0, 1}, {0, 1}, {0, 1}},
                {"0,00|3,33|0,00|3,33|6,67", "0,00|3,34|0,00|3,34|6,66", "0,00|3,33|0,00|3,33|6,67"}},
        Returns{"amounts and a rate",
                {{"KALEM", 3, 10}},
                {{"DISCOUNTTOTAL1", "1"}, {"DISCOUNT1", "10"}, {"DISCOUNTTOTAL2", "5"}},
                {{0, 2}, {0, 1}},
                {"10,00|0,67|3,33|5,93|14,07", "10,00|0,33|1,67|2,97|7,03"}},
        Returns{"an amount over a discounted line",
                {{"KALEM", 10, 10}, {"DEFTER", 2, 25, {{"DISCOUNT1", "20"}}}},
                {{"DISCOUNTTOTAL1", "15"}},
                {{1, 2}, {0, 10}},
                {"0,00|4,29|0,00|14,29|35,71", "0,00|10,71|0,00|10,71|89,29"}}));

/// What the return itself took before is taken again, not counted as given back by another.
TEST_F(ItemDocuments, AChangedReturnTakesTheShareOfAllItNowGivesBack) {
    sell("120.001", {{"KALEM", 3, 10}}, {{"DISCOUNTTOTAL1", "10"}});
    auto refund = draft(104, "120.001", {});
    const auto giveBack = [&](const char* quantity) {
        whenShown("TfrmFaturaSelect", [quantity](Screen picker) {
            picker.clickCell("dbgSecilen", 0, "SQUANTITY").type(quantity).click("BtnTamam");
        });
        refund.chooseFromMenu("DBGDetail", "miFatura");
        return refund.save().text("DISCOUNTTOTAL1");
    };
    EXPECT_EQ(giveBack("1\t"), "3,33");
    refund.screenshot("return_with_part_of_discount");
    refund.change();
    EXPECT_EQ(giveBack("3\t"), "10,00");
}

/// The returns would stay linked to nothing, and credit the party with goods that the books no longer sold.
TEST_F(ItemDocuments, AnInvoiceWithReturnsIsNeitherDeletedNorCancelled) {
    const struct {
        int sale, giveBack;
        const char* account;
        double pens;
    } kinds[] = {{101, 104, "120.001", 93}, {201, 204, "320.001", 107}};
    for (const auto& [sale, giveBack, account, pens] : kinds) {
        SCOPED_TRACE(sale);
        auto invoice = issue(sale, account, {{"KALEM", 10}});
        auto refund = draft(giveBack, account, {});
        whenShown("TfrmFaturaSelect",
                  [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("3\t").click("BtnTamam"); });
        refund.chooseFromMenu("DBGDetail", "miFatura");
        refund.save();
        const QString returned = QString("SELECT L.ROOT, L.QUANTITY, I.DQUANTITY, H.STATUS FROM INVOICETRANS L"
                                         " JOIN INVOICEITEM I ON I.RECEIPTID = L.RECEIPTID AND I.ITEMNO = L.ITEMNO"
                                         " JOIN INVOICE H ON H.RECEIPTID = I.RECEIPTID WHERE H.TRANSTYPE = %1")
                                     .arg(sale);
        const QString kept = QString("%1|3|3|2").arg(giveBack);

        expectMessage("Faturadan İade Yapılmış. Silemezsiniz");
        invoice.remove();
        expectMessage("Faturadan İade Yapılmış.");
        invoice.toList().chooseFromMenu("dbgSorgula", "miEvrakIptal");
        EXPECT_THAT(rows(returned), ElementsAre(kept));
        EXPECT_EQ(onHand("KALEM"), pens);

        // Without its return, it may go.
        answer(Yes).to("Faturalardan Gelen");
        answer(Yes).to("Silmek");
        refund.remove();
        answer(Yes).to("Silmek");
        invoice.remove();
        EXPECT_EQ(count("INVOICE", QString("TRANSTYPE = %1").arg(sale)), 0);
        EXPECT_EQ(count("INVOICETRANS"), 0);
        EXPECT_EQ(onHand("KALEM"), 100);
    }
}

// Document types

TEST_F(ItemDocuments, ASalesTypeIsOneKindOfEDocumentWithASeries) {
    Screen types = (ExecuteForm(nullptr, "frmSatisTanimlari", 116), Screen(*dispatcher().lastOpened));
    types.as<TfrmUpEvrakTanim>().SayfaGoster("DocumentType_101");
    types.click("BTNDuzelt").click("edtINVEXPORT_101").click("edtISGOVINVOICE_101").click("edtEFAT_101");
    types.fill("edtDISCOUNTACCID_101", "611.001");
    expectMessage("e-Faturaya ait e-belge Serisini girin.");
    types.click("BTNKaydet").fill("edtESERI_101", "KVR").click("BTNKaydet").screenshot("sales_document_types");
    EXPECT_THAT(rows("SELECT INVEXPORT, ISGOVINVOICE, EFAT, DISCOUNTACCID FROM DOCUMENTTYPE WHERE ROOT = 101"),
                ElementsAre(QString("0|1|1|%1").arg(firm::account("611.001"))));
    EXPECT_EQ(types.text("edtACCIDSHIPPING_101"), "602.002");

    Screen purchases = (ExecuteForm(nullptr, "frmSatinalmaTanimlari", 216), Screen(*dispatcher().lastOpened));
    purchases.as<TfrmUpEvrakTanim>().SayfaGoster("DocumentType_219");
    EXPECT_EQ(types.control("cbDefaultDocumentType").Caption(), "Varsayılan Evrak Türü");
    EXPECT_EQ(purchases.control("cbDefaultDocumentType").Caption(), "Öncelikli Evrak Türü");
    purchases.screenshot("purchase_document_types");
}

} // namespace
} // namespace kavrel
