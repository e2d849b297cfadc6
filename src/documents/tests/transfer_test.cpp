#include "core/documents/document_kinds.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>
#include <thread>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Transfers : public TradingTest {
protected:
    static CardDriver openTransfers() { return openCard("frmStokTransfer", 304); }

    /// A transfer from the main warehouse to the branch, not saved yet.
    static CardDriver transfer(const std::vector<std::pair<QString, double>>& lines) {
        CardDriver slip = openTransfers();
        slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
        for (const auto& [stock, quantity] : lines) {
            slip.addLine({{"STOCKNO", stock}, {"QUANTITY", QString::number(quantity)}});
            slip.command("UstPanel");
        }
        return slip;
    }

    static QStringList movements() {
        // A lot shows as the first, second ... one bought.
        return rows("SELECT T.DEPOTID, T.QENTRY, T.QEXIT, (SELECT COUNT(*) FROM STOCKLOTS L WHERE L.STOCKLOTSID <= "
                    "T.STOCKLOTSID) FROM STOCKTRANS T WHERE T.ROOT = 304 ORDER BY T.DEPOTID, T.STOCKLOTSID");
    }

    static void allow(int depot, bool quit, bool entry, bool approve) {
        insert("DEPOTTRANSAUTH", {{"DEPOTID", depot},
                                  {"EMPLOYEEID", session().EmployeeId},
                                  {"QUIT", quit},
                                  {"ENTRY", entry},
                                  {"ENTRYAPP", approve}});
    }
};

TEST_F(Transfers, StockLeavesOneWarehouseAndArrivesInTheOther) {
    auto slip = transfer({{"KALEM", -10}, {"DEFTER", 4}});
    EXPECT_THAT(slip.lines({"QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("10|Merkez Depo|Şube Depo", "4|Merkez Depo|Şube Depo"))
        << "a negative quantity turns positive; lines take the header's warehouses";
    EXPECT_FALSE(slip.save().editing());
    slip.screenshot("stock_transfer");
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 90);
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 10);
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 304 AND TRANSTYPE = 3539"), 4);

    slip.change().clickCell("DBGDetail", 0, "QUANTITY").type("6\t");
    slip.save();
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 6) << "a second save replaces the movements";
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 304"), 4);

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 100);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 304"), 0);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Transfers, AScannedCodeFillsItsLineAndTheNextCodeGoesIntoTheBarcodeCellAgain) {
    insert("STOCKBARCODES", {{"STOCKID", firm::Pen}, {"BARCODE", "8690001"}});
    insert("STOCKBARCODES", {{"STOCKID", firm::Notebook}, {"BARCODE", "8690002"}});
    insert("DOCUMENTTYPE", {{"ROOT", 304}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "BİRLEŞTİR"}, {"LOTMERGE", true}});
    auto slip = openTransfers();
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    GridColumn& barcode = slip.grid("DBGDetail").column("BARCODE");
    barcode.Visible = true; // as a company that scans its transfers shows it
    slip.command("AltPanel").grid("DBGDetail").setFocusedColumn(barcode);
    slip.type("8690001").press("Enter").type("8690002").press("Enter");
    EXPECT_EQ(slip.grid("DBGDetail").FocusedColumn(), &barcode);
    slip.screenshot("stock_transfer_scanned");
    EXPECT_THAT(slip.save().lines({"STOCKNO", "QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("KALEM|1|Merkez Depo|Şube Depo", "DEFTER|1|Merkez Depo|Şube Depo"));

    slip.add().enter({{"RECEIPTTYPE", "BİRLEŞTİR"}, {"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    slip.command("AltPanel").grid("DBGDetail").setFocusedColumn(barcode);
    slip.type("8690001").press("Enter");
    EXPECT_EQ(slip.grid("DBGDetail").dataSet()->State(), dsBrowse)
        << "where lots merge, the clerk rather than the scan starts the next line";
    EXPECT_THAT(slip.lines({"STOCKNO", "BARCODE"}), ElementsAre("KALEM|8690001"));
}

TEST_F(Transfers, ChangingTheHeadersWarehouseAsksWhetherTheLinesFollow) {
    auto slip = transfer({{"KALEM", 3}});
    answer(No).to("Detaydaki Tüm Giriş Depolar Değiştirilsin mi?");
    slip.enter({{"DEPOTIDENTRY", "Merkez Depo"}});
    EXPECT_THAT(slip.lines({"DEPOTIDENTRY"}), ElementsAre("Şube Depo"));
    answer(Yes).to("Detaydaki Tüm Giriş Depolar Değiştirilsin mi?");
    slip.enter({{"DEPOTIDENTRY", "Şube Depo"}}).enter({{"DEPOTIDENTRY", "Merkez Depo"}});
    EXPECT_THAT(slip.lines({"DEPOTIDENTRY"}), ElementsAre("Merkez Depo"));
}

TEST_F(Transfers, LotsMoveUnchangedAndAFailedSaveWritesNeitherSide) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    setCounter("STOCKLOTNO", "L002");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    buy("320.001", {{"KAGIT", 6}});
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    buy("320.001", {{"KAGIT", 4}});

    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    auto slip = transfer({{"KAGIT", 8}});
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(movements(), ElementsAre("31|0|6|1", "31|0|2|2", "32|6|0|1", "32|2|0|2"))
        << "each exit lot arrives as it is";
    EXPECT_THAT(rows("SELECT ENTRYEXIT, SUM(QUANTITY) FROM STOCKLOTSTRANS WHERE ROOT = 304 GROUP BY ENTRYEXIT"),
                ElementsAre("2|8"));

    // The entry rows fail to go in: the exits must not stay either.
    db().execute(
        "CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS "
        "IF EXISTS (SELECT 1 FROM inserted WHERE ROOT = 304 AND QENTRY > 0) RAISERROR('giriş yazılamadı', 16, 1)");
    expectMessage("giriş yazılamadı");
    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    slip.change().clickCell("DBGDetail", 0, "QUANTITY").type("5\t");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_THAT(movements(), ElementsAre("31|0|6|1", "31|0|2|2", "32|6|0|1", "32|2|0|2"));
    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(movements(), ElementsAre("31|0|5|1", "32|5|0|1"));
    EXPECT_EQ(onHand("KAGIT", firm::BranchDepot), 5);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Transfers, ALotTrackedLineTakesTheQuantityOfItsExitLots) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    buy("320.001", {{"KAGIT", 6}});

    // A new line whose lots are not chosen keeps its quantity until lots are chosen for the lines: then the lot
    // that the first line takes whole leaves nothing for the second.
    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("Vazgeç"); });
    auto slip = transfer({{"KAGIT", 8}});
    EXPECT_THAT(slip.lines({"QUANTITY"}), ElementsAre("8"));
    expectMessage("KAGIT Nolu Stok Lot Takipli Ancak Lot Seçmemişsiniz Miktar Sıfırlanacak");
    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    slip.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "2"}});
    slip.command("UstPanel");
    EXPECT_THAT(slip.lines({"QUANTITY"}), ElementsAre("6", "0"));

    // A cancelled choice gives the changed line back what it had.
    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("Vazgeç"); });
    slip.clickCell("DBGDetail", 0, "QUANTITY").type("5\t");
    slip.command("UstPanel");
    EXPECT_THAT(slip.lines({"QUANTITY"}), ElementsAre("6", "0"));
}

TEST_F(Transfers, ASerialNumberLeavesTheExitWarehouseAndArrivesInTheEntryOne) {
    db().execute("UPDATE STOCK SET FOLLOWSERIAL = 1 WHERE STOCKNO = 'DEFTER'");
    auto entry = openCard("frmGoodsSlip_302", 302);
    entry.add().enter({{"ACTNO", "120.001"}});
    whenShown("TfrmStockSeriGir",
              [](Screen serials) { serials.fill("edSeriBaslangic", "SN10").click("btnNumarala").click("btnOk"); });
    entry.addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "2"}}).save();
    whenShown("TfrmStockSeriCik",
              [](Screen serials) { serials.doubleClickCell("dbgSeri", 0, "SERIESNO").click("btnOk"); });
    auto slip = transfer({{"DEFTER", 1}});
    EXPECT_FALSE(slip.save().editing());
    slip.change().enter({{"DOCUMENTNO", "T-2"}});
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT S.SERIESNO, T.ENTRYEXIT, T.DEPOTID FROM STOCKSERIESTRANS T JOIN STOCKSERIES S ON "
                     "S.STOCKSERIESID = T.STOCKSERIESID WHERE T.ROOT = 304 ORDER BY T.ENTRYEXIT"),
                ElementsAre(QString("SN11|1|%1").arg(firm::BranchDepot), QString("SN11|2|%1").arg(firm::MainDepot)));
    EXPECT_THAT(rows("SELECT SERIESNO, STATUS FROM STOCKSERIES ORDER BY SERIESNO"), ElementsAre("SN11|2", "SN12|2"))
        << "still in stock, in the other warehouse";
}

