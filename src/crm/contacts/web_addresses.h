#pragma once

#include <QString>

namespace kavrel {

/// What the desktop is asked to open for an e-mail address: "mailto:" and the address; empty for no address.
QString mailTarget(const QString& address);
/// What the desktop is asked to open for a web address: as typed when it is of the web or of FTP, else as a web page.
QString webTarget(const QString& address);

} // namespace kavrel
