#include "production/deliveries/delivery_requests.h"
#include "production/jobs/receipt_saving.h"
#include "production/packages/package_picker.h"
#include "production/packages/package_ports.h"
#include "production/packages/package_rules.h"

#include "core/settings/settings.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/document_withdraw.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "forms/cards/user_fields.h"
#include "forms/selections/tick_list_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "stock/stock_card/stock_card_ports.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/announcements.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/packing/packing_station.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <QTest>
#include <functional>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(PackageNumbers, CountOnInTheirTrailingDigits) {
    const std::vector<std::pair<QString, QString>> cases{
        {"A0009", "A0010"}, {"PK19", "PK20"}, {"P0099", "P0100"}, {"P0100", "P0101"}, {"2612290009", "2612290010"},
        {"KOLI", "KOLI"},   {"", ""},         {"A10", "A11"},     {"9", "10"}};
    for (const auto& [number, next] : cases)
        EXPECT_EQ(production::nextPackageNo(number), next) << number.toStdString();
}

TEST(PackageNumbers, AnOrderLineTakesAtMostWhatRemainsAndEachScanOneMore) {
    EXPECT_EQ(production::chosenOrderQuantity(4, 3), 3);
    EXPECT_EQ(production::chosenOrderQuantity(-1, 3), 0);
    double chosen = 0;
    for (int scan = 0; scan < 3; ++scan)
        chosen = production::scannedOrderQuantity(chosen, 2);
    EXPECT_EQ(chosen, 2) << "three scans of a line with two remaining";
}

/// Notebooks made under job order IE-1 by receipt UF-1 as lot L1, packed ten a box that takes a kilo of paper.
class Packaging : public TradingTest {
protected:
    static constexpr int JobOrder = 701, Receipt = 711, Lot = 721, OtherLot = 722, Box = 731;

    Packaging() {
        IniWriteString("ComPortSetCT", "TeraziVar", "H"); // a workstation without a scale
        insert("STOCKLOTS", {{"STOCKLOTSID", Lot}, {"STOCKID", firm::Notebook}, {"LOTNO", "L1"}, {"GRADEID", 0}});
        insert("STOCKLOTS", {{"STOCKLOTSID", OtherLot}, {"STOCKID", firm::Notebook}, {"LOTNO", "L2"}, {"GRADEID", 0}});
        insert("PJOBORDERPROT", {{"RECEIPTID", JobOrder},
                                 {"RECEIPTNO", "IE-1"},
                                 {"STOCKID", firm::Notebook},
                                 {"QUANTITY", 40},
                                 {"ACTID", firm::Customer}});
        insert("PRECEIPTOT", {{"RECEIPTID", Receipt},
                              {"RECEIPTNO", "UF-1"},
                              {"PJOBORDERID", JobOrder},
                              {"STOCKID", firm::Notebook},
                              {"GRADEID", 0},
                              {"STOCKLOTSID", Lot},
                              {"QUANTITY", 40},
                              {"DEPOTID", firm::MainDepot}});
        insert("STOCKPACKAGE", {{"STOCKPACKAGEID", Box}, {"PACKAGENAME", "Koli 10"}});
        insert("STOCKPACKAGESTOCK", {{"STOCKPACKAGEID", Box},
                                     {"STOCKID", firm::Paper},
                                     {"GRADEID", 0},
                                     {"QUANTITY", 1},
                                     {"DEPOTID", firm::MainDepot},
                                     {"PACKAGESTOCK", false}});
        insert("STOCKPACKAGESTOCK", {{"STOCKPACKAGEID", Box},
                                     {"STOCKID", firm::Notebook},
                                     {"GRADEID", 0},
                                     {"QUANTITY", 10},
                                     {"PACKAGESTOCK", true}});
    }

    static CardDriver openPackages() { return openCard("frmPPackage", 8081); }

    static CardDriver newPackage(const CardDriver::Entries& more = {}) {
        CardDriver packages = openPackages();
        packages.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
        packages.enter(more);
        return packages;
    }

    static QStringList movements() {
        return rows("SELECT T.TRANSTYPE, S.STOCKNO, T.DEPOTID, T.QENTRY, T.QEXIT, ISNULL(T.STOCKLOTSID, 0), "
                    "T.ROOTRECEIPTITEMNO FROM STOCKTRANS T JOIN STOCK S ON S.STOCKID = T.STOCKID WHERE T.ROOT = 8081 "
                    "ORDER BY T.TRANSTYPE, T.ROOTRECEIPTITEMNO, T.QEXIT DESC");
    }

    static int packageId(const CardDriver& packages) { return packages["PPACKAGEID"].AsInteger(); }
};

TEST_F(Packaging, ALotFillsItsLineAndTheBoxTakesItsPaperOnceWhateverTheSaves) {
    CardDriver packages = newPackage({{"STOCKPACKAGEID", "Koli 10"}});
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "6"}});
    EXPECT_THAT(packages.lines({"STOCKNO", "PJOBORDERNO", "PJOBENTRYNO", "LOTNO", "QUANTITY"}),
                ElementsAre("DEFTER|IE-1|UF-1|L1|6"))
        << "the lot's production receipt gives the stock and the job order";
    expectMessage("Stoğun Paket İçi Miktarı 10 Olmalı. \r Paket İçinde 6 Var.");
    packages.save();
    EXPECT_TRUE(packages.editing()) << "the box holds ten";

    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}});
    packages.save();
    EXPECT_FALSE(packages.editing());
    EXPECT_EQ(packages["PPACKAGENO"].AsString(), "00000001") << "the first of the counter";
    EXPECT_EQ(packages["STATUS"].AsInteger(), 2);
    EXPECT_THAT(movements(), ElementsAre("3540|KAGIT|31|0|1|0|-1")) << "no transfer without its switch";
    EXPECT_EQ(onHand("KAGIT"), 199);
    packages.screenshot("packaging");

    packages.change().save();
    EXPECT_THAT(movements(), ElementsAre("3540|KAGIT|31|0|1|0|-1")) << "a second save replaces the first";
    packages.change().enter({{"STOCKPACKAGEID", ""}}).save();
    EXPECT_THAT(movements(), IsEmpty()) << "a package that no longer has a box uses no paper";
    packages.change().enter({{"STOCKPACKAGEID", "Koli 10"}}).save();

    packages.add();
    EXPECT_EQ(packages.text("ACTNO"), "120.001") << "the next package keeps the customer";
    EXPECT_EQ(packages["STOCKPACKAGEID"].AsInteger(), Box);
    EXPECT_EQ(packages["DEPOTIDENTRY"].AsInteger(), firm::BranchDepot);
    answer(Yes).to("Vazgeçmek");
    packages.cancel();
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Packaging, TheTransferSwitchMovesEachLineAndNeedsBothWarehouses) {
    setSwitch("YESNO_PPACKAGESTTRANS");
    CardDriver packages = openPackages();
    packages.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}});
    expectMessage("Giriş Depo Yazınız");
    packages.save();
    packages.enter({{"DEPOTIDENTRY", "Şube Depo"}}).save();
    EXPECT_THAT(movements(), ElementsAre("3539|DEFTER|31|0|4|721|1", "3539|DEFTER|32|4|0|721|1"));
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 4);

    // Shelf rows go with the package only once the delete is confirmed.
    insert("STOREHOUSETRANS", {{"ITEMNO", 1},
                               {"STOREHOUSEID", 1},
                               {"STOCKID", firm::Notebook},
                               {"ROOT", 8081},
                               {"ROOTID", packageId(packages)},
                               {"QENTRY", 4}});
    answer(No).to("Silmek");
    packages.remove();
    EXPECT_EQ(count("STOREHOUSETRANS", "ROOT = 8081"), 1) << "a refused delete changes nothing";
    EXPECT_EQ(count("PPACKAGE"), 1);
    answer(Yes).to("Silmek");
    packages.remove();
    EXPECT_EQ(count("STOREHOUSETRANS", "ROOT = 8081"), 0);
    EXPECT_THAT(movements(), IsEmpty());
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 0);
}

TEST_F(Packaging, LinesComeByProductionReceiptAndLotsOnlyAfterTheirFinalControl) {
    setSwitch("YESNO_PACKPRECEIPT");
    setSwitch("YESNO_PAKETLEMEDEFINALKONTROL");
    CardDriver packages = newPackage();
    packages.addLine({{"PJOBENTRYID", "UF-1"}});
    EXPECT_THAT(packages.lines({"STOCKNO", "PJOBORDERNO", "LOTNO", "QUANTITY"}), ElementsAre("DEFTER|IE-1|L1|40"))
        << "the receipt gives its stock, job order, lot and quantities";
    packages.save();
    closeAllForms();

    setSwitch("YESNO_PACKPRECEIPT", false);
    CardDriver byLot = newPackage();
    expectMessage("Lotun Final Kontrolü Yapılmamış. İşlem Yapamazsınız.");
    EXPECT_TRUE(guarded([&] { byLot.addLine({{"LOTNO", "L1"}}); })) << "a refusal that the user was told of";
    EXPECT_THAT(byLot.lines({"LOTNO"}), testing::Not(testing::Contains("L1")));
    insert("PPROTECCONTT", {{"RECEIPTID", 1}, {"STOCKLOTSID", Lot}, {"TRANSTYPE", 8050}});
    byLot.addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}});
    EXPECT_THAT(byLot.lines({"STOCKNO", "LOTNO", "QUANTITY"}), testing::Contains("DEFTER|L1|2"));
    answer(Yes).to("Vazgeçmek");
    byLot.cancel();
}

