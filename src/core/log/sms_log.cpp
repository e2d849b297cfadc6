#include "core/log/sms_log.h"

#include "core/session/clock.h"
#include "platform/data/query.h"

namespace kavrel {

void WriteSmsLog(const QString& Description, const QString& Id, const QString& Gsm, int CompanyId, int EmployeeId,
                 int StopCauseId) {
    TupQuery("SELECT * FROM SMSLOG WHERE 0 = 1")
        .append({{"TRANSDATE", ServerNow()},
                 {"DESCRIPTION", Description},
                 {"ID", QString(Id).remove("ID:")},
                 {"GSM", Gsm},
                 {"COMPANYID", CompanyId},
                 {"EMPLOYEEID", EmployeeId},
                 {"PSTOPCAUSEID", StopCauseId}});
}

} // namespace kavrel
