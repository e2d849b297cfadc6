#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/local_time.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define KAVREL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_OWN_ALLOCATOR 1
#endif
#endif

namespace kavrel {
namespace {

using namespace std::chrono_literals;

class InDataFolder : public testing::Test {
protected:
    InDataFolder() { qputenv("KAVREL_HOME", folder.path().toUtf8()); }
    ~InDataFolder() override { qputenv("KAVREL_HOME", formerHome); }

    QByteArray formerHome = qgetenv("KAVREL_HOME");
    QTemporaryDir folder;
    QString home = folder.path() + '/';
};

TEST(Allocator, MallocComesFromMimalloc) {
#ifdef KAVREL_OWN_ALLOCATOR
    GTEST_SKIP() << "The sanitizers bring an allocator of their own";
#endif
    Dl_info where{};
    ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "malloc"), &where), 0);
    EXPECT_THAT(where.dli_fname, testing::HasSubstr("mimalloc"));
}

using Paths = InDataFolder;
using Files = InDataFolder;
using Programs = InDataFolder;

TEST_F(Paths, WindowsPathsAreMappedAndFindTheExistingSpelling) {
    writeFile("Rapor/İrsaliye.fr3", "x");
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {R"(C:\Veri.txt)", home + "Drives/C/Veri.txt"},
        {R"(d:\ebyn\\beyan\)", home + "Drives/D/ebyn/beyan/"},
        {R"(\\depo\ortak\a.txt)", home + "Network/depo/ortak/a.txt"},
        {R"(C:\..\..\SYSTEM.INI)", home + "Drives/C/SYSTEM.INI"},
        {R"(c:Yedek\..\..\x\)", home + "Drives/C/x/"},
        {R"(\\depo\..\..\..\a.txt)", home + "Network/a.txt"},
        {home + R"(RAPOR\IRSALIYE.FR3)", home + "Rapor/İrsaliye.fr3"},
        {R"(rapor\Yeni\a.fr3)", home + "Rapor/Yeni/a.fr3"},
    };
    for (const auto& [written, native] : cases)
        EXPECT_EQ(nativePath(written), native) << written.toStdString();
}

TEST_F(Paths, AnOutsideTextCannotLeaveItsFolder) {
    EXPECT_EQ(safeFileName(R"(../..\Cari: "A/B"?)"), "....Cari AB");
    EXPECT_EQ(safeFileName("../"), "_");
}

TEST_F(Files, APrivateFileReplacesAReadableOneWithoutATrace) {
    writeFile("system.ini", "old");
    writePrivateFile("SYSTEM.INI", "new");
    EXPECT_EQ(readFile("System.ini"), "new");
    EXPECT_EQ(QDir(home).entryList(QDir::Files), QStringList{"system.ini"});
    EXPECT_FALSE(QFile::permissions(home + "system.ini") & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(Files, FailuresAreRaised) {
    writeFile("plain", "");
    EXPECT_THROW(readFile("missing"), Error);
    EXPECT_THROW(writeFile("plain/below", "x"), Error);
    EXPECT_THROW(appendToFile(home, "x"), Error);
}

TEST(CodePages, TurkishLettersHaveTheirBytes) {
    EXPECT_EQ(toCodePage(u"ĞİŞğış€😀").toHex(), "d0dddef0fdfe803f");
    EXPECT_EQ(toCodePage(u"ÇüıİŞğ", CodePage::Dos).toHex(), "80818d989ea7");
}

TEST(CodePages, AnyBytesSurviveTheRoundTrip) {
    QByteArray all;
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    for (const CodePage page : {CodePage::Ansi, CodePage::Dos})
        EXPECT_EQ(toCodePage(fromCodePage(all, page), page), all);
}

TEST(CodePages, TheEncodingOfATextIsRecognised) {
    for (const char* hex : {"69c59f", "efbbbf69c59f", "fffe69005f01", "69fe"})
        EXPECT_EQ(decodeText(QByteArray::fromHex(hex)), "iş") << hex;
    EXPECT_EQ(decodeText("a\xe7"), "aç") << "a last byte that only looks like the start of a UTF-8 sequence";
}

TEST_F(Programs, ArgumentsArriveUntouchedByAShell) {
    EXPECT_EQ(runProgram({"printf", {"%s|", "a b", "$(id); *"}}).output, "a b|$(id); *|");
    EXPECT_EQ(runProgram({"cat"}, 5s, "girdi").output, "girdi");
    EXPECT_EQ(runProgram({"false"}).exitCode, 1);
}

TEST_F(Programs, AMissingOrHangingProgramIsAnError) {
    EXPECT_THROW(startProgram({R"(C:\yok.exe)"}), Error);
    EXPECT_THROW(runProgram({"sleep", {"30"}}, 60ms), Error);
}

TEST_F(Programs, TheDesktopGetsTheNativePathOfAnExistingFile) {
    writeFile("opener", "#!/bin/sh\ntouch \"$1.opened\"\n");
    QFile::setPermissions(home + "opener", QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray formerOpener = qgetenv("KAVREL_OPENER");
    qputenv("KAVREL_OPENER", "opener");
    writeFile(R"(C:\Liste.xls)", "");

    EXPECT_FALSE(openWithDesktop(R"(C:\Yok.xls)"));
    EXPECT_TRUE(openWithDesktop(R"(c:\LISTE.XLS)"));
    for (int tries = 0; tries < 500 && !fileExists(R"(C:\Liste.xls.opened)"); ++tries)
        QThread::msleep(10);
    EXPECT_TRUE(fileExists(R"(C:\Liste.xls.opened)"));
    qputenv("KAVREL_OPENER", formerOpener);
}

/// A moment converted again, or another one after it, is the local time that Qt gives it, across the change of a
/// day and of a year.
TEST(LocalTime, EachMomentIsItsOwnLocalTimeWhetherConvertedBeforeOrNot) {
    const qint64 newYear = QDateTime(QDate(2027, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    for (const qint64 moment : {newYear - 1, newYear - 1, newYear, newYear + 1, newYear, newYear - 86'400'000}) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(localTimeOf(moment), QDateTime::fromMSecsSinceEpoch(moment, Qt::LocalTime));
        EXPECT_EQ(localTimeOf(moment).toString(Qt::ISODateWithMs),
                  QDateTime::fromMSecsSinceEpoch(moment, Qt::LocalTime).toString(Qt::ISODateWithMs));
    }
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = currentLocalTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
}

} // namespace
} // namespace kavrel