TEST_F(Transfers, TheReceivingSideApprovesAndAnApprovalGivenElsewhereIsRefused) {
    setParameter("YESNO_STOCKTRANSAPP_304", "20");
    const auto arrived = [](int receipt) {
        return count("STOCKTRANS", "ROOT = 304 AND QENTRY > 0 AND ROOTID = " + QString::number(receipt));
    };
    auto slip = openTransfers();
    expectMessage("Bu Depodan Çıkış yapma yetkiniz yok.");
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}});
    EXPECT_EQ(slip["DEPOTIDEXIT"].AsInteger(), 0) << "nobody may send from a warehouse without the right";
    answer(Yes).to("Vazgeçmek");
    slip.cancel();

    allow(firm::MainDepot, true, false, false);
    allow(firm::BranchDepot, false, true, true);
    auto first = transfer({{"KALEM", 10}});
    EXPECT_FALSE(first.save().editing());
    const int firstId = first["RECEIPTID"].AsInteger();
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 90);
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 0) << "the goods are on their way";
    auto second = transfer({{"DEFTER", 2}});
    second.save();
    const int secondId = second["RECEIPTID"].AsInteger();

    whenShown("TfrmStokTransferOnay", [&](Screen list) {
        EXPECT_THAT(list.rows("dbgSecilen", {"RECEIPTNO", "DEPOTIDENTRY"}),
                    ElementsAre("000001|Şube Depo", "000002|Şube Depo"));
        EXPECT_EQ(list.as<Form>().Tag, 900082);
        list.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC");
        list.screenshot("transfer_approval");
        // Meanwhile another workstation approves the second one.
        {
            const DocumentSeeding seeding;
            sql::Connection(address()).execute("UPDATE STOCKTRANSREC SET APPROVE = 1 WHERE RECEIPTID = " +
                                               QString::number(secondId));
        }
        list.click("BtnTamam");
    });
    expectMessage("başka bir kullanıcı tarafından onaylanmış");
    first.chooseFromMenu("DBGDetail", "miOnayBekFis");
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 10);
    EXPECT_EQ(arrived(firstId), 1);
    EXPECT_EQ(arrived(secondId), 0) << "not approved a second time";
    EXPECT_THAT(rows("SELECT APPROVE, ISNULL(EMPLOYEEIDDEL, 0) FROM STOCKTRANSREC ORDER BY RECEIPTID"),
                ElementsAre("1|" + QString::number(session().EmployeeId), "1|0"));
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Transfers, AStockToStockSlipTakesFromOneCardAndGivesToAnother) {
    auto slip = openCard("frmStokVirman", 305);
    slip.add().enter({{"DEPOTID", "Merkez Depo"}});
    slip.addLine({{"STOCKNO", "KALEM"}, {"TRANSTYPE", "Çıkış"}, {"QUANTITY", "5"}});
    slip.command("UstPanel");
    slip.addLine({{"STOCKNO", "DEFTER"}, {"QUANTITY", "5"}});
    slip.command("UstPanel");
    EXPECT_THAT(slip.lines({"TRANSTYPE", "DEPOTID"}), ElementsAre("Çıkış|Merkez Depo", "Giriş|Merkez Depo"))
        << "a new line comes in, into the header's warehouse";
    EXPECT_FALSE(slip.save().editing());
    slip.screenshot("stock_to_stock");
    slip.change().enter({{"DESCRIPTION", "yeniden"}}).save();
    EXPECT_THAT(rows("SELECT STOCKID, TRANSTYPE, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = 305 ORDER BY STOCKID"),
                ElementsAre("41|3550|0|5", "42|3549|5|0"))
        << "one set of movements after two saves";
    EXPECT_EQ(onHand("KALEM"), 95);
    EXPECT_EQ(onHand("DEFTER"), 55);

    expectMessage("Miktar Giriniz");
    slip.change().addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "0"}});
    slip.command("UstPanel");
    answer(Yes).to("Vazgeç");
    slip.cancel();
    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

/// An exit line is weighed against its lots where its stock follows lots: one of a stock without lots is not marked as
/// short of them.
TEST_F(Transfers, AStockToStockExitLineOfAStockWithoutLotsIsNotMarkedShortOfThem) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    buy("320.001", {{"KAGIT", 6}});
    auto slip = openCard("frmStokVirman", 305);
    slip.add().enter({{"DEPOTID", "Merkez Depo"}});
    slip.addLine({{"STOCKNO", "KALEM"}, {"TRANSTYPE", "Çıkış"}, {"QUANTITY", "5"}});
    slip.command("UstPanel");
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    slip.addLine({{"STOCKNO", "KAGIT"}, {"TRANSTYPE", "Çıkış"}, {"QUANTITY", "2"}});
    slip.command("UstPanel");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT ITEMNO, GLBALERTID FROM STOCKVIRMANITEM ORDER BY ITEMNO"), ElementsAre("1|0", "2|0"));
    EXPECT_THAT(rows("SELECT GLBALERTID FROM STOCKVIRMAN"), ElementsAre("0"));
    EXPECT_THAT(rows("SELECT STOCKID, QEXIT FROM STOCKTRANS WHERE ROOT = 305 AND STOCKLOTSID > 0"),
                ElementsAre("43|2"));
}

// A price typed or taken from the cost brings the line's amounts in step, its currency's too.
TEST_F(Transfers, AStockToStockLineKeepsItsAmountsInStep) {
    auto slip = openCard("frmStokVirman", 305);
    slip.add().enter({{"DEPOTID", "Merkez Depo"}});
    slip.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "5"}, {"PRICE", "4"}});
    EXPECT_THAT(slip.lines({"PRICE", "TOTAL", "CURRPRICE", "CURRTOTAL"}), ElementsAre("4,00|20,00|4,00|20,00"));
}

TEST_F(Transfers, WhatArrivesGoesOnAShelfOfItsWarehouseAndLeavesItAgain) {
    db().execute("UPDATE STOCK SET FOLLOWSTOREHOUSE = 1 WHERE STOCKNO = 'KALEM'");
    db().execute("UPDATE DEPOT SET STOREHOUSEDEPOT = 1");
    insert("STOREHOUSE", {{"STOREHOUSEID", 1}, {"STOREHOUSENO", "R1"}, {"STOREHOUSENAME", "R1"}, {"DEPOTID", 32}});
    insert("STOREHOUSE", {{"STOREHOUSEID", 2}, {"STOREHOUSENO", "R2"}, {"STOREHOUSENAME", "R2"}, {"DEPOTID", 31}});
    auto slip = transfer({{"KALEM", 10}});
    slip.save();
    whenShown("TfrmRafYerlestir", [this](Screen shelves) {
        EXPECT_THAT(shelves.rows("dbgSecilen", {"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|10"));
        expectMessage("Nolu Lot için Seçtiğiniz rafın tanımlı deposu fişte seçili depodan farklı!");
        shelves.fill("cbRaflar", "R2").click("btnApply").click("BtnTamam");
        shelves.fill("cbRaflar", "R1").click("btnApply");
        shelves.screenshot("shelf_placement");
        shelves.click("BtnTamam");
    });
    slip.toList().chooseFromMenu("dbgSorgula", "miRafaYerletir");
    EXPECT_THAT(rows("SELECT STOREHOUSEID, DEPOTID, QENTRY, QEXIT FROM STOREHOUSETRANS"), ElementsAre("1|32|10|0"));

    expectMessage("Raflanacak kayıt bulunamadı!");
    slip.toList().chooseFromMenu("dbgSorgula", "miRafaYerletir");

    // An exit from the branch takes what it issues off the ticked shelf, once.
    whenShown("TfrmRafYerlestir", [](Screen shelves) {
        shelves.clickCell("dbgSecilen", 0, "SEC");
        EXPECT_THAT(shelves.rows("dbgSecilen", {"QUANTITY", "CIKILACAKMIKTAR"}), ElementsAre("10|4,00"));
        shelves.click("BtnTamam");
    });
    auto exit = issue(303, "", {{"KALEM", 4}}, {{"DEPOTID", "Şube Depo"}});
    EXPECT_THAT(rows("SELECT STOREHOUSEID, QENTRY, QEXIT FROM STOREHOUSETRANS ORDER BY QEXIT"),
                ElementsAre("1|10|0", "1|0|4"));
    expectMessage("Raf Çıkış İşlemi zaten yapılmış!");
    exit.toList().chooseFromMenu("dbgSorgula", "miRafCik");
}

TEST_F(Transfers, AMaterialRequestBecomesATransferThatClosesIt) {
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    EXPECT_FALSE(request.save().editing());
    request.screenshot("material_request");
    insert("PORDERS", {{"PORDERSID", 7}, {"PORDERSNO", "ÜS-7"}});
    {
        const DocumentSeeding seeding; // the request asks for a production order's materials
        db().execute("UPDATE STOCKREQ SET PORDERSID = 7");
    }

    transfer({{"KALEM", 10}}).save(); // the branch holds 10 of the 94 left
    insert("STOCKTRANS", {{"STOCKID", firm::Pen},
                          {"DEPOTID", firm::MainDepot},
                          {"ITEMNO", 999},
                          {"QEXIT", 6},
                          {"ROOT", 1},
                          {"ROOTID", 1}});
    // Where requests are approved, a transfer offers only those that are.
    setSwitch("YESNO_APPROVE_315");
    auto slip = openTransfers();
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    whenShown("TfrmStokTalepSelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO"}), testing::IsEmpty());
        picker.click("BtnVazgec");
    });
    slip.chooseFromMenu("DBGDetail", "miStokTalep");
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE STOCKREQ SET APPROVE = 1");
    }
    whenShown("TfrmStokTalepSelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "CARDNO", "QUANTITY", "PORDERSNO"}),
                    ElementsAre("00001|KALEM|6|ÜS-7"));
        EXPECT_THAT(picker.rows("dbgSecilen", {"STOKBAKIYE", "DEPOTQUANTITY", "FARK"}),
                    ElementsAre("94,00|84,00|88,00"))
            << "the balance over all warehouses, in the one asked to deliver, and what the whole leaves";
        picker.clickCell("dbgSecilen", 0, "SEC");
        picker.screenshot("request_picker");
        picker.click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("KALEM|6|Merkez Depo|Şube Depo"));
    EXPECT_FALSE(slip.save().editing());
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 10 + 6);
    EXPECT_THAT(rows("SELECT I.DQUANTITY, I.STATUS, R.STATUS FROM STOCKREQITEM I JOIN STOCKREQ R ON "
                     "R.RECEIPTID = I.RECEIPTID"),
                ElementsAre("6|3|3"))
        << "delivered in full, the request closes";
}

