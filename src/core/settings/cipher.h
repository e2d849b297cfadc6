#pragma once

#include <QString>

namespace kavrel {

/// AES-128-CBC with a random start vector and a check value, as Base64.
QString AesEncryptString(const QString& plainText, const QString& password);
/// Throws when the text is damaged or the password is another.
QString AesDecryptString(const QString& cipherText, const QString& password);

/// The key of settings files: the environment's KAVREL_SETTINGS_KEY, else the installation's own key, else the one
/// that the suite ships with.
QString settingsKey();
/// The key of the secrets in this workstation's settings files: KAVREL_PASSWORD_KEY, else the installation's own key,
/// else the shipped one. It is read before the database is, so that the database's password is among them.
QString passwordKey();
/// The key of the secrets stored in the database's rows: the key that Kaydex made for the database, as the connection
/// read it, which every workstation of the database reads alike; passwordKey() for a database that has none yet.
QString secretsKey();
/// What the connection read of the database's key; empty for a database without one.
void useDatabaseKey(const QString& key);
/// The key that the suite ships with, which every copy of the program knows: what earlier installations enciphered.
QString shippedKey();

/// The file of the installation's own key, in the data folder that only its owner reads.
QString installationKeyFile();
/// Makes the installation's own key, at random, in a file that only its owner may read and write, unless there is one
/// already. Answers whether it made one.
bool makeInstallationKey();
/// A stored text that another of the program's keys enciphered (the shipped one, the workstation's, the database's),
/// enciphered again under `key`; any other text as it is.
QString reenciphered(const QString& stored, const QString& key);

/// The stored form of a secret that must be read back (mail and integrator passwords). Empty stays empty. A secret of
/// a settings file is given passwordKey().
QString LibEncryptString(const QString& plainText, const QString& passphrase = secretsKey());
/// Under one of the program's own keys a text that another of them enciphered (the shipped key before the
/// installation had its own, the workstation's before the database had its key) is still read, so that nothing is
/// lost until the upgrade enciphers it again.
QString LibDecryptString(const QString& cipherText, const QString& passphrase = secretsKey());

} // namespace kavrel
