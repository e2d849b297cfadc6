#include "core/lookups/lookup_ports.h"
#include "stock/library/balances.h"
#include "stock/library/barcodes.h"
#include "stock/library/grades.h"
#include "stock/library/reservations.h"
#include "stock/library/shelf_labels.h"
#include "stock/library/stock_deletion.h"
#include "stock/library/stock_facts.h"
#include "stock/library/variant_cards.h"
#include "stock/tests/stock_services_test.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

using StockLibrary = StockServicesTest;

TEST_F(StockLibrary, BalancesAreByGradeWarehouseLotAndDate) {
    move(Pen, 10, {{"STOCKLOTSID", 5}, {"QUANTITY2", 20}});
    move(Pen, -3, {{"STOCKLOTSID", 5}, {"QUANTITY2", 6}});
    move(Pen, 1);
    move(Pen, 100, {{"TRANSDATE", day(21)}});
    move(Pen, 200, {{"GRADEID", 2}});
    move(Pen, 400, {{"DEPOTID", 0}});
    EXPECT_EQ(StokBakiye(Pen, 0, StocksOwnDepot, day(20)), 8);
    EXPECT_EQ(StokBakiye(Pen, 0, 0, day(20)), 400);
    EXPECT_EQ(StokBakiye(Ink, 0, MainDepot, day(20)), 0);
    const LotBalance lot = StokLotBakiye(Pen, 0, 5, MainDepot, day(20));
    EXPECT_THAT((std::array{lot.QREM, lot.QENTRY2, lot.QEXIT2}), ElementsAre(7, 20, 6));

    for (const auto& [order, account, status] : {std::array{1, 5, 2}, {2, 6, 2}, {4, 5, 3}}) {
        insert("ORDERS", {{"RECEIPTID", order}, {"ACTID", account}, {"STATUS", status}, {"TRANSTYPE", 103}});
        insert("ORDERSITEM", {{"RECEIPTID", order},
                              {"ITEMNO", 1},
                              {"STOCKID", Pen},
                              {"GRADEID", 0},
                              {"STATUS", 2},
                              {"QUANTITY", order}});
    }
    EXPECT_EQ(StokSipMiktar(5, Pen, 0, 103), 1);
    EXPECT_EQ(StokSipMiktar(AllAccounts, Pen, 0, 103), 3);
    EXPECT_EQ(StokSipMiktar(AllAccounts, Pen, 0, 203), 0);
}

TEST_F(StockLibrary, LookupsFallBackInTheirOrder) {
    insert("STOCKBARCODES", {{"STOCKID", Ink}, {"UNITID", 1}, {"BARCODE", "KALEM"}});
    EXPECT_EQ(GetStokIdByBarcode("KALEM"), Ink);
    EXPECT_EQ(GetStokIdByBarcode("BOYA"), Ink);
    EXPECT_EQ(GetStokIdByBarcode("' OR 1=1 --"), 0);
    EXPECT_EQ(StokBilgi("BOYA", "STOCKNO", "STOCKID, DEPOTID")["STOCKID"].AsInteger(), Ink);
    EXPECT_EQ(GetStokBilgi(Pen)["DEPOTNO"].AsString(), "ANA");
    EXPECT_EQ(GetBaslikMiktar(1, 1), 1);
    EXPECT_EQ(GetDepartmanVat(1), 0);

    EXPECT_EQ(GetNm(Pen), 0) << "before any technical parameter is defined";
    db().execute("ALTER TABLE STOCKTECPARAM ADD NM FLOAT");
    insert("STOCKTECPARAM", {{"STOCKID", Pen}, {"NM", 0.5}});
    EXPECT_EQ(GetNm(Pen), 50);

    db().execute("UPDATE STOCK SET STOCKPACKAGEID = 3, PACKAGEQUANTITY = 6, QTYSELECT = '2'");
    insert("STOCKPACKAGES", {{"STOCKID", Pen}, {"STOCKPACKAGEID", 4}, {"ACTID", 0}, {"QUANTITY", 12}});
    insert("STOCKPACKAGES", {{"STOCKID", Pen}, {"STOCKPACKAGEID", 4}, {"ACTID", 5}, {"QUANTITY", 24}});
    EXPECT_EQ(GetStockPackageId(Pen, 5), 4);
    EXPECT_EQ(GetStockPackageId(Pen, 6), 3);
    for (const auto& [package, account, quantity] : {std::array{4, 5, 24}, {4, 6, 12}, {3, 5, 6}, {9, 5, 0}})
        EXPECT_EQ(GetStockPackageQty(Pen, package, account).quantity, quantity);
}

