#include "production/slips/production_rules.h"

#include "core/session/system_parameters.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/invoices/written_by_code.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Production : public TradingTest {
protected:
    static CardDriver openRecipes() { return openCard("frmStokBaseRecete", 332); }
    static CardDriver openGradedRecipes() { return openCard("frmStokBaseReceteNitelikli", 334); }
    static CardDriver openSlips() { return openCard("frmImalat_306", 333); }

    /// Ten notebooks are made of two kilos of paper and five pens.
    static void notebookRecipe() {
        auto recipes = openRecipes();
        recipes.goTo("STOCKNO", "DEFTER").change().enter({{"QTYTREE", "10"}});
        recipes.addLine({{"STOCKNO", "KAGIT"}, {"QUANTITY", "2"}});
        recipes.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "5"}});
        recipes.save();
        recipes.screenshot("simple_recipe");
    }

    static CardDriver produce(const QString& stock, const QString& quantity, const CardDriver::Entries& more = {}) {
        CardDriver slip = openSlips();
        slip.add().enter({{"STOCKNO", stock}, {"DEPOTID", "Merkez Depo"}, {"QUANTITY", quantity}}).enter(more);
        return slip;
    }

    /// The stored slip as a writer of code gives it: without its cost, which follows from its lines, and without the
    /// columns of its lines that the save works out; with the number that the slip holds, the slips' counter having
    /// moved on.
    static DocumentDraft writtenByCode(const CardDriver& slip, const QStringList& worked) {
        DocumentDraft written = asWrittenByCode(306, slip["RECEIPTID"].AsInteger(), DraftOrigin::Import, worked);
        written.header.remove("TOTAL");
        written.header.remove("PRICE");
        written.header["RECEIPTNO"] = slip["RECEIPTNO"].AsString();
        return written;
    }

    /// The slip deleted from its screen leaves the rows from before it, and written by code stores those that it
    /// stored when typed; it is then withdrawn.
    void rewrittenByCode(CardDriver& slip, DocumentDraft written, const QStringList& before, const QStringList& typed) {
        answer(Yes).to("Silmek");
        slip.remove();
        expectSameRows(before, savedDocumentRows());
        const int id = saveDocument(written).id;
        expectSameRows(typed, savedDocumentRows(cardTables()));
        withdrawDocument({.kind = 306, .id = id});
    }

    static QStringList movements() {
        return rows("SELECT T.ROOTRECEIPTITEMNO, T.TRANSTYPE, S.STOCKNO, T.DEPOTID, T.QENTRY, T.QEXIT, T.TOTAL FROM "
                    "STOCKTRANS T JOIN STOCK S ON S.STOCKID = T.STOCKID WHERE T.ROOT = 306 ORDER BY "
                    "T.ROOTRECEIPTITEMNO, S.STOCKNO");
    }
};

TEST_F(Production, ASlipUsesUpTheRecipeAndBooksTheProductAtItsCost) {
    setParameter("MALIYETTIPI_306", "3601"); // components at their first-in cost
    notebookRecipe();
    EXPECT_EQ(count("STOCKMIXEDPACKAGE", "STOCKID = 42"), 2);
    EXPECT_THAT(openRecipes().listed({"STOCKNO", "DETAYVAR"}), testing::Contains("DEFTER|Evet"));

    auto slip = produce("DEFTER", "5");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|1", "KALEM|2,5"))
        << "five is half of the recipe's ten";
    slip.save();
    slip.screenshot("production_slip");
    EXPECT_EQ(onHand("DEFTER"), 55);
    EXPECT_EQ(onHand("KAGIT"), 199);
    EXPECT_EQ(onHand("KALEM"), 97.5);
    EXPECT_THAT(rows("SELECT QUANTITY2 FROM WORKPROITEM WHERE STOCKID = 41"), ElementsAre("0.25"))
        << "pens are also counted in boxes of ten";
    const double cost = 1 * 30 + 2.5 * 6;
    EXPECT_THAT(movements(), ElementsAre(QString("1|3557|DEFTER|31|5|0|%1.00").arg(cost), "1|3557|KAGIT|31|0|1|30.00",
                                         "2|3557|KALEM|31|0|2.5|15.00"));
    EXPECT_THAT(rows("SELECT PRICE, TOTAL FROM WORKPRO"), ElementsAre(QString("%1|%2.00").arg(cost / 5).arg(cost)));

    slip.change().enter({{"QUANTITY", "10"}});
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|2", "KALEM|5"));
    slip.save();
    EXPECT_EQ(onHand("DEFTER"), 60) << "a second save replaces the movements";
    EXPECT_EQ(onHand("KALEM"), 95);

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(onHand("DEFTER"), 50);
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 306"), 0);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

/// A slip typed on its screen and the same written by code store the same rows, with the same movements and costs:
/// the writer gives its lines their stocks and quantities, and leaves to the save what the screen fills from the slip,
/// the stocks' units and the company's cost method, and the slip's cost, which follows from its lines. So under each
/// cost method, for the recipe's lines and one typed by its stock: first in, none, under which the stock's price lookup
/// prices a component, and the stock's price type, which prices none.
TEST_F(Production, ASlipWritesTheSameRowsFromItsScreenAndFromItsDraft) {
    notebookRecipe();
    for (const char* method : {"3601", "0", "3606"}) {
        SCOPED_TRACE(method);
        setParameter("MALIYETTIPI_306", method);
        const QStringList before = savedDocumentRows();
        auto slip = produce("DEFTER", "5");
        slip.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "2"}});
        slip.save();
        const QStringList typed = savedDocumentRows(cardTables());
        rewrittenByCode(slip,
                        writtenByCode(slip, {"DEPOTID", "UNITID", "QUANTITY2", "QUANTITY3", "PRICE", "CURRPRICE",
                                             "TOTAL", "CURRTOTAL"}),
                        before, typed);
    }
}

