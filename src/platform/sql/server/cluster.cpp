#include "platform/sql/server/cluster.h"

#include "platform/sql/server/file_lock.h"
#include "platform/sql/server/server_error.h"

#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrel::sql {
namespace {

using namespace std::chrono_literals;

const char* const owner = "kavrel";
constexpr int port = 5432;
constexpr int longestSocketFolder = 90;

// The server's programs reach their folder through an inherited descriptor. That way they need no right on the
// folders above it, which under root they do not have.
constexpr int folderDescriptor = 3;
const QString inheritedFolder = "/proc/self/fd/3";

const QStringList commonSettings = {"listen_addresses=",
                                    "unix_socket_directories=" + inheritedFolder,
                                    "max_locks_per_transaction=1024",
                                    "shared_buffers=256MB",
                                    "work_mem=16MB",
                                    "random_page_cost=1.5",
                                    "log_min_error_statement=panic",
                                    "log_min_messages=fatal",
                                    "log_checkpoints=off"};
const QStringList durableSettings = {"fsync=on", "max_connections=100"};
const QStringList disposableSettings = {"fsync=off",         "synchronous_commit=off", "full_page_writes=off",
                                        "wal_level=minimal", "max_wal_senders=0",      "max_connections=300",
                                        "autovacuum=off"};

struct Account {
    uid_t user;
    gid_t group;
};

/// PostgreSQL refuses to run as root.
std::optional<Account> substituteAccount() {
    if (geteuid() != 0)
        return {};
    for (const char* name : {"postgres", "nobody"})
        if (const passwd* account = getpwnam(name))
            return Account{account->pw_uid, account->pw_gid};
    throw Error("Veritabanı sunucusu root olarak çalışamaz ve \"postgres\" kullanıcısı bulunamadı.");
}

enum class Lifetime { Awaited, Detached };

/// Runs a program of the server in `folder`, with its output in the log there. Answers whether it succeeded.
bool spawn(const QString& folder, const QStringList& commandLine, Lifetime lifetime) {
    QByteArrayList words;
    std::vector<char*> arguments;
    for (const QString& word : commandLine)
        arguments.push_back(words.emplace_back(QFile::encodeName(word)).data());
    arguments.push_back(nullptr);
    const QByteArray path = QFile::encodeName(folder);
    const auto account = substituteAccount();

    const pid_t child = fork();
    if (child == 0) {
        if (lifetime == Lifetime::Detached && (setsid() < 0 || fork() != 0))
            _exit(0);
        const int directory = ::open(path, O_RDONLY | O_DIRECTORY);
        const int log = openat(directory, "server.log", O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
        dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        dup2(directory, folderDescriptor);
        closefrom(folderDescriptor + 1);
        const bool unprivileged =
            !account || (setgroups(0, nullptr) == 0 && setgid(account->group) == 0 && setuid(account->user) == 0);
        if (unprivileged && chdir("/") == 0)
            execv(arguments.front(), arguments.data());
        _exit(EXIT_FAILURE);
    }
    int status = -1;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status == 0;
}

void makePrivateFolder(const QString& folder) {
    const auto account = substituteAccount();
    const bool made = QDir().mkpath(folder) &&
                      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
                      (!account || chown(QFile::encodeName(folder), account->user, account->group) == 0);
    if (!made)
        throw Error("Veritabanı klasörü oluşturulamadı: " + folder);
}

/// The folder under a name that fits into a socket address and into libpq's comma-separated list of hosts.
QString socketFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (path.size() <= longestSocketFolder && !path.contains(','))
        return folder;
    // The descriptor stays open, because connections are made at any time.
    return QString("/proc/%1/fd/%2").arg(getpid()).arg(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

PGPing ping(const QString& host) {
    const QByteArray path = QFile::encodeName(host), portText = QByteArray::number(port);
    const char* names[] = {"host", "port", "user", "dbname", nullptr};
    const char* values[] = {path, portText, owner, "postgres", nullptr};
    return PQpingParams(names, values, 0);
}

QString firstLineOf(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

/// As the system gives it, which for a process's program may add that the file was deleted.
QByteArray linkTarget(const QString& link) {
    char target[PATH_MAX];
    const ssize_t length = readlink(QFile::encodeName(link), target, sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

} // namespace

Cluster::Cluster(const QString& folder, Mode mode, const QString& programs)
    : folder(QDir(folder).absolutePath()), mode(mode), programs(programs) {}

Address Cluster::start(const QString& database) const {
    makePrivateFolder(folder);
    const QString host = socketFolder(folder);
    if (ping(host) != PQPING_OK) {
        const FileLock lock(folder + "/start.lock");
        if (!QFile::exists(folder + "/data"))
            create();
        waitUntilReady(host);
    } else if (runsOlderPrograms()) {
        const FileLock lock(folder + "/start.lock");
        if (runsOlderPrograms())
            restart(host);
    }
    return {.host = host, .port = port, .database = database, .user = owner};
}

/// The server notes its process and when it started in the first and third lines of its pid file. An upgrade of the
/// package puts new files in the place of the programs, or of the links to them, but gives them the date on which the
/// package was built: the program is then another file than the one the process runs, whose link names a file
/// deleted, and a renewed link has a change time after the start. The change time of the program itself is no sign:
/// anything that links to the same file, as a profiler's cache does, changes it.
bool Cluster::runsOlderPrograms() const {
    QFile pidFile(folder + "/data/postmaster.pid");
    if (!pidFile.open(QFile::ReadOnly))
        return false;
    const QList<QByteArray> lines = pidFile.readAll().split('\n');
    const qint64 server = lines.value(0).trimmed().toLongLong(), started = lines.value(2).trimmed().toLongLong();
    if (server <= 0 || started <= 0)
        return false;
    if (linkTarget(QString("/proc/%1/exe").arg(server)).endsWith(" (deleted)"))
        return true;
    const QString program = postgresProgram("postgres", firstLineOf(folder + "/data/PG_VERSION"), programs);
    struct stat link {
    }, file{}, running{};
    if (lstat(QFile::encodeName(program), &link) != 0 || stat(QFile::encodeName(program), &file) != 0)
        return false;
    if (stat(QFile::encodeName(QString("/proc/%1/exe").arg(server)), &running) == 0 &&
        (running.st_dev != file.st_dev || running.st_ino != file.st_ino))
        return true;
    return S_ISLNK(link.st_mode) && link.st_ctime > started;
}

void Cluster::restart(const QString& host) const {
    stop();
    if (ping(host) == PQPING_OK)
        throw serverUpgradedError();
    waitUntilReady(host);
}

/// Under another name first, so that an interrupted creation leaves nothing that looks like a cluster.
void Cluster::create() const {
    QDir(folder + "/new").removeRecursively();
    QStringList commandLine = {postgresProgram("initdb", {}, programs),
                               "--pgdata=" + inheritedFolder + "/new",
                               QString("--username=") + owner,
                               "--auth-local=trust",
                               "--auth-host=reject",
                               "--encoding=UTF8",
                               "--locale=C",
                               "--no-instructions"};
    commandLine << (mode == Mode::Durable ? "--data-checksums" : "--no-sync");
    if (!spawn(folder, commandLine, Lifetime::Awaited) || !QDir(folder).rename("new", "data"))
        fail("Veritabanı sunucusu oluşturulamadı");
}

void Cluster::launch() const {
    QStringList commandLine = {postgresProgram("postgres", firstLineOf(folder + "/data/PG_VERSION"), programs),
                               "-D",
                               inheritedFolder + "/data",
                               "-p",
                               QString::number(port),
                               "-c",
                               "kavrel.data_folder=" + folder + "/data/"};
    for (const QString& setting : commonSettings + (mode == Mode::Durable ? durableSettings : disposableSettings))
        commandLine << "-c" << setting;
    spawn(folder, commandLine, Lifetime::Detached);
}

/// A server that refuses connections is recovering or shutting down, and gets its time. A silent one is launched.
void Cluster::waitUntilReady(const QString& host) const {
    constexpr int mostLaunches = 3;
    const QDeadlineTimer patience(10min);
    QDeadlineTimer nextLaunch;
    int launches = 0;
    for (PGPing state; (state = ping(host)) != PQPING_OK; QThread::msleep(10)) {
        const bool due = state != PQPING_REJECT && nextLaunch.hasExpired();
        if (patience.hasExpired() || (due && launches++ == mostLaunches))
            fail("Veritabanı sunucusu başlatılamadı");
        if (due) {
            launch();
            nextLaunch.setRemainingTime(5s);
        }
    }
}

void Cluster::stop() const {
    const QString pidFile = folder + "/data/postmaster.pid";
    const int server = firstLineOf(pidFile).toInt();
    if (server <= 0 || ping(socketFolder(folder)) == PQPING_NO_RESPONSE || kill(server, SIGINT) != 0)
        return;
    for (const QDeadlineTimer patience(60s); QFile::exists(pidFile); QThread::msleep(10))
        if (patience.hasExpired())
            fail("Veritabanı sunucusu durdurulamadı");
}

void Cluster::fail(const QString& what) const {
    QFile log(folder + "/server.log");
    const QByteArray lastLine = log.open(QFile::ReadOnly) ? log.readAll().trimmed().split('\n').last() : "";
    throw Error(what + ": " + QString::fromUtf8(lastLine) + "\n(" + log.fileName() + ")");
}

QString postgresProgram(const QString& name, const QString& version, const QString& programs) {
    const QDir installed(programs.isEmpty() ? Cluster::defaultPrograms : programs);
    QStringList versions =
        version.isEmpty() ? installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot) : QStringList{version};
    std::ranges::sort(versions, std::greater(), [](const QString& text) { return text.toDouble(); });
    for (const QString& candidate : versions)
        if (const QString path = installed.filePath(candidate + "/bin/" + name); QFile::exists(path))
            return path;
    if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
        return path;
    throw Error("PostgreSQL programı bulunamadı: " + name);
}

} // namespace kavrel::sql