TEST_F(StockLibrary, TheOtherUnitsFollowTheOneTyped) {
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 9}, {"ITEMNO", 1}, {"UNITMULT", 1}, {"UNITDIV", 12}});
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 2}, {"ITEMNO", 2}, {"UNITMULT", 2}, {"UNITDIV", 1}});
    insert("STOCKUNITS", {{"STOCKID", Ink}, {"UNITID", 2}, {"ITEMNO", 1}, {"UNITMULT", 2}, {"UNITDIV", 1}});
    lines.OnFieldChange += [this](Field& field) {
        if (field.FieldName().startsWith("QUANTITY"))
            BirimCevrimleri(lines, field.FieldName());
    };
    const struct {
        int stock;
        double lineFactor;
        QString field;
        double typed;
        QString expected;
    } cases[] = {{Pen, 0, "QUANTITY", 24, "24|2|48"},   {Pen, 0, "QUANTITY2", 3, "36|3|72"},
                 {Pen, 0, "QUANTITY3", 12, "6|0.5|12"}, {Ink, 0, "QUANTITY", 5, "5|10|0"},
                 {Ink, 0, "QUANTITY3", 5, "||5"},       {99, 0, "QUANTITY2", 5, "|5|"},
                 {Pen, 2.5, "QUANTITY2", 4, "5|4|10"},  {Pen, 2.5, "QUANTITY3", 10, "2||10"},
                 {Pen, 2.5, "QUANTITY", 7, "7||"},      {Ink, 2.5, "QUANTITY2", 4, "0|4|10"}};
    for (const auto& test : cases) {
        lines.append({{"STOCKID", test.stock}, {"VARUNITVALUE", test.lineFactor}, {test.field, test.typed}});
        EXPECT_EQ(contents(lines, "QUANTITY;QUANTITY2;QUANTITY3").last(), test.expected) << test.field.toStdString();
    }

    auto& row = table("row", "STOCKID;UNITID2;UNITID3", "NEEDED;QUANTITY;QUANTITY2;QUANTITY3");
    row.append({{"STOCKID", Pen}, {"NEEDED", 6}});
    row.Edit();
    BirimCevrimDosyasiHazirla(row, "NEEDED");
    BirimIdSet(row);
    EXPECT_THAT(contents(row, "QUANTITY;QUANTITY2;QUANTITY3;UNITID2;UNITID3"), ElementsAre("6|0.5|12|9|2"));
    GetStockBirimCevrim(row, Ink, "QUANTITY2");
    EXPECT_THAT(contents(row, "QUANTITY;QUANTITY2;QUANTITY3"), ElementsAre("0.25|0.5|0"));
}

TEST_F(StockLibrary, ReservationsCloseWhenDeliveredAndLeaveTheCard) {
    const auto reserve = [](int id, int order, double quantity, const Value& until = Null) {
        insert("STOCKRESERVE", {{"STOCKRESERVEID", id},
                                {"STOCKID", Pen},
                                {"ROOT", 103},
                                {"ROOTID", order},
                                {"ROOTRECEIPTITEMNO", 1},
                                {"QENTRY", quantity},
                                {"STATUS", 2},
                                {"WARRANTYEND", until}});
    };
    reserve(1, 7, 0.8);
    reserve(2, 7, 5);
    reserve(3, 8, 20);
    reserve(4, 9, 100, day(20));
    int number = 0;
    for (const auto& [reservation, quantity] : {std::pair{1, 0.7}, {1, 0.1}, {2, 2.0}})
        insert("STOCKRESERVETRANS", {{"STOCKRESERVEID", reservation},
                                     {"TRANSITEMNO", ++number},
                                     {"ROOT", 102},
                                     {"ROOTID", 55},
                                     {"TROOT", 103},
                                     {"TROOTID", 7},
                                     {"TROOTITEMNO", 1},
                                     {"QUANTITY", quantity}});
    const QString reserved = "SELECT QRESERVE FROM STOCK WHERE STOCKNO = 'KALEM'";

    StokReserveUpdate(103, 7, 1, day(20), 0);
    EXPECT_THAT(rows("SELECT STATUS FROM STOCKRESERVE ORDER BY STOCKRESERVEID"), ElementsAre("3", "2", "2", "2"));
    EXPECT_THAT(rows(reserved), ElementsAre("23"));
    DeleteReserve(103, 7, day(20));
    EXPECT_EQ(count("STOCKRESERVE"), 2);
    EXPECT_THAT(rows(reserved), ElementsAre("20"));
}

