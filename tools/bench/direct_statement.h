#pragma once

#include "platform/sql/connection.h"

#include <libpq-fe.h>

namespace kavrel::bench {

/// The same statement without the SQL layer, prepared directly through libpq.
class DirectStatement {
public:
    DirectStatement(const sql::Address& address, const char* text)
        : server(PQsetdbLogin(address.host.toUtf8(), QByteArray::number(address.port), "", "",
                              address.database.toUtf8(), address.user.toUtf8(), ""),
                 PQfinish) {
        check(PQprepare(server.get(), "measured", text, 0, nullptr));
    }

    void command(const char* text) { check(PQexec(server.get(), text)); }

    void run(int id) {
        const QByteArray text = QByteArray::number(id);
        const char* values[] = {text.constData()};
        check(PQexecPrepared(server.get(), "measured", 1, values, nullptr, nullptr, 0));
    }

private:
    void check(PGresult* result) {
        const bool failed = PQresultStatus(result) == PGRES_FATAL_ERROR;
        PQclear(result);
        if (failed)
            throw Error(PQerrorMessage(server.get()));
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> server;
};

} // namespace kavrel::bench
