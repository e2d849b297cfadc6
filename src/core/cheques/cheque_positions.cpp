#include "core/cheques/cheque_positions.h"

#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {

QString GetChequePositionField(int position) {
    static const std::pair<const char*, QList<int>> Holders[] = {
        {"CASHID", {1500, 1506, 3300, 3306}},
        {"ACTID", {1502, 1508, 3302, 3308}},
        {"BANKID", {1503, 1504, 3303, 3304}},
    };
    for (const auto& [column, positions] : Holders)
        if (positions.contains(position))
            return column;
    return {};
}

QString GetChequePrevPositionField(int root, int rootId, int chequeId) {
    TupQuery movements("SELECT ROOT, ROOTID, LASTPOSITION FROM CSTRANS WHERE COMPANYID = :CI AND CSID = :ID "
                       "ORDER BY TRANSDATE, ITEMNO",
                       session().CompanyId, chequeId);
    if (movements.Locate("ROOT;ROOTID", {root, rootId}))
        movements.Prior();
    return GetChequePositionField(movements["LASTPOSITION"].AsInteger());
}

int GetChequeLastItemNo(int chequeId, int position) {
    return db()
        .scalar("SELECT TOP 1 ITEMNO FROM CSTRANS WHERE COMPANYID = :CI AND CSID = :ID AND LASTPOSITION = :P "
                "ORDER BY TRANSDATE DESC, ITEMNO DESC",
                session().CompanyId, chequeId, position)
        .toInt();
}

} // namespace kavrel