/// The same at the boundaries of a slip's lines, each case typed on the screen and written by code as the writer would
/// give it: a component of no quantity, the same stock on two lines, a description at its column's width, and lines
/// whose writer gives their currency blank or their rate as 0, which the screen fills in.
TEST_F(Production, ASlipAtItsBoundariesWritesTheSameRowsFromItsScreenAndFromItsDraft) {
    setParameter("MALIYETTIPI_306", "3601");
    notebookRecipe();
    struct Case {
        const char* name;
        std::vector<CardDriver::Entries> added;
        std::function<void(Record&)> gives = {}; ///< to each line of the draft
    };
    const auto each = [](const char* column, Value value) {
        return [column, value](Record& line) { line.set(column, value); };
    };
    const std::vector<Case> cases{
        {"a component of no quantity", {{{"STOCKNO", "KALEM"}, {"QUANTITY", "0"}}}},
        {"the same stock twice", {{{"STOCKNO", "KAGIT"}, {"QUANTITY", "3"}}}},
        {"a description at its width", {{{"STOCKNO", "KALEM"}, {"QUANTITY", "1"}, {"DESCRIPTION", QString(50, 'y')}}}},
        {"a blank currency", {}, each("CURRCODE", QString(""))},
        {"a rate of 0", {}, each("CURREXC", 0)},
    };
    for (const Case& edge : cases) {
        SCOPED_TRACE(edge.name);
        const QStringList before = savedDocumentRows();
        auto slip = produce("DEFTER", "5");
        for (const CardDriver::Entries& line : edge.added)
            slip.addLine(line);
        slip.save();
        ASSERT_FALSE(slip.editing());
        const QStringList typed = savedDocumentRows(cardTables());
        DocumentDraft written =
            writtenByCode(slip, {"DEPOTID", "QUANTITY2", "QUANTITY3", "PRICE", "CURRPRICE", "TOTAL", "CURRTOTAL"});
        if (edge.gives)
            for (Record& line : written.lines)
                edge.gives(line);
        rewrittenByCode(slip, written, before, typed);
    }
}

/// A slip deleted from its screen leaves the rows from before it, and the same slip written by code and withdrawn by
/// code leaves the same.
TEST_F(Production, ASlipGoesAlikeFromItsScreenAndByTheWithdraw) {
    notebookRecipe();
    const QStringList before = savedDocumentRows();
    auto slip = produce("DEFTER", "5");
    slip.save();
    ASSERT_NE(savedDocumentRows(), before);
    DocumentDraft written = asWrittenByCode(306, slip["RECEIPTID"].AsInteger(), DraftOrigin::Import, {});
    answer(Yes).to("Silmek");
    slip.remove();
    const QStringList byScreen = savedDocumentRows();
    {
        SCOPED_TRACE("deleted from its screen");
        expectSameRows(before, byScreen);
    }
    withdrawDocument({.kind = 306, .id = saveDocument(written).id});
    SCOPED_TRACE("deleted by the withdraw");
    expectSameRows(byScreen, savedDocumentRows());
}