/// A request line of nothing, ticked, becomes a line of nothing whose link closes it, and its request with it.
TEST_F(Transfers, ARequestLineOfNothingTakenIntoATransferCloses) {
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "0"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    EXPECT_FALSE(request.save().editing());

    auto slip = openTransfers();
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    whenShown("TfrmStokTalepSelect", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC");
        picker.click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|0"));
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT I.DQUANTITY, I.STATUS, R.STATUS FROM STOCKREQITEM I JOIN STOCKREQ R ON "
                     "R.RECEIPTID = I.RECEIPTID"),
                ElementsAre("0|3|3"));
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 0);
}

TEST_F(Transfers, ARequestLineNamesItsFurtherUnitsAndConvertsTheQuantityTyped) {
    auto request = openCard("frmStokTalep", 315);
    request.add();
    for (const char* name : {"QUANTITY2", "UNIT2NAME"})
        request.grid("DBGDetail").column(name).Visible = true;
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "20"}});
    EXPECT_THAT(request.lines({"QUANTITY", "QUANTITY2", "UNIT2NAME", "DEPOTID"}), ElementsAre("20|2|KUTU|Merkez Depo"))
        << "a box holds ten; without a requesting warehouse the stock card's asks to deliver";
    request.clickCell("DBGDetail", 0, "QUANTITY2").type("3\t");
    EXPECT_THAT(request.lines({"QUANTITY", "QUANTITY2"}), ElementsAre("30|3"));
    request.command("UstPanel");
    EXPECT_FALSE(request.save().editing());
    request.screenshot("material_request_units");
    EXPECT_THAT(rows("SELECT QUANTITY, QUANTITY2 FROM STOCKREQITEM"), ElementsAre("30|3"));
}

TEST_F(Transfers, ARequestOfATypeThatIsApprovedIsOfferedOnlyOnceApproved) {
    insert("DOCUMENTTYPE", {{"ROOT", 315}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "ONAYLI"}, {"APPROVE", true}});
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"RECEIPTTYPE", "ONAYLI"}, {"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    EXPECT_FALSE(request.save().editing());
    const auto offered = [this] {
        QStringList numbers;
        auto slip = openTransfers();
        slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
        whenShown("TfrmStokTalepSelect", [&](Screen picker) {
            numbers = picker.rows("dbgSecilen", {"CARDNO"});
            picker.click("BtnVazgec");
        });
        slip.chooseFromMenu("DBGDetail", "miStokTalep");
        answer(Yes).to("Vazgeç");
        slip.cancel();
        return numbers;
    };
    EXPECT_THAT(offered(), IsEmpty());
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE STOCKREQ SET APPROVE = 1");
    }
    EXPECT_THAT(offered(), ElementsAre("KALEM"));
}

TEST_F(Transfers, ADispatchTakesTheLinesOfATransferToItsAccount) {
    auto slip = transfer({{"KALEM", 10}});
    slip.enter({{"ACTNO", "120.001"}}).save();
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmStokTransferSec", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "CARDNO", "QREM", "BDEPOTID"}),
                    ElementsAre("000001|KALEM|10|Şube Depo"));
        picker.clickCell("dbgSecilen", 0, "SEC");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miStokTransferFisleri");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "DEPOTID"}), ElementsAre("KALEM|10|Şube Depo"))
        << "in the warehouse that the transfer brought it into";
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows("SELECT ITEMNO, ROOT, QUANTITY FROM STOCKTRANSRECTRANS"), ElementsAre("1|102|10"));
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 10) << "the transfer moved the goods already";
}

TEST_F(Transfers, ADispatchTakingTransferLinesAgainFollowsTheQuantitiesChosenAnew) {
    setDocumentType(102, {{"MERGESAMESTOCKORD", true}});
    auto slip = transfer({{"KALEM", 10}, {"KALEM", 5}});
    slip.enter({{"ACTNO", "120.001"}}).save();
    auto dispatch = draft(102, "120.001", {});
    whenShown("TfrmStokTransferSec", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 1, "SEC").click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miStokTransferFisleri");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|15")) << "one stock at one price";

    whenShown("TfrmStokTransferSec", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"ITEMNO", "SQUANTITY", "SEC"}), ElementsAre("1|10|Evet", "2|5|Evet"));
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t");
        EXPECT_THAT(picker.rows("dbgSecilen", {"SQUANTITY", "SEC"}), ElementsAre("4|Evet", "5|Evet"))
            << "the quantity to take is typed in its cell";
        picker.screenshot("transfer_line_picker");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miStokTransferFisleri");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|9")) << "the line goes down by 6";
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows("SELECT ITEMNO, ROOTRECEIPTITEMNO, QUANTITY FROM STOCKTRANSRECTRANS ORDER BY ITEMNO"),
                ElementsAre("1|1|4", "2|1|5"));
}

