#pragma once

#include "platform/sql/connection.h"

namespace kavrel::sql {

/// A PostgreSQL server of the user's own, reachable only through a socket in its private folder.
/// It is created and started on first use, shared by the user's programs, and stays running after them.
class Cluster {
public:
    static inline const QString defaultPrograms = "/usr/lib/postgresql";

    enum class Mode {
        Durable,
        Disposable, ///< for tests: fast, and lost in a crash
    };

    /// `programs` holds PostgreSQL's installed versions, a folder each with its "bin".
    explicit Cluster(const QString& folder, Mode mode = Mode::Durable, const QString& programs = defaultPrograms);

    /// Makes sure that the server runs, and answers the address of a database on it, which need not exist. A server
    /// that was started before its programs were installed anew is started again, for it could no longer load its
    /// libraries.
    Address start(const QString& database) const;

    void stop() const;

private:
    void create() const;
    void launch() const;
    void waitUntilReady(const QString& host) const;
    bool runsOlderPrograms() const;
    void restart(const QString& host) const;
    [[noreturn]] void fail(const QString& what) const;

    QString folder;
    Mode mode;
    QString programs;
};

/// The path of one of PostgreSQL's programs: of that major version, or else of the newest installed.
QString postgresProgram(const QString& name, const QString& version = {}, const QString& programs = {});

} // namespace kavrel::sql