TEST_F(Packaging, GradedOutputAndLotTrackedStockCannotBePackedByTheirStockAlone) {
    setSwitch("YESNO_PPACKGRADEZERO");
    setSwitch("YESNO_PPACKAGESTTRANS");
    insert("STOCKLOTS", {{"STOCKLOTSID", 723}, {"STOCKID", firm::Notebook}, {"LOTNO", "L3"}, {"GRADEID", 0}});
    insert("PRECEIPTOT", {{"RECEIPTID", 713},
                          {"RECEIPTNO", "UF-3"},
                          {"STOCKID", firm::Notebook},
                          {"GRADEID", 5},
                          {"STOCKLOTSID", 723},
                          {"QUANTITY", 5}});
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Notebook);
    CardDriver packages = newPackage();
    expectMessage("Nitelikli Malzeme Paketleyemezsiniz");
    EXPECT_TRUE(guarded([&] { packages.addLine({{"LOTNO", "L3"}}); }));
    EXPECT_THAT(packages.lines({"LOTNO"}), testing::Not(testing::Contains("L3"))) << "its receipt made it graded";
    expectMessage("Seçtiğini Stok Lot Takipli");
    EXPECT_TRUE(guarded([&] { packages.addLine({{"STOCKNO", "DEFTER"}}); }));
    EXPECT_THAT(packages.lines({"STOCKNO"}), testing::Not(testing::Contains("DEFTER")))
        << "a tracked stock needs its lot";
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "1"}});
    EXPECT_THAT(packages.lines({"STOCKNO", "LOTNO"}), testing::Contains("DEFTER|L1"));
    answer(Yes).to("Vazgeçmek");
    packages.cancel();
}

TEST_F(Packaging, ALineOpensTheSubcontractJobOrderThatItWasMadeUnder) {
    insert("PJOBORDERPROTE", {{"RECEIPTID", 741},
                              {"RECEIPTNO", "FE-9"},
                              {"ACTID", firm::Supplier},
                              {"STOCKID", firm::Notebook},
                              {"QUANTITY", 5}});
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}, {"PJOBORDERIDE", "FE-9"}}).save();
    packages.chooseFromMenu("DBGDetail", "miIsemrineGit");
    Form* opened = nullptr;
    for (Form* form : packages.form().all<Form>())
        if (form->Showing() && form->Caption().startsWith("Fason İşemirleri"))
            opened = form;
    ASSERT_TRUE(opened) << "the subcontract job order's card";
    const CardDriver order{Screen(*opened)};
    EXPECT_EQ(order["RECEIPTNO"].AsString(), "FE-9");
    EXPECT_EQ(order["ACTID"].AsInteger(), firm::Supplier);
}

TEST_F(Packaging, AShippedPackageCanBeNeitherChangedNorDeleted) {
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}});
    packages.save();
    seedDocuments([&] { db().execute("UPDATE PPACKAGE SET STATUS = 3"); });
    expectMessage("Bu Paket Sevk Edilmiş. Değiştiremezsiniz");
    packages.change();
    EXPECT_FALSE(packages.editing());
    expectMessage("Bu Paket Sevk Edilmiş. Silemezsiniz");
    packages.remove();
    EXPECT_EQ(count("PPACKAGE"), 1);
}

TEST_F(Packaging, SerialNumbersArePackedOnceAndOnlyWhileActive) {
    insert("STOCKSERIES", {{"STOCKSERIESID", 801}, {"STOCKID", firm::Pen}, {"SERIESNO", "S-1"}, {"STATUS", 2}});
    insert("STOCKSERIES", {{"STOCKSERIESID", 802}, {"STOCKID", firm::Pen}, {"SERIESNO", "S-2"}, {"STATUS", 3}});
    insert("STOCKSERIES", {{"STOCKSERIESID", 803}, {"STOCKID", firm::Pen}, {"SERIESNO", "S-3"}, {"STATUS", 2}});
    // S-3 sits in an older package only as part of a repacked one, which does not count.
    insert("PPACKAGEITEM", {{"PPACKAGEID", 901},
                            {"ITEMNO", 1},
                            {"STOCKID", firm::Pen},
                            {"STOCKSERIESID", 803},
                            {"PPACKAGEIDSOURCE", 902}});
    CardDriver packages = newPackage();
    packages.fill("edtSeriNo", "S-1");
    expectMessage("Bu Seri Daha Önce Okutulmuş");
    packages.fill("edtSeriNo", "").fill("edtSeriNo", "S-1");
    expectMessage("Seri Aktif Değil.");
    packages.fill("edtSeriNo", "S-2");
    expectMessage("Seri Noya ulaşılamadı");
    packages.fill("edtSeriNo", "S-9");
    packages.fill("edtSeriNo", "S-3");
    EXPECT_THAT(packages.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|1", "KALEM|1"));
    packages.save();
    const int first = packageId(packages);

    CardDriver second = newPackage();
    expectMessage(QString("Bu Seri %1 Referanslı Pakette Okutulmuş").arg(first));
    second.fill("edtSeriNo", "S-1");
    EXPECT_THAT(second.lines({"STOCKNO"}), IsEmpty());
}

TEST_F(Packaging, ARepackedPackageBringsAllItsLinesAndStaysClosedWhileItIsHeld) {
    CardDriver source = newPackage();
    source.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}});
    source.addLine({{"LOTNO", "L2"}, {"QUANTITY", "3"}});
    source.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "2"}});
    source.save();
    const int sourceId = packageId(source);

    CardDriver packages = newPackage();
    TfrmupFisForm& form = packages.slip();
    form.tmpDetail.Append();
    form.tmpDetail["PPACKAGEIDSOURCE"] = sourceId;
    form.tmpDetail.CheckBrowseMode();
    EXPECT_THAT(packages.lines({"STOCKNO", "LOTNO", "QUANTITY"}),
                ElementsAre("DEFTER|L1|4", "DEFTER|L2|3", "KALEM||2"));
    packages.save();
    EXPECT_THAT(rows("SELECT STATUS FROM PPACKAGE WHERE PPACKAGEID = :ID", {sourceId}), ElementsAre("3"));

    packages.change();
    form.tmpDetail.First();
    form.tmpDetail.Delete();
    EXPECT_THAT(packages.lines({"STOCKNO"}), IsEmpty()) << "the lines of a repacked package go together";
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "1"}});
    packages.save();
    EXPECT_THAT(rows("SELECT STATUS FROM PPACKAGE WHERE PPACKAGEID = :ID", {sourceId}), ElementsAre("2"));
}

TEST_F(Packaging, AQuickSplitPacksALotIntoEqualPackagesEachWithItsOwnTransfer) {
    setSwitch("YESNO_PPACKAGESTTRANS");
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}}).save();
    whenShown("TfrmPPackageFast", [this](Screen split) {
        split.fill("ACTNO", "120.001").fill("edtLOTNO", "L1");
        EXPECT_EQ(split.text("STOCKNO"), "DEFTER");
        EXPECT_EQ(split.text("PJOBENTRYNO"), "UF-1");
        EXPECT_EQ(split.text("QUANTITY"), "40") << "what the receipt produced";
        split.fill("QUANTITYPACK", "10").fill("PACKCOUNT", "5").fill("EdtPaketNo", "P0099");
        expectMessage("Yazdığınız Paket içi Miktar ve Paket Sayısı Miktardan Fazla");
        split.click("btnOk");
        split.fill("PACKCOUNT", "4");
        split.screenshot("quick_packages");
        split.click("btnOk");
    });
    packages.click("btnFastPackage");
    EXPECT_THAT(rows("SELECT P.PPACKAGENO, P.DEPOTIDEXIT, P.DEPOTIDENTRY, I.STOCKLOTSID, I.QUANTITY, I.PJOBENTRYID "
                     "FROM PPACKAGE P JOIN PPACKAGEITEM I ON I.PPACKAGEID = P.PPACKAGEID WHERE P.PPACKAGENO LIKE 'P%' "
                     "ORDER BY 1"),
                ElementsAre("P0099|31|32|721|10|711", "P0100|31|32|721|10|711", "P0101|31|32|721|10|711",
                            "P0102|31|32|721|10|711"));
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 8081 AND TRANSTYPE = 3539 AND STOCKLOTSID = 721 AND "
                                  "(QENTRY = 10 AND DEPOTID = 32 OR QEXIT = 10 AND DEPOTID = 31)"),
              8)
        << "each package moves its own line, not the one open in the window";
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 41);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Packaging, AQuickSplitOfTheWholeQuantityIntoFractionsIsAccepted) {
    CardDriver packages = openPackages();
    whenShown("TfrmPPackageFast", [](Screen split) {
        split.fill("edtLOTNO", "L1").fill("QUANTITY", "0,3").fill("QUANTITYPACK", "0,1").fill("PACKCOUNT", "3");
        split.click("btnOk");
    });
    packages.click("btnFastPackage");
    EXPECT_THAT(rows("SELECT QUANTITY FROM PPACKAGEITEM ORDER BY PPACKAGEID"), ElementsAre("0.1", "0.1", "0.1"));
}

TEST_F(Packaging, AQuickSplitThatFailsWritesNoPackage) {
    const int next = db().scalar("DECLARE @ID INT EXEC DBO.GETTABLEMAXVALUE 'PPACKAGE', 'PPACKAGEID', @ID OUTPUT "
                                 "SELECT @ID")
                         .toInt();
    // The third package's line finds its place taken.
    insert("PPACKAGEITEM", {{"PPACKAGEID", next + 3}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}});
    CardDriver packages = openPackages();
    whenShown("TfrmPPackageFast", [](Screen split) {
        split.fill("edtLOTNO", "L1").fill("QUANTITY", "40").fill("QUANTITYPACK", "10").fill("PACKCOUNT", "4");
        split.click("btnOk");
    });
    expectMessage("PPACKAGEITEM");
    packages.click("btnFastPackage");
    EXPECT_EQ(count("PPACKAGE"), 0);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 8081"), 0);
}

/// The product of a receipt, by its movements: lot, movement type, quantity and warehouse.
QStringList madeByReceipts() {
    return CompanyTest::rows("SELECT L.LOTNO, T.TRANSTYPE, T.QENTRY, T.QUANTITY2, T.DEPOTID FROM STOCKTRANS T JOIN "
                             "STOCKLOTS L ON L.STOCKLOTSID = T.STOCKLOTSID WHERE T.ROOT = 8023 ORDER BY L.LOTNO");
}