TEST_F(Transfers, TheDispatchsWarehouseIsTheTransfersEntryWarehouseEvenWhenItHasNone) {
    auto slip = transfer({{"KALEM", 10}});
    slip.enter({{"ACTNO", "120.001"}}).save();
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE STOCKTRANSREC SET DEPOTIDENTRY = NULL");
    }
    auto dispatch = draft(102, "120.001", {});
    dispatch.enter({{"DEPOTID", "Merkez Depo"}});
    whenShown("TfrmStokTransferSec", [](Screen picker) {
        picker.clickCell("dbgSecilen", 0, "SEC");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miStokTransferFisleri");
    EXPECT_EQ(dispatch.edit("DEPOTID").Text(), "") << "the header follows the chosen row, not the warehouse before";
}

/// Lots of paper bought into the main warehouse, and a job order of the production floor.
class ProductionTransfers : public Transfers {
protected:
    ProductionTransfers() {
        db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKNO = 'KAGIT'");
        setCounter("STOCKLOTNO", "L000");
        for (const double quantity : {6, 4}) {
            whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
            buy("320.001", {{"KAGIT", quantity}});
        }
        insert("PJOBORDERPROT", {{"RECEIPTID", 1}, {"RECEIPTNO", "İE-1"}, {"STOCKID", firm::Pen}, {"QUANTITY", 50}});
    }

    /// The balance of each lot of paper in each warehouse, as its movements have it.
    static QStringList lotBalances() {
        return rows("SELECT D.DEPOTNO, L.LOTNO, SUM(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0)) FROM STOCKTRANS T "
                    "JOIN STOCKLOTS L ON L.STOCKLOTSID = T.STOCKLOTSID JOIN DEPOT D ON D.DEPOTID = T.DEPOTID "
                    "GROUP BY D.DEPOTNO, L.LOTNO HAVING SUM(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0)) <> 0 "
                    "ORDER BY 1, 2");
    }

    static int lot(const QString& number) {
        return db().scalar("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = :NO", number).toInt();
    }

    /// Five of paper asked of the main warehouse for the branch, which names for them 3 of the lot L001 and of L002
    /// what is given.
    static void requestPaperWithTwoLots(double ofSecondLot = 2) {
        auto request = openCard("frmStokTalep", 315);
        request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
        request.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "5"}, {"DEPOTID", "Merkez Depo"}});
        request.command("UstPanel");
        request.save();
        for (const auto& [number, quantity] : {std::pair{"L001", 3.0}, {"L002", ofSecondLot}})
            insert("STOCKLOTSTRANS", {{"ROOT", 315},
                                      {"ROOTID", request["RECEIPTID"].AsInteger()},
                                      {"ROOTRECEIPTITEMNO", 1},
                                      {"STOCKLOTSID", lot(number)},
                                      {"ENTRYEXIT", 2},
                                      {"DEPOTID", firm::MainDepot},
                                      {"QUANTITY", quantity}});
    }

    /// In the material-request picker: the request's number, then the references of both its lots.
    void scanTheRequestAndItsLots() {
        whenShown("TfrmStokTalepSelect", [](Screen picker) {
            picker.focus("edBarkod").type("00001\n");
            picker.type(QString::number(lot("L001")) + "\n").type(QString::number(lot("L002")) + "\n");
            picker.click("BtnTamam");
        });
    }

    /// Paper sent to the branch, which production works from, for a material request of the job order.
    void sendForTheJobOrder(double quantity) {
        auto request = openCard("frmStokTalep", 315);
        request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
        request.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", QString::number(quantity)}, {"DEPOTID", "Merkez Depo"}});
        request.command("UstPanel");
        request.save();
        {
            const DocumentSeeding seeding; // as the production floor asks for its materials
            db().execute("UPDATE STOCKREQITEM SET PJOBORDERID = 1");
        }
        auto slip = openTransfers();
        slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
        whenShown("TfrmStokTalepSelect",
                  [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
        whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
        slip.chooseFromMenu("DBGDetail", "miStokTalep");
        EXPECT_FALSE(slip.save().editing());
    }

    /// What a production receipt of the job order consumed of a lot in the branch.
    static void consumed(int receipt, int lotId, double quantity) {
        insert("PRECEIPTOT",
               {{"RECEIPTID", receipt}, {"RECEIPTNO", "ÜF-" + QString::number(receipt)}, {"PJOBORDERID", 1}});
        insert("PRECEIPTOM", {{"RECEIPTID", receipt}, {"ITEMNO", 1}, {"STOCKID", firm::Paper}, {"QUANTITY", quantity}});
        insert("STOCKLOTSTRANS", {{"ROOT", 8023},
                                  {"ROOTID", receipt},
                                  {"ROOTRECEIPTITEMNO", 1},
                                  {"STOCKLOTSID", lotId},
                                  {"ENTRYEXIT", 2},
                                  {"DEPOTID", firm::BranchDepot},
                                  {"QUANTITY", quantity}});
        insert("STOCKTRANS", {{"STOCKID", firm::Paper},
                              {"DEPOTID", firm::BranchDepot},
                              {"ITEMNO", 900 + receipt},
                              {"STOCKLOTSID", lotId},
                              {"QEXIT", quantity},
                              {"ROOT", 8023},
                              {"ROOTID", receipt}});
    }
};

TEST_F(ProductionTransfers, TheLotsOfTheExitWarehouseBecomeLinesLeavingFromThem) {
    auto slip = openTransfers();
    slip.add();
    expectMessage("Çıkış Depo Seçiniz");
    slip.chooseFromMenu("DBGDetail", "miLotluTransfer");
    slip.enter({{"DEPOTIDEXIT", "Merkez Depo"}});
    expectMessage("Giriş Depo Seçiniz");
    slip.chooseFromMenu("DBGDetail", "miLotluTransfer");
    slip.enter({{"DEPOTIDENTRY", "Şube Depo"}});

    whenShown("TfrmPUreTransfer", [this](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"STOCKNO", "LOTNO", "QUANTITY"}),
                    ElementsAre("KAGIT|L001|6", "KAGIT|L002|4"))
            << "the paper bought without a lot is not offered";
        expectMessage("Aradığınız Stok Listede Yok.");
        picker.fill("STOCKNAME", "Kurşun Kalem");
        picker.fill("STOCKNAME", "Ambalaj Kağıdı");
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t");
        picker.screenshot("production_lot_picker");
        picker.click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miLotluTransfer");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("KAGIT|6|Merkez Depo|Şube Depo"))
        << "a lot of which nothing is taken gives no line";
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L002|4", "SUBE|L001|6"));
    EXPECT_THAT(rows("SELECT ENTRYEXIT, STOCKLOTSID, QUANTITY FROM STOCKLOTSTRANS WHERE ROOT = 304"),
                ElementsAre("2|" + QString::number(lot("L001")) + "|6"));
    whenShown("TfrmStockLotCikNew", [](Screen lots) {
        EXPECT_THAT(lots.rows("dbgStockLotRem", {"LOTNO", "LINEQUANTITY"}), ElementsAre("L001|6,00", "L002|0,00"))
            << "the saved slip shows what its line took of each lot";
        lots.click("Vazgeç");
    });
    slip.chooseFromMenu("DBGDetail", "LotBilgisi1");

    // The lot that has left is not offered again; a cancelled picker changes nothing.
    auto next = transfer({});
    whenShown("TfrmPUreTransfer", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"LOTNO", "QUANTITY"}), ElementsAre("L002|4"));
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("3\t").click("BtnVazgec");
    });
    next.chooseFromMenu("DBGDetail", "miLotluTransfer");
    EXPECT_THAT(next.lines({"STOCKNO"}), IsEmpty());
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(ProductionTransfers, ChosenLotsBecomeLinesInTheOrderOfTheList) {
    auto slip = transfer({});
    whenShown("TfrmPUreTransfer", [](Screen picker) {
        picker.clickCell("dbgSecilen", 1, "SQUANTITY").type("3\t");
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("5\t").click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miLotluTransfer");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|5", "KAGIT|3"));
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|1", "MERKEZ|L002|1", "SUBE|L001|5", "SUBE|L002|3"));
}

TEST_F(ProductionTransfers, ChosenLotsArriveAsALotOfTheirOwnWhereTheDocumentTypeMergesThem) {
    insert("DOCUMENTTYPE", {{"ROOT", 304}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "BİRLEŞTİR"}, {"LOTMERGE", true}});
    const auto takeLot = [this](CardDriver& slip, int row, const QString& quantity) {
        whenShown("TfrmPUreTransfer", [=](Screen picker) {
            picker.clickCell("dbgSecilen", row, "SQUANTITY").type(quantity + "\t").click("BtnTamam");
        });
        slip.chooseFromMenu("DBGDetail", "miLotluTransfer");
    };
    auto slip = transfer({});
    slip.enter({{"RECEIPTTYPE", "BİRLEŞTİR"}});
    whenShown("TfrmStockLotGir", [](Screen lots) {
        EXPECT_THAT(lots.rows({}, {"QUANTITY"}), ElementsAre("6,00"));
        lots.click("btnOk");
    });
    takeLot(slip, 0, "6");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L002|4", "SUBE|L003|6"))
        << "the first lot leaves, and a new one arrives";
    EXPECT_THAT(rows("SELECT T.ENTRYEXIT, T.DEPOTID, L.LOTNO FROM STOCKLOTSTRANS T JOIN STOCKLOTS L ON "
                     "L.STOCKLOTSID = T.STOCKLOTSID WHERE T.ROOT = 304 ORDER BY T.ENTRYEXIT"),
                ElementsAre(QString("1|%1|L003").arg(firm::BranchDepot), QString("2|%1|L001").arg(firm::MainDepot)))
        << "each lot row in the warehouse of its side";

    // Without its new lot the line is not taken.
    auto next = transfer({});
    next.enter({{"RECEIPTTYPE", "BİRLEŞTİR"}});
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("Vazgeç"); });
    takeLot(next, 0, "4");
    EXPECT_THAT(next.lines({"STOCKNO"}), testing::Each(QString()));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM STOCKLOTS"), ElementsAre("3"));
}

