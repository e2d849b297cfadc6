#include "platform/sql/connection.h"
#include "tests/support/database/test_database.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

constexpr int rowCount = 10'000;
constexpr int statementsPerRound = 200;
constexpr int rounds = 51;

double median(std::vector<double> figures) {
    std::ranges::sort(figures);
    return figures[figures.size() / 2];
}

/// The two take turns, so that a busy moment of the machine costs both alike.
void compare(const QString& name, TestDatabase& database, const QString& text, const char* directText, int firstId) {
    sql::Connection& db = database.connection();
    DirectStatement direct(database.address(), directText);
    const auto microsecondsEach = [&](const std::function<void(int)>& statement) {
        return 1000.0 / statementsPerRound * millisecondsOf([&] {
                   for (int id = firstId; id < firstId + statementsPerRound; ++id)
                       statement(id);
               });
    };
    std::vector<double> layered, bare;
    for (int round = 0; round < rounds; ++round, firstId += statementsPerRound - 10) {
        db.execute("BEGIN TRAN");
        layered.push_back(microsecondsEach([&](int id) { db.run(text, {id}); }));
        db.execute("ROLLBACK");
        direct.command("BEGIN");
        bare.push_back(microsecondsEach([&](int id) { direct.run(id); }));
        direct.command("ROLLBACK");
    }
    report(name, median(layered), "us");
    report(name + ".libpq", median(bare), "us");
    report(name + ".ratio", median(layered) / median(bare), "x");
}

const Benchmark statements("sql", [] {
    TestDatabase database;
    sql::Connection& db = database.connection();
    db.execute(
        "CREATE TABLE CARD (COMPANYID INT, ID INT, NAME NVARCHAR(50), TOTAL DECIMAL(18,2), PRIMARY KEY (COMPANYID, ID))");
    std::vector<Values> rows;
    for (int id = 1; id <= rowCount; ++id)
        rows.push_back({1, id, "Kart " + QString::number(id), Decimal{id, 2}});
    db.insertRows("CARD", {"COMPANYID", "ID", "NAME", "TOTAL"}, rows);

    compare("sql.select", database, "SELECT NAME, TOTAL FROM CARD WHERE COMPANYID = 1 AND ID = :ID",
            R"(SELECT "NAME", "TOTAL" FROM dbo."CARD" WHERE "COMPANYID" = 1 AND "ID" = $1)", 1);
    compare("sql.insert", database, "INSERT INTO CARD VALUES (2, :ID, 'Kart', 1.5)",
            R"(INSERT INTO dbo."CARD" VALUES (2, $1, 'Kart', 1.5))", 1);

    const auto connectAndQuery = [&] { sql::Connection(database.address()).select("SELECT * FROM CARD WHERE ID = 1"); };
    report("sql.first-query", medianMilliseconds(9, connectAndQuery), "ms");
});

} // namespace
} // namespace kavrel::bench