TEST_F(Packaging, AReceiptMakesItsLotOnceAndBooksItsProductAsItStands) {
    CardDriver receipts = openCard("frmPReceiptO", production::ReceiptKind);
    receipts.add().enter({{"RECEIPTNO", "UF-5"}, {"PJOBORDERRECEIPTNO", "IE-1"}});
    receipts.enter({{"LOTNO", "L5"}, {"DEPOTID", "Merkez Depo"}, {"QUANTITY", "-1"}});
    expectMessage("Miktar Giriniz");
    receipts.save();
    EXPECT_TRUE(receipts.editing());
    EXPECT_EQ(count("PRECEIPTOT"), 1) << "only the receipt of the fixture";

    receipts.enter({{"QUANTITY", "12"}, {"QUANTITY2", "3"}}).save();
    ASSERT_FALSE(receipts.editing());
    EXPECT_THAT(madeByReceipts(), ElementsAre("L5|3546|12|3|31"));
    EXPECT_EQ(
        receipts["STOCKLOTSID"].AsInteger(),
        db().scalar("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = 'L5' AND STOCKID = :S", firm::Notebook).toInt())
        << "the receipt names the lot that it made";
    receipts.screenshot("production_receipt_card");

    receipts.change().enter({{"QUANTITY", "15"}}).save();
    EXPECT_THAT(madeByReceipts(), ElementsAre("L5|3546|15|3|31")) << "the change replaces the movement";
    EXPECT_EQ(count("STOCKLOTS", "LOTNO = 'L5'"), 1) << "and keeps the lot";
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 65);

    DocumentDraft empty{.header = {{"RECEIPTNO", "UF-6"}, {"STOCKID", firm::Notebook}, {"DEPOTID", firm::MainDepot}}};
    production::draftAsReceipt(empty);
    EXPECT_THROW(
        {
            try {
                saveDocument(empty);
            } catch (const SaveRefused& refusal) {
                EXPECT_EQ(refusal.message(), "Miktar Giriniz");
                throw;
            }
        },
        SaveRefused);
    EXPECT_EQ(count("PRECEIPTOT"), 2);
}

/// A lot number typed on a receipt names its lot: one of the product and grade that has it already is taken, as the
/// lot's rules take it, and a number at its column's width is kept whole; a longer one is refused.
TEST_F(Packaging, AReceiptsTypedLotNumberNamesOneLot) {
    const auto write = [](const QString& number, const QString& lotNo) {
        DocumentDraft receipt{.header = {{"RECEIPTNO", number},
                                         {"TRANSDATE", QDate::currentDate()},
                                         {"PJOBORDERID", JobOrder},
                                         {"STOCKID", firm::Notebook},
                                         {"GRADEID", 0},
                                         {"LOTNO", lotNo},
                                         {"QUANTITY", 2},
                                         {"DEPOTID", firm::MainDepot},
                                         {"STATUS", 2}}};
        production::draftAsReceipt(receipt);
        return saveDocument(receipt);
    };
    const SavedDocument again = write("UF-7", "L2");
    EXPECT_EQ(count("STOCKLOTS", "LOTNO = 'L2'"), 1);
    EXPECT_EQ(again.header["STOCKLOTSID"].toInt(), OtherLot) << "the receipt enters the lot that has the number";
    withdrawDocument({.kind = production::ReceiptKind, .id = again.id, .table = "PRECEIPTOT"});
    EXPECT_EQ(count("STOCKLOTS", "LOTNO = 'L2'"), 1) << "a lot's card entered by hand stays with its number";

    // The lots' rule numbers a receipt of the card "0 0", the number that the receipt UF-1's lot has by then.
    insert("UPSYSPARAM", {{"GROUPID", 1},
                          {"UPSYSPARAMID", 900},
                          {"PARAMNAME", "YESNO_LOTNOBATCHNOORDERNOPR"},
                          {"PARAMVALUE", "20"},
                          {"TABSHEETNAME", "Üretim Girişleri"}});
    db().execute("UPDATE STOCKLOTS SET LOTNO = '0 0' WHERE STOCKLOTSID = :ID", Lot);
    EXPECT_EQ(write("UF-10", "L9").header["STOCKLOTSID"].toInt(), Lot);
    EXPECT_THAT(rows("SELECT LOTNO FROM STOCKLOTS WHERE STOCKLOTSID = :ID", {Lot}), ElementsAre("0 0"))
        << "the lot of another receipt keeps its number";
    db().execute("DELETE FROM UPSYSPARAM WHERE UPSYSPARAMID = 900");

    const QString widest(30, u'Ş');
    write("UF-8", widest);
    EXPECT_EQ(count("STOCKLOTS", "LOTNO = '" + widest + "'"), 1);

    const QStringList before = savedDocumentRows({"STOCKLOTS"});
    try {
        write("UF-9", widest + "X");
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(), "LOTNO en çok 30 karakter olabilir.");
    }
    expectSameRows(before, savedDocumentRows({"STOCKLOTS"}));
}

/// A deleted receipt's lot goes with it unless a table names it: one made while the program runs, as an upgrade adds
/// one, as well as those that it had when it first asked.
TEST_F(Packaging, ADeletedReceiptsLotStaysWhereATableMadeSinceNamesIt) {
    const auto writtenAndDeleted = [](const QString& number, bool noted) {
        DocumentDraft receipt{.header = {{"RECEIPTNO", number},
                                         {"TRANSDATE", QDate::currentDate()},
                                         {"PJOBORDERID", JobOrder},
                                         {"STOCKID", firm::Notebook},
                                         {"GRADEID", 0},
                                         {"LOTNO", ""},
                                         {"QUANTITY", 2},
                                         {"DEPOTID", firm::MainDepot},
                                         {"STATUS", 2}}};
        production::draftAsReceipt(receipt);
        const SavedDocument saved = saveDocument(receipt);
        const int lot = saved.header["STOCKLOTSID"].toInt();
        EXPECT_GT(lot, 0) << number;
        if (noted)
            db().execute("INSERT INTO LOTNOTE VALUES (:CI, :ID)", session().CompanyId, lot);
        withdrawDocument({.kind = production::ReceiptKind, .id = saved.id, .table = "PRECEIPTOT"});
        return count("STOCKLOTS", "STOCKLOTSID = " + QString::number(lot));
    };
    EXPECT_EQ(writtenAndDeleted("UF-11", false), 0) << "named by nothing but its receipt";
    // Made by another workstation, as an upgrade that runs meanwhile makes it.
    const quint64 mark = db().rowsChangeMark({"INFORMATION_SCHEMA.COLUMNS"});
    sql::Connection(db().address()).execute("CREATE TABLE LOTNOTE (COMPANYID INT, STOCKLOTSID INT)");
    changedMark(db(), {"INFORMATION_SCHEMA.COLUMNS"}, mark);
    EXPECT_EQ(writtenAndDeleted("UF-12", true), 1) << "named by a note";
}

TEST_F(Packaging, AReceiptThatPackagesWereFilledFromStays) {
    insert("PPACKAGE", {{"PPACKAGEID", 1}, {"PPACKAGENO", "PK1"}, {"STATUS", 2}});
    insert("PPACKAGEITEM", {{"PPACKAGEID", 1},
                            {"ITEMNO", 1},
                            {"STOCKID", firm::Notebook},
                            {"STOCKLOTSID", Lot},
                            {"PJOBENTRYID", Receipt},
                            {"QUANTITY", 4}});
    const QStringList before = savedDocumentRows();
    try {
        withdrawDocument({.kind = production::ReceiptKind, .id = Receipt, .table = "PRECEIPTOT", .formCode = 8023});
        ADD_FAILURE() << "deleted";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(), "Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz");
    }
    expectMessage("Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz");
    openCard("frmPReceiptO", production::ReceiptKind).goTo("RECEIPTID", Receipt).remove();
    expectSameRows(before, savedDocumentRows());
}

// A receipt posted at a work station also used up a material from its lot, and refused two of the forty made.
TEST_F(Packaging, AChangeOnTheCardKeepsWhatAWorkStationPostedBesideTheProduct) {
    setParameter("DEPOTID_RED", QString::number(firm::BranchDepot));
    seedDocuments([] {
        db().execute("UPDATE PRECEIPTOT SET QREFUSE = 2, STATUS = 2, TRANSDATE = :DAY WHERE RECEIPTID = :ID",
                     QDate::currentDate(), Receipt);
    });
    insert("PRECEIPTOM", {{"RECEIPTID", Receipt},
                          {"ITEMNO", 1},
                          {"STOCKID", firm::Paper},
                          {"QUANTITY", 0.5},
                          {"QUANTITYSUM", 20},
                          {"DEPOTID", firm::MainDepot}});
    insert("STOCKLOTSTRANS", {{"ROOT", 8023},
                              {"ROOTID", Receipt},
                              {"ROOTRECEIPTNO", "UF-1"},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"TRANSDATE", QDate::currentDate()},
                              {"STOCKLOTSID", OtherLot},
                              {"QUANTITY", 20},
                              {"ENTRYEXIT", 2}});
    int line = 0;
    const auto movement = [&](int item, int stock, int depot, int type, double in, double out, const QString& text) {
        insert("STOCKTRANS", {{"STOCKID", stock},
                              {"TRANSDATE", QDate::currentDate()},
                              {"ITEMNO", 100 + ++line}, // after the firm's openings of the day
                              {"TRANSTYPE", type},
                              {"DESCRIPTION", text},
                              {"ROOT", 8023},
                              {"ROOTID", Receipt},
                              {"ROOTRECEIPTNO", "UF-1"},
                              {"ROOTRECEIPTITEMNO", item},
                              {"DEPOTID", depot},
                              {"GRADEID", 0},
                              {"STOCKLOTSID", stock == firm::Notebook ? Lot : 0},
                              {"UNITID", 1},
                              {"QENTRY", in},
                              {"QEXIT", out}});
    };
    movement(0, firm::Notebook, firm::MainDepot, 3546, 38, 0, "UF-1 No.Ürt.Fisi");
    movement(0, firm::Notebook, firm::BranchDepot, 3546, 2, 0, "UF-1 No.Ürt.Fisi");
    movement(1, firm::Paper, firm::MainDepot, 3540, 0, 20, "UF-1 Nolu üretim bildirimi");
    const QStringList before = withoutOwnColumns(savedDocumentRows(), {{"PRECEIPTOT", {"DESCRIPTION"}}});

    CardDriver receipts = openCard("frmPReceiptO", production::ReceiptKind);
    receipts.goTo("RECEIPTID", Receipt).change().enter({{"DESCRIPTION", "Gece vardiyası"}}).save();
    ASSERT_FALSE(receipts.editing());
    EXPECT_EQ(count("PRECEIPTOT", "DESCRIPTION = 'Gece vardiyası'"), 1);
    expectSameRows(before, withoutOwnColumns(savedDocumentRows(), {{"PRECEIPTOT", {"DESCRIPTION"}}}));

    answer(Yes).to("Silmek");
    receipts.remove();
    EXPECT_EQ(count("PRECEIPTOM") + count("STOCKLOTSTRANS", "ROOT = 8023") + count("STOCKTRANS", "ROOT = 8023"), 0)
        << "a delete takes the materials back with the product";
}