/// A stock exit that takes a material request takes the lots scanned for it in the picker onto its line, and asks for
/// no others.
TEST_F(ProductionTransfers, AStockExitTakesTheLotsScannedForAMaterialRequestOntoTheLine) {
    requestPaperWithTwoLots();
    auto exit = draft(303, {}, {});
    scanTheRequestAndItsLots();
    exit.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(exit.lines({"STOCKNO", "QUANTITY", "DEPOTID"}), ElementsAre("KAGIT|5|Merkez Depo"));
    EXPECT_FALSE(exit.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|3", "MERKEZ|L002|2"));
    EXPECT_THAT(rows("SELECT L.LOTNO, T.QUANTITY FROM STOCKLOTSTRANS T JOIN STOCKLOTS L ON L.STOCKLOTSID = "
                     "T.STOCKLOTSID WHERE T.ROOT = 303 AND T.ENTRYEXIT = 2 ORDER BY L.LOTNO"),
                ElementsAre("L001|3", "L002|2"));
}

TEST_F(ProductionTransfers, AnEntryLotGivenToTheAccountCarriesTheNumbersOfItsExitLotIntoTheEntryWarehouse) {
    insert("DOCUMENTTYPE", {{"ROOT", 304}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "CARİ"}, {"LOTACTTRANS", true}});
    db().execute("UPDATE STOCKLOTS SET OPPLOTNO = 'K1', BATCHNO = 'B1' WHERE LOTNO = 'L001'");
    auto slip = openTransfers();
    slip.add().enter(
        {{"RECEIPTTYPE", "CARİ"}, {"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}, {"ACTNO", "120.001"}});
    whenShown("TfrmStockLotCikNew", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    whenShown("TfrmStockLotGir", [](Screen lots) {
        EXPECT_THAT(lots.rows({}, {"LOTNO", "OPPLOTNO", "BATCHNO"}), ElementsAre("L003|K1|B1"));
        lots.click("btnOk");
    });
    slip.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "2"}});
    slip.command("UstPanel");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT T.ENTRYEXIT, T.DEPOTID, L.LOTNO, L.OPPLOTNO, L.BATCHNO FROM STOCKLOTSTRANS T JOIN "
                     "STOCKLOTS L ON L.STOCKLOTSID = T.STOCKLOTSID WHERE T.ROOT = 304 ORDER BY T.ENTRYEXIT"),
                ElementsAre(QString("1|%1|L003|K1|B1").arg(firm::BranchDepot),
                            QString("2|%1|L001|K1|B1").arg(firm::MainDepot)));
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|4", "MERKEZ|L002|4", "SUBE|L003|2"));
}

TEST_F(ProductionTransfers, SeveralExitLotsOfAMergingLineKeepTheirQuantitiesWhenTheLineChanges) {
    insert("DOCUMENTTYPE", {{"ROOT", 304}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "BİRLEŞTİR"}, {"LOTMERGE", true}});
    requestPaperWithTwoLots();
    auto slip = transfer({});
    slip.enter({{"RECEIPTTYPE", "BİRLEŞTİR"}});
    scanTheRequestAndItsLots();
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    slip.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|3", "MERKEZ|L002|2", "SUBE|L003|5"))
        << "two lots leave, and arrive as one";

    answer(Yes).to("Malzeme Taleplerinden Gelen Satırlar var.");
    slip.change().clickCell("DBGDetail", 0, "DESCRIPTION").type("birleşik\t");
    slip.command("UstPanel");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|3", "MERKEZ|L002|2", "SUBE|L003|5"))
        << "neither exit lot takes the whole line";
}

TEST_F(ProductionTransfers, WhatProductionDidNotConsumeComesBackWithItsLotAndJobOrder) {
    setParameter("YESNO_ISEMRIAYRISATIR_304", "20"); // each job order has lines of its own
    sendForTheJobOrder(8);
    EXPECT_THAT(rows("SELECT PJOBORDERID, QUANTITY FROM STOCKTRANSRECITEM"), ElementsAre("1|8"));
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L002|2", "SUBE|L001|6", "SUBE|L002|2"));
    consumed(1, lot("L001"), 3);
    consumed(2, lot("L002"), 1.5);

    auto slip = openTransfers();
    slip.add();
    whenShown("TfrmStTraUreGeriAl", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgKaynak", {"RECEIPTNO", "LOTNO", "DEPOTNOEXIT", "DEPOTNOENTRY", "QUANTITY", "QEXIT",
                                              "QENTRY", "QREM"}),
                    ElementsAre("İE-1|L001|MERKEZ|SUBE|6|3|0|3"))
            << "of the second lot only 0,5 is left";
        dialog.clickCell("dbgKaynak", 0, "QUANTITYNEW").type("2\t");
        EXPECT_THAT(dialog.rows("dbgHedef", {"LOTNO", "QUANTITYNEW"}), ElementsAre("L001|2"));
        dialog.screenshot("production_take_back");
        dialog.click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miStTraUreGeriAl");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY", "PJOBORDERRECEIPTNO"}),
                ElementsAre("KAGIT|2|Şube Depo|Merkez Depo|İE-1"))
        << "back the way it came, for the job order";
    // The lot's rows cannot be written: neither the lot nor the stock moves, and the line waits on the screen.
    db().execute("CREATE TRIGGER REFUSE ON STOCKLOTSTRANS AFTER INSERT AS "
                 "IF EXISTS (SELECT 1 FROM inserted WHERE ROOT = 304) RAISERROR('lot yazılamadı', 16, 1)");
    expectMessage("lot yazılamadı");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L002|2", "SUBE|L001|3", "SUBE|L002|0.5"));
    EXPECT_EQ(count("STOCKTRANSREC"), 1);
    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|2", "MERKEZ|L002|2", "SUBE|L001|1", "SUBE|L002|0.5"));

    // What has come back is no longer offered; a cancelled dialog takes nothing.
    auto next = transfer({});
    whenShown("TfrmStTraUreGeriAl", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgKaynak", {"LOTNO", "QEXIT", "QENTRY", "QREM"}), ElementsAre("L001|3|2|1"));
        dialog.clickCell("dbgKaynak", 0, "QUANTITYNEW").type("1\t").click("BtnVazgec");
    });
    next.chooseFromMenu("DBGDetail", "miStTraUreGeriAl");
    EXPECT_THAT(next.lines({"STOCKNO"}), testing::Each(QString())) << "at most the empty line being typed";

    // Sent sixteen days ago, the lot is production's own by now.
    db().execute("UPDATE STOCKREQTRANS SET TRANSDATE = DATEADD(DAY, -16, GETDATE())");
    whenShown("TfrmStTraUreGeriAl", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgKaynak", {"LOTNO"}), IsEmpty());
        dialog.click("BtnVazgec");
    });
    next.chooseFromMenu("DBGDetail", "miStTraUreGeriAl");
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(ProductionTransfers, TheLotsChosenOnARequestLineAreKeptWithTheRequestAndLeaveItsQuantityAlone) {
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "5"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    whenShown("TfrmStockLotCikNew", [](Screen lots) {
        EXPECT_THAT(lots.rows("dbgStockLotRem", {"LOTNO", "QREM"}), ElementsAre("L001|6,00", "L002|4,00"));
        lots.clickCell("dbgStockLotRem", 1, "SELECT");
        lots.screenshot("request_lots");
        lots.click("btnOk");
    });
    // The requesting warehouse's column offers the line's own menu; the warehouse asked to deliver, its balances.
    request.clickCell("DBGDetail", 0, "DEPOTIDREQ").chooseFromMenu("DBGDetail", "miLotBilgisi");
    EXPECT_THAT(request.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|5")) << "the line asks for what it asked";
    EXPECT_FALSE(request.save().editing());
    const auto kept = [] {
        return rows("SELECT ROOTRECEIPTNO, ROOTRECEIPTITEMNO, ENTRYEXIT, STOCKLOTSID, QUANTITY FROM STOCKLOTSTRANS "
                    "WHERE ROOT = 315");
    };
    const QString chosen = "00001|1|2|" + QString::number(lot("L002")) + "|4";
    EXPECT_THAT(kept(), ElementsAre(chosen));

    // A saved request shows its lots and changes nothing of them; a second save keeps them once.
    whenShown("TfrmStockLotCikNew", [](Screen lots) {
        EXPECT_THAT(lots.rows("dbgStockLotRem", {"LOTNO", "LINEQUANTITY"}), ElementsAre("L001|0,00", "L002|4,00"));
        lots.click("btnCancel");
    });
    request.chooseFromMenu("DBGDetail", "miLotBilgisi");
    request.change();
    EXPECT_FALSE(request.save().editing());
    EXPECT_THAT(kept(), ElementsAre(chosen));
    EXPECT_THAT(rows("SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT = 315"), ElementsAre("0"));
}

/// The first request that nothing numbers is "00001"; the next one the number after it, which its document number
/// follows. A line whose chosen lots fall short of it is marked as lots that differ, and so is its request.
TEST_F(ProductionTransfers, ARequestThatNothingNumbersAndItsLotsThatFallShort) {
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "5"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    whenShown("TfrmStockLotCikNew", [](Screen lots) {
        lots.clickCell("dbgStockLotRem", 1, "SELECT");
        lots.click("btnOk");
    });
    request.clickCell("DBGDetail", 0, "DEPOTIDREQ").chooseFromMenu("DBGDetail", "miLotBilgisi");
    EXPECT_FALSE(request.save().editing());

    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "1"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    EXPECT_FALSE(request.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, GLBALERTID FROM STOCKREQ ORDER BY RECEIPTID"),
                ElementsAre("00001|00001|1", "00002|00002|1"));
    EXPECT_THAT(rows("SELECT COMPANYID, INSERTUSERID, ROOTRECEIPTNO, QUANTITY FROM STOCKLOTSTRANS WHERE ROOT = 315"),
                ElementsAre(QString("%1|%2|00001|4").arg(session().CompanyId).arg(session().UserId)));
}

/// Two pens that the branch asks for, saved by code as an import saves them.
SavedDocument draftedRequest() {
    DocumentDraft draft = drafts::draftOf(kind::MaterialRequest, 0, {{firm::Pen, 2, 0}});
    draft.origin = DraftOrigin::Import;
    draft.header = {{"TRANSDATE", ServerDate()}, {"DEPOTIDREQ", firm::BranchDepot}};
    return saveDocument(draft);
}

/// A request left without a number takes the one after the highest of the company's requests, of every period, typed
/// on its screen or saved by code alike, and nothing is asked: another company's requests do not count.
TEST_F(Transfers, ARequestLeftWithoutANumberTakesTheOneAfterTheCompanysHighest) {
    const auto stored = [](int id, const QString& number, const std::pair<QString, Value>& where) {
        insert("STOCKREQ", {{"RECEIPTID", id},
                            {"TRANSTYPE", 315},
                            {"RECEIPTNO", number},
                            {"TRANSDATE", QDateTime(ServerDate(), {})},
                            {"STATUS", 2},
                            where});
    };
    const auto typed = [] {
        auto request = openCard("frmStokTalep", 315);
        request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
        request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}});
        request.command("UstPanel");
        EXPECT_FALSE(request.save().editing());
        return request["RECEIPTNO"].AsString();
    };
    stored(80, "00007", {"COMPANYID", session().CompanyId + 1});
    EXPECT_EQ(typed(), "00001") << "the company's first";
    EXPECT_EQ(typed(), "00002");
    stored(81, "00009", {"CPERIODID", session().CPeriodId + 100});
    EXPECT_EQ(draftedRequest().number, "00010") << "after the highest of another period";
    EXPECT_EQ(typed(), "00011");
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO FROM STOCKREQ WHERE COMPANYID = :CI AND CPERIODID = :PI ORDER BY "
                     "RECEIPTID",
                     {session().CompanyId, session().CPeriodId}),
                ElementsAre("00001|00001", "00002|00002", "00010|00010", "00011|00011"));

    // The number after the highest would not fit its column, where it would be stored cut short as another's.
    stored(82, QString(30, u'9'), {"CPERIODID", session().CPeriodId + 100});
    const QString tooLong = "Verilecek numara (1" + QString(30, u'0') + ") 30 karakterden uzun; numarayı elle giriniz.";
    EXPECT_THROW(
        {
            try {
                draftedRequest();
            } catch (const SaveRefused& refusal) {
                EXPECT_EQ(refusal.message(), tooLong);
                throw;
            }
        },
        SaveRefused);
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    expectMessage(tooLong);
    EXPECT_TRUE(request.save().editing());
    EXPECT_EQ(count("STOCKREQ", "COMPANYID = " + session().CompanyIdText()), 6) << "nothing more is stored";
}

