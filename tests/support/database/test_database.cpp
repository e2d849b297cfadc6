#include "tests/support/database/test_database.h"

#include "platform/sql/catalog/installation.h"
#include "platform/sql/server/cluster.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/file_lock.h"

#include <signal.h>
#include <unistd.h>

namespace kavrel {
namespace {

constexpr int templateLifetimeSeconds = 20 * 60;
constexpr int sweepIntervalSeconds = 60;

QString clusterFolder() {
    return qEnvironmentVariable("KAVREL_TEST_CLUSTER", QDir::tempPath() + "/kavrel-tests-" + QString::number(getuid()));
}

/// The file whose time tells when `name` was last used, and whose lock guards it.
QString markerOf(const QString& name) { return clusterFolder() + '/' + name + ".used"; }

void markUsed(const QString& name) {
    QFile marker(markerOf(name));
    if (marker.open(QFile::WriteOnly))
        marker.write("used\n");
}

bool unusedFor(const QString& name, int seconds) {
    const QFileInfo marker(markerOf(name));
    return !marker.exists() || marker.lastModified().secsTo(QDateTime::currentDateTime()) > seconds;
}

void dropAbandonedDatabases(const sql::Address& server) {
    for (const QString& name : sql::databaseNames(server)) {
        if (name.startsWith("test_") && kill(name.section('_', 1, 1).toInt(), 0) != 0 && errno == ESRCH) {
            sql::dropDatabase(sql::withDatabase(server, name));
        } else if (name.startsWith("template_") && unusedFor(name, templateLifetimeSeconds)) {
            const sql::FileLock lock(markerOf(name));
            if (unusedFor(name, templateLifetimeSeconds))
                sql::dropDatabase(sql::withDatabase(server, name));
        }
    }
}

const sql::Address& server() {
    static const sql::Address address = [] {
        const auto started = sql::Cluster(clusterFolder(), sql::Cluster::Mode::Disposable).start("postgres");
        if (unusedFor("sweep", sweepIntervalSeconds)) {
            markUsed("sweep");
            dropAbandonedDatabases(started);
        }
        return started;
    }();
    return address;
}

sql::Address unusedAddress() {
    static std::atomic<int> count;
    const QString name = QString("test_%1_%2_%3").arg(getpid()).arg(QDateTime::currentSecsSinceEpoch()).arg(++count);
    return sql::withDatabase(server(), name);
}

/// Answers its name on the server. It is built under a name that is swept away if the build fails.
QString provideTemplate(const QString& name, const TestDatabase::Builder& build, const QString& base = {}) {
    const QByteArray content = (name + base + sql::installationVersion()).toUtf8();
    const QString database = "template_" + QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();
    const sql::Address address = sql::withDatabase(server(), database);

    const sql::FileLock lock(markerOf(database));
    if (!sql::databaseExists(address)) {
        const sql::Address draft = unusedAddress();
        base.isEmpty() ? sql::createDatabase(draft) : sql::copyDatabase(draft, base);
        sql::Connection connection(draft);
        build(connection);
        connection.close();
        sql::renameDatabase(draft, database);
    }
    markUsed(database);
    return database;
}

} // namespace

TestDatabase::TestDatabase() : TestDatabase("empty", [](sql::Connection&) {}) {}

TestDatabase::TestDatabase(const QString& templateName, const Builder& build) : location(unusedAddress()) {
    sql::copyDatabase(location, provideTemplate(templateName, build));
}

TestDatabase::TestDatabase(const QString& baseName, const Builder& buildBase, const QString& templateName,
                           const Builder& build)
    : location(unusedAddress()) {
    sql::copyDatabase(location, provideTemplate(templateName, build, provideTemplate(baseName, buildBase)));
}

TestDatabase::~TestDatabase() {
    try {
        session.close();
        sql::dropDatabase(location);
    } catch (const Error& error) {
        qWarning() << "The test database stays until the next sweep:" << error.what();
    }
}

sql::Connection& TestDatabase::connection() {
    if (!session.isOpen())
        session.open(location);
    return session;
}

} // namespace kavrel
