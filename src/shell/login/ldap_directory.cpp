#include "platform/os/error.h"
#include "shell/login/domain_users.h"

#include <ldap.h>

namespace kavrel {
namespace {

/// Accounts whose disabled-account bit is not set, as the directory's bitwise matching rule tells.
const char* const PeopleFilter = "(&(objectClass=person)(!(userAccountControl:1.2.840.113556.1.4.803:=2)))";
/// Rows a page, so that a directory that caps the rows of one answer still gives every account.
constexpr int PageSize = 100;

/// One connection, given back when it goes out of scope.
class Connection {
public:
    explicit Connection(const LdapSettings& settings) : settings(settings) {
        check(ldap_initialize(&ld, settings.server.toUtf8().constData()), "bağlantı kurulamadı");
        const int version = LDAP_VERSION3;
        ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
        ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        timeval timeout{settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 10, 0};
        ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
        ldap_set_option(ld, LDAP_OPT_TIMEOUT, &timeout);
        secure();
        bind();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::vector<DirectoryEntry> people() {
        std::vector<DirectoryEntry> entries;
        const QByteArray base = settings.base.toUtf8();
        char* attributes[] = {const_cast<char*>("objectClass"), const_cast<char*>("sAMAccountName"),
                              const_cast<char*>("userAccountControl"), nullptr};
        berval* cookie = nullptr;
        do {
            LDAPControl* page = nullptr;
            check(ldap_create_page_control(ld, PageSize, cookie, 0, &page), "arama hazırlanamadı");
            LDAPControl* controls[] = {page, nullptr};
            LDAPMessage* answer = nullptr;
            const int code = ldap_search_ext_s(ld, base.constData(), LDAP_SCOPE_SUBTREE, PeopleFilter, attributes, 0,
                                               controls, nullptr, nullptr, LDAP_NO_LIMIT, &answer);
            ldap_control_free(page);
            ber_bvfree(cookie);
            cookie = nullptr;
            if (code != LDAP_SUCCESS) {
                ldap_msgfree(answer);
                check(code, "arama yapılamadı");
            }
            for (LDAPMessage* row = ldap_first_entry(ld, answer); row; row = ldap_next_entry(ld, row))
                entries.push_back(read(row));
            LDAPControl** returned = nullptr;
            int result = LDAP_SUCCESS;
            ldap_parse_result(ld, answer, &result, nullptr, nullptr, nullptr, &returned, 1);
            if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, returned, nullptr)) {
                ber_int_t estimate = 0;
                berval next{0, nullptr};
                if (ldap_parse_pageresponse_control(ld, response, &estimate, &next) == LDAP_SUCCESS && next.bv_len > 0)
                    cookie = ber_bvdup(&next);
                ber_memfree(next.bv_val);
            }
            ldap_controls_free(returned);
        } while (cookie);
        return entries;
    }

private:
    /// Without TLS a password would cross the network readable, so a bind with one needs LDAPS or StartTLS.
    void secure() {
        const bool ldaps = settings.server.startsWith("ldaps://", Qt::CaseInsensitive);
        if (!settings.authorityFile.isEmpty()) {
            const QByteArray file = settings.authorityFile.toUtf8();
            ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, file.constData());
        }
        const int demand = LDAP_OPT_X_TLS_DEMAND;
        ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand);
        const int fresh = 0;
        ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &fresh);
        if (settings.startTls && !ldaps)
            check(ldap_start_tls_s(ld, nullptr, nullptr), "TLS başlatılamadı");
        else if (!ldaps && !settings.bindPassword.isEmpty())
            throw Error("Dizin sunucusu " + settings.server +
                        ": parola ile bağlanmak için LDAPS (ldaps://) ya da StartTLS gerekir");
    }

    void bind() {
        const QByteArray name = settings.bindName.toUtf8();
        QByteArray password = settings.bindPassword.toUtf8();
        berval credentials{ber_len_t(password.size()), password.data()};
        const int code = ldap_sasl_bind_s(ld, name.isEmpty() ? nullptr : name.constData(), LDAP_SASL_SIMPLE,
                                          &credentials, nullptr, nullptr, nullptr);
        password.fill('\0');
        check(code, "bağlanılamadı (" + settings.bindName + ")");
    }

    DirectoryEntry read(LDAPMessage* row) {
        DirectoryEntry entry;
        auto values = [&](const char* attribute) {
            QStringList list;
            if (berval** found = ldap_get_values_len(ld, row, attribute)) {
                for (berval** value = found; *value; ++value)
                    list << QString::fromUtf8((*value)->bv_val, qsizetype((*value)->bv_len));
                ldap_value_free_len(found);
            }
            return list;
        };
        entry.objectClasses = values("objectClass");
        entry.accountName = values("sAMAccountName").value(0);
        entry.accountControl = values("userAccountControl").value(0).toLongLong();
        return entry;
    }

    void check(int code, const QString& what) const {
        if (code != LDAP_SUCCESS)
            throw Error("Dizin sunucusu " + settings.server + ": " + what + ": " +
                        QString::fromUtf8(ldap_err2string(code)));
    }

    /// Given back even when the constructor throws.
    struct Handle {
        LDAP* ld = nullptr;
        ~Handle() {
            if (ld)
                ldap_unbind_ext_s(ld, nullptr, nullptr);
        }
    };

    LdapSettings settings;
    Handle handle;
    LDAP*& ld = handle.ld;
};

class LdapDirectory final : public Directory {
public:
    explicit LdapDirectory(LdapSettings settings) : settings(std::move(settings)) {}

    std::vector<DirectoryEntry> people() override { return Connection(settings).people(); }

private:
    LdapSettings settings;
};

} // namespace

std::unique_ptr<Directory> makeLdapDirectory(const LdapSettings& settings) {
    return std::make_unique<LdapDirectory>(settings);
}

} // namespace kavrel
