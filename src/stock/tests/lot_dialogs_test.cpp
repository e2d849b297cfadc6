#include "platform/os/files.h"
#include "stock/lots/lot_dialogs.h"
#include "stock/tests/stock_services_test.h"

#include <gtest/gtest-spi.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr auto lotGrid = "dbgStockLotRem";

/// Three lots of pens in the main warehouse, of 4, 10 and 5; the second is the oldest.
class LotExit : public StockServicesTest {
protected:
    LotExit() {
        insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 2}, {"ITEMNO", 1}, {"UNITMULT", 2}, {"UNITDIV", 1}});
        for (const auto& [lot, entered, quantity] : {std::array{1, 2, 4}, {2, 1, 10}, {3, 3, 5}}) {
            insert("STOCKLOTS", {{"STOCKLOTSID", lot},
                                 {"STOCKID", Pen},
                                 {"LOTNO", "L" + QString::number(lot)},
                                 {"ENTRYDATE", day(entered)}});
            move(Pen, quantity, {{"STOCKLOTSID", lot}, {"QUANTITY2", 2 * quantity}});
        }
        addLine(Pen, 12, {{"QUANTITY2", 24}});
    }

    bool choose(std::function<void(Screen)> script) {
        whenShown("TfrmStockLotCik", std::move(script));
        return chooseExitLots(document, request);
    }
    void hold(int itemNo, int lot, double quantity) {
        lots.append({{"ROOTRECEIPTITEMNO", itemNo},
                     {"ENTRYEXIT", 2},
                     {"STOCKID", Pen},
                     {"STOCKLOTSID", lot},
                     {"DEPOTID", MainDepot},
                     {"QUANTITY", quantity}});
    }
    /// So that nothing is allocated when the dialog opens.
    void giveAnotherLineLots() { lots.append({{"ROOTRECEIPTITEMNO", 9}, {"ENTRYEXIT", 1}}); }

    static QStringList taken(Screen& dialog) { return dialog.rows(lotGrid, {"LINEQUANTITY"}); }
    static void tick(Screen& dialog, int row) { dialog.clickCell(lotGrid, row, "SELECT"); }
    static void take(Screen& dialog, int row, const QString& quantity) {
        dialog.clickCell(lotGrid, row, "LINEQUANTITY").type(quantity).press(row == 0 ? "Down" : "Up");
    }
    QStringList exitRows() const { return contents(lots, "ROOTRECEIPTITEMNO;LOTNO;QUANTITY;QUANTITY2"); }

    LotExitRequest request{.line = lines, .lots = lots, .Tarih = day(20), .SenderTag = Sale, .SenderRootId = 7};
};

TEST_F(LotExit, TheFirstLineIsSpreadOverTheOldestLotsOnOffer) {
    move(Pen, 50, {{"STOCKLOTSID", 1}, {"DEPOTID", Shop}});
    move(Pen, -4.95, {{"STOCKLOTSID", 3}});
    move(Pen, -1, {{"STOCKLOTSID", 1}, {"TRANSDATE", day(25)}});
    EXPECT_TRUE(choose([](Screen dialog) {
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "QREM", "LINEQUANTITY", "LATERTDEXIT"}),
                    ElementsAre("L2|10,00|10,00|0,00", "L1|4,00|2,00|1,00"));
        EXPECT_EQ(dialog.text("lblKalan"), "Kalan : 0,00");
        dialog.screenshot("lot_exit");
        dialog.click("btnOk");
    }));
    EXPECT_THAT(exitRows(), ElementsAre("1|L2|10|20", "1|L1|2|4"));
}

TEST_F(LotExit, WhatOthersHaveReservedOfALotStaysInEveryUnit) {
    insert("STOCKRESERVE", {{"STOCKRESERVEID", 70},
                            {"STOCKID", Pen},
                            {"STOCKLOTSID", 2},
                            {"DEPOTID", MainDepot},
                            {"QENTRY", 3},
                            {"STATUS", 2},
                            {"ROOT", 103},
                            {"ROOTID", 70},
                            {"ROOTRECEIPTITEMNO", 1}});
    EXPECT_TRUE(choose([](Screen dialog) { dialog.click("btnOk"); }));
    EXPECT_THAT(exitRows(), ElementsAre("1|L2|7|14", "1|L1|4|8", "1|L3|1|2"));
}

