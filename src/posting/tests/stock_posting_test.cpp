#include "core/data/transactions.h"
#include "core/documents/root_record.h"
#include "core/session/clock.h"
#include "posting/engine/cost_rows.h"
#include "posting/engine/free_serials.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;
using testing::IsEmpty;

Row item(int stock, double quantity, double price = 10) {
    return {{"STOCKID", stock}, {"QUANTITY", quantity}, {"PRICE", price}};
}

class StockPosting : public TradingTest {
protected:
    static QStringList stockRows(const StoredDocument& document, const QString& columns) {
        return rows("SELECT " + columns + " FROM STOCKTRANS WHERE ROOT = :ROOT AND ROOTID = :ID",
                    {document.root.Root, document.id()});
    }
    static QStringList posted(const StoredDocument& document, const QString& columns) {
        postDocument(document.root);
        return stockRows(document, columns);
    }
    static void addLot(const StoredDocument& document, int lot, double quantity, int entryExit) {
        insert("STOCKLOTSTRANS", {{"ROOT", document.root.Root},
                                  {"ROOTID", document.id()},
                                  {"ROOTRECEIPTITEMNO", 1},
                                  {"STOCKLOTSID", lot},
                                  {"QUANTITY", quantity},
                                  {"ENTRYEXIT", entryExit}});
    }
    /// Two notebooks are made of six pens and one kilogram of paper.
    static void defineNotebook() {
        db().execute("UPDATE STOCK SET QTYTREE = 2 WHERE STOCKID = :ID", Notebook);
        insert("STOCKMIXEDPACKAGE", {{"STOCKID", Notebook}, {"STOCKIDOTHER", Pen}, {"QUANTITY", 6}});
        insert("STOCKMIXEDPACKAGE", {{"STOCKID", Notebook}, {"STOCKIDOTHER", Paper}, {"QUANTITY", 1}});
    }

    /// The number of the pen's n-th movement of the day (today's by default): on the period's first day the firm's
    /// opening one comes first.
    static QString penNumber(int n, const QDate& day = ServerDate()) {
        return QString::number(
            n +
            count(
                "STOCKTRANS",
                QString("STOCKID = %1 AND ROOT = 301 AND TRANSDATE = '%2'").arg(Pen).arg(day.toString("yyyy-MM-dd"))));
    }

    const Row customer{{"ACTID", Customer}}, supplier{{"ACTID", Supplier}};
};

TEST_F(StockPosting, UnchangedMovementsKeepTheirNumbers) {
    StoredDocument first(101, customer, {item(Pen, 1), item(Pen, 2)});
    const QString columns = "ITEMNO, ROOTRECEIPTITEMNO, QEXIT, DEPOTID";
    EXPECT_THAT(posted(first, columns), ElementsAre(penNumber(1) + "|1|1|31", penNumber(2) + "|2|2|31"));
    EXPECT_THAT(posted({101, customer, {item(Pen, 4)}}, columns), ElementsAre(penNumber(3) + "|1|4|31"));

    change(first.lines, {{"QUANTITY", 7}});
    first.lines.Next();
    change(first.lines, {{"DEPOTID", BranchDepot}});
    EXPECT_THAT(posted(first, columns), ElementsAre(penNumber(1) + "|1|7|31", penNumber(4) + "|2|2|32"));

    first.lines.First();
    seedDocuments([&] { first.lines.Delete(); });
    first.root.TransDate = first.root.TransDate.addDays(-1);
    EXPECT_THAT(posted(first, columns), ElementsAre(penNumber(1, first.root.TransDate.date()) + "|2|2|32"));

    seedDocuments([&] { first.lines.Delete(); });
    EXPECT_THAT(posted(first, columns), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 96);
}

