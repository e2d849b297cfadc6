#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);

    // No test opens a window on the developer's screen or touches the developer's own books.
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

    return RUN_ALL_TESTS();
}
