#include "tests/support/schema/installed_database.h"

#include "schema/upgrade/upgrade.h"

namespace kavrel {
namespace {

void install(sql::Connection& db) {
    schema::UpgradeProgress unwatched;
    schema::SchemaUpgrade upgrade(db, unwatched);
    upgrade.RunFullUpgrade({"KAYDEX", "1.0", QDate(2079, 1, 1)});
    if (const auto report = upgrade.report(); !report.succeeded())
        throw Error("The schema did not install:\n" + report.errors.mid(0, 20).join('\n'));
}

} // namespace

InstalledDatabase::InstalledDatabase() : TestDatabase("schema " + schema::schemaFingerprint(), install) {}

InstalledDatabase::InstalledDatabase(const QString& content, const Builder& fill)
    : TestDatabase("schema " + schema::schemaFingerprint(), install, content, fill) {}

} // namespace kavrel