// A new movement takes the next number of its stock's day, within the branch's range; other days, periods and
// companies keep their own numbers.
TEST_F(StockPosting, ANewMovementTakesTheNextNumberOfItsStocksDay) {
    const struct {
        std::vector<Row> lines;
        int start, stop;
        const char* numbers; ///< of the posted lines' stocks, in their order
    } cases[] = {
        {{item(Pen, 1), item(Paper, 1), item(Pen, 1)}, 0, 0, "2501|10|2502"},
        {{item(Pen, 1)}, 0, 0, "2501"},
        {{item(Paper, 1)}, 0, 0, "10"},
        {{item(Pen, 1), item(Paper, 1)}, 1000, 2000, "1501|1001"},
        {{item(Pen, 1)}, 1000, 2000, "1501"},
        {{item(Notebook, 1)}, 0, 0, "1"},
    };
    for (const auto& [lines, start, stop, numbers] : cases) {
        db().execute("DELETE FROM STOCKTRANS");
        StoredDocument sale(101, customer, lines);
        const QDate day = sale.root.TransDate.date();
        const auto store = [&](int stock, const QDate& date, int number, Row where = {}) {
            where.insert(where.end(), {{"STOCKID", stock}, {"TRANSDATE", date}, {"ITEMNO", number}, {"ROOT", 102}});
            insert("STOCKTRANS", where);
        };
        store(Pen, day, 5);
        store(Pen, day, 1500);
        store(Pen, day, 2500);
        store(Paper, day, 9);
        store(Pen, day.addDays(-1), 1800);
        store(Paper, day, 1900, {{"CPERIODID", session().CPeriodId + 1}});
        store(Paper, day, 1950, {{"COMPANYID", session().CompanyId + 1}});
        session().CompanyStartId = start;
        session().CompanyStopId = stop;
        const auto unlimited = qScopeGuard([] { session().CompanyStartId = session().CompanyStopId = 0; });
        postDocument(sale.root);
        EXPECT_EQ(rows("SELECT ITEMNO FROM STOCKTRANS WHERE ROOT = 101 ORDER BY ROOTRECEIPTITEMNO").join(u'|'),
                  QString(numbers));
        db().execute("DELETE FROM STOCKTRANS WHERE ROOT = 102");
    }
}

// The highest numbers of the day's account and stock movements do not depend on each other: a save that stores the
// document for the first time reads them in one exchange, with the lock of the books, before it sends the movements.
TEST_F(StockPosting, TheNumbersOfEveryLedgerAreReadTogether) {
    const StoredDocument earlier(101, customer, {item(Pen, 1)});
    postDocument(earlier.root);
    StoredDocument sale(101, customer, {item(Pen, 1), item(Paper, 2)});
    const QDate day = sale.root.TransDate.date();
    for (const auto& [table, card] : {std::pair("ACTTRANS", Row{{"ACTID", Customer}, {"ITEMNO", 7}}),
                                      std::pair("STOCKTRANS", Row{{"STOCKID", Paper}, {"ITEMNO", 40}})}) {
        Row row = card;
        row.insert(row.end(), {{"TRANSDATE", day}, {"ROOT", 101}, {"ROOTID", earlier.id()}});
        insert(table, row);
    }
    std::vector<qint64> exchanges;
    db().observeLockHolds([&](const sql::LockHold& hold) {
        if (hold.resource.endsWith("/BOOKS"))
            exchanges.push_back(hold.exchanges);
    });
    inTransaction([&] {
        sale.root.FirstSaveMark = markOfMovementTables();
        postDocument(sale.root);
    });
    db().observeLockHolds({});
    EXPECT_THAT(exchanges, ElementsAre(4)) << "the numbers with the lock, each ledger's movements, the commit";
    EXPECT_THAT(rows("SELECT ITEMNO FROM ACTTRANS WHERE ROOT = 101 AND ROOTID = :ID", {sale.id()}), ElementsAre("8"));
    EXPECT_THAT(stockRows(sale, "STOCKID, ITEMNO"),
                ElementsAre(QString("%1|%2").arg(Pen).arg(penNumber(2)), QString("%1|41").arg(Paper)));
}

// A save that stores a document for the first time skips the look for what is stored under it, only while the save
// has written nothing there itself.
TEST_F(StockPosting, AFirstSaveLooksForStoredMovementsOnceItHasWrittenSome) {
    StoredDocument sale(101, customer, {item(Pen, 1), item(Pen, 2)});
    inTransaction([&] {
        sale.root.FirstSaveMark = markOfMovementTables();
        EXPECT_TRUE(nothingStoredUnder(sale.root, {"STOCKTRANS", "ACTREMTRANS"}));
        EXPECT_FALSE(nothingStoredUnder(sale.root, {"INVOICEITEM"})) << "not a movement table";
        insert("STOCKTRANS", {{"STOCKID", Pen},
                              {"ROOT", sale.root.Root},
                              {"ROOTID", sale.id()},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"TRANSDATE", sale.root.TransDate},
                              {"QEXIT", 5}});
        EXPECT_FALSE(nothingStoredUnder(sale.root, {"STOCKTRANS"}));
        EXPECT_TRUE(nothingStoredUnder(sale.root, {"ACTREMTRANS"}));
        postDocument(sale.root);
    });
    EXPECT_THAT(stockRows(sale, "ROOTRECEIPTITEMNO, QEXIT"), ElementsAre("1|1", "2|2"));
    sale.root.FirstSaveMark = 0;
    EXPECT_FALSE(nothingStoredUnder(sale.root, {"ACTREMTRANS"}));
}