/// Workstations that save requests at the same moment, each on its own connection, take numbers one after the other
/// and are asked nothing.
TEST_F(Transfers, RequestsSavedAtTheSameMomentTakeNumbersOneAfterTheOther) {
    constexpr int Workstations = 4;
    std::vector<SavedDocument> saved(Workstations);
    {
        std::vector<std::jthread> workstations;
        for (int workstation = 0; workstation < Workstations; ++workstation)
            workstations.emplace_back([&saved, workstation, address = address()] {
                db().open(address);
                EXPECT_NO_THROW(saved[workstation] = draftedRequest());
                db().close();
            });
    }
    QStringList numbers;
    for (const SavedDocument& request : saved) {
        numbers << request.number;
        EXPECT_THAT(request.notices, IsEmpty());
    }
    numbers.sort();
    EXPECT_THAT(numbers, ElementsAre("00001", "00002", "00003", "00004"));
}

TEST_F(ProductionTransfers, TheLotsThatARequestNamesAreScannedIntoItsLine) {
    requestPaperWithTwoLots(5); // the second holds only 4

    auto slip = transfer({});
    whenShown("TfrmStokTalepSelect", [this](Screen picker) {
        picker.focus("edBarkod").type("00001\n");
        EXPECT_THAT(picker.rows("dbgSecilen", {"SEC", "SQUANTITY"}), ElementsAre("Evet|0"));
        picker.type(QString::number(lot("L001")) + "\n");
        EXPECT_THAT(picker.rows("dbgSecilen", {"SQUANTITY"}), ElementsAre("3"));
        for (const auto& [scanned, refusal] : {std::pair{lot("L001"), "Lot Seçilmiş"},
                                               {lot("L002"), "Lot Bakiyesi Yetersiz"},
                                               {99999, "Kayıt Bulunamadı"}}) {
            expectMessage(refusal);
            picker.type(QString::number(scanned) + "\n");
        }
        EXPECT_EQ(picker.text("edBarkod"), "99999") << "the box keeps what was scanned, to be scanned over";
        picker.screenshot("request_picker_lots");
        picker.click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|3"))
        << "the scanned lot leaves, and no lot dialog asks for more";
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|3", "MERKEZ|L002|4", "SUBE|L001|3"));
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM STOCKREQITEM"), ElementsAre("3|2"));
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Transfers, ACustomersOrderTravelsOnATransferThatItsOrderLineCounts) {
    setParameter("ERPTYPE", "5913"); // the business that keeps stock by its customers
    const auto transferred = [] { return rows("SELECT ISNULL(FQUANTITY, 0) FROM ORDERSITEM"); };
    auto order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KALEM", 10});
    EXPECT_FALSE(order.save().editing());
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERS SET APPROVE = 1");
    }
    db().execute("ALTER TABLE STOCKTECPARAM ADD WIDTH FLOAT, GRAMS FLOAT"); // fields of the company's own
    insert("STOCKTECPARAM", {{"STOCKID", firm::Pen}, {"WIDTH", 120}, {"GRAMS", 80}});

    auto slip = transfer({});
    slip.enter({{"ACTNO", "120.001"}});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "QREM"}), ElementsAre("KALEM|10"));
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("4\t").click("BtnTamam");
    });
    slip.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("KALEM|4|Merkez Depo|Şube Depo"));
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(transferred(), ElementsAre("4"));
    EXPECT_THAT(rows("SELECT WIDTH, GRAMS FROM STOCKTRANSRECITEM"), ElementsAre("120|80"))
        << "the line takes the stock's width and weight per area";
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 4);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 304 AND DESCRIPTION LIKE '% - Sip. Fiş Ref. : %-1'"), 2);

    // Taken again, the order line changes its transfer line in place.
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"SQUANTITY", "SEC"}), ElementsAre("4|Evet"));
        picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t").click("BtnTamam");
    });
    slip.change().chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|6"));
    db().execute(
        "CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS "
        "IF EXISTS (SELECT 1 FROM inserted WHERE ROOT = 304 AND QENTRY > 0) RAISERROR('giriş yazılamadı', 16, 1)");
    expectMessage("giriş yazılamadı");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_THAT(transferred(), ElementsAre("4")) << "a failed save counts nothing";
    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(transferred(), ElementsAre("6"));

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_THAT(transferred(), ElementsAre("0"));
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 100);
}