TEST_F(LotExit, AnEditedDocumentGetsBackItsOwnQuantityOnceAndNoOneElses) {
    request.newDocument = false;
    move(Pen, -3, {{"STOCKLOTSID", 2}, {"ROOTID", 8}});
    move(Pen, -6, {{"STOCKLOTSID", 2}, {"ROOTID", 7}});
    move(Pen, -1, {{"STOCKLOTSID", 1}, {"ROOT", 303}, {"ROOTID", 7}});
    hold(1, 2, 5);
    hold(2, 2, 1);
    EXPECT_FALSE(choose([this](Screen dialog) {
        EXPECT_THAT(dialog.rows(lotGrid, {"QREM", "LINEQUANTITY"}), ElementsAre("6,00|5,00", "3,00|0,00", "5,00|0,00"));
        expectMessage("Lot Bakiyesinden Fazla Çıkış Yapamazsınız");
        take(dialog, 0, "7");
        take(dialog, 0, "6");
        EXPECT_EQ(dialog.text("lblCikilan"), "Çıkılan : 6,00");
        expectMessage("Eksik Lot Çıkışı Yapıyorsunuz.");
        dialog.click("btnOk").click("btnCancel");
    }));
    EXPECT_THAT(contents(lots, "QUANTITY"), ElementsAre("5", "1"));
}

TEST_F(LotExit, TicksFillWhatIsMissingAndRespectBlockagesAndReservations) {
    giveAnotherLineLots();
    db().execute("UPDATE STOCKLOTS SET LOTBLOCKED = 1 WHERE STOCKLOTSID = 1");
    for (const int order : {70, 71})
        insert("STOCKRESERVE", {{"STOCKRESERVEID", order},
                                {"STOCKID", Pen},
                                {"STOCKLOTSID", 2},
                                {"DEPOTID", MainDepot},
                                {"QENTRY", 2},
                                {"STATUS", 2},
                                {"ROOT", 103},
                                {"ROOTID", order},
                                {"ROOTRECEIPTITEMNO", 1}});
    auto& orderLinks = table("tmpOrdersTrans", "RECEIPTID;ITEMNO");
    orderLinks.append({{"RECEIPTID", 70}, {"ITEMNO", 1}});
    request.orderLinks = &orderLinks;
    EXPECT_TRUE(choose([this](Screen dialog) {
        expectMessage("Hiç Seçim Yapmadınız!");
        dialog.click("btnOk");
        expectMessage("Lot Blokajlı Seçemezsiniz.");
        tick(dialog, 1);
        expectMessage("Lot Bakiyesinden Fazla");
        take(dialog, 0, "9");
        take(dialog, 0, "8");
        take(dialog, 2, "5");
        EXPECT_THAT(taken(dialog), ElementsAre("8,00", "0,00", "0,00")) << "13 is more than the line";
        tick(dialog, 2);
        dialog.click("btnOk");
    }));
    EXPECT_THAT(exitRows(), ElementsAre("9|||", "1|L2|8|16", "1|L3|4|8"));
}

TEST_F(LotExit, FirstInFirstOutCanBeEnforcedAndApplied) {
    giveAnotherLineLots();
    setSwitch("YESNO_LOTNOFIFO");
    setSwitch("YESNO_STOCKLOTLASTUSEDATE");
    db().execute("UPDATE STOCK SET STOCKTYPE = 902");
    db().execute("UPDATE STOCKLOTS SET LASTUSEDATE = :DAY WHERE STOCKLOTSID = 1", ServerDate().addDays(-1));
    EXPECT_TRUE(choose([this](Screen dialog) {
        expectMessage("L2 Nolu Lot Daha Önce Girmiş Onu Seçiniz");
        tick(dialog, 2);
        dialog.click("btnFifoAyarla");
        EXPECT_THAT(taken(dialog), ElementsAre("10,00", "2,00", "0,00"));
        tick(dialog, 1);
        expectMessage("L1Nolu Lotun Son Kullanım Tarihi Dolmuştur");
        dialog.click("btnOk");
    }));
    EXPECT_THAT(exitRows(), ElementsAre("9|||", "1|L2|10|20", "1|L1|2|4"));
}

