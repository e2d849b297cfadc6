#include "core/settings/settings.h"
#include "shell/login/domain_users.h"
#include "tests/support/directory/directory_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// An enabled person, a disabled one, a computer, and enough people to fill more than one page of answers.
QByteArray officeEntries() {
    QByteArray entries = "dn: cn=Ayse,dc=ofis,dc=test\nobjectClass: user\ncn: Ayse\nsn: Kaya\n"
                         "sAMAccountName: ayse\nuserAccountControl: 512\n\n"
                         "dn: cn=Eski,dc=ofis,dc=test\nobjectClass: user\ncn: Eski\nsn: Eski\n"
                         "sAMAccountName: eski\nuserAccountControl: 514\n\n"
                         "dn: cn=PC1,dc=ofis,dc=test\nobjectClass: computer\ncn: PC1\nsn: PC1\n"
                         "sAMAccountName: PC1$\nuserAccountControl: 4096\n\n";
    for (int person = 1; person <= 230; ++person)
        entries += QString("dn: cn=k%1,dc=ofis,dc=test\nobjectClass: user\ncn: k%1\nsn: k\nsAMAccountName: k%1\n"
                           "userAccountControl: 512\n\n")
                       .arg(person, 3, 10, QChar('0'))
                       .toUtf8();
    return entries;
}

/// The office's directory server, reached through the settings as a workstation reaches it.
class LdapDirectory : public testing::Test {
protected:
    static inline std::unique_ptr<DirectoryServer> server;
    QTemporaryDir home;
    QByteArray formerHome = qgetenv("KAVREL_HOME");

    static void SetUpTestSuite() { server = std::make_unique<DirectoryServer>(officeEntries()); }
    static void TearDownTestSuite() { server.reset(); }

    LdapDirectory() {
        qputenv("KAVREL_HOME", home.path().toUtf8());
        SystemIniOku();
    }
    ~LdapDirectory() override { qputenv("KAVREL_HOME", formerHome); }

    void SetUp() override {
        if (!server->unavailable().isEmpty())
            GTEST_SKIP() << server->unavailable().toStdString();
    }

    LdapSettings office() const {
        return {.server = server->plainUri(),
                .base = server->base(),
                .bindName = server->adminName(),
                .bindPassword = server->adminPassword(),
                .startTls = true,
                .authorityFile = server->authorityFile(),
                .timeoutSeconds = 5};
    }

    static int accounts(const LdapSettings& settings, QStringList* names = nullptr) {
        SaveLdapSettings(settings);
        QStringList found;
        const int count = ListDomainUsers(found);
        if (names)
            *names = found;
        return count;
    }
};

TEST_F(LdapDirectory, ListsTheEnabledPeopleOverEveryPage) {
    QStringList names;
    EXPECT_EQ(accounts(office(), &names), 231);
    EXPECT_TRUE(names.contains("ayse"));
    EXPECT_TRUE(names.contains("k230")) << "the answers of later pages count too";
    EXPECT_FALSE(names.contains("eski")) << "a disabled account is no domain user";
    EXPECT_FALSE(names.contains("PC1$"));

    LdapSettings ldaps = office();
    ldaps.server = server->secureUri();
    ldaps.startTls = false;
    EXPECT_EQ(accounts(ldaps), 231);
}

TEST_F(LdapDirectory, BindPasswordIsStoredEnciphered) {
    SaveLdapSettings(office());
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(server->adminPassword().toUtf8()));
    EXPECT_EQ(LoadLdapSettings().bindPassword, server->adminPassword());
}

TEST_F(LdapDirectory, ADirectoryOutOfReachMakesNobodyADomainUser) {
    struct Case {
        const char* what;
        std::function<void(LdapSettings&)> change;
    };
    const Case cases[] = {
        {"a wrong bind password", [](LdapSettings& s) { s.bindPassword = "yanlis"; }},
        {"an unreachable server", [](LdapSettings& s) { s.server = "ldap://127.0.0.1:1"; }},
        {"a password without TLS", [](LdapSettings& s) { s.startTls = false; }},
        {"a certificate nobody vouches for", [](LdapSettings& s) { s.authorityFile = "/etc/hostname"; }},
    };
    for (const Case& one : cases) {
        LdapSettings settings = office();
        one.change(settings);
        QStringList names;
        EXPECT_EQ(accounts(settings, &names), -1) << one.what;
        EXPECT_THAT(names, testing::IsEmpty()) << one.what;
        EXPECT_FALSE(IsDomainUser()) << one.what;
    }
}

} // namespace
} // namespace kavrel
