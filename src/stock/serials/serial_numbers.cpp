#include "stock/serials/serial_numbers.h"

#include "core/data/queries.h"
#include "core/session/clock.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

constexpr auto generalStart = "COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND PARAMNAME = 'BASLANGICSERINO'";

/// Entries and exits alternate, so an odd number of movements means that the serial is in stock. The movements of
/// every period count: a serial bought last year and sold this year is out of stock, whichever period is open.
void recountStatus(int root, int rootId, bool countsItself) {
    db().execute(R"(
        UPDATE STOCKSERIES
        SET STATUS = CASE WHEN (SELECT COUNT(*) FROM STOCKSERIESTRANS T
                                WHERE T.COMPANYID = STOCKSERIES.COMPANYID AND T.STOCKSERIESID = STOCKSERIES.STOCKSERIESID
                                  AND (:ITSELF = 1 OR ISNULL(T.ROOT, 0) <> :ROOT OR ISNULL(T.ROOTID, 0) <> :ROOTID)) % 2 = 1
                          THEN 2 ELSE 3 END
        WHERE COMPANYID = :COMPANYID
          AND STOCKSERIESID IN (SELECT STOCKSERIESID FROM STOCKSERIESTRANS
                                WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = :ROOT AND ROOTID = :ROOTID))",
                 int{countsItself}, root, rootId, session().CompanyId, session().CPeriodId);
}

QString monthPrefix() { return ServerDate().toString("yyMM"); }

QString ownStart(int stockId) { return GetCompanyFieldValue("STOCK", "STOCKSERISTART", "STOCKID", stockId); }

} // namespace

void SetStockSeriesStatus(int Root, int RootId) { recountStatus(Root, RootId, true); }

void SetStockSeriesStatusNotRoot(int Root, int RootId) { recountStatus(Root, RootId, false); }

QString GetStartSeries(int StokId) {
    if (const QString own = ownStart(StokId); !own.isEmpty())
        return own;
    return monthPrefix() + db().scalar(QString("SELECT PARAMVALUE FROM UPSYSPARAM WHERE ") + generalStart,
                                       session().CompanyId, session().CPeriodId)
                               .toString();
}

void SetStartSeries(int StokId, const QString& SeriNo) {
    // The same digits further on are part of the count.
    const QString prefix = monthPrefix();
    const QString start = SeriNo.startsWith(prefix) && SeriNo != prefix ? SeriNo.mid(prefix.size()) : SeriNo;
    if (!ownStart(StokId).isEmpty())
        db().execute("UPDATE STOCK SET STOCKSERISTART = :START WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID",
                     start, session().CompanyId, StokId);
    else
        db().execute(QString("UPDATE UPSYSPARAM SET PARAMVALUE = :START WHERE ") + generalStart, start,
                     session().CompanyId, session().CPeriodId);
}

QDateTime GarantiSureHesapla(const QDateTime& ATarih, int AWarrantyType, int AWarranty) {
    const bool isKnown = AWarrantyType >= WarrantyDays && AWarrantyType <= WarrantyYears;
    return isKnown && AWarranty != 0 ? saleWarrantyEnd(ATarih, AWarrantyType, AWarranty) : QDateTime();
}

QDateTime saleWarrantyEnd(const QDateTime& start, int warrantyType, int warranty) {
    switch (warrantyType) {
    case WarrantyDays:
        return start.addDays(warranty);
    case WarrantyMonths:
        return start.addMonths(warranty);
    case WarrantyYears:
        return start.addYears(warranty);
    default:
        return start.addYears(2);
    }
}

} // namespace kavrel
