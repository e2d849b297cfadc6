#pragma once

#include "platform/os/owned_part.h"
#include "platform/sql/connection.h"

#include <QStringList>

namespace kavrel::sql {

class Link;

/// A connection of its own for announcements between the connections of one database: it listens on channels and
/// announces on them. The server keeps channels apart by database, and delivers an announcement once the transaction
/// that made it has committed. Raises `SqlError` when the server is not reached or the connection is lost.
class Listener {
public:
    explicit Listener(const Address& address);
    ~Listener();

    void listen(const QString& channel);
    void announce(const QString& channel, const QString& payload);
    /// What was announced on `channel` since the last call, by other connections; reads the socket first.
    QStringList take(const QString& channel);

    bool isOpen() const;
    int processId() const; ///< the server process of this connection
    int socket() const;    ///< readable when something came

private:
    OwnedPart<Link> link;
};

} // namespace kavrel::sql
