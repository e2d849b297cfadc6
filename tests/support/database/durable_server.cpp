#include "tests/support/database/durable_server.h"

#include "platform/sql/server/cluster.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace kavrel {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const QString& name : QDir("/proc").entryList({"[1-9]*"}, QDir::Dirs))
        if (contentOf("/proc/" + name + "/status").contains("\nPPid:\t" + QByteArray::number(parent) + '\n'))
            children.push_back(name.toInt());
    return children;
}

} // namespace

DurableServer::DurableServer(const sql::Address& original) {
    // The server becomes a child of this process, which can then wait for its death.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    // Copying is several times faster while nothing is flushed.
    const sql::Cluster quick(folder.filePath("server"), sql::Cluster::Mode::Disposable);
    location = quick.start(original.database);
    try {
        sql::backupDatabase(original, folder.filePath("copy"));
        sql::restoreDatabase(location, folder.filePath("copy"));
        // A server in use has vacuumed its tables long ago. Those of a copy just restored would be vacuumed in the
        // server's first minute, under whatever runs then, and their first readers would mark each row as committed,
        // writing whole pages into the log.
        sql::Link(location).script("VACUUM");
    } catch (...) {
        crash();
        throw;
    }
    quick.stop();
    restart();
}

DurableServer::~DurableServer() { crash(); }

void DurableServer::crash() {
    const pid_t server = contentOf(folder.filePath("server/data/postmaster.pid")).split('\n').first().toInt();
    // Stopped, it starts no process that the list would miss.
    if (server <= 0 || waitpid(server, nullptr, WNOHANG) != 0 || kill(server, SIGSTOP) != 0)
        return;
    std::vector<pid_t> processes = childrenOf(server);
    processes.insert(processes.begin(), server);
    for (const pid_t process : processes)
        kill(process, SIGKILL);
    for (const pid_t process : processes)
        waitpid(process, nullptr, 0);
}

void DurableServer::restart() { sql::Cluster(folder.filePath("server")).start(location.database); }

} // namespace kavrel
