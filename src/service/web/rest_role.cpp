#include "service/web/rest_role.h"

#include "platform/sql/server/link.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace kavrel::service {

sql::Address ensureRestRole(const sql::Address& owner) {
    sql::Address role = owner;
    role.user = (owner.database + "_rest").toLower().replace(QRegularExpression("[^a-z0-9_]"), "_");
    QString password;
    for (int i = 0; i < 32; ++i)
        password +=
            QChar("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"[QRandomGenerator::system()->bounded(56)]);
    role.password = password;

    sql::Link link(owner);
    // Names and the password are of our own making: letters, digits and "_" only.
    link.script(QString(R"(
        DO $$
        DECLARE s record; t record; cols text;
        BEGIN
            IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN
                CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT;
            END IF;
            ALTER ROLE %1 PASSWORD '%2' NOSUPERUSER NOCREATEDB NOCREATEROLE;
            EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %1', current_database());
            FOR s IN SELECT nspname FROM pg_namespace
                     WHERE nspname NOT LIKE 'pg\_%' AND nspname <> 'information_schema' LOOP
                EXECUTE format('REVOKE CREATE ON SCHEMA %I FROM %1', s.nspname);
                EXECUTE format('GRANT USAGE ON SCHEMA %I TO %1', s.nspname);
                EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %1', s.nspname);
                EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO %1', s.nspname);
                EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO %1', s.nspname);
            END LOOP;
            -- The users' table keeps what proves a password: the role reads who a user is, and nothing more. Who
            -- may do what is no client's to read or change, nor the key that the settings' secrets are enciphered with.
            FOR t IN SELECT n.nspname, c.relname, c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                     WHERE upper(c.relname) IN ('AUTUSERS', 'AUTACCESS', 'AUTUSERSROLES', 'INSTALLATIONKEY')
                       AND c.relkind IN ('r', 'p') LOOP
                EXECUTE format('REVOKE ALL ON %I.%I FROM %1', t.nspname, t.relname);
                IF upper(t.relname) = 'AUTUSERS' THEN
                    EXECUTE format('GRANT SELECT (%s) ON %I.%I TO %1',
                                   (SELECT string_agg(quote_ident(attname), ', ') FROM pg_attribute
                                    WHERE attrelid = t.oid AND upper(attname) IN ('USERID', 'USERCODE', 'USERNAME')),
                                   t.nspname, t.relname);
                END IF;
            END LOOP;
            -- Settings rows keep the passwords of integrators, gateways and devices: the role works with every
            -- other column of them.
            FOR t IN SELECT n.nspname, c.relname, c.oid, h.secrets FROM pg_class c
                     JOIN pg_namespace n ON n.oid = c.relnamespace
                     JOIN (VALUES ('EINVENTEGRATOR', ARRAY['PASSWORD', 'WSURL']),
                                  ('EDEFTERINTEGRATOR', ARRAY['SERVICEPASSWORD']), ('SMSSETTING', ARRAY['PASS']),
                                  ('WEBAUTUSERS', ARRAY['PASS']), ('YAZARKASA', ARRAY['SQLPASS']),
                                  ('ACT', ARRAY['WEBPASS']), ('EMPLOYEE', ARRAY['PASS'])) h (name, secrets)
                       ON h.name = upper(c.relname)
                     WHERE c.relkind IN ('r', 'p') LOOP
                EXECUTE format('REVOKE SELECT, INSERT, UPDATE, REFERENCES ON %I.%I FROM %1', t.nspname, t.relname);
                cols := (SELECT string_agg(quote_ident(attname), ', ') FROM pg_attribute
                         WHERE attrelid = t.oid AND attnum > 0 AND NOT attisdropped AND upper(attname) <> ALL (t.secrets));
                EXECUTE format('GRANT SELECT (%s), INSERT (%s), UPDATE (%s) ON %I.%I TO %1', cols, cols, cols,
                               t.nspname, t.relname);
            END LOOP;
        END $$;)")
                    .arg(role.user, password));
    return role;
}

} // namespace kavrel::service