TEST_F(StockLibrary, AGradeIsDefinedOnceAndGivenToEachStockOnce) {
    const int blue = NitelikEkle(Pen, "Mavi");
    EXPECT_EQ(InsertStokGradeId(Pen, "MAVİ"), blue);
    stockGrades->InsertStokGradeId(Ink, "mavi");
    EXPECT_EQ(NitelikEkle(Pen, "  "), 0);
    EXPECT_EQ(count("STOCKGRADEDEF"), 1);
    EXPECT_EQ(count("STOCKGRADE"), 2);
    EXPECT_EQ(GetGradenameCombo("MAVİ"), "Mavi");
}

TEST_F(StockLibrary, VariantCardsAreWrittenOnceAndKeptUpToDate) {
    db().execute("UPDATE STOCK SET FOLLOWBARCODE = 1, UNITID = 1, VATSALES = 20");
    insert("MATRIXITEM", {{"MATRIXID", 1}, {"ITEMNO", 1}, {"MATRIXUNIQID", 5}, {"MATRIXNO", "Mavi"}});
    insert("STOCKPRICE", {{"STOCKID", Pen}, {"GRADEID", 0}, {"STOCKPRICETYPEID", 1}, {"PRICE", 10}});
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 2}, {"ITEMNO", 4}, {"UNITMULT", 2}, {"UNITDIV", 1}});
    insert("STOCKCARDACC", {{"STOCKID", Pen}, {"TRANSTYPE", 3700}, {"ACCID", 77}});
    auto& variants = table("variants", "PARENTSTOCKID;MATRIXITEMID;MATRIXITEMID2;MATRIXITEMID3");
    variants.append({{"MATRIXITEMID", 5}});
    variants.append({{"MATRIXITEMID2", 5}});
    TupQuery pen("SELECT * FROM STOCK WHERE STOCKID = :PEN", Pen);
    const auto cards = [] {
        return rows(R"(
            SELECT S.STOCKNO, S.STOCKNAME, P.PRICE, B.BARCODE, B.BARCODETYPE, U.ITEMNO, A.ACCID FROM STOCK S
            JOIN STOCKPRICE P ON P.STOCKID = S.STOCKID JOIN STOCKUNITS U ON U.STOCKID = S.STOCKID
            JOIN STOCKCARDACC A ON A.STOCKID = S.STOCKID LEFT JOIN STOCKBARCODES B ON B.STOCKID = S.STOCKID
            WHERE S.MATRIXSTOCKID = 31 AND S.VATSALES = 20 ORDER BY 1)");
    };

    setCounter("BARKODBASLANGICNO", "");
    expectMessage("Son Barkod No tanımlanmamış");
    MatrixStoklariGuncelle(variants, pen, false);
    setCounter("BARKODBASLANGICNO", "869000000000");
    db().execute("UPDATE STOCKPRICE SET PRICE = 11 WHERE STOCKID = :PEN", Pen);
    MatrixStoklariGuncelle(variants, pen, false);
    EXPECT_THAT(cards(), ElementsAre("KALEM - 1|Tükenmez Kalem - Mavi -  - |10|8690000000012|2|1|77",
                                     "KALEM - 2|Tükenmez Kalem -  - Mavi - |10|8690000000029|2|1|77"));
    MatrixStoklariGuncelle(variants, pen, true);
    EXPECT_THAT(cards(), ElementsAre(testing::Property(&QString::toStdString, testing::HasSubstr("|11|8690000000012")),
                                     testing::_));
}