/// A press, station 5 at the master station of a line, posts forty notebooks of job order IE-1 (plan job 7) as its
/// terminal enters them: half a kilo of paper a piece, reserved by the job order, with 2 kilos of scrap; two
/// notebooks refused, three pens made beside, a stop of ten minutes, an operator's two hours, a serial number read, a
/// user field, and a package of the receipt.
class StationReceipt : public Packaging {
protected:
    static constexpr int Station = 5, Entry = 60, ProductionOrder = 30, Reservation = 1;

    StationReceipt() {
        setParameter("DEPOTID_RED", QString::number(firm::BranchDepot));
        setSwitch("YESNO_PRECEIPTPACKAGE");
        db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID IN (:NOTEBOOK, :PEN)", firm::Notebook, firm::Pen);
        db().execute("UPDATE STOCK SET QRESERVE = 20, QRESERVE2 = 0, QRESERVE3 = 0 WHERE STOCKID = :PAPER",
                     firm::Paper);
        db().execute("UPDATE PJOBORDERPROT SET DEPOTID = :DEPOT, PORDERSID = :ORDER, QUANTITYPRO = 0,"
                     " QUANTITYPROPERCENT = 0, STATUS = 2 WHERE RECEIPTID = :ID",
                     firm::MainDepot, ProductionOrder, JobOrder);
        insert("PORDERS", {{"PORDERSID", ProductionOrder},
                           {"PORDERSNO", "UE30"},
                           {"STOCKID", firm::Notebook},
                           {"QUANTITY", 40},
                           {"PQUANTITY", 0},
                           {"PQUANTITYPERCENT", 0},
                           {"STATUS", 2}});
        insert("PJOBORDERPROM", {{"RECEIPTID", JobOrder},
                                 {"ITEMNO", 1},
                                 {"STOCKID", firm::Paper},
                                 {"QUANTITYSUM", 20},
                                 {"LOSSQUANTITY", 2},
                                 {"DEPOTID", firm::MainDepot}});
        insert("STOCKRESERVE", {{"STOCKRESERVEID", Reservation},
                                {"STOCKID", firm::Paper},
                                {"ROOT", 8022},
                                {"ROOTID", JobOrder},
                                {"ROOTRECEIPTITEMNO", 1},
                                {"QENTRY", 20},
                                {"QEXIT", 0},
                                {"STATUS", 2}});
        insert("PWORKSTATION", {{"PWORKSTATIONID", Station}, {"PWORKSTATIONNO", "P1"}});
        insert("PLINEDET", {{"PLINEID", 1}, {"PWORKSTATIONID", Station}, {"ITEMNO", 1}, {"MASTERSTATION", true}});
        insert("MUNIT", {{"MUNITID", 1}, {"PWORKSTATIONID", Station}, {"PEQUIPMENTID", 0}, {"CURRENTCOUNT", 0}});
        insert("PPRODUCTPLANWS", {{"PID", 7}, {"PWORKSTATIONID", Station}, {"PJOBORDERID", JobOrder}});
        const QDateTime now = QDateTime::currentDateTime();
        insert("PPROCYCLE", {{"PWORKSTATIONID", Station},
                             {"INSERTDATE", now.addSecs(-3600)},
                             {"STOCKID", firm::Notebook},
                             {"PID", 7},
                             {"STOPSTARTTIME", now.addSecs(-4200)},
                             {"STOPDURATION", 600},
                             {"PSTOPCAUSEID", 3}});
        insert("PIDRECEIPT", {{"RECEIPTID", Entry},
                              {"PID", 7},
                              {"PJOBORDERID", JobOrder},
                              {"PWORKSTATIONID", Station},
                              {"QUANTITY", 40},
                              {"TRANSDATE", now},
                              {"INSERTDATE", now},
                              {"PIDCONTINUE", false}});
        insert("PIDERRORS", {{"PWORKSTATIONID", Station},
                             {"RECEIPTID", Entry},
                             {"PERRORSID", 4},
                             {"STOCKID", firm::Notebook},
                             {"QREFUSE", 2},
                             {"QUANTITY", 2}});
        insert("PIDRECEIPTOTHERPRO", {{"RECEIPTID", Entry},
                                      {"ITEMNO", 1},
                                      {"STOCKID", firm::Pen},
                                      {"QUANTITY", 3},
                                      {"DEPOTID", firm::MainDepot}});
        insert("PIDJOBWORKTIMEO", {{"ITEMTYPE", 0},
                                   {"RECEIPTID", Entry},
                                   {"ITEMNO", 1},
                                   {"EMPLOYEEID", 70},
                                   {"STARTDATE", now.addSecs(-7200)},
                                   {"ENDDATE", now},
                                   {"QUANTITY", 40}});
        insert("PIDLOTS", {{"RECEIPTID", Entry},
                           {"PJOBORDERID", JobOrder},
                           {"STOCKID", firm::Paper},
                           {"STOCKLOTSID", OtherLot},
                           {"GRADEID", 0},
                           {"QUANTITY", 5}});
        insert("PJOBORDERSERIES",
               {{"RECEIPTID", -Station}, {"ITEMNO", 1}, {"NEWSERIESNO", "SN-1"}, {"READSERIES", true}});
        db().execute(
            QString("CREATE TABLE USRVE_PRECEIPTOT_8023_%1 (RECEIPTID INT, VARDIYA NVARCHAR(10))").arg(CompanyId));
        insert("KVAMCESAVEHISTORY",
               {{"RECEIPTID", Entry}, {"ITEMNO", 1}, {"FIELDNAME", "VARDIYA"}, {"FIELDVALUE", "A"}});
    }

    /// The receipt that the posting made, as the terminal's program posts it.
    static int post() {
        seedDocuments([] { db().execute("EXEC KVAMPRECEIPTSAVE :CI, :ENTRY", CompanyId, Entry); });
        return db().scalar("SELECT PRORECEIPTID FROM PIDRECEIPT WHERE RECEIPTID = :ENTRY", Entry).toInt();
    }

    /// Every row of what the posting writes.
    static QStringList stored() {
        // What the stocks' money balances are worked out to is their own recount's.
        return withoutOwnColumns(
            savedDocumentRows({"STOCKLOTS", "STOCKSERIES", "PRECEIPTERRORS", "PRECEIPTSTOPS", "PJOBWORKTIMEO",
                               "PRECEIPTOTHERPRO", "PIDRECEIPT", "PJOBORDERPROT", "PORDERS", "MUNIT", "STOCK",
                               QString("USRVE_PRECEIPTOT_8023_%1").arg(CompanyId)}),
            {{"STOCK", {"REMTOTAL", "CURRREMTYPE"}}});
    }
};

TEST_F(StationReceipt, ItsDeleteTakesBackAllThatItsPostingWrote) {
    const QStringList before = stored();
    const int receipt = post();
    ASSERT_GT(receipt, 0);
    for (const char* table :
         {"PRECEIPTERRORS", "PRECEIPTSTOPS", "PJOBWORKTIMEO", "PRECEIPTOTHERPRO", "STOCKSERIES", "PPACKAGE"})
        EXPECT_EQ(count(table), 1) << table;
    EXPECT_EQ(count("STOCKLOTS"), 4) << "the notebooks' and the pens' lots beside the fixture's two";
    EXPECT_THAT(rows("SELECT QEXIT, STATUS FROM STOCKRESERVE"), ElementsAre("20|3"));
    EXPECT_THAT(rows("SELECT QUANTITYPRO, STATUS FROM PJOBORDERPROT"), ElementsAre("38|2"));

    answer(Yes).to("Silmek");
    CardDriver receipts = openCard("frmPReceiptO", production::ReceiptKind);
    receipts.goTo("RECEIPTID", receipt).remove();
    expectSameRows(before, stored());
}

