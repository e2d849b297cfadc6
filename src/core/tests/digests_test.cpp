#include "core/settings/settings.h"
#include "core/text/digests.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using Digests = CompanyTest;

TEST_F(Digests, SealAndFileDigestsAreMd5InCapitals) {
    EXPECT_EQ(Md5HexDigest("abc", false), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5HexDigest("ağ", false), Md5HexDigest("a?", false)) << "only ASCII is hashed";
    const QString sealed = Md5HexDigest("1011", true);
    EXPECT_NE(sealed, Md5HexDigest("1011", false));
    EXPECT_NE(sealed, Md5HexDigest("1012", true));
    IniWriteString("Database", "CheckSumSalt", "another salt of thirty letters");
    EXPECT_NE(Md5HexDigest("1011", true), sealed) << "a row sealed with one salt verifies only with it";

    QTemporaryDir folder;
    QVariant value = "left alone";
    FileTextHash(folder.filePath("none.txt"), value);
    EXPECT_EQ(value, "left alone");
    writeFile(folder.filePath("a.txt"), "abc");
    FileTextHash(folder.filePath("a.txt"), value);
    EXPECT_EQ(value, "900150983CD24FB0D6963F7D28E17F72");
}

} // namespace
} // namespace kavrel
