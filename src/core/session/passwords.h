#pragma once

#include <QString>

/// The passwords of users, for every program. Letter case does not count.
namespace kavrel {

/// The Argon2id hash to store in AUTUSERS.PASS (at most 128 characters). No password gives an empty text.
QString hashPassword(const QString& password);
/// For EMPLOYEE.PASS. Its salt is the company's, so that an employee can be found by the password alone.
QString hashEmployeePassword(const QString& password, int companyId);

/// Whether `typed` is the password behind `stored`. An empty `stored` takes only an empty password.
bool passwordMatches(const QString& stored, const QString& typed);
bool isPasswordHash(const QString& stored);
/// At least eight characters, among them one each of A-Z, a-z, 0-9 and !#%&*@.
bool IsStrongPassword(const QString& password);

/// Whether the user of that id has that password; false for an unknown id. A password that an administrator
/// put into the table as plain text (CODE is off) is replaced by its hash first.
bool checkUserPassword(int userId, const QString& typed);
/// Stores the hash and the time of the change for the user of that id.
void setUserPassword(int userId, const QString& password);

} // namespace kavrel