TEST_F(LotExit, OneLineTakesFromOneWarehouse) {
    giveAnotherLineLots();
    move(Pen, 50, {{"STOCKLOTSID", 3}, {"DEPOTID", Shop}, {"QUANTITY2", 100}});
    EXPECT_TRUE(choose([this](Screen dialog) {
        dialog.edit("edtTumDepo").setChecked(true);
        tick(dialog, 0);
        expectMessage("Farklı İki Depodan Çıkış Yapamazsınız");
        tick(dialog, 3);
        tick(dialog, 0);
        tick(dialog, 3);
        dialog.click("btnOk");
    }));
    EXPECT_EQ(lines["DEPOTID"].AsInteger(), Shop);
}

TEST_F(LotExit, AFileOfLotsOrAWholeBalanceSetsTheLinesQuantity) {
    QTemporaryDir folder;
    writeFile(folder.filePath("lots.txt"), "3\r\n99\r\n1\r\n");
    EXPECT_TRUE(choose([&](Screen dialog) {
        answerFile(folder.filePath("lots.txt"));
        dialog.chooseFromMenu(lotGrid, "Dosyadan Lot Oku");
        EXPECT_EQ(dialog.text("lblCikilacak"), "Çıkılacak Miktar : 9,00");
        dialog.clickCell(lotGrid, 0, "LOTNO").chooseFromMenu(lotGrid, "Bakiye At").click("btnOk");
    }));
    EXPECT_THAT(contents(lines, "QUANTITY;QUANTITY2"), ElementsAre("19|38"));
}

TEST_F(LotExit, ALotIsRenamedOnlyWhenTheUserConfirms) {
    choose([this](Screen dialog) {
        for (const auto& [number, button] : {std::pair{"YENİ", "btnOk"}, {"YANLIŞ", "btnCancel"}}) {
            whenShown("TfrmStockLotGir",
                      [number = number, button = button](Screen lot) { lot.fill("LOTNO", number).click(button); });
            dialog.click("btnYeniLot");
        }
        EXPECT_EQ(dialog.rows(lotGrid, {"LOTNO"}).first(), "YENİ");
        dialog.press("Esc");
    });
    EXPECT_THAT(rows("SELECT LOTNO FROM STOCKLOTS WHERE STOCKLOTSID = 2"), ElementsAre("YENİ"));
}

TEST_F(LotExit, OrdersListTheCustomersLotsFirstAndOtherGradesListNone) {
    db().execute("UPDATE STOCKLOTS SET ACTID = 51 WHERE STOCKLOTSID = 3");
    lines.Edit();
    lines["GRADEID"] = 6;
    expectMessage("Lot Bulunamadı");
    choose([](Screen dialog) { dialog.close(); });

    request.SenderTag = 103;
    request.SenderActID = 51;
    choose([](Screen dialog) {
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO"}), ElementsAre("L3", "L2", "L1"));
        dialog.close();
    });
}

TEST_F(LotExit, AViewShowsEvenLotsThatAreNotOnOffer) {
    request.editable = false;
    request.Tarih = day(1).addDays(-1);
    hold(1, 3, 5);
    EXPECT_FALSE(choose([](Screen dialog) {
        tick(dialog, 0);
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "DEPOTNO", "LINEQUANTITY"}), ElementsAre("L3|ANA|5,00"));
        EXPECT_FALSE(dialog.control("btnOk").Enabled());
        dialog.close();
    }));
}

/// The same three lots, offered to two lines of pens at once: 12 and 5.
class LotExitOfLines : public LotExit {
protected:
    LotExitOfLines() { addLine(Pen, 5, {{"QUANTITY2", 10}}); }

