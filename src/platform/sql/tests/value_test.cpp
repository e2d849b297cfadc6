#include "platform/sql/error.h"
#include "platform/sql/value.h"

namespace kavrel {
namespace {

TEST(Value, ReadsNumbersAndDatesFromText) {
    EXPECT_EQ(Value("1.234,56").toDouble(), 1234.56);
    EXPECT_EQ(Value("-0.5").toDouble(), -0.5);
    EXPECT_EQ(Value("05.03.2024").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Value("2024-03-05 10:20:30.5").toDateTime(), QDateTime({2024, 3, 5}, {10, 20, 30, 500}));
    EXPECT_THROW(Value("12a").toDouble(), Error);
    EXPECT_THROW(Value("31.02.2024").toDate(), Error);
}

TEST(Value, WritesWhatSqlReadsBack) {
    EXPECT_EQ(Value(Decimal{-5, 2}).toString(), "-0.05");
    EXPECT_EQ(Value(1e6).toString(), "1000000");
    EXPECT_EQ(Value(QDateTime({1899, 12, 29}, {6, 0})).toString(), "1899-12-29 06:00:00.000");
}

TEST(Value, ComparesTextAsTurkish) {
    EXPECT_EQ(compareValues("ışık", "IŞIK  "), 0);
    EXPECT_NE(compareValues("inci", "INCI"), 0);
    EXPECT_LT(compareValues("cuma", "çam"), 0);
    EXPECT_LT(compareValues(Null, ""), 0);
    EXPECT_EQ(Value(Decimal{250, 2}), Value(2.5));
}

} // namespace
} // namespace kavrel
