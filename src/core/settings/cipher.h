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
/// The key of stored secrets: KAVREL_PASSWORD_KEY, else the installation's own key, else the shipped one. All
/// workstations of an office share it.
QString passwordKey();
/// The key that the suite ships with, which every copy of the program knows: what earlier installations enciphered.
QString shippedKey();

/// The file of the installation's own key, in the data folder that only its owner reads.
QString installationKeyFile();
/// Makes the installation's own key, at random, in a file that only its owner may read and write, unless there is one
/// already. Answers whether it made one.
bool makeInstallationKey();
/// A stored text that the shipped key enciphered, enciphered again under `key`; any other text as it is.
QString reenciphered(const QString& stored, const QString& key);

/// The stored form of a secret that must be read back (database, mail and integrator passwords). Empty stays empty.
QString LibEncryptString(const QString& plainText, const QString& passphrase = passwordKey());
/// Under the installation's own key a text that the shipped key enciphered before the key was made is still read, so
/// that nothing is lost until the installation enciphers it again.
QString LibDecryptString(const QString& cipherText, const QString& passphrase = passwordKey());

} // namespace kavrel
