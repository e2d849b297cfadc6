#include "platform/sql/significant_digits.h"
#include "platform/sql/tests/server_fixture.h"

namespace kavrel::sql {
namespace {

using StoredNumbers = ServerFixture;

/// A value as the program computes it, and what an amount's DECIMAL(18,2) column and a price's, a quantity's or a
/// rate's FLOAT column keep of it.
struct Case {
    const char* what;
    double value, amount, floating;
};

const Case cases[] = {
    {"a price without its VAT", 10.8 / 1.2, 9, 9},
    {"a cost per piece", 13.75 / 2.2, 6.25, 6.25},
    {"a quantity of a share", 0.7 * 0.2, 0.14, 0.14},
    {"a half", 1.005, 1.01, 1.005},
    {"a negative half", -2.675, -2.68, -2.675},
    {"a negative with noise", -(0.1 + 0.2), -0.3, -0.3},
    {"zero", 0, 0, 0},
    {"negative zero", -0.0, 0, 0},
    {"the noise of nothing", 0.1 + 0.2 - 0.3, 0, 5.55111512312578e-17},
    {"a price at six places", 1.234567, 1.23, 1.234567},
    {"fifteen digits", 123.456789012345, 123.46, 123.456789012345},
    {"a small quantity", 0.00001234, 0, 0.00001234},
    {"a large quantity", 1e20 / 3, NAN, 3.33333333333333e19}, // no amount is that large
};

TEST(SignificantDigits, KeepFifteenDigitsAndNoNoise) {
    for (const Case& each : cases) {
        EXPECT_EQ(withoutBinaryNoise(each.value), each.floating) << each.what;
        EXPECT_FALSE(std::signbit(withoutBinaryNoise(each.value)) && each.floating == 0) << each.what;
    }
    EXPECT_TRUE(std::isnan(withoutBinaryNoise(std::nan(""))));
    EXPECT_EQ(withoutBinaryNoise(-HUGE_VAL), -HUGE_VAL);
}

TEST_F(StoredNumbers, EachWriterStoresAnAmountAtItsPlacesAndAFloatAtFifteenDigits) {
    db.execute("CREATE TABLE N (K INT, A DECIMAL(18,2), F FLOAT)");
    const auto expectStored = [&](const QString& writer) {
        const Result stored = db.select("SELECT K, A, F FROM N ORDER BY K");
        ASSERT_EQ(stored.rows.size(), std::size(cases)) << writer;
        for (const Values& row : stored.rows) {
            const Case& each = cases[row[0].toInt()];
            if (!std::isnan(each.amount))
                EXPECT_EQ(row[1].toDouble(), each.amount) << writer << ": " << each.what;
            EXPECT_EQ(row[2].toDouble(), each.floating) << writer << ": " << each.what;
        }
        db.execute("DELETE N");
    };
    std::vector<Values> rows;
    for (int k = 0; k < std::ssize(cases); ++k)
        rows.push_back({k, std::isnan(cases[k].amount) ? Null : Value(cases[k].value), cases[k].value});

    for (const Values& row : rows)
        db.run("INSERT N (K, A, F) VALUES (:K, :A, :F)", row);
    expectStored("parameters");
    db.insertRows("N", {"K", "A", "F"}, rows);
    expectStored("rows");
    for (const Values& row : rows)
        db.run("INSERT N (K, A, F) SELECT :K, :A * 1E0, :F * 1E0", row);
    expectStored("computed by the server");
    for (const Values& row : rows)
        db.run("DECLARE @F FLOAT = :F * 1E0; INSERT N (K, A, F) VALUES (:K, :A, @F)", {row[2], row[0], row[1]});
    expectStored("a variable");
}

TEST_F(StoredNumbers, AStatementComputedOnTheServerStoresNoNoise) {
    play({
        {"CREATE TABLE P (PRICE FLOAT, VAT FLOAT, NET FLOAT, TOTAL DECIMAL(18,2), COPY FLOAT)"},
        {"INSERT P (PRICE, VAT, COPY) VALUES (10.8, 20, 1.2E0 * 3)"},
        {"UPDATE P SET NET = PRICE / (1 + VAT / 100), TOTAL = PRICE / (1 + VAT / 100) * 3"},
        {"SELECT NET, TOTAL, COPY FROM P", "9|27.00|3.6"},
        {"UPDATE P SET NET = NET * 1.1E0, COPY = NET"},
        {"SELECT NET, COPY FROM P", "9.9|9"},
        {"INSERT P (NET) SELECT SUM(NET) / 3 FROM P"},
        {"SELECT NET FROM P WHERE PRICE IS NULL", "3.3"},
    });
    // The noise that the same arithmetic has where nothing stores it.
    play({{"SELECT CAST(10.8 AS FLOAT) / 1.2E0", "9.000000000000002"}});
}

} // namespace
} // namespace kavrel::sql