TEST_F(StockPosting, ALineGoesByItsLotsAndTheRestWithoutOne) {
    const StoredDocument sale(101, customer, {item(Pen, 10), item(Paper, 1)});
    addLot(sale, 7, 3, 2);
    addLot(sale, 8, 4, 2);
    const QString columns = "STOCKLOTSID, QENTRY, QEXIT, TOTAL";
    EXPECT_THAT(posted(sale, columns), ElementsAre("7|0|3|30.00", "8|0|4|40.00", "0|0|3|30.00", "0|0|1|10.00"));

    const StoredDocument purchase(201, supplier, {item(Pen, 5)});
    addLot(purchase, 7, 5, 1);
    addLot(purchase, 8, 2, 2);
    EXPECT_THAT(posted(purchase, columns), ElementsAre("7|5|0|50.00"));
}

TEST_F(StockPosting, APriceDifferenceMovesValueButNoGoods) {
    StoredDocument plain(201, supplier, {item(Pen, 10, 2)}), byLot(201, supplier, {item(Pen, 10, 2)});
    addLot(byLot, 7, 10, 1);
    for (StoredDocument* document : {&plain, &byLot}) {
        document->root.FiyatFarki = true;
        EXPECT_THAT(posted(*document, "QENTRY, QEXIT, PRICE, TOTAL"), ElementsAre("10|0|2|20.00", "0|10|0|0.00"));
    }
}

TEST_F(StockPosting, AnInvoiceRevaluesTheDispatchesThatItComesFrom) {
    const Row service{{"ACTIONCODE", "EXPREV"}, {"EXPREVID", Service}, {"QUANTITY", 1}, {"PRICE", 5}};
    const StoredDocument one(102, customer, {service, item(Pen, 2), item(Paper, 1)}),
        other(102, customer, {item(Pen, 3)});
    postDocument(one.root);
    postDocument(other.root);

    Row invoicedService = service;
    invoicedService.back().second = 8;
    const StoredDocument invoice(101, {{"ACTID", Customer}, {"CURRCODE", "USD"}, {"CURREXC", 40}},
                                 {item(Pen, 5, 20), invoicedService});
    for (const auto& [dispatch, from, to] : {std::tuple(one.id(), 2, 1), {other.id(), 1, 1}, {one.id(), 1, 2}})
        insert("DELIVERYTRANS", {{"RECEIPTID", dispatch},
                                 {"ITEMNO", from},
                                 {"TRANSITEMNO", 1},
                                 {"ROOT", 101},
                                 {"ROOTID", invoice.id()},
                                 {"ROOTRECEIPTITEMNO", to},
                                 {"QUANTITY", 1}});

    const QString columns = "QEXIT, PRICE, TOTAL, CURRCODE, CURRTOTAL";
    EXPECT_THAT(posted(invoice, columns), IsEmpty());
    EXPECT_THAT(stockRows(one, columns), ElementsAre("2|20|40.00|USD|1", "1|10|10.00|TL|10"));
    EXPECT_THAT(stockRows(other, columns), ElementsAre("3|20|60.00|USD|1.5"));
    EXPECT_THAT(rows("SELECT ROOT, CREDIT FROM EXPREVTRANS"), ElementsAre("102|8.00"));
    EXPECT_EQ(onHand("KALEM"), 95);
}

// An income line shared among three dispatch lines leaves no kuruş out.
TEST_F(StockPosting, TheSharesOfAnInvoicedIncomeAddUpToIt) {
    const Row service{{"ACTIONCODE", "EXPREV"}, {"EXPREVID", Service}, {"QUANTITY", 1}, {"PRICE", 5}};
    const StoredDocument dispatch(102, customer, {service, service, service});
    postDocument(dispatch.root);
    const StoredDocument invoice(101, customer, {{{"ACTIONCODE", "EXPREV"}, {"EXPREVID", Service}, {"TOTAL", 100}}});
    for (int line : {1, 2, 3})
        insert("DELIVERYTRANS", {{"RECEIPTID", dispatch.id()},
                                 {"ITEMNO", line},
                                 {"TRANSITEMNO", 1},
                                 {"ROOT", 101},
                                 {"ROOTID", invoice.id()},
                                 {"ROOTRECEIPTITEMNO", 1},
                                 {"QUANTITY", 1}});
    postDocument(invoice.root);
    EXPECT_THAT(rows("SELECT CREDIT, CURRCREDIT FROM EXPREVTRANS ORDER BY ROOTRECEIPTITEMNO"),
                ElementsAre("33.33|33.33", "33.34|33.34", "33.33|33.33"));
}

