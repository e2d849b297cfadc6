#include "platform/ui/dialogs.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(FileDialogs, StartInTheLastFolderChosenOrInTheDocumentsNeverInTheWorkingFolder) {
    EXPECT_EQ(startingPathOf("/srv/ortak/liste.xlsx"), "/srv/ortak/liste.xlsx");
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(startingPathOf("liste.xlsx"), documents.filePath("liste.xlsx"));
    EXPECT_EQ(startingPathOf(""), documents.path());

    const QTemporaryDir chosen;
    rememberFolderOf({chosen.filePath("mart.xlsx")});
    EXPECT_EQ(startingPathOf(""), chosen.path());
    EXPECT_EQ(startingPathOf("liste.xlsx"), QDir(chosen.path()).filePath("liste.xlsx"));
    rememberFolderOf({});
    EXPECT_EQ(startingPathOf(""), chosen.path());
}

} // namespace
} // namespace kavrel
