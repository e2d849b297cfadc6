#include "core/settings/settings.h"
#include "tests/support/company/company_test.h"

#include <QProcess>
#include <QRandomGenerator>

namespace kavrel {
namespace {

using testing::ElementsAreArray;

/// KAVREL_FULL_FAULTS=1 asks for the long run.
int sized(int quick, int full) { return qEnvironmentVariableIsSet("KAVREL_FULL_FAULTS") ? full : quick; }

/// Kaydex upgrading the company's database unattended, as the programs start it, in an office folder of its own.
class UpgradeRun {
public:
    UpgradeRun(const QString& office) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KAVREL_HOME", office);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationDirPath() + "/kaydex", {"Dorv"});
    }

    /// Answers the backup that it took.
    QString waitForBackup() {
        waitFor("Yedek alındı: ");
        return transcript().section("Yedek alındı: ", 1).section(u'\n', 0, 0).section(u'/', -1);
    }

    void waitFor(const QString& text) {
        while (!(output += process.readAll()).contains(text.toUtf8()))
            if (!process.waitForReadyRead(sized(120'000, -1)))
                throw Error("Kaydex never told " + text + ": " + QString::fromUtf8(output));
    }

    /// Kills it in the middle of its upgrade; false when it had ended already.
    bool interrupt() {
        const bool running = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        return running;
    }

    bool succeeds() {
        process.waitForFinished(sized(300'000, -1));
        output += process.readAll();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString transcript() const { return QString::fromUtf8(output); }

private:
    QProcess process;
    QByteArray output;
};

class UpgradeFaults : public CompanyTest {
protected:
    UpgradeFaults() {
        const QString settings = office.filePath("SYSTEM.INI");
        IniWriteString("DataBase", "ServerName", address().host + ',' + QString::number(address().port), settings);
        IniWriteString("DataBase", "DatabaseName", address().database, settings);
        IniWriteString("DataBase", "SQLUserName", address().user, settings);
        IniWriteString("Backup", "Saklanacak Guncelleme Yedegi", QString::number(kept), settings);
    }

    /// The upgrade backups in the office, oldest first.
    QStringList backups() const {
        return QDir(office.filePath("Yedek")).entryList({"*.dat"}, QDir::Files, QDir::Time | QDir::Reversed);
    }

    /// Kills Kaydex once it has begun one of the longer stages of its upgrade, after its backup.
    QString interruptedUpgrade() {
        static const QStringList stages = {"Dosya Güncelleniyor...", "Fonksiyonlar Güncelleniyor...",
                                           "Görünüm Güncelleniyor..."};
        UpgradeRun run(office.path());
        const QString backup = run.waitForBackup();
        run.waitFor(stages[QRandomGenerator::global()->bounded(int(stages.size()))]);
        QThread::msleep(QRandomGenerator::global()->bounded(200));
        EXPECT_TRUE(run.interrupt()) << "The upgrade ended before the strike.\n" << run.transcript().toStdString();
        return backup;
    }

    QString successfulUpgrade() {
        UpgradeRun run(office.path());
        const QString backup = run.waitForBackup();
        EXPECT_TRUE(run.succeeds()) << run.transcript().toStdString();
        return backup;
    }

    const int kept = sized(2, 5);
    QTemporaryDir office;
};

TEST_F(UpgradeFaults, InterruptedUpgradesKeepTheBackupFromBeforeTheFirstOfThem) {
    QStringList taken;
    for (int round = 0; round <= kept; ++round) {
        taken << interruptedUpgrade();
        EXPECT_THAT(backups(), ElementsAreArray(taken)) << "An interrupted upgrade removes no backup.";
    }
    const QString sound = taken.first();

    taken << successfulUpgrade();
    QStringList expected = taken.mid(taken.size() - kept);
    expected.prepend(sound);
    EXPECT_THAT(backups(), ElementsAreArray(expected))
        << "Once an upgrade has succeeded the oldest go, but the one of the database before the interruptions stays.";

    taken << successfulUpgrade();
    EXPECT_THAT(backups(), ElementsAreArray(taken.mid(taken.size() - kept)))
        << "A backup of the upgraded database takes its place.";
}

} // namespace
} // namespace kavrel
