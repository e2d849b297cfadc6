#include "schema/upgrade/upgrade.h"
#include "tests/support/database/test_database.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

double secondsToUpgrade(const sql::Address& address) {
    return millisecondsOf([&] {
               sql::Connection db(address);
               if (const auto outcome = schema::upgradeDatabase(db); !outcome.succeeded())
                   throw Error(outcome.errors.join('\n'));
           }) /
           1000;
}

const Benchmark installation{"schema", [] {
                                 const TestDatabase database;
                                 report("schema.install", secondsToUpgrade(database.address()), "s");
                                 report("schema.upgrade_without_change", secondsToUpgrade(database.address()), "s");
                             }};

} // namespace
} // namespace kavrel::bench