/// A component's price under each cost method, worked by hand: 200 kilos of paper came in at 30 and then 100 at 36,
/// which average 32; the paper's sales price, which the stock's price lookup gives under no method, is 40. Ten
/// notebooks use two kilos. The slip typed on its screen and the same written by code without prices store the same.
TEST_F(Production, AComponentCostsWhatTheCompanysCostMethodGives) {
    notebookRecipe();
    expectMessage("Olarak Değiştirildi"); // the purchase price of the paper
    buy("320.001", {{"KAGIT", 100, 36}}).save();
    const auto paper = [] {
        return rows(QString("SELECT PRICE, TOTAL FROM WORKPROITEM WHERE STOCKID = %1").arg(firm::Paper));
    };
    struct Case {
        const char* method;
        QString price; // of a kilo, and the two kilos' total
    };
    for (const auto& [method, price] :
         {Case{"3601", "30|60.00"}, Case{"3602", "36|72.00"}, Case{"3603", "36|72.00"}, Case{"3604", "32|64.00"},
          Case{"3605", "32|64.00"}, Case{"0", "40|80.00"}, Case{"3606", "0|0.00"}}) {
        SCOPED_TRACE(method);
        setParameter("MALIYETTIPI_306", method);
        auto slip = produce("DEFTER", "10");
        slip.save();
        EXPECT_THAT(paper(), ElementsAre(price)) << "typed on the screen";
        DocumentDraft written = asWrittenByCode(306, slip["RECEIPTID"].AsInteger(), DraftOrigin::Import,
                                                {"PRICE", "CURRPRICE", "TOTAL", "CURRTOTAL"});
        answer(Yes).to("Silmek");
        slip.remove();
        const int id = saveDocument(written).id;
        EXPECT_THAT(paper(), ElementsAre(price)) << "written by code";
        withdrawDocument({.kind = 306, .id = id});
    }
}

/// Under no cost method a component's price is its price list's, in the currency that the list keeps it in: pens
/// listed at half a dollar cost 20 at the day's rate of 40, and the slip's cost is in lira, on its screen and written
/// by code alike. A currency that the day has no rate for refuses the slip with the same words, and stores nothing.
TEST_F(Production, AComponentListedInAnotherCurrencyCostsItAtTheDaysRate) {
    setParameter("MALIYETTIPI_306", "0");
    notebookRecipe();
    const auto listPens = [](const char* currency) {
        db().execute("UPDATE STOCKPRICE SET CURRCODE = :C, PRICE = 0.5 WHERE STOCKID = :S AND STOCKPRICETYPEID = :T",
                     currency, firm::Pen, firm::SalesPrices);
    };
    listPens("USD");
    auto slip = produce("DEFTER", "10");
    slip.save();
    slip.screenshot("production_slip_priced");
    const auto lines = [] {
        return rows("SELECT STOCKID, CURRCODE, CURREXC, CURRPRICE, CURRTOTAL, PRICE, TOTAL FROM WORKPROITEM "
                    "ORDER BY ITEMNO");
    };
    const QStringList typed = lines();
    EXPECT_THAT(typed, ElementsAre("43|TL|1|40|80|40|80.00", "41|USD|40|0.5|2.5|20|100.00"));
    EXPECT_THAT(rows("SELECT PRICE, TOTAL FROM WORKPRO"), ElementsAre("18|180.00"));

    DocumentDraft written =
        asWrittenByCode(306, slip["RECEIPTID"].AsInteger(), DraftOrigin::Import,
                        {"PRICE", "CURRPRICE", "TOTAL", "CURRTOTAL", "CURRCODE", "CURREXC", "CURRDATE"});
    written.header.remove("TOTAL");
    written.header.remove("PRICE");
    DocumentDraft inEuros = written;
    answer(Yes).to("Silmek");
    slip.remove();
    const int id = saveDocument(written).id;
    EXPECT_EQ(lines(), typed) << "written by code";
    withdrawDocument({.kind = 306, .id = id});

    listPens("EUR");
    QString refusal;
    try {
        saveDocument(inEuros);
    } catch (const SaveRefused& refused) {
        refusal = refused.message();
    }
    EXPECT_EQ(refusal, QString("EUR için %1 tarihli döviz kuru bulunamadı.")
                           .arg(written.header["TRANSDATE"].toDate().toString("dd.MM.yyyy")));
    EXPECT_EQ(count("WORKPRO"), 0);
    expectMessage(refusal);
    produce("DEFTER", "10").save();
    EXPECT_EQ(count("WORKPRO"), 0) << "typed on the screen, which has no rate to ask for";
}

