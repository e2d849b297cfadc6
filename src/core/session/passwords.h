#pragma once

#include <QByteArray>
#include <QString>

namespace kavrel::sql {
class Connection;
}

/// The passwords of users, for every program. Letter case does not count.
namespace kavrel {

/// The Argon2id hash of a password kept with a report or an account card (at most 128 characters). No password gives
/// an empty text.
QString hashPassword(const QString& password);
/// What AUTUSERS.PASS keeps of a user's password: the settings and salt of its Argon2id hash and a key derived from
/// the hash, "$argon2id-scram$v=19$m=...,t=...,p=1$<salt>$<stored key>". The password can be checked against it, but
/// no proof of the password made from it: the reporting service's log-on needs the password itself.
QString hashUserPassword(const QString& password);
/// The stored key of an earlier plain Argon2id hash, which needs no password; any other text as it is. It checks a
/// typed password, but since the earlier hash makes its proof it logs on to no console: the first check of the typed
/// password replaces it by a fresh key with a salt of its own.
QString userPasswordKeyOf(const QString& stored);
/// Whether `stored` is a key derived from the typed password, the one form that a console's log-on proof can meet.
bool isUserPasswordKey(const QString& stored);
/// Whether `stored` is the key of an earlier plain hash that still waits for the typed password.
bool isConvertedPasswordKey(const QString& stored);
/// The keys of the log-on proof: the client's, from the Argon2id hash of the password, and the stored one, its SHA-256.
QByteArray clientKeyOf(const QByteArray& passwordHash);
QByteArray storedKeyOf(const QByteArray& clientKey);
/// Gives every user whose AUTUSERS.PASS is still a plain Argon2id hash its stored key.
void upgradeStoredPasswords();
/// Marks every stored key of AUTUSERS as one that waits for the typed password, as a key converted from an earlier
/// hash does: earlier builds converted such hashes into keys of the same form as the fresh ones. The schema manager
/// does it once for each database, when it makes the database's key. Answers how many it marked.
int markUnprovenPasswordKeys(sql::Connection& database);

/// For EMPLOYEE.PASS. Its salt is the company's, so that an employee can be found by the password alone.
QString hashEmployeePassword(const QString& password, int companyId);

/// Whether `typed` is the password behind `stored`. An empty `stored` takes only an empty password.
bool passwordMatches(const QString& stored, const QString& typed);
bool isPasswordHash(const QString& stored);
/// At least eight characters, among them one each of A-Z, a-z, 0-9 and !#%&*@.
bool IsStrongPassword(const QString& password);

/// Whether the user of that id has that password; false for an unknown id. A password that an administrator
/// put into the table as plain text (CODE is off), or an earlier plain hash, is replaced by its stored key first; once
/// the typed password meets the key of an earlier hash, a fresh key takes its place.
bool checkUserPassword(int userId, const QString& typed);
/// Stores the key and the time of the change for the user of that id.
void setUserPassword(int userId, const QString& password);

} // namespace kavrel