TEST_F(StockLibrary, DeletingAStockTakesOnlyItsOwnDependentRows) {
    // The column that names the stock, and the others that a row needs. A grade's id is its stock's, so that the
    // grade prices of the other company carry the same id.
    const std::vector<std::tuple<QString, QString, Row>> dependents{
        {"STOCKGRADE", "STOCKID", {{"GRADEID", 1}}},
        {"STOCKGRADEITEM", "STOCKGRADEID", {{"ITEMNO", 1}}},
        {"STOCKSERIES", "STOCKID", {{"STOCKSERIESID", 1}}},
        {"STOCKMIXEDPACKAGE", "STOCKID", {{"STOCKIDOTHER", 1}}},
        {"STOCKMATRIXACCESS", "STOCKID", {{"MATRIXID", 1}, {"MATRIXUNIQID", 1}}},
        {"STOCKALTER", "STOCKIDALTER", {{"STOCKID", 1}}},
        {"STOCKMATRIX", "PARENTSTOCKID", {{"STOCKID", 1}}},
    };
    constexpr int OtherCompany = CompanyId + 1;
    for (const auto& [company, stock] : {std::pair{CompanyId, Pen}, {CompanyId, Ink}, {OtherCompany, Pen}})
        for (auto [table, column, row] : dependents) {
            row.insert(row.end(), {{"COMPANYID", company}, {column, stock}});
            if (table == "STOCKGRADE")
                row.emplace_back("STOCKGRADEID", stock);
            if (table == "STOCKMATRIX")
                row.emplace_back("ITEMNO", stock);
            insert(table, row);
        }

    deleteStockDependents(CompanyId, Pen);
    for (const auto& [table, column, row] : dependents) {
        // The grades themselves are rows of the card's page, which the card deletes.
        const QStringList left = table == "STOCKGRADE" ? QStringList{QString::number(CompanyId)} : QStringList{};
        EXPECT_EQ(rows("SELECT COMPANYID FROM " + table + " WHERE " + column + " = :ID AND COMPANYID = :CI",
                       {Pen, CompanyId}),
                  left)
            << table;
        EXPECT_EQ(count(table, column + " = " + QString::number(Ink)), 1) << table;
        EXPECT_EQ(count(table, "COMPANYID = " + QString::number(OtherCompany)), 1) << table;
    }
}

TEST_F(StockLibrary, ShelfLabelsCarryThePriceOfTheUsersBranch) {
    db().execute("UPDATE STOCK SET UNITID = 2 WHERE STOCKID = :INK", Ink);
    insert("SUBE", {{"SUBEID", 3}, {"SUBENO", "S3"}, {"STOCKPRICETYPEID", 1}});
    for (const int type : {1, 2})
        insert("STOCKPRICE", {{"STOCKID", Ink}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"PRICE", 10 * type}});
    insert("STOCKPRICE", {{"STOCKID", Ink}, {"GRADEID", 4}, {"STOCKPRICETYPEID", 1}, {"PRICE", 99}});
    session().SUBEID = 3;
    TupQuery labels(GetPosEtiketMasterSql("2", "") + " WHERE A.STOCKID = :INK", Ink);
    EXPECT_THAT(contents(labels, "STOCKNO;POSTARTILI;PRICE;PRI2"), ElementsAre("BOYA|E|10|20"));
    EXPECT_THROW(GetPosEtiketMasterSql("1); DROP TABLE STOCK --", ""), Error);
}

TEST_F(StockLibrary, PicturesOpenAtTheGroupAskedFor) {
    for (const auto& [stock, item, group] : {std::tuple{Ink, 1, "YAN"}, {Pen, 2, "ÖN"}, {Pen, 3, "YAN"}})
        insert("STOCKPICTURE", {{"STOCKID", stock}, {"ITEMNO", item}, {"GROUPCODE", group}});
    whenShown("TfrmResimZoom", [](Screen window) {
        EXPECT_EQ(window.form().get<DataSet>("qryStockPicture")["ITEMNO"].AsInteger(), 3);
        window.close();
    });
    ResimAc(Pen, "YAN");
}

TEST(StockTexts, CheckDigitsAndRepeatedReplacement) {
    EXPECT_EQ(withCheckDigit("400638133393"), "4006381333931");
    EXPECT_EQ(withCheckDigit("9638507"), "96385074");
    EXPECT_EQ(withCheckDigit("03600029145"), "036000291452");
    EXPECT_EQ(withCheckDigit("2138507"), "21385070");
    EXPECT_THROW(GetCheckDigit("96385A7"), Error);

    EXPECT_EQ(KarakterDegistir("a  b   c  ", "  ", " ", true), "a b c");
    EXPECT_EQ(KarakterDegistir("it's", "'", "''", false), "it''s");
}

} // namespace
} // namespace kavrel