/// A receipt of the work station corrected on its card counts in its job order and its station as corrected.
TEST_F(StationReceipt, ACorrectionOnTheCardCountsAgain) {
    const int receipt = post();
    CardDriver receipts = openCard("frmPReceiptO", production::ReceiptKind);
    receipts.goTo("RECEIPTID", receipt).change().enter({{"QUANTITY", "30"}}).save();
    ASSERT_FALSE(receipts.editing());
    EXPECT_THAT(rows("SELECT QUANTITYPRO, QUANTITYPROPERCENT, STATUS FROM PJOBORDERPROT"), ElementsAre("28|70|2"))
        << "30 made, 2 of them refused, of 40";
    EXPECT_THAT(rows("SELECT PQUANTITY, STATUS FROM PORDERS"), ElementsAre("28|2"));
    EXPECT_THAT(rows("SELECT CURRENTCOUNT FROM MUNIT"), ElementsAre("30"));

    EXPECT_THAT(rows("SELECT STOCKLOTSID, QUANTITY, ENTRYEXIT FROM STOCKLOTSTRANS"),
                ElementsAre(QString("%1|5|2").arg(OtherLot)))
        << "5 of the paper from lot L2";

    // Another day of the period: the day before, or after on its first day.
    const QDate today = QDate::currentDate(), otherDay = today.addDays(today == thisYear(1, 1) ? 1 : -1);
    receipts.change().enter({{"QUANTITY", "42"}, {"TRANSDATE", otherDay.toString("dd.MM.yyyy")}}).save();
    EXPECT_THAT(rows("SELECT CONVERT(NVARCHAR(10), TRANSDATE, 104) FROM STOCKLOTSTRANS UNION "
                     "SELECT CONVERT(NVARCHAR(10), TRANSDATE, 104) FROM STOCKTRANS WHERE ROOT = 8023"),
                ElementsAre(otherDay.toString("dd.MM.yyyy")))
        << "the lots' rows move with the movements";

    EXPECT_THAT(rows("SELECT QUANTITYPRO, STATUS FROM PJOBORDERPROT"), ElementsAre("40|3"))
        << "the last of its quantity";
    EXPECT_THAT(rows("SELECT PQUANTITY, STATUS FROM PORDERS"), ElementsAre("40|3"));

    insert("PJOBORDERPROT", {{"RECEIPTID", JobOrder + 1},
                             {"RECEIPTNO", "IE-2"},
                             {"STOCKID", firm::Notebook},
                             {"QUANTITY", 80},
                             {"QUANTITYPRO", 0},
                             {"STATUS", 2}});
    receipts.change().enter({{"PJOBORDERRECEIPTNO", "IE-2"}}).save();
    EXPECT_THAT(rows("SELECT RECEIPTNO, QUANTITYPRO, STATUS FROM PJOBORDERPROT ORDER BY RECEIPTNO"),
                ElementsAre("IE-1|0|2", "IE-2|40|2"))
        << "the job order that it left counts it no more";
}

/// What another document did with what the receipt made since keeps the receipt, from the card and by code alike.
TEST_F(StationReceipt, WhatOthersMovedOfItRefusesItsDelete) {
    const int receipt = post();
    const int lot = db().scalar("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE RECEIPTID = :ID", receipt).toInt();
    const QString lotNo = db().scalar("SELECT LOTNO FROM STOCKLOTS WHERE STOCKLOTSID = :ID", lot).toString();
    const QString penLot =
        db().scalar("SELECT L.LOTNO FROM PRECEIPTOTHERPRO P JOIN STOCKLOTS L ON L.STOCKLOTSID = P.STOCKLOTSID")
            .toString();
    const auto movement = [&](int stock, int lotOf, int root, double out) {
        insert("STOCKTRANS", {{"STOCKID", stock},
                              {"TRANSDATE", QDate::currentDate()},
                              {"ITEMNO", 900},
                              {"ROOT", root},
                              {"ROOTID", 990},
                              {"DEPOTID", firm::MainDepot},
                              {"STOCKLOTSID", lotOf},
                              {"QENTRY", 0},
                              {"QEXIT", out}});
    };
    const auto serialMoved = [&](int root) {
        insert("STOCKSERIESTRANS", {{"STOCKID", firm::Notebook},
                                    {"STOCKSERIESID", 1},
                                    {"TRANSDATE", QDate::currentDate()},
                                    {"ROOT", root},
                                    {"ROOTID", 990},
                                    {"ENTRYEXIT", 2}});
    };
    const struct {
        const char* name;
        std::function<void()> moves;
        QString refusal;
    } cases[] = {
        {"a dispatch of the product's lot", [&] { movement(firm::Notebook, lot, 102, 5); },
         lotNo + " Nolu Lot Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz"},
        {"another receipt that used the by-product's lot", [&] { movement(firm::Pen, lot + 2, 8023, 1); },
         penLot + " Nolu Lot Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz"},
        {"a dispatch of the serial number", [&] { serialMoved(102); },
         "SN-1 Nolu Seri Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz"},
        {"a package of the serial number",
         [&] {
             insert("PPACKAGE", {{"PPACKAGEID", 991}, {"PPACKAGENO", "PK9"}, {"STATUS", 2}});
             insert("PPACKAGEITEM",
                    {{"PPACKAGEID", 991}, {"ITEMNO", 1}, {"STOCKID", firm::Notebook}, {"STOCKSERIESID", 1}});
         },
         "SN-1 Nolu Seri Başka Evraklarda Hareket Görmüş. Üretim Fişini Silemezsiniz"},
        {"its package shipped",
         [&] {
             seedDocuments([&] { db().execute("UPDATE PPACKAGE SET STATUS = 3 WHERE PRECEIPTOTID = :ID", receipt); });
         },
         "Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz"},
    };
    ASSERT_EQ(db().scalar("SELECT STOCKLOTSID FROM PRECEIPTOTHERPRO").toInt(), lot + 2) << "the pens' lot";
    CardDriver receipts = openCard("frmPReceiptO", production::ReceiptKind);
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const QStringList posted = stored();
        seedDocuments(refused.moves);
        const QStringList moved = stored();
        try {
            withdrawDocument({.kind = production::ReceiptKind, .id = receipt, .table = "PRECEIPTOT", .formCode = 8023});
            ADD_FAILURE() << "deleted";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(refusal.message(), refused.refusal);
        }
        expectMessage(refused.refusal);
        receipts.goTo("RECEIPTID", receipt).remove();
        expectSameRows(moved, stored());
        seedDocuments([&] {
            for (const char* table : {"STOCKTRANS", "STOCKSERIESTRANS"})
                db().execute(QString("DELETE FROM ") + table + " WHERE ROOTID = 990");
            db().execute("DELETE FROM PPACKAGEITEM WHERE PPACKAGEID = 991");
            db().execute("DELETE FROM PPACKAGE WHERE PPACKAGEID = 991");
            db().execute("UPDATE PPACKAGE SET STATUS = 2");
        });
        expectSameRows(posted, stored());
    }
}

/// A lot that several receipts entered stays with the others: only the last receipt's delete takes its card.
TEST_F(StationReceipt, ALotThatAnotherReceiptEnteredStays) {
    const int receipt = post();
    const int lot = db().scalar("SELECT STOCKLOTSID FROM PRECEIPTOT WHERE RECEIPTID = :ID", receipt).toInt();
    DocumentDraft other{.header = {{"RECEIPTNO", "UF-9"},
                                   {"TRANSDATE", QDate::currentDate()},
                                   {"PJOBORDERID", JobOrder},
                                   {"STOCKID", firm::Notebook},
                                   {"STOCKLOTSID", lot},
                                   {"QUANTITY", 5},
                                   {"DEPOTID", firm::MainDepot},
                                   {"STATUS", 2}}};
    production::draftAsReceipt(other);
    const int second = saveDocument(other).id;
    withdrawDocument({.kind = production::ReceiptKind, .id = receipt, .table = "PRECEIPTOT", .formCode = 8023});
    EXPECT_EQ(count("STOCKLOTS", QString("STOCKLOTSID = %1").arg(lot)), 1);
    EXPECT_EQ(count("STOCKLOTS", QString("STOCKLOTSID = %1").arg(lot + 2)), 0) << "the pens' lot was its own";
    withdrawDocument({.kind = production::ReceiptKind, .id = second, .table = "PRECEIPTOT", .formCode = 8023});
    EXPECT_EQ(count("STOCKLOTS", QString("STOCKLOTSID = %1").arg(lot)), 0);
}

class ScreenAndDraft;

/// A document typed on its screen, and the same document written by code.
struct SameDocument {
    const char* name;
    int kind;
    const char* table; ///< its header's, keyed by the table's name and ID
    /// Stores what the document is made of and opens its screen.
    CardDriver (ScreenAndDraft::*opens)();
    /// Types the document on the screen and saves it.
    void (ScreenAndDraft::*types)(CardDriver&);
    /// Writes the same document by code, with the screen as the delete of the typed one left it.
    void (ScreenAndDraft::*writes)(CardDriver&);
    /// What each save makes anew, and so differs between them: the lot of a production receipt.
    std::vector<OwnColumns> own = {};
    /// The cards that its save makes and its delete takes back: the lot of a production receipt.
    QStringList cards = {};

    friend void PrintTo(const SameDocument& document, std::ostream* out) { *out << document.name; }
};

