#include "stock/status/stock_extracts.h"

#include "core/data/conditions.h"
#include "core/messages/small_windows.h"
#include "core/session/session.h"
#include "forms/printing/named_reports.h"

namespace kavrel {

std::span<const StockExtract> stockExtracts() {
    static constexpr StockExtract extracts[] = {
        {"btnEkstre", "Ekstre", "StokEkstre.fr3"},
        {"btnEkstreNitelik", "Extre Nitelik Gruplu", "StokEkstreNitelikGrup.fr3"},
        {"btnEkstreMaliyet", "Ekstre Maliyetli", "StokEkstreTutar.fr3"},
        {"btnEkstreDoviz", "Ekstre Dövizli Maliyetli", "StokEkstreDovizTutar.fr3"},
        {"btnEkstreCari", "Cari Gruplu Ekstre", "StokEkstreCariGrup.fr3", true},
    };
    return extracts;
}

void printExtract(const StockExtract& extract, int stockId, bool design) {
    const std::optional<DateRange> range = askDateRange();
    if (!range)
        return;
    // The dates belong to the join, so that a stock without movements still has its row.
    QString sql = "SELECT * FROM VT_STOKKARTI LEFT OUTER JOIN VT_STOKHAREKET"
                  " ON STOKKARTI_SIRKETID = STOKHAREKET_SIRKETID AND STOKKARTI_STOKID = STOKHAREKET_STOKID";
    if (range->from.isValid())
        sql += " AND STOKHAREKET_TARIH >= " + DateToSqlConvert(range->from);
    if (range->to.isValid())
        sql += " AND STOKHAREKET_TARIH < " + DateToSqlConvert(range->to.addDays(1));
    sql += QString(" WHERE STOKKARTI_SIRKETID = :COMPANYID AND STOKKARTI_STOKID = :STOCKID"
                   " ORDER BY %1ISNULL(STOKHAREKET_NITELIKID, 0), STOKHAREKET_TARIH, STOKHAREKET_PARCANO")
               .arg(extract.byAccount ? "STOKHAREKET_CARINO, " : "");
    namedReports->RunReportByName({.fileName = extract.file,
                                   .sql = sql,
                                   .parameters = {session().CompanyId, stockId},
                                   .id = stockId,
                                   .values = {{"edtBaslangicTarih", range->from}, {"edtBitisTarih", range->to}},
                                   .design = design});
}

} // namespace kavrel
