#include "pos/server/pos_server.h"

#include <QRegularExpression>

namespace kavrel::pos {

sql::Address toAddress(const PosServerAddress& address) {
    sql::Address result{.database = address.database, .user = address.user, .password = address.password};
    const QStringList parts = address.server.trimmed().split(QRegularExpression("[,:]"));
    result.host = parts.value(0);
    if (parts.size() > 1)
        result.port = parts.value(1).toInt();
    return result;
}

bool canReach(const PosServerAddress& address) {
    try {
        sql::Connection connection(toAddress(address));
        connection.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kavrel::pos
