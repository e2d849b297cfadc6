#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "tools/sample/company/sample_company.h"
#include "tools/tour/working_day.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace kavrel;

namespace {

void pointSettingsAt(const sql::Address& address) {
    IniWriteString("DataBase", "ServerName", address.host + u':' + QString::number(address.port));
    IniWriteString("DataBase", "DatabaseName", address.database);
    IniWriteString("DataBase", "SQLUserName", address.user);
    writeSqlPassword(address.password);
}

void play(const QDir& folder) {
    if (!folder.mkpath("."))
        throw Error("Cannot make the folder " + folder.path());
    qInfo("Making the sample company.");
    const sample::Database database;

    // The day starts on a workstation that has never run Kavrel.
    const QTemporaryDir workstation;
    qputenv("KAVREL_HOME", workstation.path().toUtf8());
    pointSettingsAt(database.address());
    setCommandLine({"kavrel"});
    playWorkingDay(folder);
}

} // namespace

/// kavrel-tour [folder]
int main(int argc, char** argv) {
    const QTemporaryDir home;
    qputenv("KAVREL_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // The screen of a clerk's workstation, 1366 by 768: a window that would not fit on it is made to fit.
    QFile screen(home.filePath("offscreen.json"));
    screen.open(QIODevice::WriteOnly);
    screen.write(R"({"screens": [{"name": "Ekran", "x": 0, "y": 0, "width": 1366, "height": 768}]})");
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    const QApplication application(argc, argv);
    const QDir folder(QDir(application.arguments().value(1, "tour")).absolutePath());
    try {
        play(folder);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    const bool failed = testing::Test::HasFailure();
    std::printf("\n%s The pictures and documents are in %s\n",
                failed ? "THE TOUR FAILED; the lines above say where." : "Every figure was right.",
                qUtf8Printable(folder.path()));
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
