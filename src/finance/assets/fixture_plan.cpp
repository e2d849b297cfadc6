#include "finance/assets/fixture_plan.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/session/session.h"

namespace kavrel {

void writeFixturePlan(int fixtureId) {
    const TupQuery card("SELECT FIXTURETYPE, PURDATE, PURPRICE, ENDYEAR FROM FIXTURE WHERE" + CompanyCond() +
                            " AND FIXTUREID = :ID",
                        fixtureId);
    if (card.IsEmpty())
        return;
    const auto plan = depreciationPlan({.method = card["FIXTURETYPE"].AsInteger(),
                                        .purchased = card["PURDATE"].AsDate(),
                                        .price = card["PURPRICE"].AsFloat(),
                                        .years = card["ENDYEAR"].AsInteger()});
    auto& connection = db();
    connection.execute("DELETE FROM FIXTURECALC WHERE COMPANYID = :CI AND FIXTUREID = :ID", session().CompanyId,
                       fixtureId);
    for (const PlannedQuarter& row : plan)
        connection.execute(R"(
            INSERT INTO FIXTURECALC (COMPANYID, FIXTUREID, ITEMNO, YEAR, PERIOD, CALCVALUE, INFRATE,
                                     INSERTUSERID, INSERTDATE)
            VALUES (:CI, :ID, :ITEMNO, :YEAR, :PERIOD, :CALCVALUE, 1, :USERID, GETDATE()))",
                           session().CompanyId, fixtureId, row.itemNo, row.year, row.quarter, row.amount,
                           session().UserId);
    connection.execute("UPDATE FIXTURE SET CALCSTATUS = 1 WHERE COMPANYID = :CI AND FIXTUREID = :ID",
                       session().CompanyId, fixtureId);
}

} // namespace kavrel