TEST_F(ProductionTransfers, AnOrderLineLeavesFromTheLotThatTheOrderNamesForIt) {
    setParameter("ERPTYPE", "5913");
    auto order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KALEM", 10});
    enterLine(order, {"KAGIT", 4});
    EXPECT_FALSE(order.save().editing());
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE ORDERS SET APPROVE = 1");
    }
    // Each order line names a lot; the paper's is its second line's.
    for (const auto& [item, number] : {std::pair{1, "L001"}, {2, "L002"}})
        insert("STOCKLOTSTRANS", {{"ROOT", 103},
                                  {"ROOTID", order["RECEIPTID"].AsInteger()},
                                  {"ROOTRECEIPTITEMNO", item},
                                  {"STOCKLOTSID", lot(number)},
                                  {"ENTRYEXIT", 2},
                                  {"DEPOTID", firm::MainDepot},
                                  {"QUANTITY", 4}});

    auto slip = transfer({});
    slip.enter({{"ACTNO", "120.001"}});
    whenShown("TfrmOrderSelection", [](Screen picker) { picker.clickCell("dbgSecilen", 1, "SEC").click("BtnTamam"); });
    slip.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|4"));
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(lotBalances(), ElementsAre("MERKEZ|L001|6", "SUBE|L002|4"))
        << "the lot of the order line, not of the order's line with the transfer line's number";
}

class TransferPackages : public Transfers {
protected:
    /// A package of the production floor in a warehouse, with its content lines of (stock, quantity).
    static int package(const QString& number, int depot, const std::vector<std::pair<int, double>>& items) {
        const int id = 100 + count("PPACKAGE");
        insert("PPACKAGE", {{"COMPANYID", session().CompanyId},
                            {"CPERIODID", session().CPeriodId},
                            {"PPACKAGEID", id},
                            {"PPACKAGENO", number},
                            {"DEPOTIDENTRY", depot},
                            {"DEPOTIDEXIT", 0},
                            {"STATUS", 2}});
        int itemNo = 0;
        for (const auto& [stock, quantity] : items)
            insert("PPACKAGEITEM", {{"COMPANYID", session().CompanyId},
                                    {"CPERIODID", session().CPeriodId},
                                    {"PPACKAGEID", id},
                                    {"ITEMNO", ++itemNo},
                                    {"STOCKID", stock},
                                    {"GRADEID", 0},
                                    {"QUANTITY", quantity}});
        return id;
    }
};

TEST_F(TransferPackages, PackagesBecomeTheLinesAndMoveWithTheSlipUntilItIsDeleted) {
    package("P1", firm::MainDepot, {{firm::Pen, 10}, {firm::Notebook, 4}});
    package("P2", firm::MainDepot, {{firm::Pen, 6}});
    package("P3", firm::BranchDepot, {{firm::Pen, 1}});
    const auto where = [] { return rows("SELECT PPACKAGENO, DEPOTIDENTRY, DEPOTIDEXIT FROM PPACKAGE ORDER BY 1"); };
    auto slip = openTransfers();
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    for (const char* number : {"P1", "P2", "P1", "P3"})
        slip.addRow("grdPackages", {{"PPACKAGENO", number}});
    EXPECT_THAT(slip.rows("grdPackages", {"PPACKAGENO"}), ElementsAre("P1", "P2", "P3"))
        << "a package scanned twice stays once";
    answer(Ok).to("Yukardaki Paketlerin Bulunduğu Depo İle Transfer Çıkış Deposu Farklı");
    slip.save();
    slip.screenshot("stock_transfer_packages");
    EXPECT_THAT(slip.rows("grdPackages", {"PPACKAGENO", "STOCKNO", "QUANTITY"}),
                ElementsAre("P1|KALEM|10", "P2|KALEM|6"))
        << "the package in another warehouse leaves the slip; a row shows the package's first item";
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "QUANTITY2", "DEPOTIDEXIT", "DEPOTIDENTRY"}),
                ElementsAre("DEFTER|4|1|Merkez Depo|Şube Depo", "KALEM|16|2|Merkez Depo|Şube Depo"))
        << "a line a stock, counting its packages";
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), 16);
    EXPECT_THAT(where(), ElementsAre(QString("P1|%1|%2").arg(firm::BranchDepot).arg(firm::MainDepot),
                                     QString("P2|%1|%2").arg(firm::BranchDepot).arg(firm::MainDepot),
                                     QString("P3|%1|0").arg(firm::BranchDepot)));

    slip.change();
    answer(Yes).to("silinsin");
    slip.clickCell("grdPackages", 1, "PPACKAGENO").press("Ctrl+Del");
    slip.save();
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("DEFTER|4", "KALEM|10"));
    EXPECT_THAT(where(),
                ElementsAre(QString("P1|%1|%2").arg(firm::BranchDepot).arg(firm::MainDepot),
                            QString("P2|%1|0").arg(firm::MainDepot), QString("P3|%1|0").arg(firm::BranchDepot)))
        << "the package taken off is back where it was";

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_THAT(where(), ElementsAre(QString("P1|%1|0").arg(firm::MainDepot), QString("P2|%1|0").arg(firm::MainDepot),
                                     QString("P3|%1|0").arg(firm::BranchDepot)));
    EXPECT_EQ(count("STOCKTRANSFERPACK"), 0);
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 100);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(TransferPackages, EachScannedPackageLeavesANewRowForTheNextScan) {
    package("P1", firm::MainDepot, {{firm::Pen, 10}});
    package("P2", firm::MainDepot, {{firm::Pen, 6}});
    auto slip = openTransfers();
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}}).focus("grdPackages");
    for (const char* number : {"P1", "YOK", "P2", "P2"})
        slip.type(number).press("Enter");
    EXPECT_THAT(slip.rows("grdPackages", {"PPACKAGENO"}), ElementsAre("P1", "P2", ""))
        << "a number refused or scanned twice leaves the package before as it was";
    const GridView& packages = slip.grid("grdPackages");
    EXPECT_EQ(packages.dataSet()->State(), dsInsert);
    EXPECT_EQ(packages.FocusedColumn()->FieldName(), "PPACKAGENO");
    slip.screenshot("stock_transfer_scanned_packages");
    slip.save();
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|16")) << "the blank row is no package";
}

