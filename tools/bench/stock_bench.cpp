#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "forms/cards/card_form.h"
#include "forms/search/list_search.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 100,000 cards, each with a barcode and a price; a hundred of them share the first word of their names.
constexpr auto cards = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT 100000 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N AS N INTO #NUMBERS FROM D A, D B, D C, D E, D F
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, UNITID, STATUS)
    SELECT 11, N, CONCAT('S', N), CONCAT(N'Ürün', 1000 + N % 1000, ' ', N), 900, 1, 2 FROM #NUMBERS
    INSERT INTO STOCKBARCODES (COMPANYID, STOCKID, UNITID, BARCODE) SELECT 11, N, 1, CONCAT('8690000', N) FROM #NUMBERS
    INSERT INTO STOCKPRICE (COMPANYID, STOCKID, GRADEID, STOCKPRICETYPEID, PRICE) SELECT 11, N, 0, 1, 10 FROM #NUMBERS
    UPDATE STATISTICS STOCK
    UPDATE STATISTICS STOCKBARCODES
    UPDATE STATISTICS STOCKPRICE)";

constexpr int runs = 5;

void measureSearch(Screen& stocks, const QString& name, const QString& field, const QString& typed, int found) {
    TfrmUpKartForm& form = stocks.as<TfrmUpKartForm>();
    form.search().cbAraAlan.setEditValue(field);
    form.search().edtAraDeger.setEditValue(typed);
    report("stock.list.search." + name, medianMilliseconds(runs, [&] { stocks.click("btnGetir"); }), "ms");
    if (form.qryMasterList.RecordCount() != found)
        throw Error("The search by " + name + " found other rows.");
}

const Benchmark stockList{
    "stock.list", [] {
        Company company;
        db().execute(cards);
        const auto open = [] {
            ExecuteForm(nullptr, "frmStokKart", formcode::StockCard);
            return Screen(*AktifForm());
        };
        report("stock.list.open", medianMilliseconds(runs, open, [&] { company.closeAllForms(); }), "ms");

        Screen stocks = open();
        report("stock.list.next_row", medianMilliseconds(runs, [&] { stocks.press("Down"); }), "ms");
        measureSearch(stocks, "number", "STOCKNO", "S154321", 1);
        measureSearch(stocks, "name_prefix", "STOCKNAME", "ürün1543", 100);
        measureSearch(stocks, "barcode", "STOCKNO", "8690000154321", 1);
    }};

} // namespace
} // namespace kavrel::bench