TEST_F(Production, ANewCompanyCostsTheComponentsFirstIn) { EXPECT_EQ(GetSysParamInt("MALIYETTIPI_306"), 3601); }

TEST_F(Production, ALossEntersTheLossWarehouseAtNoCostAndRaisesTheUnitCost) {
    setParameter("MALIYETTIPI_306", "3601");
    notebookRecipe();
    auto slip = produce("DEFTER", "10", {{"DEPOTIDLOSS", "Şube Depo"}, {"LOSSPERCENT", "5"}});
    EXPECT_EQ(slip.text("LOSSQUANTITY"), "0,5");
    slip.save();
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), 59.5);
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 0.5);
    EXPECT_THAT(rows("SELECT QENTRY, PRICE, TOTAL FROM STOCKTRANS WHERE ROOT = 306 AND QENTRY > 0 ORDER BY "
                     "ROOTRECEIPTITEMNO"),
                ElementsAre("9.5|9.47368421052632|90.00", "0.5|0|0.00"))
        << "90 for 9,5 good pieces, at the 15 digits that a double holds";
}

TEST_F(Production, TheSlipAndItsMovementsStoreQuantitiesAndCostsWithoutBinaryNoise) {
    setParameter("MALIYETTIPI_306", "3601");
    notebookRecipe();
    produce("DEFTER", "0,3").save();
    produce("DEFTER", "0,7", {{"DEPOTIDLOSS", "Şube Depo"}, {"LOSSPERCENT", "10"}}).save();
    EXPECT_THAT(rows("SELECT QUANTITY, PRICE, TOTAL FROM WORKPRO ORDER BY RECEIPTID"),
                ElementsAre("0.3|9|2.70", "0.7|9|6.30"))
        << "2,70 for 0,3 notebooks is 9 a piece, not 9.000000000000002";
    EXPECT_THAT(
        rows(QString("SELECT QUANTITY FROM WORKPROITEM WHERE STOCKID = %1 ORDER BY RECEIPTID").arg(firm::Paper)),
        ElementsAre("0.06", "0.14"))
        << "a fifth of 0,7 kilos of paper is 0,14, not 0.13999999999999999";
    EXPECT_THAT(rows(QString("SELECT QENTRY, PRICE, TOTAL FROM STOCKTRANS WHERE ROOT = 306 AND QENTRY > 0 AND "
                             "STOCKID = %1 ORDER BY ROOTID, ROOTRECEIPTITEMNO")
                         .arg(firm::Notebook)),
                ElementsAre("0.3|9|2.70", "0.63|10|6.30", "0.07|0|0.00"))
        << "the good output of 0,7 less its tenth";
}

TEST_F(Production, AWholeLossLeavesNoGoodOutputAndDividesNothingByZero) {
    setParameter("MALIYETTIPI_306", "3601");
    notebookRecipe();
    produce("DEFTER", "10", {{"DEPOTIDLOSS", "Şube Depo"}, {"LOSSQUANTITY", "10"}}).save();
    EXPECT_THAT(rows("SELECT QENTRY, PRICE FROM STOCKTRANS WHERE ROOT = 306 AND QENTRY > 0"), ElementsAre("10|0"));
    EXPECT_EQ(onHand("DEFTER", firm::BranchDepot), 10);
}

