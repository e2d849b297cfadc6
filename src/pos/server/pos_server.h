#pragma once

#include "platform/sql/connection.h"

#include <QString>

namespace kavrel::pos {

/// Where the POS server database of a register is, as its card keeps it. The server may carry its port after a
/// comma or a colon.
struct PosServerAddress {
    QString server;
    QString database;
    QString user;
    QString password;
};

sql::Address toAddress(const PosServerAddress& address);
/// Opens and closes a connection; false when it cannot be opened.
bool canReach(const PosServerAddress& address);

} // namespace kavrel::pos
