#include "posting/cheques/note_payments.h"

#include "core/data/conditions.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

constexpr int InPortfolio = 3300, Collected = 3301;

} // namespace

double GetSenetPaymentTotal(int tmpCsId) {
    return db()
        .scalar("SELECT ISNULL(SUM(TOTAL), 0) FROM CSTRANS WHERE" + CompanyCond() + " AND CSID = :ID AND PARTPAY = 1",
                tmpCsId)
        .toDouble();
}

void SetSenetPaymentTotal(int tmpCsId) {
    if (tmpCsId == 0)
        return;
    db().execute("UPDATE CS SET PAYMENTTOTAL = :PAID, LASTPOSITION = CASE WHEN :PAID >= TOTAL THEN :COLLECTED ELSE"
                 " :PORTFOLIO END WHERE" +
                     CompanyCond() + " AND CSID = :ID",
                 GetSenetPaymentTotal(tmpCsId), Collected, InPortfolio, tmpCsId);
}

} // namespace kavrel