TEST_F(Production, TheVoucherMovesTheComponentsCostsAsTheirStockMovementsDo) {
    setParameter("MALIYETTIPI_306", "3601");
    notebookRecipe();
    auto slip = produce("DEFTER", "7");
    slip.save();
    const int id = slip["RECEIPTID"].AsInteger();
    whenShown("TfrmMuhFisTmp", [](Screen voucher) {
        voucher.screenshot("production_voucher");
        voucher.click("BTNKaydet");
    });
    slip.click("btnMuhKayitAt");
    EXPECT_THAT(voucherOf(306, id), testing::UnorderedElementsAre("153.001 A 63", "153.001 B 63"))
        << "1.4 kilos of paper at 30 and 3.5 pens at 6 leave stock for the material expense";
    EXPECT_THAT(rows(R"(SELECT SUM(I.CREDIT), SUM(I.QEXIT), (SELECT SUM(T.TOTAL) FROM STOCKTRANS T WHERE T.ROOT = 306
                            AND T.ROOTID = :ID AND T.QEXIT > 0), (SELECT SUM(T.QEXIT) FROM STOCKTRANS T
                            WHERE T.ROOT = 306 AND T.ROOTID = :ID)
                        FROM ACCRECEIPTITEM I WHERE I.ROOT = 306 AND I.ROOTID = :ID)",
                     {id}),
                ElementsAre("63.00|4.9|63.00|4.9"));
    EXPECT_TRUE(slip["ACCCHECK"].AsBoolean());
    EXPECT_FALSE(slip.control("btnMuhKayitAt").Enabled) << "a second voucher of the slip";
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Production, ASlipWithoutAProductIsRefused) {
    auto slip = openSlips();
    slip.add().addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "2"}});
    expectMessage("Stok Seçiniz");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 306"), 0);
}

TEST_F(Production, ACancelledSlipMovesNothing) {
    notebookRecipe();
    auto slip = produce("DEFTER", "10");
    slip.save();
    EXPECT_EQ(onHand("DEFTER"), 60);
    slip.change().enter({{"STATUS", "İptal"}}).save();
    EXPECT_EQ(onHand("DEFTER"), 50);
    EXPECT_EQ(onHand("KALEM"), 100);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Production, ChangingTheProductReplacesTheLinesAndAQuantityRescalesOnlyTheRecipes) {
    notebookRecipe();
    auto slip = produce("DEFTER", "10");
    slip.addLine({{"STOCKNO", "DEFTER"}, {"QUANTITY", "3"}});
    slip.enter({{"QUANTITY", "20"}});
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|4", "KALEM|10", "DEFTER|3"));
    answer(Yes).to("Fiş detayındaki depolar değiştirilsin mi?");
    slip.enter({{"DEPOTID", "Şube Depo"}});
    EXPECT_THAT(slip.lines({"DEPOTID"}), ElementsAre("Şube Depo", "Şube Depo", "Şube Depo"));
    slip.enter({{"STOCKNO", "KALEM"}});
    EXPECT_THAT(slip.lines({"STOCKNO"}), IsEmpty()) << "pens have no recipe";
}

TEST_F(Production, AGradedRecipeIsNumberedAndItsLossesFollowEachOther) {
    auto recipe = openGradedRecipes();
    recipe.add().enter({{"STOCKNO", "DEFTER"}, {"LOSSQUANTITY", "0,02"}});
    EXPECT_EQ(recipe.text("LOSSPERCENT"), "2,00");
    recipe.enter({{"LOSSPERCENT", "150"}});
    EXPECT_EQ(recipe.text("LOSSQUANTITY"), "0");
    recipe.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "8"}, {"LOSSQUANTITY", "2"}});
    EXPECT_THAT(recipe.lines({"LOSSPERCENT"}), ElementsAre("25,00"));
    recipe.save();
    recipe.screenshot("graded_recipe");
    EXPECT_THAT(rows("SELECT RECEIPTNO, QTYTREE FROM STOCKMIXED"), ElementsAre("000001|1"));
    EXPECT_THAT(rows("SELECT STOCKID, STOCKIDOTHER FROM STOCKMIXEDITEM"), ElementsAre("42|41"));

    auto slip = produce("DEFTER", "4");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY", "LOSSQUANTITY"}), ElementsAre("KALEM|32|8"))
        << "the graded recipe comes before the simple one";
}

