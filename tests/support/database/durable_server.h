#pragma once

#include "platform/sql/connection.h"

#include <QTemporaryDir>

namespace kavrel {

/// A server that runs as a user's does and belongs to nobody else, with a copy of one database.
class DurableServer {
public:
    explicit DurableServer(const sql::Address& original);
    ~DurableServer();

    const sql::Address& address() const { return location; }

    /// Kills all its processes, without a chance to write anything.
    void crash();
    /// Returns when it has recovered.
    void restart();

private:
    QTemporaryDir folder;
    sql::Address location;
};

} // namespace kavrel
