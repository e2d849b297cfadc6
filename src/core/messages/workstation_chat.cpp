#include "core/messages/workstation_chat.h"

#include "platform/sql/server/listener.h"

#include <QSocketNotifier>

namespace kavrel {
namespace {

/// Where a session hears of the messages for it. The server keeps the channels of each database apart.
QString channelOf(int session) { return "ileti." + QString::number(session); }

/// The server processes of this database that are still connected.
const QString liveSessions = "SELECT session_id FROM sys.dm_exec_sessions WHERE database_id = DB_ID()";

ChatMessage messageOf(const sql::Result& found) {
    const Values& row = found.rows.front();
    return {.id = row[0].toInt(),
            .sender = row[1].toString(),
            .receiver = row[2].toString(),
            .time = row[3].toString(),
            .text = row[4].toString()};
}

const QString selectMessage = "SELECT MESSAGELOGID, OUTUSER, INUSER, MTIME, MESSAGE FROM MESSAGELOG ";

/// Appends a row to the message log, at the server's time, which sorts as text.
ChatMessage InsertLog(sql::Connection& db, const QString& OutUser, const QString& InUser, const QString& Mesaj) {
    return messageOf(db.select("INSERT INTO MESSAGELOG (OUTUSER, INUSER, MTIME, MESSAGE) "
                               "VALUES (:OUTUSER, :INUSER, CONVERT(NVARCHAR(23), GETDATE(), 121), :MESSAGE) " +
                                   selectMessage + "WHERE MESSAGELOGID = SCOPE_IDENTITY()",
                               OutUser, InUser, Mesaj));
}

} // namespace

WorkstationChat::WorkstationChat(sql::Connection& db, const QString& userCode, const QString& computer)
    : db(db), user(userCode.trimmed()), computer(computer), address(db.address()) {
    connect();
}

WorkstationChat::~WorkstationChat() {
    delete notifier;
    try {
        if (db.isOpen() && listener)
            db.execute("DELETE FROM MESSAGESESSION WHERE SPID = :SPID", listener->processId());
    } catch (const Error&) {
        // The server forgets the session with its process anyway.
    }
}

int WorkstationChat::session() const { return listener && listener->isOpen() ? listener->processId() : 0; }

void WorkstationChat::connect() {
    auto opened = std::make_unique<sql::Listener>(address);
    opened->listen(channelOf(opened->processId()));
    if (notifier) {
        notifier->setEnabled(false); // its socket closes with the old connection
        std::exchange(notifier, nullptr)->deleteLater();
    }
    listener = std::move(opened);
    forgetClosedSessions();
    db.execute(
        "INSERT INTO MESSAGESESSION (SPID, USERCODE, COMPUTERNAME, LOGINTIME) VALUES (:SPID, :USER, :PC, GETDATE())",
        listener->processId(), user, computer);
    notifier = new QSocketNotifier(listener->socket(), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { Arrived(); });
}

void WorkstationChat::forgetClosedSessions() {
    db.execute("DELETE FROM MESSAGESESSION WHERE SPID = :SPID OR SPID NOT IN (" + liveSessions + ")",
               listener->processId());
}

QList<ChatSession> WorkstationChat::openSessions() {
    const sql::Result found = db.select("SELECT COMPUTERNAME, USERCODE, SPID FROM MESSAGESESSION WHERE SPID IN (" +
                                        liveSessions + ") ORDER BY USERCODE, COMPUTERNAME, SPID");
    QList<ChatSession> sessions;
    for (const Values& row : found.rows)
        sessions << ChatSession{row[0].toString().trimmed(), row[1].toString().trimmed(), row[2].toInt()};
    return sessions;
}

ChatMessage WorkstationChat::send(const ChatSession& receiver, const QString& text) {
    if (text.trimmed().isEmpty())
        throw Error("Göndermek istediğiniz iletiyi yazınız.");
    if (text.size() > LongestChatMessage)
        throw Error(QString("Bir ileti en çok %1 karakter olabilir.").arg(LongestChatMessage));
    const bool isActiveUser = !db.scalar("SELECT TOP 1 USERID FROM AUTUSERS WHERE USERCODE = :CODE AND "
                                         "ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3",
                                         receiver.user)
                                   .isNull();
    if (!isActiveUser)
        throw Error("İleti göndereceğiniz kullanıcı bulunamadı ya da pasif: " + receiver.user);
    const bool isOpen = !db.scalar("SELECT TOP 1 SPID FROM MESSAGESESSION WHERE SPID = :SPID AND USERCODE = :CODE "
                                   "AND SPID IN (" +
                                       liveSessions + ")",
                                   receiver.session, receiver.user)
                             .isNull();
    if (!isOpen)
        throw Error("İleti göndereceğiniz kullanıcının oturumu kapanmış: " + receiver.user);
    const ChatMessage written = InsertLog(db, user, receiver.user, text);
    try {
        announce(receiver.session, written.id);
    } catch (const Error& error) {
        db.execute("DELETE FROM MESSAGELOG WHERE MESSAGELOGID = :ID", written.id);
        throw Error("Sunucu ile bağlantı kurulamadığı için ileti gönderilemedi.\n" + error.message());
    }
    return written;
}

/// A connection found lost is made again, once.
void WorkstationChat::announce(int session, int key) {
    try {
        if (listener->isOpen()) {
            whileUnwatched([&] { listener->announce(channelOf(session), QString::number(key)); });
            return;
        }
    } catch (const sql::SqlError& error) {
        if (error.kind != sql::SqlError::Kind::ConnectionLost)
            throw;
    }
    connect();
    listener->announce(channelOf(session), QString::number(key));
}

/// The connection closes its socket when it finds itself lost, which must not be watched then.
void WorkstationChat::whileUnwatched(const std::function<void()>& work) {
    notifier->setEnabled(false);
    QSocketNotifier* const watching = notifier;
    try {
        work();
    } catch (...) {
        if (notifier == watching && listener->isOpen())
            notifier->setEnabled(true);
        throw;
    }
    if (notifier == watching && listener->isOpen())
        notifier->setEnabled(true);
}

QList<ChatMessage> WorkstationChat::received() {
    QList<ChatMessage> messages;
    QStringList keys;
    try {
        whileUnwatched([&] { keys = listener->take(channelOf(listener->processId())); });
    } catch (const Error&) {
        try {
            connect();
        } catch (const Error&) {
            // The next send tries again.
        }
        return messages;
    }
    for (const QString& key : keys) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        if (!isNumber)
            continue;
        const sql::Result found = db.select(selectMessage + "WHERE MESSAGELOGID = :ID AND INUSER = :ME", id, user);
        if (!found.rows.empty())
            messages << messageOf(found);
    }
    return messages;
}

} // namespace kavrel
