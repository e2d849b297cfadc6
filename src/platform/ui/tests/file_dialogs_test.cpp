#include "platform/ui/dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavrel {
namespace {

/// A home folder of the test's own, with or without a documents folder.
class FileDialogs : public testing::Test {
protected:
    FileDialogs() { qputenv("HOME", home.path().toUtf8()); }
    ~FileDialogs() override { qputenv("HOME", formerHome); }

    const QTemporaryDir home;
    const QByteArray formerHome = qgetenv("HOME");
};

TEST_F(FileDialogs, StartInTheLastFolderChosenOrInTheDocumentsNeverInTheWorkingFolder) {
    QDir(home.path()).mkdir("Documents");
    const QDir documents(home.path() + "/Documents");
    EXPECT_EQ(startingPathOf("/srv/ortak/liste.xlsx"), "/srv/ortak/liste.xlsx");
    EXPECT_EQ(startingPathOf("liste.xlsx"), documents.filePath("liste.xlsx"));
    EXPECT_EQ(startingPathOf(""), documents.path());

    const QTemporaryDir chosen;
    rememberFolderOf({chosen.filePath("mart.xlsx")});
    EXPECT_EQ(startingPathOf(""), chosen.path());
    EXPECT_EQ(startingPathOf("liste.xlsx"), QDir(chosen.path()).filePath("liste.xlsx"));
    rememberFolderOf({});
    EXPECT_EQ(startingPathOf(""), chosen.path());
}

TEST_F(FileDialogs, WithoutADocumentsFolderTheyStartAtHome) {
    EXPECT_EQ(startingPathOf("103-00001.pdf"), QDir(home.path()).filePath("103-00001.pdf"));
}

} // namespace
} // namespace kavrel