class ScreenAndDraft : public Packaging, public testing::WithParamInterface<SameDocument> {
public:
    /// A package of lot L2 whose warehouses the quick split takes.
    CardDriver openPackages() {
        setSwitch("YESNO_PPACKAGESTTRANS");
        CardDriver packages = newPackage();
        packages.addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}}).save();
        return packages;
    }

    /// Ten notebooks of lot L1 in a box.
    void typePackage(CardDriver& packages) {
        packages.add().enter({{"STOCKPACKAGEID", "Koli 10"}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "10"}}).save();
    }

    /// The same package split quickly from the lot, by the window of the screen's button.
    void splitPackage(CardDriver& packages) {
        // The goods enter the warehouse of the package shown.
        packages.goTo("PPACKAGENO", "00000001");
        whenShown("TfrmPPackageFast", [](Screen split) {
            split.fill("ACTNO", "120.001")
                .fill("edtLOTNO", "L1")
                .fill("STOCKPACKAGEID", "Koli 10")
                .fill("QUANTITYPACK", "10")
                .fill("PACKCOUNT", "1");
            split.click("btnOk");
        });
        packages.click("btnFastPackage");
    }

    /// Two packages of notebooks of lot L1 for the customer, the first for a line of her order and on a roll, and
    /// the delivery screen.
    CardDriver openDeliveries() {
        newPackage().addLine({{"LOTNO", "L1"}, {"QUANTITY", "6"}}).save();
        newPackage().addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).save();
        const int first = db().scalar("SELECT MIN(PPACKAGEID) FROM PPACKAGE").toInt();
        seedDocuments([&] {
            db().execute("UPDATE PPACKAGEITEM SET ORDERSID = 900, ORDERSITEMNO = 2 WHERE PPACKAGEID = :ID", first);
        });
        insert("PROLLPRO", {{"PROLLPROID", 1}, {"PROLLPRONO", "T1"}, {"PPACKAGEID", first}, {"STATUS", 2}});
        return openCard("frmPDelivery", 8091);
    }

    /// Both packages scanned, one of them twice, and a number that names none.
    void typeDelivery(CardDriver& delivery) {
        delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
        for (const char* number : {"00000001", "00000002", "00000001", "YOK"})
            delivery.focus("edtPaketNo").type(number).press("Enter");
        delivery.save();
    }

    /// The same packages shipped by the delivery that the packaging makes of a job order's packages.
    void shipDelivery(CardDriver& delivery) {
        production::shipPackages(delivery.form(), {.accountId = firm::Customer,
                                                   .depotId = firm::MainDepot,
                                                   .packageNumbers = {"00000001", "00000002", "00000001", "YOK"}});
    }

    CardDriver openReceipts() { return openCard("frmPReceiptO", production::ReceiptKind); }

    /// Twelve notebooks made under job order IE-1 as lot L5, three of them by their second unit.
    void typeReceipt(CardDriver& receipts) {
        receipts.add()
            .enter({{"RECEIPTNO", "UF-5"}, {"PJOBORDERRECEIPTNO", "IE-1"}})
            .enter({{"LOTNO", "L5"}, {"QUANTITY", "12"}, {"QUANTITY2", "3"}, {"DEPOTID", "Merkez Depo"}})
            .save();
    }

    /// The same receipt written by code.
    void writeReceipt(CardDriver&) {
        DocumentDraft receipt{.header = {{"RECEIPTNO", "UF-5"},
                                         {"TRANSDATE", QDate::currentDate()},
                                         {"PJOBORDERID", JobOrder},
                                         {"STOCKID", firm::Notebook},
                                         {"GRADEID", 0},
                                         {"LOTNO", "L5"},
                                         {"QUANTITY", 12},
                                         {"QUANTITY2", 3},
                                         {"DEPOTID", firm::MainDepot},
                                         {"STATUS", 2}}};
        production::draftAsReceipt(receipt);
        saveDocument(receipt);
    }
};

TEST_P(ScreenAndDraft, WriteTheSameRows) {
    const SameDocument& document = GetParam();
    const auto saved = [&] { return withoutOwnColumns(savedDocumentRows(), document.own); };
    CardDriver screen = (this->*document.opens)();
    const QStringList before = saved(), cardsBefore = savedDocumentRows(document.cards);
    (this->*document.types)(screen);
    ASSERT_FALSE(screen.editing());
    const QStringList typed = saved();
    ASSERT_NE(typed, before);
    answer(Yes).to("Silmek");
    screen.remove();
    {
        SCOPED_TRACE("deleting the typed one leaves nothing of it");
        expectSameRows(cardsBefore, savedDocumentRows(document.cards));
    }
    (this->*document.writes)(screen);
    expectSameRows(typed, saved());
}

/// The same document deleted from its screen and by the withdraw of documents leaves the same rows: those from before
/// it was saved.
TEST_P(ScreenAndDraft, DeleteTheSameRows) {
    const SameDocument& document = GetParam();
    CardDriver screen = (this->*document.opens)();
    const QStringList before = savedDocumentRows(document.cards);
    (this->*document.types)(screen);
    ASSERT_FALSE(screen.editing());
    ASSERT_NE(savedDocumentRows(document.cards), before);
    withdrawDocument({.kind = document.kind,
                      .id = screen[DocumentTables::named(document.table).key].AsInteger(),
                      .table = document.table,
                      .formCode = document.kind});
    expectSameRows(before, savedDocumentRows(document.cards));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenAndDraft,
                         testing::Values(SameDocument{"QuickSplit", 8081, "PPACKAGE", &ScreenAndDraft::openPackages,
                                                      &ScreenAndDraft::typePackage, &ScreenAndDraft::splitPackage},
                                         SameDocument{"Delivery", 8091, "PDELIVERY", &ScreenAndDraft::openDeliveries,
                                                      &ScreenAndDraft::typeDelivery, &ScreenAndDraft::shipDelivery},
                                         SameDocument{
                                             "ProductionReceipt",
                                             production::ReceiptKind,
                                             "PRECEIPTOT",
                                             &ScreenAndDraft::openReceipts,
                                             &ScreenAndDraft::typeReceipt,
                                             &ScreenAndDraft::writeReceipt,
                                             {{"PRECEIPTOT", {"STOCKLOTSID"}}, {"STOCKTRANS", {"STOCKLOTSID"}}},
                                             {"STOCKLOTS"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Packaging, ThePickerOffersTheCustomersOpenPackagesOfTheWarehouseByLot) {
    const auto package = [](int id, int account, int depot, int status, int daysAgo) {
        insert("PPACKAGE", {{"PPACKAGEID", id},
                            {"PPACKAGENO", QString("PK%1").arg(id)},
                            {"ACTID", account},
                            {"DEPOTIDENTRY", depot},
                            {"STATUS", status},
                            {"TRANSDATE", QDate::currentDate().addDays(-daysAgo)}});
        insert("PPACKAGEITEM",
               {{"PPACKAGEID", id}, {"ITEMNO", 1}, {"STOCKID", firm::Notebook}, {"STOCKLOTSID", Lot}, {"QUANTITY", 4}});
    };
    package(1, firm::Customer, firm::BranchDepot, 2, 1);
    insert("PPACKAGEITEM",
           {{"PPACKAGEID", 1}, {"ITEMNO", 2}, {"STOCKID", firm::Notebook}, {"STOCKLOTSID", Lot}, {"QUANTITY", 2}});
    insert("PPACKAGEITEM",
           {{"PPACKAGEID", 1}, {"ITEMNO", 3}, {"STOCKID", firm::Notebook}, {"STOCKLOTSID", OtherLot}, {"QUANTITY", 3}});
    package(2, firm::Customer, firm::MainDepot, 2, 1);        // in another warehouse
    package(3, firm::OtherCustomer, firm::BranchDepot, 2, 1); // another customer's
    package(4, firm::Customer, firm::BranchDepot, 3, 1);      // on a delivery
    package(5, firm::Customer, firm::BranchDepot, 2, -1);     // made after the delivery's day
    whenShown("TfrmPaketSec", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"PPACKAGENO", "LOTNO", "QUANTITY"}), ElementsAre("PK1|L1|6", "PK1|L2|3"))
            << "the lines of one stock and lot add up";
        picker.screenshot("package_picker");
        picker.as<TfrmUpSecimClass>().tick();
        picker.click("BtnTamam");
    });
    const auto picked = pickPackages(nullptr, firm::Customer, firm::BranchDepot, QDate::currentDate());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].packageId, 1);
    EXPECT_EQ(picked[0].quantity, 6);
}

TEST_F(Packaging, CratesGoOutWithADispatchAndAnEmptyRowLeavesNone) {
    insert("PSTRONGBOX", {{"PSTRONGBOXID", 5}, {"PSTRONGBOXNO", "K5"}, {"PSTRONGBOXNAME", "Plastik Kasa"}});
    insert("PSTRONGBOXSTOCK", {{"PSTRONGBOXID", 5}, {"STOCKID", firm::Paper}});
    whenShown("TfrmPStrongBoxExit", [](Screen dialog) {
        DataSet& crates = *dialog.form().find<TupDataSource>("dsCrates")->dataSet();
        crates["PSTRONGBOXID"] = 5;
        crates["QUANTITY"] = 3;
        crates.Post();
        EXPECT_EQ(dialog.text("lblCikilan"), "Çıkılan : 3");
        dialog.screenshot("production_crates");
        dialog.click("btnOk");
    });
    issue(102, "120.001", {{"KAGIT", 2}});
    EXPECT_THAT(rows("SELECT PSTRONGBOXID, QUANTITY, ENTRYEXIT FROM PSTRONGBOXTRANS"), ElementsAre("5|3|2"));

    whenShown("TfrmPStrongBoxExit", [](Screen dialog) { dialog.click("btnOk"); });
    issue(102, "120.001", {{"KAGIT", 1}});
    EXPECT_EQ(count("PSTRONGBOXTRANS"), 1) << "the second dispatch took no crates";
}

TEST_F(Packaging, OrderLinesBecomeLinesOfAPackageUpToWhatRemainsOfThem) {
    insert("STOCKPACKAGE", {{"STOCKPACKAGEID", 732}, {"PACKAGENAME", "Poşet"}});
    insert("ORDERS",
           {{"RECEIPTID", 601}, {"RECEIPTNO", "SIP-1"}, {"ACTID", firm::Customer}, {"STATUS", 2}, {"TRANSTYPE", 103}});
    insert("ORDERSITEM", {{"RECEIPTID", 601},
                          {"ITEMNO", 1},
                          {"STOCKID", firm::Notebook},
                          {"QUANTITY", 10},
                          {"DQUANTITY", 2},
                          {"STATUS", 2}});
    insert("ORDERSITEM", {{"RECEIPTID", 601},
                          {"ITEMNO", 2},
                          {"STOCKID", firm::Pen},
                          {"QUANTITY", 2},
                          {"STATUS", 2},
                          {"BARCODE", "KLM"}});
    insert("PPACKAGEITEM",
           {{"PPACKAGEID", 950}, {"ITEMNO", 1}, {"STOCKID", firm::Notebook}, {"ORDERSID", 601}, {"QUANTITY", 5}});
    CardDriver packages = openPackages();
    EXPECT_FALSE(packages.control("btnSatisSiparis").Enabled()) << "only for a new package";
    packages.add().enter({{"ACTNO", "120.001"}});
    expectMessage("Müşteri adı veya paket tipi seçilmemiş!");
    packages.click("btnSatisSiparis");
    packages.enter({{"STOCKPACKAGEID", "Poşet"}});
    whenShown("TfrmPSiparisPaketSecim", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"STOCKNO", "PPQ", "QUANTITY"}), ElementsAre("DEFTER|5|3", "KALEM|0|2"))
            << "ten ordered, two delivered and five packed leave three";
        DataSet& lines = picker.as<TfrmUpSecimClass>().tmpSecilen;
        lines.First();
        lines.Edit();
        lines["SECQUANTITY"] = 4;
        lines.Post();
        EXPECT_EQ(lines["SECQUANTITY"].AsFloat(), 3) << "no more than remains";
        EXPECT_TRUE(lines["SEC"].AsBoolean());
        for (int scan = 0; scan < 3; ++scan)
            picker.focus("edtBarkod").type("klm").press("Enter");
        EXPECT_THAT(picker.rows("dbgSecilen", {"STOCKNO", "SECQUANTITY", "SEC"}),
                    ElementsAre("DEFTER|3|Evet", "KALEM|2|Evet"));
        picker.screenshot("order_packages");
        picker.click("BtnTamam");
    });
    answer(Yes).to("adet paket oluşturulacak");
    packages.click("btnSatisSiparis");
    EXPECT_TRUE(packages.editing()) << "the package is saved and edited on";
    EXPECT_THAT(
        rows("SELECT P.ORDERSID, P.ORDERSPITEMNO, I.STOCKID, I.QUANTITY, I.ORDERSID, I.ORDERSITEMNO FROM PPACKAGE "
             "P JOIN PPACKAGEITEM I ON I.PPACKAGEID = P.PPACKAGEID ORDER BY I.ITEMNO"),
        ElementsAre("601|2|42|3|601|1", "601|2|41|2|601|2"));
}

