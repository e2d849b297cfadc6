#include "posting/accounts/account_total.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/session/session.h"

namespace kavrel {

double GetAccountTotal(int accountId, QDate first, QDate last) {
    const QString number = GetCardNoById("ACC", accountId);
    if (number.isEmpty())
        return 0;
    return db()
        .scalar(R"(
            SELECT ABS(ISNULL(SUM(I.DEBIT), 0) - ISNULL(SUM(I.CREDIT), 0))
            FROM ACCRECEIPT H
            JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
            WHERE H.COMPANYID = :CI AND H.CPERIODID = :CPI AND H.TRANSDATE >= :FIRST AND H.TRANSDATE < :AFTER
              AND H.STATUS = 2 AND I.ACCID IN (SELECT ACCID FROM ACC WHERE COMPANYID = :CI AND ACCNO LIKE :NUMBER))",
                session().CompanyId, session().CPeriodId, first, last.addDays(1), likePrefix(number))
        .toDouble();
}

} // namespace kavrel
