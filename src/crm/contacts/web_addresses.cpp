#include "crm/contacts/web_addresses.h"

namespace kavrel {

QString mailTarget(const QString& address) {
    const QString trimmed = address.trimmed();
    return trimmed.isEmpty() ? QString() : "mailto:" + trimmed;
}

QString webTarget(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const bool known =
        trimmed.startsWith("http", Qt::CaseInsensitive) || trimmed.startsWith("ftp", Qt::CaseInsensitive);
    return known ? trimmed : "http://" + trimmed;
}

} // namespace kavrel
