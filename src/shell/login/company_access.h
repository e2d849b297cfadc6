#pragma once

#include "platform/ui/edits/editor.h"

/// The companies and periods that a user may enter: all for an administrator, else those that AUTUSERSPERIOD grants
/// to him or to one of his roles.
namespace kavrel {

/// The condition on COMPANY for the companies of the user :USERID.
QString companyOfUserCond();
/// 0 when there is no company of that number, or the user may not enter it.
int permittedCompany(int userId, const QString& companyNo);
/// Empty when the user has no default company.
QString defaultCompanyNo(int userId);

/// Ids and names, oldest first. A grant that names no period of the company stands for its first.
ChoiceItems permittedPeriods(int userId, int companyId);
/// Of those, the one that holds today, else the user's default, else the newest; 0 when there is none.
int usualPeriod(int userId, int companyId);

/// Makes the company, with the user's first period in it, his only default.
void makeDefaultCompany(int userId, int companyId);

} // namespace kavrel
