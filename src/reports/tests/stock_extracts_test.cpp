#include "core/session/clock.h"
#include "reports/library/report_library.h"
#include "tests/support/company/company_test.h"
#include "tests/support/printing/printed_pdf.h"

namespace kavrel {
namespace {

using StockExtracts = CompanyTest;

TEST_F(StockExtracts, CarryInWhatCameBeforeTheFirstDay) {
    insert("STOCK", {{"STOCKID", 5}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kurşun Kalem"}, {"UNITID", 1}});
    for (const auto& [daysAgo, entry, exit] : {std::tuple{9, 700, 0}, {2, 50, 0}, {1, 0, 13}})
        insert("STOCKTRANS", {{"STOCKID", 5},
                              {"TRANSDATE", ServerDate().addDays(-daysAgo)},
                              {"ITEMNO", 1},
                              {"GRADEID", 0},
                              {"TRANSTYPE", entry > 0 ? 3500 : 3521},
                              {"QENTRY", entry},
                              {"QEXIT", exit},
                              {"PRICE", 2},
                              {"TOTAL", 2 * (entry + exit)}});
    const QDate from = ServerDate().addDays(-5);
    const std::pair<QString, const char*> extracts[] = {
        {"StokEkstre", "737"},           {"StokEkstreNitelikGrup", "737"}, {"StokEkstreTutar", "737"},
        {"StokEkstreDovizTutar", "737"}, {"StokEkstreCariGrup", "26,00"},
    };
    for (const auto& [name, figure] : extracts) {
        RunReportByName(
            {.fileName = name + ".fr3",
             .sql =
                 "SELECT * FROM VT_STOKKARTI, VT_STOKHAREKET WHERE STOKHAREKET_TARIH >= :D ORDER BY STOKHAREKET_TARIH",
             .parameters = {from},
             .values = {{"edtBaslangicTarih", from}, {"edtBitisTarih", ServerDate()}}});
        Screen preview(*allForms().back());
        EXPECT_THAT(exportedPages(*this, preview, name).join(' ').toStdString(),
                    testing::AllOf(testing::HasSubstr("Kurşun Kalem"), testing::HasSubstr(figure)));
    }
}

TEST_F(StockExtracts, EachStockRemainsWithItsOwnMovements) {
    for (const auto& [stock, number] : {std::pair{5, "KALEM"}, {6, "SILGI"}})
        insert("STOCK", {{"STOCKID", stock}, {"STOCKNO", number}, {"STOCKNAME", number}, {"UNITID", 1}});
    for (const auto& [stock, daysAgo, entry, exit] :
         {std::tuple{5, 9, 700, 0}, {5, 2, 50, 0}, {5, 1, 0, 13}, {6, 9, 20, 0}, {6, 1, 0, 5}})
        insert("STOCKTRANS", {{"STOCKID", stock},
                              {"TRANSDATE", ServerDate().addDays(-daysAgo)},
                              {"ITEMNO", 1},
                              {"GRADEID", 0},
                              {"TRANSTYPE", entry > 0 ? 3500 : 3521},
                              {"QENTRY", entry},
                              {"QEXIT", exit}});
    const QDate from = ServerDate().addDays(-5);
    RunReportByName({.fileName = "StokEkstre.fr3",
                     .sql = "SELECT * FROM VT_STOKKARTI, VT_STOKHAREKET WHERE STOKKARTI_STOKID = STOKHAREKET_STOKID"
                            " AND STOKHAREKET_TARIH >= :D ORDER BY STOKKARTI_STOKID, STOKHAREKET_TARIH",
                     .parameters = {from},
                     .values = {{"edtBaslangicTarih", from}, {"edtBitisTarih", ServerDate()}}});
    Screen preview(*allForms().back());
    // The eraser had 20 before the first day and gave out 5.
    EXPECT_THAT(exportedPages(*this, preview).join(' ').simplified().toStdString(),
                testing::ContainsRegex(" 50 750 .* 13 737 .* 5 15 "));
}

} // namespace
} // namespace kavrel