TEST_F(Production, ALotTrackedProductMakesItsLotAndItsComponentsLeaveByTheirLots) {
    insert("STOCK", {{"STOCKID", 44},
                     {"STOCKNO", "TONER"},
                     {"STOCKNAME", "Toner"},
                     {"STATUS", 2},
                     {"UNITID", 1},
                     {"FOLLOWSTOCK", true},
                     {"VATSALES", 0},
                     {"FOLLOWLOT", true},
                     {"SHELFLIFE", 0}});
    setCounter("STOCKLOTNO", "L007");
    setParameter("MALIYETTIPI_306", "3601");
    auto recipes = openRecipes();
    recipes.goTo("STOCKNO", "TONER").change().addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "1"}}).save();
    recipes.goTo("STOCKNO", "DEFTER").change().addLine({{"STOCKNO", "TONER"}, {"QUANTITY", "4"}}).save();

    auto slip = openSlips();
    slip.add().enter({{"STOCKNO", "TONER"}, {"DEPOTID", "Merkez Depo"}});
    EXPECT_EQ(slip.text("QUANTITY"), "0") << "a lot's quantity is typed";
    EXPECT_THAT(slip.lines({"STOCKNO"}), IsEmpty());
    slip.enter({{"QUANTITY", "1"}}).save();
    slip.add().enter({{"STOCKNO", "TONER"}, {"DEPOTID", "Merkez Depo"}, {"QUANTITY", "3"}, {"LOTNO", "T2"}}).save();
    EXPECT_THAT(rows("SELECT LOTNO, STOCKID, DESCRIPTION FROM STOCKLOTS ORDER BY STOCKLOTSID"),
                ElementsAre("L008|44|306-00001 Fiş Nolu İmalat Fişi İle Üretilmiş",
                            "T2|44|306-00002 Fiş Nolu İmalat Fişi İle Üretilmiş"));
    EXPECT_EQ(onHand("TONER"), 4);

    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    slip.add().enter({{"STOCKNO", "DEFTER"}, {"DEPOTID", "Merkez Depo"}, {"QUANTITY", "1"}}).save();
    EXPECT_THAT(rows("SELECT L.LOTNO, T.QEXIT, T.TOTAL FROM STOCKTRANS T JOIN STOCKLOTS L ON L.STOCKLOTSID = "
                     "T.STOCKLOTSID WHERE T.ROOT = 306 AND T.QEXIT > 0 ORDER BY L.LOTNO"),
                ElementsAre("L008|1|6.00", "T2|3|18.00"))
        << "each lot leaves with its share of the line's cost";
    EXPECT_EQ(onHand("TONER"), 0);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Production, AProductThatFollowsSerialsEntersWithThem) {
    insert("STOCK", {{"STOCKID", 44},
                     {"STOCKNO", "TONER"},
                     {"STOCKNAME", "Toner"},
                     {"STATUS", 2},
                     {"UNITID", 1},
                     {"FOLLOWSTOCK", true},
                     {"VATSALES", 0},
                     {"FOLLOWSERIAL", true},
                     {"SHELFLIFE", 0}});
    auto recipes = openRecipes();
    recipes.goTo("STOCKNO", "TONER").change().addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "1"}}).save();
    auto slip = openSlips();
    slip.add().enter({{"DEPOTID", "Merkez Depo"}, {"QUANTITY", "2"}});
    whenShown("TfrmStockSeriGir",
              [](Screen serials) { serials.fill("edSeriBaslangic", "SN10").click("btnNumarala").click("btnOk"); });
    slip.enter({{"STOCKNO", "TONER"}}).save();
    EXPECT_THAT(rows("SELECT B.SERIESNO, A.ROOT, A.ROOTRECEIPTITEMNO FROM STOCKSERIESTRANS A JOIN STOCKSERIES B ON "
                     "B.STOCKSERIESID = A.STOCKSERIESID ORDER BY B.SERIESNO"),
                ElementsAre("SN11|306|1", "SN12|306|1"));
    slip.change().save();
    EXPECT_EQ(count("STOCKSERIESTRANS"), 2) << "a second save writes them once";
    EXPECT_EQ(onHand("TONER"), 2);
}

/// The serial numbers that a product enters with are in stock, after the slip is changed too.
TEST_F(Production, TheSerialNumbersOfAProductMadeAreInStock) {
    notebookRecipe();
    db().execute("UPDATE STOCK SET FOLLOWSERIAL = 1 WHERE STOCKNO = 'DEFTER'");
    auto slip = openSlips();
    slip.add().enter({{"DEPOTID", "Merkez Depo"}, {"QUANTITY", "2"}});
    whenShown("TfrmStockSeriGir",
              [](Screen serials) { serials.fill("edSeriBaslangic", "SN10").click("btnNumarala").click("btnOk"); });
    slip.enter({{"STOCKNO", "DEFTER"}}).save();
    const QStringList inStock{"SN11|2|31", "SN12|2|31"};
    const auto serials = [] {
        return rows("SELECT S.SERIESNO, S.STATUS, T.DEPOTID FROM STOCKSERIES S JOIN STOCKSERIESTRANS T ON "
                    "T.STOCKSERIESID = S.STOCKSERIESID ORDER BY S.SERIESNO");
    };
    EXPECT_EQ(serials(), inStock);
    slip.change().enter({{"DOCUMENTNO", "I-2"}}).save();
    EXPECT_EQ(serials(), inStock);
}

