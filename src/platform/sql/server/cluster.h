#pragma once

#include "platform/sql/connection.h"

namespace kavrel::sql {

/// A PostgreSQL server of the user's own, reachable only through a socket in its private folder.
/// It is created and started on first use, shared by the user's programs, and stays running after them.
class Cluster {
public:
    enum class Mode {
        Durable,
        Disposable, ///< for tests: fast, and lost in a crash
    };

    explicit Cluster(const QString& folder, Mode mode = Mode::Durable);

    /// Makes sure that the server runs, and answers the address of a database on it, which need not exist.
    Address start(const QString& database) const;

    void stop() const;

private:
    void create() const;
    void launch() const;
    void waitUntilReady(const QString& host) const;
    [[noreturn]] void fail(const QString& what) const;

    QString folder;
    Mode mode;
};

/// The path of one of PostgreSQL's programs: of that major version, or else of the newest installed.
QString postgresProgram(const QString& name, const QString& version = {});

} // namespace kavrel::sql