/// A delivery slip that only records what it was asked to carry.
struct Deliveries : PackageDeliveries {
    QString deliverPackages(Component&, const PackagesToDeliver& packages) override {
        asked << QString("%1 %2 %3").arg(packages.actId).arg(packages.exitDepotId).arg(packages.packageNos.join(","));
        return "SVK-1";
    }
    static inline QStringList asked;
};

TEST_F(Packaging, AJobOrdersOpenPackagesAreDeliveredAtOnce) {
    Deliveries::asked.clear();
    const auto delivering = packageDeliveries.connectFor<Deliveries>();
    insert("PJOBORDERPROT", {{"RECEIPTID", 702}, {"RECEIPTNO", "IE-2"}, {"STOCKID", firm::Notebook}});
    insert("PRECEIPTOT", {{"RECEIPTID", 712},
                          {"RECEIPTNO", "UF-2"},
                          {"PJOBORDERID", 702},
                          {"STOCKID", firm::Notebook},
                          {"STOCKLOTSID", OtherLot},
                          {"QUANTITY", 10}});
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    packages.add().addLine({{"LOTNO", "L1"}, {"QUANTITY", "3"}}).save();
    packages.add().addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}});
    answer(Yes).to("Önceki paketlemenin Sevk İşlemi yapılsınmı?");
    expectMessage("Paketlerin SVK-1 nolu sevkiyat fişi oluşturuldu.");
    packages.save();
    EXPECT_THAT(Deliveries::asked, ElementsAre("61 32 00000001,00000001,00000002"))
        << "the delivery adds a package once, however often its number comes";

    seedDocuments([&] { db().execute("UPDATE PPACKAGE SET STATUS = 3 WHERE PPACKAGENO = '00000003'"); });
    answer(Yes).to("IE-2 nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!");
    expectMessage("Sevkiyat Oluşturmada Hata Oluştu.");
    packages.click("btnSevkiyat");
    EXPECT_EQ(Deliveries::asked.size(), 1) << "a job order without open packages makes no delivery";
}

/// A delivery slip whose save fails.
struct FailingDeliveries : PackageDeliveries {
    QString deliverPackages(Component&, const PackagesToDeliver&) override { throw Error("Depo kilitli"); }
};

TEST_F(Packaging, ADeliveryThatFailsWhileSavingTheNextPackageLeavesThatPackageSaved) {
    const auto delivering = packageDeliveries.connectFor<FailingDeliveries>();
    insert("PJOBORDERPROT", {{"RECEIPTID", 702}, {"RECEIPTNO", "IE-2"}, {"STOCKID", firm::Notebook}});
    insert("PRECEIPTOT", {{"RECEIPTID", 712},
                          {"RECEIPTNO", "UF-2"},
                          {"PJOBORDERID", 702},
                          {"STOCKID", firm::Notebook},
                          {"STOCKLOTSID", OtherLot},
                          {"QUANTITY", 10}});
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).save();
    packages.add().addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}});
    answer(Yes).to("Önceki paketlemenin Sevk İşlemi yapılsınmı?");
    expectMessage("Sevkiyat Oluşturmada Hata Oluştu.Depo kilitli");
    packages.save();
    EXPECT_FALSE(packages.editing());
    EXPECT_THAT(rows("SELECT PPACKAGENO, STATUS FROM PPACKAGE ORDER BY 1"), ElementsAre("00000001|2", "00000002|2"));
}

/// The packing station: its scale is a pseudo-terminal, its printers are doubles.
class PackingStation : public Packaging {
protected:
    ~PackingStation() override { closeAllForms(); }

    void send(const QByteArray& bytes) { scale.send(bytes); }

    static QStringList printCounts() {
        return rows("SELECT PPACKAGENO, ISNULL(PRINTCOUNT, 0) FROM PPACKAGE ORDER BY 1");
    }

    PseudoScale scale;
    PrinterDoubles printers;
    QStringList& printed = printers.jobs;
};

TEST_F(PackingStation, TheScaleShowsItsWeightAndASampleGivesTheUnitWeight) {
    CardDriver packages = newPackage();
    send("ST,001250kg\x03");
    EXPECT_EQ(packages.text("edtKG"), "12,50") << "six characters from the fourth, with two decimals";
    packages.fill("edtOlcekAdet", "5").press("F9");
    EXPECT_EQ(packages.text("edtBirimKg"), "2,50");
    packages.fill("edtOlcekAdet", "0").press("F9");
    EXPECT_EQ(packages.text("edtBirimKg"), "0");
    answer(Yes).to("Vazgeçmek");
    packages.cancel();
}

TEST_F(PackingStation, TheCountingScaleCountsIntoTheLine) {
    IniWriteString("ComPortSetCT", "Model", "DIGI-DC-100");
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "1"}});
    // A reading of nine records, which the line delivers in pieces that end anywhere.
    const QByteArray reading = "3       \r\n2\r\n3\r\n4\r\nGT 12.500\r\nW 10.000\r\n7\r\n8\r\n250\r\n";
    for (const QByteArray& piece : {reading.left(5), reading.mid(5, 17), reading.mid(22, 9), reading.mid(31)})
        send(piece);
    EXPECT_EQ(packages.text("edtKG"), "10,000");
    EXPECT_EQ(packages.text("edtDara"), "2,500") << "the gross total less the weight";
    EXPECT_EQ(packages.text("edtAdet"), "250");
    packages.press("F10");
    EXPECT_THAT(packages.lines({"LOTNO", "QUANTITY"}), ElementsAre("L1|250"));
    answer(Yes).to("Vazgeçmek");
    packages.cancel();
}

TEST_F(PackingStation, AScaleWhosePlugWasPulledIsReadAgainOnceItIsBack) {
    CardDriver packages = newPackage();
    scale.weigh(1250);
    EXPECT_EQ(packages.text("edtKG"), "12,50");
    scale.unplug();
    EXPECT_TRUE(QTest::qWaitFor([&] { return packages.text("edtKG").isEmpty(); }, 30000))
        << "a line that is pulled out weighs nothing";
    scale.plugBackIn();
    // The scale goes on sending; the form reads it as soon as it has the port again, and says nothing meanwhile.
    for (int frames = 0; frames < 200 && packages.text("edtKG") != "14,50"; ++frames)
        scale.weigh(1450);
    EXPECT_EQ(packages.text("edtKG"), "14,50");
    answer(Yes).to("Vazgeçmek");
    packages.cancel();
}

TEST_F(PackingStation, EachWeighingMakesAPackageThatPrintsAtOnce) {
    CardDriver packages = openPackages();
    whenShown("TfrmPPackageScale", [this](Screen weighing) {
        weighing.fill("ACTNO", "120.001").fill("edtLOTNO", "L1");
        EXPECT_EQ(weighing.text("STOCKNO"), "DEFTER") << "the lot's production receipt";
        EXPECT_EQ(weighing.text("edtUretilen"), "40");
        EXPECT_EQ(weighing.text("edtKalan"), "40");
        send("ST,001250kg\x03");
        weighing.click("btnDaraAl");
        send("ST,001450kg\x03");
        EXPECT_EQ(weighing.text("edtAdet"), "") << "no count without a unit weight";
        weighing.fill("edtBirimKg", "0,25");
        send("ST,001450kg\x03");
        EXPECT_EQ(weighing.text("edtAdet"), "8") << "two kilos over the tare at a quarter each";
        weighing.press("F9");
        EXPECT_EQ(weighing.text("edtKalan"), "32");
        weighing.press("F9");
        EXPECT_EQ(weighing.text("edtPaketlenen"), "16");
        EXPECT_EQ(weighing.text("edtKalan"), "24");
        weighing.screenshot("package_weighing");
        weighing.click("btnKapat");
    });
    packages.click("btnTartim");
    EXPECT_THAT(rows("SELECT P.TARE, P.WEIGHT, I.QUANTITY, I.STOCKLOTSID, I.PJOBENTRYID FROM PPACKAGE P JOIN "
                     "PPACKAGEITEM I ON I.PPACKAGEID = P.PPACKAGEID ORDER BY P.PPACKAGEID"),
                ElementsAre("12.5|14.5|8|721|711", "12.5|14.5|8|721|711"));
    EXPECT_THAT(printed, ElementsAre("document", "document")) << "a station with a scale prints each package";
    EXPECT_THAT(printCounts(), ElementsAre("00000001|1", "00000002|1"));
}