TEST_F(StockPosting, GoodsGoToASubcontractorAndComeBackAsAProduct) {
    defineNotebook();
    setParameter("MALIYETTIPI_306", "3603");
    postDocument(StoredDocument(201, supplier, {item(Pen, 1, 7)}).root);

    StoredDocument sent(102, supplier, {item(Pen, 15)}), returned(202, supplier, {item(Notebook, 5)});
    addLot(returned, 7, 2, 1);
    addLot(returned, 8, 3, 1);
    for (StoredDocument* dispatch : {&sent, &returned}) {
        dispatch->root.FasonSevk = true;
        dispatch->root.FasonDepotId = BranchDepot;
    }
    EXPECT_THAT(posted(sent, "DEPOTID, QENTRY, QEXIT"), ElementsAre("31|0|15", "32|15|0"));
    EXPECT_THAT(
        posted(returned, "STOCKID, TRANSTYPE, DEPOTID, QENTRY, QEXIT, QUANTITY2, PRICE"),
        ElementsAre("41|3540|32|0|15|1.5|7", "42|3500|31|2|0|0|10", "42|3500|31|3|0|0|10", "43|3540|32|0|2.5|0|0"));
}

TEST_F(StockPosting, AMixedBoxIsMadeAsItIsSold) {
    defineNotebook();
    const StoredDocument sale(101, customer, {item(Notebook, 4, 100), item(Pen, 1)});
    const QString columns = "STOCKID, TRANSTYPE, QENTRY, QEXIT, TOTAL";
    EXPECT_EQ(posted(sale, columns).size(), 2);

    setSwitch("YESNO_SATISTAOTOURETIM");
    setParameter("MALIYETTIPI_306", "3601");
    EXPECT_THAT(posted(sale, columns), ElementsAre("41|3521|0|1|10.00", "41|3540|0|12|72.00", "42|3521|0|4|400.00",
                                                   "42|3546|4|0|132.00", "43|3540|0|2|60.00"));
}

TEST_F(StockPosting, ASlipCanPrepareItsOwnMovements) {
    const StoredDocument transfer(304, {}, {});
    MovementRows prepared("STOCK");
    for (const auto& [depot, column] : {std::pair(MainDepot, "QEXIT"), {BranchDepot, "QENTRY"}})
        prepared.append({{"STOCKID", Pen}, {"TRANSDATE", ServerDate()}, {"DEPOTID", depot}, {column, 8}});
    StockEntegreUygula(transfer.root, prepared);
    EXPECT_EQ(onHand("KALEM", MainDepot), 92);
    EXPECT_EQ(onHand("KALEM", BranchDepot), 8);
}

TEST_F(StockPosting, FreeSerialsAndCostRowsAreReplaced) {
    insert("STOCKSERIES", {{"STOCKID", Pen}, {"STOCKSERIESID", 1}, {"SERIESNO", "A"}, {"STATUS", 2}});
    TupMemoryData serials(
        {{"STOCKID", ftInteger}, {"SERIESNO", ftWideString}, {"DESCRIPTION", ftWideString}, {"ITEMNO", ftInteger}});
    for (const char* number : {"A", "B"})
        serials.append({{"STOCKID", Pen}, {"SERIESNO", number}, {"DESCRIPTION", "yeni"}, {"ITEMNO", 4}});
    for (int save = 0; save < 2; ++save)
        SerbestStokSeriKayit(ServerNow(), 101, 9, Customer, "F9", serials);
    EXPECT_THAT(rows(R"(SELECT S.SERIESNO, S.STATUS, S.DESCRIPTION1, T.STOCKID, T.ROOTRECEIPTITEMNO, T.ENTRYEXIT
                        FROM STOCKSERIESTRANS T JOIN STOCKSERIES S ON S.STOCKSERIESID = T.STOCKSERIESID ORDER BY 1)"),
                ElementsAre("A|3||41|4|2", "B|3|yeni|41|4|2"));

    CostTransAdd(201, 5, 1, 803, 6, Pen, 2, 3, 6);
    CostTransAdd(201, 5, 1, 803, 7, Pen, 1, 3, 3);
    CostTransDelete(803, 6);
    EXPECT_THAT(rows("SELECT CPERIODID, ROOTID, TROOTID, PRICE, COSTQTY FROM COSTTRANS"), ElementsAre("12|5|7|1|3"));
}

} // namespace
} // namespace kavrel
