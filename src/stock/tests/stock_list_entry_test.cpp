#include "stock/tests/stock_test.h"

#include "forms/lists/list_form.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using StockListEntry = StockScreens;

TEST_F(StockListEntry, NamesARowFromItsCodesAsksAboutATakenNameAndGivesThePricesItsCurrency) {
    for (const auto& [field, code, description] :
         {std::tuple{"GROUPCODE", "GR", "Kırtasiye"}, {"SPECCODE1", "K1", "Kalem"}})
        insert(
            "GLBSPECDEF",
            {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", field}, {"ITEMNO", 1}, {"CODE", code}, {"DESCRIPTION", description}});
    const auto open = [] {
        ExecuteForm(nullptr, "frmStokListeGiris", 316);
        return Screen(*dispatcher().lastOpened.get());
    };
    {
        Screen list = open();
        TupQuery& stocks = list.as<TfrmUpListForm>().qryMaster;
        stocks.Append();
        stocks["GROUPCODE"] = "GR";
        stocks["SPECCODE2"] = "B";
        stocks["CURRCODE"] = "TL";
        stocks.Post();
        EXPECT_EQ(stocks["STOCKNAME"].AsString(), "GR-B") << "a name from the codes";
        EXPECT_EQ(stocks["STOCKTYPE"].AsInteger(), 900);

        stocks.Append();
        stocks["STOCKNAME"] = "Kurşun Kalem";
        stocks["CURRCODE"] = "TL";
        answer(No).to("Bu Stok Adında Başka Kayıt Var");
        EXPECT_THROW(stocks.Post(), Abort);
        stocks.Cancel();

        ASSERT_TRUE(stocks.Locate("STOCKNO", "KALEM"));
        stocks.Edit();
        stocks["CURRCODE"] = "USD";
        stocks.Post();
        list.screenshot("stock_list_entry");
        EXPECT_THAT(rows("SELECT DISTINCT CURRCODE FROM STOCKPRICE WHERE STOCKID = 900"), ElementsAre("USD"));
        list.close();
    }

    setSwitch("YESNO_STOKAUTONONAME");
    Screen list = open();
    TupQuery& stocks = list.as<TfrmUpListForm>().qryMaster;
    stocks.Append();
    stocks["GROUPCODE"] = "GR";
    stocks["SPECCODE1"] = "K1";
    stocks["CURRCODE"] = "TL";
    stocks.Post();
    EXPECT_EQ(stocks["STOCKNO"].AsString() + "|" + stocks["STOCKNAME"].AsString(), "GR.K1|Kırtasiye.Kalem");
}

TEST_F(StockListEntry, OffersEveryColumnOfTheStockAndShowsTheMainOnes) {
    ExecuteForm(nullptr, "frmStokListeGiris", 316);
    Screen list(*dispatcher().lastOpened.get());
    const GridView& grid = list.as<TfrmUpListForm>().dbgSorgulaTv;
    const auto shown = [&](const QString& field) {
        const GridColumn* column = grid.findColumn(field);
        return column ? QString(column->Visible ? "shown" : "hidden") : QString("missing");
    };
    for (const QString field : {"STOCKNO", "STOCKNAME", "STOCKTYPE", "GROUPCODE", "SPECCODE1", "SPECCODE2", "QENTRY"})
        EXPECT_EQ(shown(field), "shown") << field.toStdString();
    for (const QString field : {"SPECCODE10", "STATUS", "CURRCODE", "UNITID", "DEPOTNO", "QUANTITYMIN", "TAXPRIVATE",
                                "FOLLOWLOT", "PROVIDEDURATIONTYPE", "ACTNOCUSTOMER", "ACTNOSUPPLIER", "STOCKSERISTART",
                                "POSUNITID", "ADVRATE", "REMTOTAL"})
        EXPECT_EQ(shown(field), "hidden") << field.toStdString();
}

} // namespace
} // namespace kavrel
