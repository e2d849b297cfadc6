#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"
#include "tests/support/company/company_test.h"

#include <QProcess>

namespace kavrel {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

/// The process whose command line names the file, and which has not ended; 0 when there is none.
int processWriting(const QString& file) {
    for (const QString& name : QDir("/proc").entryList({"[1-9]*"}, QDir::Dirs)) {
        const QByteArray status = contentOf("/proc/" + name + "/status");
        if (!status.isEmpty() && !status.contains("\nState:\tZ") &&
            contentOf("/proc/" + name + "/cmdline").contains(QFile::encodeName(file)))
            return name.toInt();
    }
    return 0;
}

bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    for (clock.start(); !condition(); QThread::msleep(20))
        if (clock.elapsed() > 30'000)
            return false;
    return true;
}

class BackupFaults : public CompanyTest {
protected:
    QTemporaryDir folder;
};

TEST_F(BackupFaults, AProgramKilledDuringItsBackupLeavesNoClientRunningAndTheNextBackupClearsItsFile) {
    const QString killed = folder.filePath("yedek.dat"), unfinished = killed + ".part";
    const QString foreign = folder.filePath("indirme.part");
    {
        QFile download(foreign);
        ASSERT_TRUE(download.open(QFile::WriteOnly));
        download.write("a download of another program");
    }
    // The dump waits for this lock, so that the kill comes in the middle of it.
    auto holder = std::make_unique<sql::Link>(address());
    holder->script(R"(BEGIN; LOCK TABLE dbo."STOCK" IN ACCESS EXCLUSIVE MODE;)");

    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/test-backup",
                  {address().host, QString::number(address().port), address().database, address().user, killed});
    int client = 0;
    ASSERT_TRUE(waitUntil([&] { return (client = processWriting(unfinished)) != 0; })) << "pg_dump never started";
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return processWriting(unfinished) == 0; })) << "pg_dump " << client << " runs on";
    holder.reset();
    EXPECT_TRUE(QFile::exists(unfinished));

    sql::backupDatabase(address(), folder.filePath("ikinci.dat"));
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), testing::ElementsAre("ikinci.dat", "indirme.part"));
}

} // namespace
} // namespace kavrel
