#include "platform/sql/server/databases.h"

#include "platform/sql/server/cluster.h"
#include "platform/sql/server/link.h"
#include "platform/sql/server/server_error.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kavrel::sql {
namespace {

constexpr int backupFailed = 3013;

Link serverOf(const Address& address) { return Link(withDatabase(address, "postgres")); }

QString renameCommand(const QString& from, const QString& to) {
    return "ALTER DATABASE " + quotedIdentifier(from) + " RENAME TO " + quotedIdentifier(to) + ';';
}

/// The address travels in the environment, where other users cannot read the password.
void runClient(const QString& program, const Address& address, const QStringList& arguments) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGHOST", address.host);
    environment.insert("PGPORT", QString::number(address.port));
    environment.insert("PGDATABASE", address.database);
    environment.insert("PGUSER", address.user);
    environment.insert("PGPASSWORD", address.password);

    QProcess process;
    process.setProcessEnvironment(environment);
    // A program killed while it waits for its client takes the client with it.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(EXIT_FAILURE);
    });
    process.start(postgresProgram(program), QStringList{"--no-password"} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw numberedError(backupFailed, program + " is terminating abnormally. " +
                                              QString::fromUtf8(process.readAllStandardError()).trimmed());
}

/// A `.part` archive that no backup holds is what a killed program left behind. Other files are not ours.
void removeStaleParts(const QString& folder) {
    for (const QFileInfo& part : QDir(folder).entryInfoList({"*.part"}, QDir::Files | QDir::Hidden)) {
        const QByteArray path = QFile::encodeName(part.absoluteFilePath());
        const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            continue;
        char start[5] = {};
        const bool isArchive =
            part.size() == 0 || (::read(descriptor, start, 5) == 5 && !std::memcmp(start, "PGDMP", 5));
        if (isArchive && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path);
        ::close(descriptor);
    }
}

} // namespace

Address withDatabase(Address address, const QString& database) {
    address.database = database;
    return address;
}

QStringList databaseNames(const Address& server) {
    const Rows rows = serverOf(server).read(
        "SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres' ORDER BY datname");
    QStringList names;
    for (int row = 0; row < rows.count(); ++row)
        names << rows.text(row);
    return names;
}

bool databaseExists(const Address& address) { return databaseNames(address).contains(address.database); }

void createDatabase(const Address& address) {
    serverOf(address).script("CREATE DATABASE " + quotedIdentifier(address.database) +
                             " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C'");
}

void copyDatabase(const Address& address, const QString& source) {
    serverOf(address).script("CREATE DATABASE " + quotedIdentifier(address.database) + " TEMPLATE " +
                             quotedIdentifier(source) + " STRATEGY FILE_COPY");
}

void renameDatabase(const Address& address, const QString& newName) {
    serverOf(address).script(renameCommand(address.database, newName));
}

void dropDatabase(const Address& address) {
    serverOf(address).script("DROP DATABASE IF EXISTS " + quotedIdentifier(address.database) + " WITH (FORCE)");
}

std::vector<std::pair<QString, QString>> tableIndexes(const Address& address) {
    const Rows rows = Link(address).read("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = 'dbo' "
                                         "ORDER BY tablename, indexname");
    std::vector<std::pair<QString, QString>> indexes;
    for (int row = 0; row < rows.count(); ++row)
        indexes.emplace_back(rows.text(row, 0), rows.text(row, 1));
    return indexes;
}

void reindex(const Address& address, const QString& index) {
    Link(address).script("REINDEX INDEX dbo." + quotedIdentifier(index));
}

void vacuumDatabase(const Address& address, bool full) {
    Link(address).script(full ? "VACUUM (FULL, ANALYZE)" : "VACUUM (ANALYZE)");
}

void backupDatabase(const Address& address, const QString& file, bool compressed) {
    const QString unfinished = QFileInfo(file).absoluteFilePath() + ".part";
    removeStaleParts(QFileInfo(unfinished).absolutePath());
    // Locked while the archive is written, so that no other backup takes it for a stale one.
    const int writing = ::open(QFile::encodeName(unfinished), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (writing < 0)
        throw numberedError(backupFailed, "Cannot open backup device '" + file + "'. " + qt_error_string(errno));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(unfinished);
        ::close(writing);
    });
    if (::flock(writing, LOCK_EX | LOCK_NB) != 0)
        throw numberedError(backupFailed, "Cannot open backup device '" + file + "': another backup writes it.");
    QStringList arguments{"--format=custom", "--exclude-table=tempdb.*", "--file=" + unfinished};
    if (!compressed)
        arguments << "--compress=0";
    runClient("pg_dump", address, arguments);
    if (std::rename(QFile::encodeName(unfinished), QFile::encodeName(file)) != 0)
        throw numberedError(backupFailed, "Cannot open backup device '" + file + "'. " + qt_error_string(errno));
}

void restoreDatabase(const Address& address, const QString& file) {
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128);
    const Address restored = withDatabase(address, "restored_" + suffix);
    const Address replaced = withDatabase(address, "replaced_" + suffix);
    createDatabase(restored);
    try {
        runClient("pg_restore", restored,
                  {"--no-owner", "--no-privileges", "--exit-on-error", "--dbname=" + restored.database,
                   QFileInfo(file).absoluteFilePath()});
        Link(restored).script("DELETE FROM kavrel.objects WHERE in_tempdb; ANALYZE");
        // Both renames are one transaction.
        serverOf(address).script((databaseExists(address) ? renameCommand(address.database, replaced.database) : "") +
                                 renameCommand(restored.database, address.database));
    } catch (const Error&) {
        dropDatabase(restored);
        throw;
    }
    dropDatabase(replaced);
}

} // namespace kavrel::sql
