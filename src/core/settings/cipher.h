#pragma once

#include <QString>

namespace kavrel {

/// AES-128-CBC with a random start vector and a check value, as Base64.
QString AesEncryptString(const QString& plainText, const QString& password);
/// Throws when the text is damaged or the password is another.
QString AesDecryptString(const QString& cipherText, const QString& password);

/// The key of settings files: the environment's KAVREL_SETTINGS_KEY, else the one that the suite ships with.
QString settingsKey();
/// The key of stored secrets: KAVREL_PASSWORD_KEY, else the shipped one. All workstations of an office share it.
QString passwordKey();

/// The stored form of a secret that must be read back (database, mail and integrator passwords). Empty stays empty.
QString LibEncryptString(const QString& plainText, const QString& passphrase = passwordKey());
QString LibDecryptString(const QString& cipherText, const QString& passphrase = passwordKey());

} // namespace kavrel
