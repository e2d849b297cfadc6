#pragma once

#include <QString>

/// The workstation's settings file, read again whenever the file has changed since it was last read (`LoadIniFile`).
/// An empty `FileName` stands for the program's own file.
namespace kavrel {

/// The folder that takes the place of a program folder: the data folder, ending in "/".
QString GetAppDir();
/// "SYSTEM.INI", or what the switch /PROFILE names.
QString settingsFileName();
QString SettingsFilePath();

QString IniReadString(const QString& section, const QString& key, const QString& fallback = {},
                      const QString& FileName = {});
int IniReadInteger(const QString& section, const QString& key, int fallback = 0, const QString& FileName = {});
bool IniReadBool(const QString& section, const QString& key, bool fallback = false, const QString& FileName = {});
void IniWriteString(const QString& section, const QString& key, const QString& value, const QString& FileName = {});
void IniWriteBool(const QString& section, const QString& key, bool value, const QString& FileName = {});

/// With `ServerSystemIni`, from the settings file of the server program folder.
QString ReadSystemIni(const QString& Baslik, const QString& Alan, const QString& Default = {},
                      bool ServerSystemIni = false);
void WriteSystemIni(const QString& Baslik, const QString& Alan, const QString& Deger);
QString ReadIniFile(const QString& Dosya, const QString& Baslik, const QString& Alan);
void WriteIniFile(const QString& Dosya, const QString& Baslik, const QString& Alan, const QString& Deger);

/// Reads the connection settings into the session, and derives its folders.
void SystemIniOku();
/// Stores the database password, enciphered, where SystemIniOku finds it.
void writeSqlPassword(const QString& password);

/// The base address of the web API, ending in "/".
QString GetWebApiPath();

} // namespace kavrel
