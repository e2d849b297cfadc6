#include "schema/manager/installation_key.h"

#include "core/log/log.h"
#include "core/session/database_key.h"
#include "core/session/passwords.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "schema/tables/table_definition.h"

#include <QFile>

#include <openssl/rand.h>

namespace kavrel::schema {
namespace {

void reencipherSettingsFile() {
    const QString path = SettingsFilePath();
    if (!QFile::exists(path))
        return;
    IniFile ini = LoadIniFile(path);
    bool changed = false;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            const QString stored = ini.ReadString(section, key);
            if (const QString again = reenciphered(stored, passwordKey()); again != stored) {
                ini.WriteString(section, key, again);
                changed = true;
            }
        }
    }
    // The file itself is enciphered under the settings key at every write.
    if (changed || settingsKey() != shippedKey())
        SaveIniFile(ini, path);
}

/// Each distinct value once: a row is found by its value, whatever its key.
void reencipherColumn(sql::Connection& database, const QString& key, const QString& table, const QString& column) {
    const auto info = database.tableInfo(table);
    if (!info || std::ranges::none_of(info->columns, [&](const sql::Column& it) {
            return it.name.compare(column, Qt::CaseInsensitive) == 0;
        }))
        return;
    const QString name = "[" + table + "].[" + column + "]";
    const sql::Result stored =
        database.select("SELECT DISTINCT " + name + " FROM [" + table + "] WHERE ISNULL(" + name + ", '') <> ''");
    for (const Values& row : stored.rows) {
        const QString value = row[0].toString();
        if (const QString again = reenciphered(value, key); again != value)
            database.execute("UPDATE [" + table + "] SET " + name + " = :AGAIN WHERE " + name + " = :STORED", again,
                             value);
    }
}

void reencipherSecretColumns(sql::Connection& database, const QString& key) {
    for (const TableDefinition& table : allTables()) {
        for (const ColumnDefinition& column : table.columns) {
            if (column.secret)
                reencipherColumn(database, key, table.name, column.name);
        }
    }
    // The system parameters keep their secret ones, enciphered, among the others.
    reencipherColumn(database, key, "UPSYSPARAM", "PARAMVALUE");
}

/// The key of a database's secrets: random, made by one upgrade alone. Earlier builds gave the stored keys of users
/// from their earlier hashes, which look like those that a typed password gave; with the database's key they are all
/// marked once, so that whoever holds an old hash logs on to no console.
bool makeDatabaseKey(sql::Connection& database) {
    if (!database.tableInfo(DatabaseKeyTable) || !storedDatabaseKey(database).isEmpty())
        return false;
    QByteArray key(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1)
        throw Error("Rastgele anahtar üretilemedi.");
    sql::Transaction made(database);
    database.execute(
        QString("INSERT INTO %1 (KEYNAME, KEYVALUE, INSERTDATE) VALUES (:NAME, :KEY, GETDATE())").arg(DatabaseKeyTable),
        SecretsKeyName, QString::fromLatin1(key.toBase64()));
    const int marked = database.tableInfo("AUTUSERS") ? markUnprovenPasswordKeys(database) : 0;
    made.commit();
    WriteLog(database.address().database + " veritabanının kendi anahtarı oluşturuldu; " + QString::number(marked) +
             " kullanıcının şifresi masaüstünde bir kez girilene dek konsolda geçmez.");
    return true;
}

void logged(const char* tag, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        logFailure(tag, error);
    }
}

} // namespace

void takeInstallationKey(bool ownDatabase) {
    logged("ExKey000 : Kurulumun anahtarı oluşturulamadı - ", [ownDatabase] {
        if (ownDatabase && makeInstallationKey())
            WriteLog("Kurulumun kendi anahtarı oluşturuldu: " + installationKeyFile());
    });
    logged("ExKey001 : Ayar dosyası yeniden şifrelenemedi - ", reencipherSettingsFile);
    if (db().isOpen())
        takeDatabaseKey();
}

void takeDatabaseKey() {
    logged("ExKey003 : Veritabanının anahtarı oluşturulamadı - ", [] { makeDatabaseKey(db()); });
    readDatabaseKey();
    logged("ExKey002 : Şifreli alanlar yeniden şifrelenemedi - ", [] { reencipherSecretColumns(db(), secretsKey()); });
}

void takeDatabaseKey(sql::Connection& other) {
    logged("ExKey003 : Veritabanının anahtarı oluşturulamadı - ", [&] { makeDatabaseKey(other); });
    logged("ExKey002 : Şifreli alanlar yeniden şifrelenemedi - ", [&] {
        if (const QString key = storedDatabaseKey(other); !key.isEmpty())
            reencipherSecretColumns(other, key);
    });
}

} // namespace kavrel::schema
