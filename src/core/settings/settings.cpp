#include "core/settings/settings.h"

#include "core/files/files.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace kavrel {
namespace {

constexpr auto Unset = "-";
constexpr auto DefaultWebApi = "http://localhost/api/";

QString orOwnFile(const QString& fileName) { return fileName.isEmpty() ? SettingsFilePath() : fileName; }

/// The older key holds the password with every character moved up by a fixed amount.
QString unshifted(QString scrambled) {
    constexpr int Shift = 3;
    for (QChar& character : scrambled)
        character = QChar(char16_t(character.unicode() - Shift));
    return scrambled;
}

QString readSqlPassword(const IniFile& ini) {
    const QString enciphered = ini.ReadString("DataBase", "SQLPassword");
    return enciphered.isEmpty() ? unshifted(ini.ReadString("DataBase", "SQLUserPsw"))
                                : LibDecryptString(enciphered, passwordKey());
}

void deriveFolders(TfrmFinansLib& state, const QString& configured) {
    if (configured != Unset && folderExists(configured)) {
        state.ServerPrgPath = withTrailingSlash(nativePath(configured));
        state.RootPath = withTrailingSlash(folderOf(state.ServerPrgPath.chopped(1)));
    } else {
        // What lies above the data folder is not ours, so a lone workstation keeps everything inside it.
        state.ServerPrgPath = state.RootPath = GetAppDir();
    }
    state.ReportPath = state.RootPath + "Reports/";
    state.VideoPath = state.RootPath + "Yardim/Videos/";
    state.EFaturaPath = state.ServerPrgPath + "eFatura";
    ForceDirectoriesOrRaise(state.EFaturaPath);
}

} // namespace

QString GetAppDir() { return dataFolder(); }

QString settingsFileName() {
    constexpr int AfterSwitchAndSeparator = 9;
    constexpr int LongestName = 64;
    const QString name = ParamStr(FindParamIndex("/PROFILE")).mid(AfterSwitchAndSeparator, LongestName);
    return name.isEmpty() ? "SYSTEM.INI" : name;
}

QString SettingsFilePath() { return GetAppDir() + settingsFileName(); }

QString IniReadString(const QString& section, const QString& key, const QString& fallback, const QString& FileName) {
    return LoadIniFile(orOwnFile(FileName)).ReadString(section, key, fallback);
}

int IniReadInteger(const QString& section, const QString& key, int fallback, const QString& FileName) {
    return LoadIniFile(orOwnFile(FileName)).ReadInteger(section, key, fallback);
}

bool IniReadBool(const QString& section, const QString& key, bool fallback, const QString& FileName) {
    return LoadIniFile(orOwnFile(FileName)).ReadBool(section, key, fallback);
}

void IniWriteString(const QString& section, const QString& key, const QString& value, const QString& FileName) {
    IniFile ini = LoadIniFile(orOwnFile(FileName));
    ini.WriteString(section, key, value);
    SaveIniFile(ini, orOwnFile(FileName));
}

void IniWriteBool(const QString& section, const QString& key, bool value, const QString& FileName) {
    IniWriteString(section, key, value ? "1" : "0", FileName);
}

QString ReadSystemIni(const QString& Baslik, const QString& Alan, const QString& Default, bool ServerSystemIni) {
    return IniReadString(Baslik, Alan, Default, ServerSystemIni ? session().ServerPrgPath + settingsFileName() : "");
}

void WriteSystemIni(const QString& Baslik, const QString& Alan, const QString& Deger) {
    IniWriteString(Baslik, Alan, Deger);
}

QString ReadIniFile(const QString& Dosya, const QString& Baslik, const QString& Alan) {
    return IniReadString(Baslik, Alan, {}, Dosya);
}

void WriteIniFile(const QString& Dosya, const QString& Baslik, const QString& Alan, const QString& Deger) {
    IniWriteString(Baslik, Alan, Deger, Dosya);
}

void SystemIniOku() {
    const IniFile ini = LoadIniFile(SettingsFilePath());
    TfrmFinansLib& state = session();
    state.ServerName = ini.ReadString("DataBase", "ServerName", Unset);
    state.DataBaseName = ini.ReadString("DataBase", "DatabaseName", Unset);
    state.BusinessDataBaseName = ini.ReadString("DataBase", "BusinessDatabaseName", Unset);
    state.SqlConnectWindows = ini.ReadBool("DataBase", "SqlConnectWindows");
    state.SQlUserName = ini.ReadString("DataBase", "SQLUserName", "sa");
    state.SQLUserPsw = readSqlPassword(ini);
    state.SCOzelHesap = ini.ReadString("SpecCode", "SCOzelHesap", "H") == "E";
    state.VncPath = ini.ReadString("VNCViewer", "VNCPath", R"(C:\Program Files\RealVNC\VNC4\)");
    state.FormAcilisTipi = ini.ReadString("Program", "FormAcilisTipi", Unset);
    deriveFolders(state, ini.ReadString("DataBase", "ServerPrgPath", Unset));
}

void writeSqlPassword(const QString& password) {
    IniFile ini = LoadIniFile(SettingsFilePath());
    ini.WriteString("DataBase", "SQLPassword", LibEncryptString(password, passwordKey()));
    ini.DeleteKey("DataBase", "SQLUserPsw");
    SaveIniFile(ini, SettingsFilePath());
}

QString GetWebApiPath() {
    QString address;
    try {
        address = IniReadString("Database", "Regapipath");
    } catch (const std::exception&) {
        // An unreadable file counts as an unset address.
    }
    return withTrailingSlash(address.isEmpty() ? DefaultWebApi : address);
}

} // namespace kavrel
