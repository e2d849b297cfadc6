#pragma once

#include "admin/companies/companies.h"
#include "shell/login/credentials.h"

/// Users and roles, which all companies share, and where they may work. Refusals raise `Error`.
namespace kavrel {

/// Gives ADMIN the password that a new database lacks. Refuses an empty one, and refuses once ADMIN has one.
void setFirstPassword(const QString& password);

struct NewUser {
    QString code;
    QString name;
    QString password;
    std::vector<std::pair<QString, Value>> details = {}; ///< further columns, such as ADMIN or EINVOICEAUTH
};

/// Answers the id. The user has every right, and no period yet.
int createUser(const NewUser& user);
int createRole(const QString& code, const QString& name);

/// 0 when there is no such user or role.
int userIdOf(const QString& code);

/// Checks the AUTUSERS row that is about to be posted, and gives a new one its id.
void prepareAccountRow(DataSet& row, bool isRole);
/// Raises when the user's row asks for a complex password and this one is not.
void checkComplexity(const DataSet& user, const QString& password);
/// Puts a password into the user's row that is being edited.
void storePassword(DataSet& user, const QString& password);

/// Lets a user, or the members of a role, log on to a period. The first one is what the log-on offers.
void assignPeriod(PeriodKey period, int userId);
void removePeriod(PeriodKey period, int userId);

/// A role that is new to the user also replaces the user's own rights in the company by the role's.
void assignRole(int companyId, int userId, int roleId);
void removeRole(int companyId, int userId, int roleId);

} // namespace kavrel
