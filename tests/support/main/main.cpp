#include "tests/support/main/printers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text << '"'; }
void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << testing::PrintToString(bytes.toStdString()); }
void PrintTo(const QDate& date, std::ostream* out) { *out << date.toString(Qt::ISODate); }
void PrintTo(const QDateTime& moment, std::ostream* out) { *out << moment.toString(Qt::ISODateWithMs); }
std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);

    // No test opens a window on the developer's screen or touches the developer's own books.
    const QTemporaryDir home;
    qputenv("KAVREL_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    const QApplication application(argc, argv);

    return RUN_ALL_TESTS();
}
