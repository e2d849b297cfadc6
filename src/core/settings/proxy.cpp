#include "core/settings/proxy.h"

#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

const QString Section = "Proxy";
constexpr int UsualPort = 8080;

} // namespace

ProxySettings LoadProxySettings() {
    const IniFile ini = LoadIniFile(SettingsFilePath());
    ProxySettings proxy{.useProxy = ini.ReadBool(Section, "VekilKullan"),
                        .basicAuthentication = ini.ReadBool(Section, "TemelYetkilendirme"),
                        .server = ini.ReadString(Section, "VekilSunucu", "192.168.1.1"),
                        .port = ini.ReadInteger(Section, "Port", UsualPort),
                        .user = ini.ReadString(Section, "Kullanıcı"),
                        .password = {}};
    try {
        proxy.password = LibDecryptString(ini.ReadString(Section, "Parola"), passwordKey());
    } catch (const Error& error) {
        logFailure("Proxy : ", error);
    }
    return proxy;
}

void SaveProxySettings(const ProxySettings& proxy) {
    IniFile ini = LoadIniFile(SettingsFilePath());
    ini.WriteString(Section, "VekilKullan", QString::number(proxy.useProxy));
    ini.WriteString(Section, "TemelYetkilendirme", QString::number(proxy.basicAuthentication));
    ini.WriteString(Section, "VekilSunucu", proxy.server.trimmed());
    ini.WriteString(Section, "Port", QString::number(proxy.port));
    ini.WriteString(Section, "Kullanıcı", proxy.user);
    ini.WriteString(Section, "Parola", LibEncryptString(proxy.password, passwordKey()));
    SaveIniFile(ini, SettingsFilePath());
}

} // namespace kavrel
