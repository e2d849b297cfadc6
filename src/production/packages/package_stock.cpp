#include "production/packages/package_stock.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "posting/engine/undo.h"

namespace kavrel::production {
namespace {

/// The movements, numbered after the stock's others of the package's date.
const char* movementsOfPackage = R"(
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, DESCRIPTION, ROOT, ROOTID,
        ROOTRECEIPTNO, ROOTRECEIPTITEMNO, ACTID, DEPOTID, GRADEID, STOCKLOTSID, UNITID, QENTRY, QEXIT, QUANTITY2,
        QUANTITY3, INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE)
    SELECT M.COMPANYID, M.CPERIODID, M.STOCKID, M.TRANSDATE,
        ISNULL((SELECT MAX(T.ITEMNO) FROM STOCKTRANS T WHERE T.COMPANYID = M.COMPANYID AND T.CPERIODID = M.CPERIODID
                AND T.STOCKID = M.STOCKID AND T.TRANSDATE = M.TRANSDATE), 0)
            + ROW_NUMBER() OVER (PARTITION BY M.STOCKID ORDER BY M.ROOTRECEIPTITEMNO, M.QEXIT DESC),
        M.TRANSTYPE, M.DESCRIPTION, 8081, M.PPACKAGEID, M.PPACKAGENO, M.ROOTRECEIPTITEMNO, M.ACTID, M.DEPOTID,
        M.GRADEID, M.STOCKLOTSID, S.UNITID, M.QENTRY, M.QEXIT, M.QUANTITY2, M.QUANTITY3, :USERID, GETDATE(), :USERID,
        GETDATE()
    FROM (
        SELECT P.COMPANYID, P.CPERIODID, P.PPACKAGEID, P.PPACKAGENO, P.TRANSDATE, P.ACTID, K.STOCKID,
            ISNULL(K.GRADEID, 0) AS GRADEID, 0 AS STOCKLOTSID, K.DEPOTID, 3540 AS TRANSTYPE, -1 AS ROOTRECEIPTITEMNO,
            P.PPACKAGENO + ' Nolu Üretim Paketlemede Kullanıldı' AS DESCRIPTION, 0 AS QENTRY,
            ISNULL(K.QUANTITY, 0) AS QEXIT, ISNULL(K.QUANTITY2, 0) AS QUANTITY2, ISNULL(K.QUANTITY3, 0) AS QUANTITY3
        FROM PPACKAGE P
        JOIN STOCKPACKAGESTOCK K ON K.COMPANYID = P.COMPANYID AND K.STOCKPACKAGEID = P.STOCKPACKAGEID
        WHERE P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.PPACKAGEID = :ID AND ISNULL(K.PACKAGESTOCK, 0) = 0
            AND ISNULL(P.STOCKPACKAGEID, 0) > 0
        UNION ALL
        SELECT P.COMPANYID, P.CPERIODID, P.PPACKAGEID, P.PPACKAGENO, P.TRANSDATE, P.ACTID, L.STOCKID,
            ISNULL(L.GRADEID, 0), ISNULL(L.STOCKLOTSID, 0), D.DEPOTID, 3539, L.ITEMNO, NULL,
            CASE WHEN D.SIDE = 1 THEN ISNULL(L.QUANTITY, 0) ELSE 0 END,
            CASE WHEN D.SIDE = 0 THEN ISNULL(L.QUANTITY, 0) ELSE 0 END, ISNULL(L.QUANTITY2, 0),
            ISNULL(L.QUANTITY3, 0)
        FROM PPACKAGE P
        JOIN PPACKAGEITEM L ON L.COMPANYID = P.COMPANYID AND L.CPERIODID = P.CPERIODID AND L.PPACKAGEID = P.PPACKAGEID
        CROSS APPLY (SELECT 0 AS SIDE, P.DEPOTIDEXIT AS DEPOTID UNION ALL SELECT 1, P.DEPOTIDENTRY) D
        WHERE :TRANSFERS = 1 AND P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.PPACKAGEID = :ID
            AND ISNULL(L.STOCKID, 0) > 0
    ) M
    JOIN STOCK S ON S.COMPANYID = M.COMPANYID AND S.STOCKID = M.STOCKID)";

} // namespace

void writePackageMovements(int packageId, bool transfers) {
    lockBooks();
    removePackageMovements(packageId);
    const auto& user = session();
    db().execute(movementsOfPackage, user.UserId, user.CompanyId, user.CPeriodId, packageId, transfers ? 1 : 0);
}

void removePackageMovements(int packageId) {
    lockBooks();
    EntegreGeriAl(PackageKind, packageId, {"STOCKTRANS"});
}

void removeFromShelves(int packageId) {
    db().execute("DELETE STOREHOUSETRANS WHERE " + CompanyCond() + " AND ROOT = 8081 AND ROOTID = :ID", packageId);
}

bool isOnShelves(int packageId) {
    return db().scalar("SELECT COUNT(*) FROM STOREHOUSETRANS WHERE " + CompanyCond() +
                           " AND ROOT = 8081 AND ROOTID = :ID",
                       packageId)
               .toInt() > 0;
}

void setPackageStatus(int packageId, PackageStatus status) {
    db().execute("UPDATE PPACKAGE SET STATUS = :STATUS WHERE " + CompanyCond() + " AND PPACKAGEID = :ID",
                 static_cast<int>(status), packageId);
}

} // namespace kavrel::production
