#include "schema/administration/maintenance.h"

#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/sql/server/databases.h"
#include "schema/manager/upgrade_run.h"
#include "schema/upgrade/upgrade.h"

namespace kavrel::schema {
namespace {

/// Runs `work` while this program holds no connection to the database, and connects again afterwards, also when
/// the work fails.
void withoutConnection(const std::function<void(const sql::Address&)>& work) {
    const sql::Address address = db().address();
    db().close();
    try {
        work(address);
    } catch (...) {
        db().open(address);
        throw;
    }
    db().open(address);
}

} // namespace

QString maintenanceName() {
    const QStringList taken = sql::databaseNames(db().address());
    for (int number = 0; number <= 255; ++number) {
        const QString name = "KAVREL" + QString::number(number);
        if (!taken.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

QString maintainConnectedDatabase() {
    // A maintenance after a failed backup would leave nothing to go back to.
    YedekAl();
    const QString fresh = maintenanceName();
    if (fresh.isEmpty())
        throw Error("Bakım için boş veritabanı adı kalmadı: KAVREL0 ile KAVREL255 arasının hepsi kullanılıyor.");
    const QString kept = "VOV" + fresh;
    withoutConnection([&](const sql::Address& address) {
        const sql::Address copy = sql::withDatabase(address, fresh);
        sql::copyDatabase(copy, address.database);
        try {
            sql::Connection upgrading(copy);
            const UpgradeReport report = upgradeDatabase(upgrading);
            if (!report.errors.isEmpty())
                throw Error(report.errors.front());
        } catch (...) {
            sql::dropDatabase(copy);
            throw;
        }
        sql::renameDatabase(address, kept);
        sql::renameDatabase(copy, address.database);
    });
    return kept;
}

void copyConnectedDatabase(const QString& name) {
    if (name.trimmed().isEmpty())
        throw Error("Veritabanı adını giriniz.");
    withoutConnection([&](const sql::Address& address) {
        if (sql::databaseExists(sql::withDatabase(address, name)))
            throw Error(name + " adında bir veritabanı zaten var.");
        sql::copyDatabase(sql::withDatabase(address, name), address.database);
    });
}

void restoreConnectedDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw Error(file + " yedek dosyası bulunamadı.");
    withoutConnection([&](const sql::Address& address) { sql::restoreDatabase(address, file); });
}

QStringList rebuildIndexes(const IndexRun& run) {
    const sql::Address address = db().address();
    const auto indexes = sql::tableIndexes(address);
    QStringList failed;
    for (size_t position = 0; position < indexes.size(); ++position) {
        if (run.goOn && !run.goOn())
            break;
        const auto& [table, index] = indexes[position];
        if (run.step)
            run.step(int(position) + 1, int(indexes.size()), table, index);
        try {
            sql::reindex(address, index);
        } catch (const Error&) {
            failed << table + " : " + index;
        }
    }
    return failed;
}

} // namespace kavrel::schema
