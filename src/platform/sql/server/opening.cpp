#include "platform/sql/server/opening.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

namespace kavrel::sql {
namespace {

/// Waits for the socket as libpq asks; false when the time is up.
bool awaitSocket(PGconn* connection, PostgresPollingStatusType status, const QDeadlineTimer& deadline) {
    pollfd socket{.fd = PQsocket(connection), .events = short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT)};
    for (;;) {
        const int ready = ::poll(&socket, 1, int(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

QString textOf(const PGconn* connection) { return QString::fromUtf8(PQerrorMessage(connection)).trimmed(); }

/// The SQLSTATE of the server's refusal; none when the server was not reached.
QString stateOf(const QString& text) {
    static const QRegularExpression stated(R"(:  ([0-9A-Z]{5}): )");
    return stated.match(text).captured(1);
}

} // namespace

pg_conn* openConnection(const std::vector<const char*>& names, const std::vector<const char*>& values, int seconds) {
    PGconn* connection = PQconnectStartParams(names.data(), values.data(), 0);
    if (!connection || PQstatus(connection) == CONNECTION_BAD)
        return connection;
    // Only a verbose refusal says which it is; the messages themselves may be in any language.
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    const QDeadlineTimer deadline(std::chrono::seconds{seconds});
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status == PGRES_POLLING_READING || status == PGRES_POLLING_WRITING) {
        if (!awaitSocket(connection, status, deadline)) {
            PQfinish(connection);
            return nullptr;
        }
        status = PQconnectPoll(connection);
    }
    PQsetErrorVerbosity(connection, PQERRORS_DEFAULT);
    return connection;
}

SqlError refusalOf(const pg_conn* connection) {
    if (!connection)
        return {SqlError::Kind::ConnectionLost, ServerNotFound, "timeout expired"};
    const QString text = textOf(connection);
    const QString state = stateOf(text);
    int number = ServerNotFound;
    if (PQconnectionNeedsPassword(connection) || state.startsWith("28"))
        number = LoginFailed;
    else if (state == "3D000" || state == "42501")
        number = DatabaseNotOpened;
    return {SqlError::Kind::ConnectionLost, number, text};
}

} // namespace kavrel::sql
