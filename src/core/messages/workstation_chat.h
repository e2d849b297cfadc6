#pragma once

#include "platform/data/event.h"
#include "platform/os/owned_part.h"
#include "platform/sql/connection.h"

#include <QList>
#include <QString>

class QSocketNotifier;

namespace kavrel {

namespace sql {
class Listener;
}

/// A message between two users, as the message log keeps it.
struct ChatMessage {
    int id = 0;
    QString sender;
    QString receiver;
    QString time; ///< the server's clock when it was written, as the log holds it
    QString text;
};

/// A message window open on a workstation.
struct ChatSession {
    QString computer;
    QString user;
    int session = 0;
};

/// The longest message that the log holds.
constexpr int LongestChatMessage = 2000;

/// The chat between the workstations of one database. A message is a row of MESSAGELOG that the sender's program
/// writes, with the user logged on there as its sender. The receiving session hears only the row's key, on a channel
/// of its own, and reads the row with its own connection, only when it is addressed to its own user: nobody reads or
/// sends in another's name by what he announces. Each open chat is a row of MESSAGESESSION under the server process
/// of its own listening connection, so the list of open sessions forgets those whose process has gone.
class WorkstationChat {
public:
    /// Listens through a connection of its own to the database of `db`, under the same log-in. Raises `Error` when
    /// the server is not reached.
    WorkstationChat(sql::Connection& db, const QString& userCode, const QString& computer);
    ~WorkstationChat();

    /// The open sessions of this database, this one among them, by user and computer.
    QList<ChatSession> openSessions();
    /// Writes the message and tells the receiving session of it. Raises `Error` with a text for the user when the
    /// text is empty or too long, when the receiver is no active user or his session has closed, or when the server
    /// cannot be reached again after the connection was lost; then nothing is kept.
    ChatMessage send(const ChatSession& receiver, const QString& text);
    /// The messages for this user that were announced since the last call. When the listening connection was lost,
    /// it connects again, as another session.
    QList<ChatMessage> received();

    const QString& userCode() const { return user; }
    const QString& database() const { return address.database; }
    int session() const;
    /// Fires when the server has sent something, for `received` to read.
    Event<> Arrived;

private:
    void connect();
    void announce(int session, int key);
    void whileUnwatched(const std::function<void()>& work);
    void forgetClosedSessions();

    sql::Connection& db;
    QString user;
    QString computer;
    sql::Address address; ///< where it was made, and where it connects again
    OwnedPart<sql::Listener> listener;
    QSocketNotifier* notifier = nullptr; ///< deleted later, as it may be firing
};

} // namespace kavrel
