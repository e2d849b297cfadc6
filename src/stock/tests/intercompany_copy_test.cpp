#include "stock/prices/intercompany_copy.h"
#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

/// A second company, which already has a KALEM of its own and a price type that the copy replaces.
class IntercompanyCopy : public StockScreens {
protected:
    static constexpr int Other = 21;

    IntercompanyCopy() {
        insert("COMPANY", {{"COMPANYID", Other}, {"COMPANYTYPE", 1}, {"COMPANYNO", "ŞUBE A.Ş."}});
        insert("STOCK", {{"COMPANYID", Other}, {"STOCKID", 5000}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Eski ad"}});
        insert("STOCKPRICETYPE", {{"COMPANYID", Other}, {"STOCKPRICETYPEID", 9}, {"STOCKPRICETYPENAME", "Eski"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "KIRTASIYE"}});
        insert("STOCK",
               {{"STOCKID", 901}, {"STOCKNO", "SILGI"}, {"STOCKNAME", "Silgi"}, {"DEPOTID", 2}, {"STATUS", 2}});
        insert("STOCKBARCODES", {{"STOCKID", 901}, {"UNITID", 1}, {"BARCODE", "8690000000017"}});
    }

    void send(const QStringList& numbers) {
        TupMemoryData stocks({{"STOCKNO", ftWideString, 50}});
        for (const QString& number : numbers) {
            stocks.Append();
            stocks["STOCKNO"] = number;
            stocks.Post();
        }
        whenShown("TfrmSirketlerArasiStokEslestir", [](Screen form) {
            EXPECT_THAT(form.rows("grdSirketler", {"SEC", "COMPANYNO"}), ElementsAre("Evet|ŞUBE A.Ş."));
            form.screenshot("intercompany_copy");
            form.click("btnStokEslestir").close();
        });
        answer(Yes).to("Eminmisiniz?");
        copyStocksToOtherCompanies(nullptr, stocks);
    }

    static QStringList inOther(const QString& select) { return rows(select, {Other}); }
};

TEST_F(IntercompanyCopy, TheCardsKeepTheirKeysThereAndTakeTheirPricesBarcodesDepotsAndCodes) {
    send({"KALEM", "SILGI"});
    EXPECT_THAT(inOther("SELECT STOCKID, STOCKNO, STOCKNAME FROM STOCK WHERE COMPANYID = :C ORDER BY STOCKNO"),
                ElementsAre("5000|KALEM|Kurşun Kalem", QString("%1|SILGI|Silgi")
                                                           .arg(rows("SELECT STOCKID FROM STOCK "
                                                                     "WHERE COMPANYID = 21 AND "
                                                                     "STOCKNO = 'SILGI'")
                                                                    .value(0))));
    EXPECT_THAT(inOther("SELECT STOCKPRICETYPEID, PRICE FROM STOCKPRICE WHERE COMPANYID = :C AND STOCKID = 5000 "
                        "ORDER BY 1"),
                ElementsAre("1|15", "2|9"));
    EXPECT_THAT(
        inOther("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM STOCKPRICETYPE WHERE COMPANYID = :C ORDER BY 1"),
        ElementsAre("1|Perakende", "2|Alış"));
    EXPECT_THAT(
        inOther("SELECT B.BARCODE, S.STOCKNO FROM STOCKBARCODES B JOIN STOCK S ON S.COMPANYID = B.COMPANYID AND "
                "S.STOCKID = B.STOCKID WHERE B.COMPANYID = :C ORDER BY 1"),
        ElementsAre("8690000000017|SILGI", "96385074|KALEM"));
    EXPECT_THAT(inOther("SELECT D.DEPOTNO, S.STOCKNO FROM STOCK S JOIN DEPOT D ON D.COMPANYID = S.COMPANYID AND "
                        "D.DEPOTID = S.DEPOTID WHERE S.COMPANYID = :C ORDER BY 2"),
                ElementsAre("D1|KALEM", "D2|SILGI"));
    EXPECT_THAT(inOther("SELECT CODE FROM GLBSPECDEF WHERE COMPANYID = :C AND ROOT = 'VE_STOCK'"),
                ElementsAre("KIRTASIYE"));
}

TEST_F(IntercompanyCopy, TheUnitsOfTheBarcodesAndConversionsAreThoseOfTheSameNameThere) {
    // The other company numbers its units its own way: its 1 is another unit, and it has no PAKET yet.
    insert("STOCKUNIT", {{"COMPANYID", Other}, {"UNITID", 1}, {"UNITNAME", "KG"}});
    insert("STOCKUNIT", {{"COMPANYID", Other}, {"UNITID", 40}, {"UNITNAME", "ADET"}});
    insert("STOCKUNIT", {{"UNITID", 41}, {"UNITNAME", "PAKET"}});
    insert("STOCKUNITS", {{"STOCKID", Pen}, {"UNITID", 41}, {"UNITMULT", 10}, {"UNITDIV", 1}});
    insert("STOCKBARCODES", {{"STOCKID", Pen}, {"UNITID", 41}, {"BARCODE", "8690000000024"}});
    send({"KALEM"});
    const QString ofUnit = "JOIN STOCKUNIT U ON U.COMPANYID = R.COMPANYID AND U.UNITID = R.UNITID WHERE R.COMPANYID = "
                           ":C AND R.STOCKID = 5000 ORDER BY 1";
    EXPECT_THAT(inOther("SELECT R.BARCODE, U.UNITNAME FROM STOCKBARCODES R " + ofUnit),
                ElementsAre("8690000000024|PAKET", "96385074|ADET"));
    EXPECT_THAT(inOther("SELECT U.UNITNAME, R.UNITMULT FROM STOCKUNITS R " + ofUnit), ElementsAre("PAKET|10"));
    EXPECT_THAT(inOther("SELECT U.UNITNAME FROM STOCK R " + ofUnit), ElementsAre("ADET"));
}

TEST_F(IntercompanyCopy, AStockThatFailsIsNotHalfCopiedAndTheRunStopsThere) {
    // The other company's own card holds SILGI's barcode, so SILGI cannot take it.
    insert("STOCK", {{"COMPANYID", Other}, {"STOCKID", 5001}, {"STOCKNO", "BASKA"}});
    insert("STOCKBARCODES", {{"COMPANYID", Other}, {"STOCKID", 5001}, {"UNITID", 1}, {"BARCODE", "8690000000017"}});
    expectMessage("Hata Oluştu. Tekrar deneyiniz.");
    send({"KALEM", "SILGI", "YOK"});
    EXPECT_THAT(inOther("SELECT STOCKNO FROM STOCK WHERE COMPANYID = :C ORDER BY 1"), ElementsAre("BASKA", "KALEM"));
    EXPECT_EQ(count("STOCKPRICE", "COMPANYID = 21 AND STOCKID = 5000"), 2) << "KALEM went before the failure";
}

} // namespace
} // namespace kavrel