TEST_F(Production, WeighedBarcodesAddUpToTheProducedQuantity) {
    setParameter("BARKODBASLANGICIMIKTARLI", "27");
    setParameter("BARKODMIKTARBOLENI", "1000");
    notebookRecipe();
    auto slip = produce("DEFTER", "1");
    slip.enter({{"BARCODE", "2700042012501"}}).enter({{"BARCODE", "2700042007502"}});
    EXPECT_EQ(slip.text("edtOkutulan"), "2");
    slip.click("btnLotAktar");
    EXPECT_EQ(slip.text("QUANTITY"), "2");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|0,4", "KALEM|1"));
}

TEST_F(Production, TheProductsPriceBecomesItsUnitCostWhenTheCompanySaysSo) {
    setParameter("MALIYETTIPI_306", "3601");
    setParameter("STOCKPRICETYPE_306", QString::number(firm::SalesPrices));
    notebookRecipe();
    const auto price = [] {
        return rows("SELECT PRICE FROM STOCKPRICE WHERE STOCKID = 42 AND STOCKPRICETYPEID = :T", {firm::SalesPrices});
    };
    const QStringList before = price();
    produce("DEFTER", "10").save();
    EXPECT_EQ(price(), before) << "off by default";
    setSwitch("YESNO_UPDATEPURCHPRICE");
    produce("DEFTER", "10").save();
    EXPECT_THAT(price(), ElementsAre("9"));
}

TEST_F(Production, ASlipMakesWhatEarlierSlipsLeftOfAnOrderLine) {
    notebookRecipe();
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", QDate::currentDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"DEFTER", 100, 25});
    ASSERT_FALSE(order.save().editing());
    order.close();
    const int orderId = rows("SELECT RECEIPTID FROM ORDERS").value(0).toInt();
    for (const int made : {30, 50}) // slips made earlier for the line
        insert("WORKPRO",
               {{"RECEIPTID", 900 + made}, {"ORDERRECEIPTID", orderId}, {"ORDERITEMNO", 1}, {"QUANTITY", made}});

    auto slip = openSlips();
    slip.add();
    expectMessage("Cari Seçiniz");
    slip.click("btnSiparis");
    slip.enter({{"ACTNO", "120.001"}});
    const auto chooseTheLine = [](Screen picker) {
        picker.doubleClickCell("dbgSecilen", 0, "CARDNO");
        picker.click("BtnTamam");
    };
    whenShown("TfrmOrderSelection", chooseTheLine);
    slip.click("btnSiparis");
    EXPECT_EQ(slip.text("QUANTITY"), "20");
    EXPECT_EQ(slip.text("STOCKNO"), "DEFTER");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KAGIT|4", "KALEM|10"));
    slip.enter({{"DEPOTID", "Merkez Depo"}}).save();
    EXPECT_THAT(rows("SELECT ORDERITEMNO, QUANTITY FROM WORKPRO WHERE RECEIPTID NOT IN (930, 950)"),
                ElementsAre("1|20"));

    slip.add().enter({{"ACTNO", "120.001"}});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_EQ(picker.grid("dbgSecilen").dataSet()->RecordCount(), 0) << "a covered line is not offered";
        picker.click("BtnVazgec");
    });
    slip.click("btnSiparis");
}

TEST(ProductionRules, LotsShareTheLinesTotalAndLoss) {
    const auto shares = production::shareAmongLots({1, 3}, 10.01, 2);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_DOUBLE_EQ(shares[0].total, 2.5);
    EXPECT_DOUBLE_EQ(shares[1].total, 7.51);
    EXPECT_DOUBLE_EQ(shares[0].loss + shares[1].loss, 2);
    EXPECT_DOUBLE_EQ(shares[0].loss, 0.5);
    EXPECT_EQ(production::percentOf(0, 3), 0) << "no percentage of nothing";
    EXPECT_EQ(production::bookedLoss(4, 5), 0);
    EXPECT_EQ(production::bookedLoss(-4, 1), 0);
    EXPECT_EQ(production::componentQuantity(2, 5, 10), 1);
}

} // namespace
} // namespace kavrel