    bool chooseForAll(std::function<void(Screen)> script) {
        whenShown("TfrmStockLotCikNew", std::move(script));
        return chooseExitLotsOfLines(document, all);
    }
    static void showLine(Screen& dialog, int row) { dialog.clickCell("dbgDetailSrc", row, "STOCKNO"); }

    LotLinesRequest all{.lines = lines, .lots = lots, .Tarih = day(20), .SenderTag = 304, .SenderRootId = 7};
};

TEST_F(LotExitOfLines, EveryLineTakesTheOldestLotsThatTheLinesBeforeItLeft) {
    hold(9, 3, 1); // of a line no longer on the document
    lots.append({{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 1}, {"LOTNO", "GİRİŞ"}});
    EXPECT_TRUE(chooseForAll([](Screen dialog) {
        EXPECT_THAT(dialog.rows("dbgDetailSrc", {"ITEMNO", "STOCKNO", "DESCRIPTION", "QUANTITY"}),
                    ElementsAre("1|KALEM|Tükenmez Kalem|12", "2|KALEM|Tükenmez Kalem|5"));
        dialog.click("btnFifoAyarla");
        EXPECT_THAT(dialog.rows(lotGrid, {"ITEMNO", "LOTNO", "QREM", "LINEQUANTITY"}),
                    ElementsAre("2|L2|10,00|0,00", "2|L1|4,00|2,00", "2|L3|5,00|3,00"))
            << "what the first line takes of a lot is not there for the second";
        showLine(dialog, 0);
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "LINEQUANTITY", "LINEQUANTITY2"}),
                    ElementsAre("L2|10,00|20,00", "L1|2,00|4,00", "L3|0,00|0,00"));
        dialog.screenshot("lot_exit_of_lines");
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;ENTRYEXIT;LOTNO;QUANTITY;QUANTITY2"),
                ElementsAre("1|1|GİRİŞ||", "1|2|L2|10|20", "1|2|L1|2|4", "2|2|L1|2|4", "2|2|L3|3|6"))
        << "the exit rows of every line are replaced, entry rows stay";
    EXPECT_EQ(lines["ITEMNO"].AsInteger(), 2) << "the document stays on its line";
}

