#include "forms/library/bulk_updates.h"

#include "core/data/conditions.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum DeliveryStatus { Delivered = 15075, NotDelivered = 15076 };

} // namespace

void StokRezerveUpdate(int StockId, double Miktar, int Islem) {
    (void)Miktar, (void)Islem;
    db().execute(
        "UPDATE STOCK SET QRESERVE = (SELECT SUM(ISNULL(R.QENTRY, 0) - ISNULL(R.QEXIT, 0)) FROM STOCKRESERVE R "
        "WHERE R.COMPANYID = :CI AND R.STOCKID = :ID) WHERE COMPANYID = :CI AND STOCKID = :ID",
        session().CompanyId, StockId);
}

void IplikKumasGonderildi(const DataSet& KaynakMaster, int Root, int Islem) {
    const Value source = KaynakMaster["RECEIPTID"].value();
    TupQuery receipts("SELECT DISTINCT RECEIPTID FROM TSTOCKRECEIPTTRANS WHERE " + CompanyPeriodCond() +
                          " AND ROOT = :ROOT AND ROOTID = :ROOTID",
                      Root, source);
    for (DataSet& receipt : receipts)
        db().execute("UPDATE TSTOCKRECEIPT SET STATUS = :STATUS, DELIVERYSTATUS = :DELIVERY WHERE COMPANYID = :CI AND "
                     "CPERIODID = :CPI AND RECEIPTID = :ID",
                     Islem, Islem == 3 ? Delivered : NotDelivered, session().CompanyId, session().CPeriodId,
                     receipt["RECEIPTID"].value());
}

} // namespace kavrel
