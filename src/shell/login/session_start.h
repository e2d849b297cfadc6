#pragma once

#include "shell/login/credentials.h"

namespace kavrel {

/// Makes this user, company and period the session's, after asking for the branch where the user has several; one
/// who declines to choose works without a branch. After an error the session is what it was.
void startSession(const CheckedUser& user, int companyId, int periodId);
/// The same for the programs that work on no company.
void startSessionWithoutCompany(const CheckedUser& user);

/// Warns when the disk of the database has less free room than this. PostgreSQL tells the folder only to a
/// privileged user, and its free room can be measured only on the server itself; otherwise nothing is said.
void CheckDataDiskSpace(qint64 criticalMegabytes = 1000);

} // namespace kavrel