TEST_F(LotExitOfLines, TicksAndQuantitiesKeepToWhatTheLotCanGive) {
    db().execute("UPDATE STOCKLOTS SET LOTBLOCKED = 1 WHERE STOCKLOTSID = 1");
    insert("STOCKRESERVE", {{"STOCKRESERVEID", 70},
                            {"STOCKID", Pen},
                            {"STOCKLOTSID", 2},
                            {"DEPOTID", MainDepot},
                            {"QENTRY", 3},
                            {"STATUS", 2},
                            {"ROOT", 103},
                            {"ROOTID", 70},
                            {"ROOTRECEIPTITEMNO", 1}});
    move(Pen, -1, {{"STOCKLOTSID", 3}, {"TRANSDATE", day(25)}});
    EXPECT_TRUE(chooseForAll([this](Screen dialog) {
        showLine(dialog, 0);
        expectMessage("Lot Blokajlı Seçemezsiniz.");
        tick(dialog, 1);
        tick(dialog, 0);
        EXPECT_THAT(taken(dialog), ElementsAre("7,00", "0,00", "0,00")) << "3 of L2 are reserved for an order";
        expectMessage("Satır Miktarı :L2 Nolu Lot ile Bakiyeden Fazla Çıkamazsınız");
        take(dialog, 0, "8");
        EXPECT_THAT(taken(dialog), ElementsAre("0,00", "0,00", "0,00"));
        tick(dialog, 0);
        expectMessage("Bu Lotun Bu Fiş Tarihinden sonra Çıkışları Var Kalan Miktar Kadar Çıkış Yapınız");
        take(dialog, 2, "5");
        take(dialog, 2, "4");
        EXPECT_THAT(dialog.rows(lotGrid, {"LINEQUANTITY", "LINEQUANTITY2"}),
                    ElementsAre("7,00|14,00", "0,00|0,00", "4,00|8,00"));
        tick(dialog, 0);
        EXPECT_THAT(dialog.rows(lotGrid, {"SELECT", "LINEQUANTITY", "LINEQUANTITY2"}).first(), "Hayır|0,00|14,00")
            << "unticking empties the main unit only";
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;QUANTITY;QUANTITY2"), ElementsAre("1|L3|4|8"));
}

TEST_F(LotExitOfLines, ABlockedLotRefusesTheWholeChoiceAndLeavesTheDocumentAsItWas) {
    hold(2, 1, 3);
    hold(1, 2, 12);
    db().execute("UPDATE STOCKLOTS SET LOTBLOCKED = 1 WHERE STOCKLOTSID = 1");
    const QStringList before = contents(lots, "ROOTRECEIPTITEMNO;STOCKLOTSID;QUANTITY");
    EXPECT_FALSE(chooseForAll([this](Screen dialog) {
        showLine(dialog, 0);
        expectMessage("Seçili Blokajlı Lotlar var.Blokajı Kaldırın.");
        dialog.click("btnOk");
        EXPECT_THAT(dialog.rows(lotGrid, {"ITEMNO", "LOTNO", "LINEQUANTITY"}),
                    ElementsAre("2|L2|0,00", "2|L1|3,00", "2|L3|0,00"))
            << "the dialog shows the line at fault";
        dialog.click("btnCancel");
    }));
    EXPECT_EQ(contents(lots, "ROOTRECEIPTITEMNO;STOCKLOTSID;QUANTITY"), before);
}

TEST_F(LotExitOfLines, AllWarehousesOfferAnotherAndTheLineFollowsItsLots) {
    move(Pen, 6, {{"STOCKLOTSID", 3}, {"DEPOTID", Shop}});
    EXPECT_TRUE(chooseForAll([](Screen dialog) {
        showLine(dialog, 1);
        EXPECT_EQ(dialog.rows(lotGrid, {"DEPOTNO"}).size(), 3);
        dialog.edit("edtTumDepolar").setChecked(true);
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "DEPOTNO"}), ElementsAre("L2|ANA", "L1|ANA", "L3|ANA", "L3|MGZ"));
        tick(dialog, 3);
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lines, "ITEMNO;DEPOTID"), ElementsAre("1|41", "2|42"));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;DEPOTID;QUANTITY"), ElementsAre("2|L3|42|5"));
}

TEST_F(LotExitOfLines, ForABusinessOfWidthsTheSecondUnitIsTheAreaOfTheMainOne) {
    setParameter("ERPTYPE", "5913");
    db().execute("ALTER TABLE STOCKTECPARAM ADD WIDTH FLOAT, GRAMS FLOAT"); // fields of the company's own
    insert("STOCKTECPARAM", {{"STOCKID", Pen}, {"WIDTH", 150}, {"GRAMS", 200}});
    db().execute("UPDATE STOCKTRANS SET QUANTITY2 = QENTRY / 0.3"); // 1.5 wide at 0.2 a unit of area
    EXPECT_TRUE(chooseForAll([](Screen dialog) {
        dialog.click("btnFifoAyarla");
        showLine(dialog, 0);
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "LINEQUANTITY", "LINEQUANTITY2"}),
                    ElementsAre("L2|10,00|33,3333", "L1|2,00|6,6667", "L3|0,00|0,00"));
        dialog.clickCell(lotGrid, 2, "LINEQUANTITY").type("2").press("Up"); // the other line takes 3 of its 5
        dialog.clickCell(lotGrid, 1, "LINEQUANTITY2").type("5").press("Up");
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "LINEQUANTITY", "LINEQUANTITY2"}),
                    ElementsAre("L2|10,00|33,3333", "L1|1,50|5,00", "L3|2,00|6,6667"));
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;QUANTITY"),
                ElementsAre("1|L2|10", "1|L1|1.5", "1|L3|2", "2|L1|2", "2|L3|3"));
}

