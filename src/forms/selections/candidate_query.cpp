#include "forms/selections/candidate_query.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {

void openCandidates(TupQuery& query, int ACTID, int TRANSTYPE, QDateTime TRANSDATE) {
    constexpr int windowDays = 30;
    if (!TRANSDATE.isValid())
        TRANSDATE = ServerDate().startOfDay();
    const std::pair<const char*, Value> parameters[] = {
        {"QACTID", ACTID},
        {"QTT", TRANSTYPE},
        {"QCID", session().CompanyId},
        {"QCPID", session().CPeriodId},
        {"QTD", TRANSDATE},
        {"QTDBAS", TRANSDATE.addDays(-windowDays)},
    };
    for (const auto& [name, value] : parameters) {
        if (query.hasParam(name))
            query.ParamByName(name) = value;
    }
    query.Requery();
}

} // namespace kavrel
