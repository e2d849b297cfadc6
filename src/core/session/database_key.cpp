#include "core/session/database_key.h"

#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "platform/data/database.h"
#include "platform/os/error.h"

namespace kavrel {

QString storedDatabaseKey() { return storedDatabaseKey(db()); }

QString storedDatabaseKey(sql::Connection& database) {
    if (!database.tableInfo(DatabaseKeyTable))
        return {};
    return database
        .scalar(QString("SELECT KEYVALUE FROM %1 WHERE KEYNAME = :NAME").arg(DatabaseKeyTable), SecretsKeyName)
        .toString()
        .trimmed();
}

void readDatabaseKey() {
    QString key;
    try {
        key = storedDatabaseKey();
    } catch (const Error& error) {
        WriteLog("Veritabanının anahtarı okunamadı: " + error.message());
    }
    useDatabaseKey(key);
}

} // namespace kavrel