TEST_F(TransferPackages, ATypeThatMovesLotsToAnAccountRefusesTheSaveWithoutOneBeforeThePackagesAreTouched) {
    insert("DOCUMENTTYPE", {{"ROOT", 304}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "CARİ"}, {"LOTACTTRANS", true}});
    package("P1", firm::MainDepot, {{firm::Pen, 10}});
    package("P3", firm::BranchDepot, {{firm::Pen, 1}});
    auto slip = openTransfers();
    slip.add().enter({{"RECEIPTTYPE", "CARİ"}, {"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    for (const char* number : {"P1", "P3"})
        slip.addRow("grdPackages", {{"PPACKAGENO", number}});
    answer(Ok).to("Evrak türü cari transfer olduğundan Cari Seçiniz.");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_THAT(slip.rows("grdPackages", {"PPACKAGENO"}), ElementsAre("P1", "P3"));
}

TEST_F(Transfers, ASavedTransferBecomesASalesDispatchToItsAccount) {
    auto slip = transfer({{"KALEM", 3}});
    slip.enter({{"ACTNO", "120.001"}}).save();
    whenShown("TfrmStokTransferSec", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    whenShown("TfrmFISPARAMIKTARCLASS", [](Screen dispatch) {
        EXPECT_THAT(dispatch.rows("DBGDetail", {"CARDNO", "QUANTITY", "DEPOTID"}), ElementsAre("KALEM|3|Şube Depo"));
        EXPECT_EQ(dispatch.text("ACTNO"), "120.001");
        dispatch.screenshot("dispatch_of_transfer");
        dispatch.click("BTNKaydet").close();
    });
    slip.click("btnIrsaliyelestir");
    EXPECT_EQ(count("DELIVERY", "TRANSTYPE = 102"), 1);
    EXPECT_EQ(count("STOCKTRANSRECTRANS", "ROOT = 102 AND QUANTITY = 3"), 1);
}

/// The request lines offered are those of the focused transfer line's stock, from the first line focused as the
/// dialog opens.
TEST_F(Transfers, ALineThatIsThereAlreadyIsMatchedWithARequestLine) {
    auto request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    request.addLine({{"STOCKNO", "DEFTER"}, {"QUANTITY", "2"}, {"DEPOTID", "Merkez Depo"}});
    request.command("UstPanel");
    request.save();

    auto slip = transfer({{"KALEM", 4}, {"DEFTER", 2}});
    whenShown("TfrmMalzemeTalepMatch", [](Screen matching) {
        EXPECT_THAT(matching.rows("dbgKaynak", {"RECEIPTNO", "STOCKNO", "REMQTY"}), ElementsAre("00001|KALEM|6,00"));
        matching.click("btnSecAktar");
        EXPECT_THAT(matching.rows("dbgTrans", {"STOCKNO", "ROOTRECEIPTITEMNO", "QUANTITY"}), ElementsAre("KALEM|1|4"));
        EXPECT_THAT(matching.rows("dbgKaynak", {"SQUANTITY"}), ElementsAre("4"));
        matching.screenshot("request_matching");
        matching.clickCell("dbgDetail", 0, "STOCKNO").press("Down");
        EXPECT_THAT(matching.rows("dbgKaynak", {"RECEIPTNO", "STOCKNO", "REMQTY"}), ElementsAre("00001|DEFTER|2,00"));
        matching.click("btnSecAktar");
        matching.click("btnOk");
    });
    slip.chooseFromMenu("DBGDetail", "miMalzemeTalepEslestir");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_THAT(rows("SELECT I.DQUANTITY, I.STATUS, R.STATUS FROM STOCKREQITEM I JOIN STOCKREQ R ON "
                     "R.RECEIPTID = I.RECEIPTID ORDER BY I.ITEMNO"),
                ElementsAre("4|2|2", "2|3|2"))
        << "delivered in part, the first line stays open, and with it the request; the second, delivered exactly, closes";
}

class Shelves : public Transfers {
protected:
    Shelves() {
        db().execute("UPDATE STOCK SET FOLLOWSTOREHOUSE = 1 WHERE STOCKNO IN ('KALEM', 'DEFTER')");
        db().execute("UPDATE DEPOT SET STOREHOUSEDEPOT = 1");
        for (const auto& [id, depot] : {std::pair{1, firm::BranchDepot}, {2, firm::MainDepot}, {3, firm::BranchDepot}})
            insert("STOREHOUSE", {{"STOREHOUSEID", id},
                                  {"STOREHOUSENO", "R" + QString::number(id)},
                                  {"STOREHOUSENAME", "Raf " + QString::number(id)},
                                  {"DEPOTID", depot}});
    }

    /// What a document put on a shelf of the branch.
    static void shelved(int item, int stock, int shelf, double entry, double exit = 0) {
        insert("STOREHOUSETRANS", {{"ITEMNO", item},
                                   {"STOREHOUSEID", shelf},
                                   {"STOCKID", stock},
                                   {"ROOT", 302},
                                   {"ROOTID", 1},
                                   {"DEPOTID", firm::BranchDepot},
                                   {"QENTRY", entry},
                                   {"QEXIT", exit}});
    }

    static QStringList moves() {
        return rows("SELECT ITEMNO, ROOTID, STOCKID, STOREHOUSEID, QENTRY, QEXIT FROM STOREHOUSETRANS WHERE ROOT = 361 "
                    "ORDER BY ROOTID");
    }
};

TEST_F(Shelves, WhatAShelfHoldsMovesToAnotherShelfOfItsWarehouse) {
    shelved(1, firm::Pen, 1, 7);
    shelved(2, firm::Notebook, 1, 3);
    shelved(3, firm::Notebook, 3, 2, 2); // taken off again: no shelf stock
    auto list = openCard("frmRafStokListesi", 361);
    list.click("btnGetir");
    EXPECT_THAT(list.rows("dbgRafGirisleri"), IsEmpty()) << "an empty value searches nothing";
    list.fill("cbKriter", "Stok No").fill("edbarkod", "ZZZ");
    expectMessage("Bu kritere ait stok Raflarda bulunamadı!");
    list.click("btnGetir");
    list.fill("cbKriter", "Depo No").fill("edbarkod", "SUBE").click("btnGetir");
    EXPECT_THAT(list.rows("dbgRafGirisleri", {"STOCKNO", "STOREHOUSEID", "DEPOTNO", "BAKIYE"}),
                ElementsAre("DEFTER|R1 - Raf 1|SUBE|3,00", "KALEM|R1 - Raf 1|SUBE|7,00"));
    EXPECT_EQ(list.text("edbarkod"), "");
    list.screenshot("shelf_stock_list");

    // A shelf of another warehouse is refused and writes nothing; No keeps the old shelf.
    answer(Yes).to("Seçili satırın Rafı değiştirilecek!");
    expectMessage(" Nolu Lot için Seçtiğiniz rafın tanımlı deposu fişte seçili depodan farklı!");
    list.clickCell("dbgRafGirisleri", 1, "STOREHOUSEID").type("R2\t");
    EXPECT_THAT(moves(), IsEmpty());
    answer(No).to("Seçili satırın Rafı değiştirilecek!");
    list.clickCell("dbgRafGirisleri", 1, "STOREHOUSEID").type("R3\t");
    EXPECT_THAT(list.rows("dbgRafGirisleri", {"STOREHOUSEID"}), ElementsAre("R1 - Raf 1", "R1 - Raf 1"));
    EXPECT_THAT(moves(), IsEmpty());

    answer(Yes).to("Seçili satırın Rafı değiştirilecek!");
    list.clickCell("dbgRafGirisleri", 1, "STOREHOUSEID").type("R3\t");
    EXPECT_THAT(moves(), ElementsAre("1|1|41|1|0|7", "1|2|41|3|7|0"));
    list.fill("cbKriter", "Lot Ref").fill("edbarkod", "0").click("btnGetir");
    EXPECT_THAT(list.rows("dbgRafGirisleri", {"STOCKNO", "STOREHOUSEID", "BAKIYE"}),
                ElementsAre("DEFTER|R1 - Raf 1|3,00", "KALEM|R3 - Raf 3|7,00"));

    // All listed rows go to the chosen shelf, numbered in list order.
    answer(Yes).to("Tüm Raflar kalıcı olarak değiştirilecek!");
    list.fill("cbRaflar", "R3").click("btnApply");
    EXPECT_THAT(moves(), ElementsAre("1|1|41|1|0|7", "1|2|41|3|7|0", "1|3|42|1|0|3", "1|4|42|3|3|0", "2|5|41|3|0|7",
                                     "2|6|41|3|7|0"));
    EXPECT_THAT(list.rows("dbgRafGirisleri", {"STOREHOUSEID"}), ElementsAre("R3 - Raf 3", "R3 - Raf 3"));

    answer(Yes).to("Tüm Raflar kalıcı olarak değiştirilecek!");
    expectMessage(" Nolu Lot için Seçtiğiniz rafın tanımlı deposu fişte seçili depodan farklı!");
    list.fill("cbRaflar", "R2").click("btnApply");
    EXPECT_EQ(moves().size(), 6) << "a refused run writes none of its rows";
}

TEST_F(Shelves, LinesNotYetOnOrOffTheirShelvesAreListedWithWhatIsMissing) {
    // A day after the firm's opening stock, which lies on the period's first day, whichever day the test runs.
    const QString start = shownThisYear(1, 2);
    setParameter("RAFBASTARIHI", start);
    auto slip = transfer({{"KALEM", 10}});
    slip.enter({{"TRANSDATE", start}}).save();
    const int id = db().scalar("SELECT MAX(RECEIPTID) FROM STOCKTRANSREC").toInt();
    insert("STOREHOUSETRANS", {{"ITEMNO", 1},
                               {"STOREHOUSEID", 1},
                               {"STOCKID", firm::Pen},
                               {"ROOT", 304},
                               {"ROOTID", id},
                               {"ROOTRECEIPTITEMNO", 1},
                               {"DEPOTID", firm::BranchDepot},
                               {"QENTRY", 6}});
    insert("STOREHOUSETRANS", {{"ITEMNO", 2},
                               {"STOREHOUSEID", 2},
                               {"STOCKID", firm::Pen},
                               {"ROOT", 304},
                               {"ROOTID", id},
                               {"ROOTRECEIPTITEMNO", 1},
                               {"DEPOTID", firm::MainDepot},
                               {"QEXIT", 7}});
    auto list = openCard("frmRaflanmamis", 363);
    EXPECT_THAT(list.rows("dbgRaflanmamis", {"ROOT", "STOCKNO", "QUANTITY", "DEPOTID"}),
                testing::UnorderedElementsAre("Stok Transfer Fişi|KALEM|3,00|Merkez Depo",
                                              "Stok Transfer Fişi|KALEM|4,00|Şube Depo"));
    list.screenshot("unshelved_lines");
    bool opened = false;
    mnuMenu().item("actfrmStokTransfer", "Stok Transfer Fişi").tag(304);
    whenShown("TfrmStokTransfer", [&](Screen source) {
        opened = true;
        source.close();
    });
    list.click("btnApply");
    EXPECT_TRUE(opened) << "\"Kaynak\" opens the document of the row";
    mnuMenu().Clear();
}

} // namespace
} // namespace kavrel
