#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "shell/login/domain_users.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// The directory as an office exports it; the workstation's own user is among its accounts, in capitals.
class DomainUsers : public testing::Test {
protected:
    QTemporaryDir home;
    QByteArray formerHome = qgetenv("KAVREL_HOME");

    DomainUsers() {
        qputenv("KAVREL_HOME", home.path().toUtf8());
        SystemIniOku();
    }
    ~DomainUsers() override {
        session() = {};
        qputenv("KAVREL_HOME", formerHome);
    }

    void useDirectory(const QByteArray& ldif) {
        const QString path = home.filePath("directory.ldif");
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write(ldif);
        file.close();
        IniWriteString("ActiveDirectory", "DizinDosyasi", path);
    }
};

TEST_F(DomainUsers, OnlyEnabledPeopleAreAccounts) {
    useDirectory("dn: CN=Ayse,DC=ofis\nobjectClass: top\nobjectClass: person\nobjectClass: organizationalPerson\n"
                 "objectClass: user\nsAMAccountName: " +
                 GetWindowsUserName().toUpper().toUtf8() +
                 "\nuserAccountControl: 512\n\n"
                 "dn: CN=Eski,DC=ofis\nobjectClass: user\nsAMAccountName: eski\nuserAccountControl: 514\n\n"
                 "dn: CN=PC1,DC=ofis\nobjectClass: user\nobjectClass: computer\nsAMAccountName: PC1$\n\n"
                 "dn: CN=Mehmet,DC=ofis\nobjectClass: user\nsAMAccount\n Name: mehmet\n");
    QStringList names;
    EXPECT_EQ(ListDomainUsers(names), 2);
    EXPECT_THAT(names, testing::ElementsAre(GetWindowsUserName().toUpper(), "mehmet"));
    EXPECT_TRUE(IsDomainUser()) << "the name is found in any letter case";
}

TEST_F(DomainUsers, WithoutADirectoryNobodyIsADomainUser) {
    QStringList names;
    EXPECT_EQ(ListDomainUsers(names), -1);
    EXPECT_FALSE(IsDomainUser());
    IniWriteString("ActiveDirectory", "DizinDosyasi", home.filePath("missing.ldif"));
    EXPECT_EQ(ListDomainUsers(names), -1);
}

} // namespace
} // namespace kavrel
