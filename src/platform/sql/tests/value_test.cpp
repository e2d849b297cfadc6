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

TEST(Value, TakesEachKindOverFromAnyOtherByCopyOrMove) {
    const Values kinds = {Null,           true,         qint64(1) << 40,    2.5,
                          Decimal{-5, 2}, Value("çam"), Moment{86'400'001}, QByteArray("\0x", 2)};
    for (const Value& source : kinds) {
        const Value copy(source);
        EXPECT_EQ(copy.kind(), source.kind());
        EXPECT_EQ(copy, source);
        if (const QString* text = source.getIf<QString>())
            EXPECT_TRUE(copy.getIf<QString>()->isSharedWith(*text));
        for (const Value& target : kinds) {
            Value assigned = target;
            assigned = source;
            EXPECT_EQ(assigned.kind(), source.kind()) << ::testing::PrintToString(target);
            EXPECT_EQ(assigned, source) << ::testing::PrintToString(target);

            Value moved = target;
            Value from = source;
            moved = std::move(from);
            EXPECT_EQ(moved, source) << ::testing::PrintToString(target);
            // What is moved from keeps its kind, empty when it held a text or bytes.
            EXPECT_EQ(from.kind(), source.kind());
            EXPECT_TRUE(from == source || from.toString().isEmpty());
        }
        Value from = source;
        const Value taken(std::move(from));
        EXPECT_EQ(taken, source);
    }

    Value text = "ışık";
    Value& same = text;
    text = same;
    text = std::move(same);
    EXPECT_EQ(text.toString(), "ışık");
    EXPECT_EQ(Value(QDate()).kind(), Value::Kind::Null);
    EXPECT_EQ(Value(QDate(1899, 12, 31)).toDouble(), 1);
    EXPECT_EQ(Value(Decimal{7, 0}).toInt64(), 7);
    EXPECT_EQ(Value(-2.5).toInt64(), -3);
}

} // namespace
} // namespace kavrel
