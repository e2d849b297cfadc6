#pragma once

#include <QString>

namespace kavrel {

/// Notes a sent message in SMSLOG. `Id` is the gateway's answer, with or without "ID:".
void WriteSmsLog(const QString& Description, const QString& Id, const QString& Gsm, int CompanyId, int EmployeeId,
                 int StopCauseId);

} // namespace kavrel