TEST_F(PackingStation, PrintsAreCountedAndLabelsGoByTheLabelType) {
    /// The packages after the first, and one that the list does not have.
    struct Chooser : PackageChooser {
        std::vector<int> choosePackages(Component&, const QString& sender, int) override {
            EXPECT_EQ(sender, "Paket");
            std::vector<int> chosen;
            for (const QString& id : rows("SELECT PPACKAGEID FROM PPACKAGE WHERE PPACKAGENO > '00000001' ORDER BY 1"))
                chosen.push_back(id.toInt());
            chosen.push_back(-1);
            return chosen;
        }
    };
    const auto choosing = packageChooser.connectFor<Chooser>();
    insert("LABELPRINT", {{"LABELNO", 3}, {"DESCRIPTION", "Koli Etiketi"}, {"MACHINETYPE", "Z"}});
    insert("LABELPRINT", {{"LABELNO", 4}, {"DESCRIPTION", "Rapor Etiketi"}, {"REPORTNAME", "KoliEtiketi.fr3"}});
    insert("LABELPRINT", {{"LABELNO", 5}, {"DESCRIPTION", "Eski Etiket"}, {"REPORTNAME", "Silinmis.fr3"}});
    insert("REPORTSCR", {{"FORMID", 8081}, {"REPORTNAME", "KoliEtiketi.fr3"}, {"DESCRIPTION", "Koli Etiketi"}});
    IniWriteString("ComPortSetCT", "TeraziVar", "H"); // nothing prints by itself
    CardDriver packages = newPackage({{"LABELID", "Koli Etiketi"}});
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).save();
    packages.press("F5").press("F5");
    EXPECT_THAT(printCounts(), ElementsAre("00000001|2"));
    packages.toList().chooseFromMenu("dbgSorgula", "miKayitYazdir_Preview");
    EXPECT_THAT(printed, ElementsAre("document", "document", "preview"));
    EXPECT_THAT(printCounts(), ElementsAre("00000001|3")) << "a record print, though shown first";
    printed.removeLast();

    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    packages.click("BTNBarkod");
    EXPECT_THAT(printed, ElementsAre("document", "document", "label 3 00000001 42"));

    packages.add().enter({{"LABELID", "Rapor Etiketi"}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    packages.add().enter({{"LABELID", ""}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    packages.add().enter({{"LABELID", "Eski Etiket"}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    printed.clear();
    packages.click("btnTopluYazdir");
    EXPECT_THAT(printed, ElementsAre("KoliEtiketi.fr3", "document", "document"))
        << "a package not listed is passed over, and a label whose report the form lacks prints the document";
    EXPECT_THAT(printCounts(), ElementsAre("00000001|3", "00000002|0", "00000003|1", "00000004|1"))
        << "a label's report is no print of the package";
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

TEST_F(PackingStation, SevkiyatDeliversAJobOrdersPackagesByTheDeliverySlipAndPrintsIt) {
    IniWriteString("ComPortSetCT", "TeraziVar", "H"); // nothing prints by itself
    insert("PJOBORDERPROT", {{"RECEIPTID", 702}, {"RECEIPTNO", "IE-2"}, {"STOCKID", firm::Notebook}});
    insert("PRECEIPTOT", {{"RECEIPTID", 712},
                          {"RECEIPTNO", "UF-2"},
                          {"PJOBORDERID", 702},
                          {"STOCKID", firm::Notebook},
                          {"STOCKLOTSID", OtherLot},
                          {"QUANTITY", 10}});
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    packages.add().addLine({{"LOTNO", "L1"}, {"QUANTITY", "3"}}).save();
    packages.add().addLine({{"LOTNO", "L2"}, {"QUANTITY", "1"}});
    printed.clear();
    answer(Yes).to("Önceki paketlemenin Sevk İşlemi yapılsınmı?");
    expectMessage("Paketlerin 00000001 nolu sevkiyat fişi oluşturuldu.");
    packages.save();
    EXPECT_THAT(rows("SELECT D.PDELIVERYNO, D.ACTID, D.DEPOTIDEXIT, P.PPACKAGENO FROM PDELIVERY D JOIN PDELIVERYPACK "
                     "K ON K.PDELIVERYID = D.PDELIVERYID JOIN PPACKAGE P ON P.PPACKAGEID = K.PPACKAGEID ORDER BY 4"),
                ElementsAre(QString("00000001|%1|%2|00000001").arg(firm::Customer).arg(firm::BranchDepot),
                            QString("00000001|%1|%2|00000002").arg(firm::Customer).arg(firm::BranchDepot)))
        << "the packages of IE-1 leave from their entry warehouse, each once";
    EXPECT_THAT(rows("SELECT STOCKID, QUANTITY FROM PDELIVERYITEM"), ElementsAre(QString("%1|9").arg(firm::Notebook)));
    EXPECT_THAT(rows("SELECT PPACKAGENO, STATUS FROM PPACKAGE ORDER BY 1"),
                ElementsAre("00000001|3", "00000002|3", "00000003|2"));
    EXPECT_THAT(printed, ElementsAre("choose")) << "the delivery's own print offers its reports";

    // The customer's special code chooses the delivery's report by the beginning of its name.
    db().execute("UPDATE ACT SET SPECCODE3 = 'SVK' WHERE ACTID = :ID", firm::Customer);
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "SPECCODE3"}, {"CODE", "SVK"}, {"DESCRIPTION2", "Sevk_"}});
    insert("REPORTSCR", {{"FORMID", 8091}, {"REPORTNAME", "SevkXListe.fr3"}, {"DESCRIPTION", "Liste"}});
    insert("REPORTSCR", {{"FORMID", 8091}, {"REPORTNAME", "Sevk_Fisi.fr3"}, {"DESCRIPTION", "Fiş"}});
    printed.clear();
    answer(Yes).to("IE-2 nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!");
    expectMessage("Paketlerin 00000002 nolu sevkiyat fişi oluşturuldu.");
    packages.click("btnSevkiyat");
    EXPECT_THAT(printed, ElementsAre("Sevk_Fisi.fr3")) << "an underscore of the choice is no wildcard";
    EXPECT_THAT(rows("SELECT PPACKAGENO, STATUS FROM PPACKAGE ORDER BY 1"),
                ElementsAre("00000001|3", "00000002|3", "00000003|3"));
}

/// A rule of the company's that decides whether the packaging form prints, and counts how often it was asked.
struct PrintRule final : CardCustomiser {
    struct Answer {
        bool printing = false;
        int asked = 0;
    };
    struct Fields final : UserFields {
        explicit Fields(Answer* answer) : answer(answer) {}
        bool allows(UserEvent event) override {
            if (event != UserEvent::BeforePrint)
                return true;
            ++answer->asked;
            return answer->printing;
        }
        Answer* answer;
    };
    explicit PrintRule(Answer* answer) : answer(answer) {}
    std::unique_ptr<UserFields> attach(TfrmUpKartForm&) override { return std::make_unique<Fields>(answer); }
    void defineFields(TfrmUpKartForm&) override {}
    void defineTables(TfrmUpKartForm&) override {}
    void defineLineFields(TfrmUpKartForm&, const QString&) override {}
    Answer* answer;
};

TEST_F(PackingStation, TheCompanysPrintRuleDecidesWhetherTheCustomersDeliveryReportPrints) {
    PrintRule::Answer rule;
    const auto ruling = cardCustomiser.connectFor<PrintRule>(&rule);
    IniWriteString("ComPortSetCT", "TeraziVar", "H"); // nothing prints by itself
    db().execute("UPDATE ACT SET SPECCODE3 = 'SVK' WHERE ACTID = :ID", firm::Customer);
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "SPECCODE3"}, {"CODE", "SVK"}, {"DESCRIPTION2", "Sevk_"}});
    insert("REPORTSCR", {{"FORMID", 8091}, {"REPORTNAME", "Sevk_Fisi.fr3"}, {"DESCRIPTION", "Fiş"}});
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).save();
    printed.clear();
    answer(Yes).to("IE-1 nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!");
    expectMessage("Paketlerin 00000001 nolu sevkiyat fişi oluşturuldu.");
    packages.click("btnSevkiyat");
    EXPECT_EQ(rule.asked, 1);
    EXPECT_THAT(printed, IsEmpty()) << "the rule refused the print";
    EXPECT_THAT(rows("SELECT PPACKAGENO, STATUS FROM PPACKAGE"), ElementsAre("00000001|3")) << "the delivery stands";

    rule.printing = true;
    packages.add().addLine({{"LOTNO", "L1"}, {"QUANTITY", "2"}}).save();
    answer(Yes).to("IE-1 nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!");
    expectMessage("Paketlerin 00000002 nolu sevkiyat fişi oluşturuldu.");
    packages.click("btnSevkiyat");
    EXPECT_EQ(rule.asked, 2);
    EXPECT_THAT(printed, ElementsAre("Sevk_Fisi.fr3"));
}

TEST_F(PackingStation, TopluYazdirPrintsThePackagesChosenInTheQuickSelectionOnceEach) {
    IniWriteString("ComPortSetCT", "TeraziVar", "H"); // nothing prints by itself
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}}).addLine({{"LOTNO", "L2"}, {"QUANTITY", "2"}}).save();
    packages.add().addLine({{"LOTNO", "L1"}, {"QUANTITY", "3"}}).save();
    printed.clear();
    whenShown("TfrmPDeliveryFast", [](Screen window) {
        window.click("btnGetir");
        EXPECT_THAT(window.rows("grdKaynak", {"PPACKAGENO"}), ElementsAre("00000001", "00000001", "00000002"))
            << "the packaging form's selection lists the packages' lines";
        window.click("btnTumunuTasi").click("btnOk");
    });
    packages.click("btnTopluYazdir");
    EXPECT_THAT(printed, ElementsAre("document", "document")) << "a package of two lines prints once";
    EXPECT_THAT(printCounts(), ElementsAre("00000001|1", "00000002|1"));
}

} // namespace
} // namespace kavrel
