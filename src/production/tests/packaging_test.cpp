#include "production/packages/package_rules.h"

#include "forms/slips/slip_form.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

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

TEST_F(Packaging, AShippedPackageCanBeNeitherChangedNorDeleted) {
    CardDriver packages = newPackage();
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "4"}});
    packages.save();
    db().execute("UPDATE PPACKAGE SET STATUS = 3");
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

} // namespace
} // namespace kavrel
