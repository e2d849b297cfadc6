#pragma once

#include <QString>

namespace kavrel {

/// The workstation's HTTP proxy for the web services of e-documents and e-ledgers.
struct ProxySettings {
    bool useProxy = false;
    bool basicAuthentication = false;
    QString server;
    int port = 0;
    QString user;
    QString password;
};

/// Read from the settings file each time, so that any thread may ask and a change counts at once.
ProxySettings LoadProxySettings();
/// The password is stored enciphered.
void SaveProxySettings(const ProxySettings& proxy);

} // namespace kavrel