TEST_F(LotExitOfLines, TheGradeFreeSwitchOffersTheLotsOfEveryGrade) {
    move(Pen, 7, {{"STOCKLOTSID", 3}, {"GRADEID", 6}});
    lines.Edit();
    lines["GRADEID"] = 6;
    lines.Post();
    for (const auto& [gradeFree, offered] :
         {std::pair{false, QStringList{"L3|7,00"}}, {true, QStringList{"L2|10,00", "L1|4,00", "L3|12,00"}}}) {
        setSwitch("YESNO_GRADELOTNO", gradeFree);
        chooseForAll([offered = offered](Screen dialog) {
            EXPECT_EQ(dialog.rows(lotGrid, {"LOTNO", "QREM"}), offered);
            dialog.close();
        });
    }
}

TEST_F(LotExitOfLines, TheListsMenuTicksOrUnticksEveryLotOfTheLine) {
    EXPECT_TRUE(chooseForAll([](Screen dialog) {
        showLine(dialog, 0);
        EXPECT_NONFATAL_FAILURE(dialog.chooseFromMenu("dbgDetailSrc", "Tümünü Seç"), "offers no item");
        dialog.chooseFromMenu(lotGrid, "Tümünü Seç");
        EXPECT_THAT(dialog.rows(lotGrid, {"LOTNO", "SELECT", "LINEQUANTITY"}),
                    ElementsAre("L2|Evet|10,00", "L1|Evet|2,00", "L3|Hayır|0,00"))
            << "a lot that the line no longer needs stays unticked";
        showLine(dialog, 1);
        EXPECT_THAT(taken(dialog), ElementsAre("0,00", "0,00", "0,00")) << "the other line is left alone";
        showLine(dialog, 0);
        dialog.chooseFromMenu(lotGrid, "Seçimi İptal Et");
        EXPECT_THAT(dialog.rows(lotGrid, {"SELECT", "LINEQUANTITY"}),
                    ElementsAre("Hayır|0,00", "Hayır|0,00", "Hayır|0,00"));
        dialog.chooseFromMenu(lotGrid, "Tümünü Seç");
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;QUANTITY"), ElementsAre("1|L2|10", "1|L1|2"));
}

TEST_F(LotExitOfLines, TheWholeBalanceOfALotGoesWhateverTheLineAsks) {
    EXPECT_TRUE(chooseForAll([](Screen dialog) {
        showLine(dialog, 1);
        for (int click = 0; click < 2; ++click) { // ticked, then unticked: the balance either way
            dialog.clickCell(lotGrid, 0, "QREMQUA");
            EXPECT_THAT(taken(dialog), ElementsAre("10,00", "0,00", "0,00"));
        }
        dialog.press("F7");
    }));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;QUANTITY"), ElementsAre("2|L2|10"));
}

TEST_F(LotExitOfLines, ARenamedLotKeepsItsNewNumberAndBatchInTheListAndItsRecord) {
    EXPECT_TRUE(chooseForAll([this](Screen dialog) {
        for (const auto& [number, button] : {std::pair{"YENİ", "btnOk"}, {"YANLIŞ", "btnCancel"}}) {
            whenShown("TfrmStockLotGir", [number = number, button = button](Screen lot) {
                lot.fill("LOTNO", number).fill("BATCHNO", QString("P-") + number).click(button);
            });
            dialog.click("btnYeniLot");
        }
        EXPECT_EQ(dialog.rows(lotGrid, {"LOTNO", "BATCHNO"}).first(), "YENİ|P-YENİ");
        tick(dialog, 0);
        dialog.press("F7");
    }));
    EXPECT_THAT(rows("SELECT CONCAT(LOTNO, '|', BATCHNO) FROM STOCKLOTS WHERE STOCKLOTSID = 2"),
                ElementsAre("YENİ|P-YENİ"));
    EXPECT_THAT(contents(lots, "ROOTRECEIPTITEMNO;LOTNO;BATCHNO;QUANTITY"), ElementsAre("2|YENİ|P-YENİ|5"));
}

class LotEntry : public StockServicesTest {
protected:
    LotEntry() {
        lots.append({{"ROOTRECEIPTITEMNO", 9}, {"ENTRYEXIT", 1}, {"LOTNO", "BAŞKA"}, {"QUANTITY", 1}});
        lots.AfterInsert += [this] { lots["LOTNO"] = "A-1"; };
        addLine(Pen, 10);
    }

    bool enter(std::function<void(Screen)> script) {
        whenShown("TfrmStockLotGir", std::move(script));
        return enterLots(document, {.line = lines, .lots = lots, .LotNoFisNoDan = true});
    }
    QStringList entryRows() const { return contents(lots, "ROOTRECEIPTITEMNO;LOTNO;OPPLOTNO;QUANTITY").mid(1); }
};

TEST_F(LotEntry, ASingleLotTakesTheLinesQuantityAndNeedsItsNumbers) {
    setSwitch("YESNO_OPPLOTNOREQ");
    insert("PROJECT", {{"PROJECTID", 4}, {"PROJECTNO", "KÖPRÜ"}, {"PROJECTNAME", "KÖPRÜ"}, {"STATUS", 2}});
    EXPECT_TRUE(enter([this](Screen dialog) {
        expectMessage("Karşı Lot Numarasını Giriniz");
        dialog.press("F7").type("T-77\n");
        expectMessage("Lot No Boş Geçilemez.");
        dialog.fill("LOTNO", " ").click("btnOk");
        dialog.fill("LOTNO", "P-1")
            .fill("LASTUSEDATE", "31.12.2030")
            .fill("PROJECTID", "KÖPRÜ")
            .screenshot("lot_entry");
        dialog.press("F7");
    }));
    EXPECT_THAT(entryRows(), ElementsAre("1|P-1|T-77|10"));
    EXPECT_THAT(contents(lots, "PROJECTID"), ElementsAre("", "4"));
}

TEST_F(LotEntry, SeveralLotsMustAddUpBeforeTheUserCanLeave) {
    EXPECT_TRUE(enter([this](Screen dialog) {
        answerInput("Satır Sayısı", "3");
        dialog.type("T\n").click("Çoklu Lot Girişi").click("btnLotCogalt").screenshot("lot_entry_several");
        dialog.clickCell("dbgStockLots", 0, "QUANTITY").type("3\n");
        for (const QString button : {"btnOk", "btnCancel"}) {
            expectMessage("Evrak da Girdiğini Miktar Kadar Lot Girişi Yapmalısınız");
            dialog.click(button);
        }
        dialog.clickCell("dbgStockLots", 3, "QUANTITY").type("2").click("btnOk");
    }));
    EXPECT_THAT(entryRows(), ElementsAre("1|A-1|T|3", "1|A-1 1|T|2.5", "1|A-1 2|T|2.5", "1|A-1 3|T|2"));
}

TEST_F(LotEntry, ALineOrderedForProductionStartsWithItsProductionOrders) {
    auto& links = table("tmpOrdersTrans", "ROOTRECEIPTITEMNO;RECEIPTID;ITEMNO");
    for (const int item : {1, 2}) {
        links.append({{"ROOTRECEIPTITEMNO", 1}, {"RECEIPTID", 70}, {"ITEMNO", item}});
        insert("REQUESTITEM", {{"RECEIPTID", 60}, {"ITEMNO", item}, {"ROOTID", 80 + item}});
        insert("REQUESTTRANS", {{"RECEIPTID", 60},
                                {"ITEMNO", item},
                                {"TRANSITEMNO", 1},
                                {"ROOT", 203},
                                {"ROOTID", 70},
                                {"ROOTRECEIPTITEMNO", item}});
    }
    UretimSiparisiBul(&links, nullptr, lots, 1);
    EXPECT_THAT(contents(lots, "ROOTPORDERSID"), ElementsAre("", "81", "82"));
}

} // namespace
} // namespace kavrel
