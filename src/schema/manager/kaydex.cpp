#include "schema/manager/kaydex.h"
#include "schema/manager/installation_key.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/sql/server/file_lock.h"
#include "platform/ui/application.h"
#include "schema/manager/manager_tools.h"
#include "schema/manager/manager_window.h"
#include "schema/manager/progress_window.h"
#include "schema/manager/upgrade_run.h"

#include <QApplication>

namespace kavrel::schema {
namespace {

constexpr int ExitFailed = 1;
constexpr auto UnattendedWord = "Dorv";
constexpr auto IfNeededSwitch = "--if-needed";

void tell(const QString& text) {
    WriteLog(text);
    std::fprintf(stderr, "%s\n", qUtf8Printable(QString(text).replace('\r', '\n')));
}

class ConsoleProgress final : public UpgradeProgress {
    void beginStage(Stage stage, int) override { tell(captionOf(stage)); }
    void failed(const QString& message) override { tell(message); }
};

void readSettings() {
    session().ProgramName = stampOfThisProgram().name;
    SystemIniOku();
}

bool usesPrivateDatabase() {
    const QString server = session().ServerName.toUpper();
    return server.isEmpty() || server == "-" || server == "(LOCAL)";
}

int upgradeUnattended(const QStringList& arguments) {
    const bool onlyIfNeeded = arguments[0] == IfNeededSwitch;
    // An office's server is upgraded by its administrator, not by whoever starts a newer program.
    if (onlyIfNeeded && !usesPrivateDatabase())
        return 0;

    const sql::FileLock oneAtATime(GetAppDir() + "upgrade.lock");
    connectAndCreateDatabase();
    takeInstallationKey(usesPrivateDatabase());
    if (onlyIfNeeded && isUpToDate(db(), stampOfThisProgram().date))
        return 0;

    UpgradeBackups backups;
    if (hasTables()) {
        if (const QString folder = arguments.value(1);
            !onlyIfNeeded && !folder.isEmpty() && !folder.startsWith("/PROFILE", Qt::CaseInsensitive))
            tell("Yedek alındı: " + backups.take(folder));
        tell("Yedek alındı: " + backups.take());
    }
    ConsoleProgress progress;
    const bool succeeded = upgradeAllDatabases(progress, systemDataOptions()).succeeded();
    if (succeeded)
        backups.upgradeSucceeded();
    tell(succeeded ? "Güncelleştirme İşlemi Başarı İle Tamamlandı" : "Güncelleme tamamlanamadı.");
    return succeeded ? 0 : ExitFailed;
}

bool wasUpgradedByNewerProgram() {
    const ProgramStamp program = stampOfThisProgram();
    const QDate stamped = GetLastSchemaUpdateDate(db(), program.name);
    if (!stamped.isValid() || stamped <= program.date)
        return false;
    MsgUyar("Bu sistem Yeni Versiyon bir Kaydex ile güncellenmiş.\rGüncelleme Tarihi : " +
            stamped.toString("dd.MM.yyyy"));
    return true;
}

/// A database without users is still being installed, and nobody could log on to it.
bool logOn() { return !hasUsers() || makeForm("TfrmYonetimGirisi")->ShowModal() == mrOk; }

int showManager() {
    readSettings();
    if (!connectOrAskForSettings())
        return ExitFailed;
    takeInstallationKey(usesPrivateDatabase());
    SetLang();
    if (hasUsers())
        SetLanguage();
    if (wasUpgradedByNewerProgram() || !logOn())
        return 0;

    const Owned<> window = makeManagerWindow();
    window->OnClosed += [] { QCoreApplication::exit(); };
    window->Show();
    return QApplication::exec();
}

} // namespace

bool isUnattended(const QStringList& arguments) {
    return arguments.value(0) == UnattendedWord || arguments.value(0) == IfNeededSwitch;
}

int runUnattended(const QStringList& arguments) {
    try {
        readSettings();
        return upgradeUnattended(arguments);
    } catch (const Error& error) {
        WriteLog(error.message());
        tell("Hata Oluştu : " + refusalText(error));
        return ExitFailed;
    } catch (const std::exception& error) {
        tell("Hata Oluştu : " + QString::fromUtf8(error.what()));
        return ExitFailed;
    }
}

bool connectOrAskForSettings() {
    for (;;) {
        try {
            connectAndCreateDatabase();
            return true;
        } catch (const Error& error) {
            WriteLog("DB bağlantı hatası, Mesaj:" + error.message());
            dialogs().message(
                {.text = "İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + refusalText(error),
                 .type = mtError});
        }
        if (!editDatabaseSettings())
            return false;
    }
}

int runManager() {
    QApplication::setQuitOnLastWindowClosed(false);
    // Errors that no operation handles go to the help desk where this program has one.
    setErrorHandler([](const std::exception& error) {
        if (helpDesk && db().isOpen())
            helpDesk->show(error);
        else
            AppEventsException(error);
    });
    int exitCode = ExitFailed;
    guarded([&] { exitCode = showManager(); });
    return exitCode;
}

} // namespace kavrel::schema
