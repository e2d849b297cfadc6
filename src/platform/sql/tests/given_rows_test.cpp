#include "platform/sql/interpreter/datum.h"

#include <QLocale>
#include <random>

namespace kavrel::sql {
namespace {

/// The server's text of a value as the program wrote it through Qt's own conversions.
Cell textThroughQt(const Value& value, bool inBinaryColumn) {
    if (value.isNull())
        return {};
    if (inBinaryColumn || value.kind() == Value::Kind::Bytes)
        return "\\x" + value.toBytes().toHex();
    switch (value.kind()) {
    case Value::Kind::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Value::Kind::Text:
        return value.toString().toUtf8().replace('\0', "");
    default:
        return value.toString().toLatin1();
    }
}

/// Each column of `rows` as an array of the texts that Qt's conversions give its values.
void expectArraysThroughQt(const std::vector<Values>& rows, int width) {
    const RelationPtr relation = relationOfValues(rows, width);
    ASSERT_EQ(std::ssize(relation->given), width);
    for (int column = 0; column < width; ++column) {
        const bool binary = relation->columns[column].type.isBinary();
        std::vector<Cell> cells;
        for (const Values& row : rows)
            cells.push_back(textThroughQt(row[column], binary));
        EXPECT_EQ(relation->given[column], arrayText(cells)) << "column " << column;
        if (rows.size() == 1 && !binary && !rows.front()[column].isNull())
            EXPECT_EQ(Datum::of(rows.front()[column]).cell, cells.front()) << "column " << column;
    }
}

TEST(GivenRows, WriteEachValueAsQtWouldHaveWrittenIt) {
    const std::vector<Values> rows = {
        {0, true, 2147483647, -2147483648LL, 9'223'372'036'854'775'807LL, 0.1, -1e-7},
        {-1, false, Null, 2147483648LL, Null, 1e21, 123456.789},
        {42, Null, 7, Null, -9'223'372'036'854'775'807LL - 1, Null, 0.0},
    };
    expectArraysThroughQt(rows, 7);

    const std::vector<Values> decimals = {
        {Decimal{0, 0}, Decimal{-5, 2}, Decimal{150, 2}, Decimal{1, 18}, Decimal{-999'999'999'999'999'999, 18}},
        {Decimal{-1, 0}, Decimal{5, 4}, Decimal{100, 0}, Decimal{123'456'789, 3}, Decimal{1'000'000'000, 9}},
    };
    expectArraysThroughQt(decimals, 5);

    const std::vector<Values> texts = {
        {"a'b", R"(back\slash "quoted")", QString("zero") + QChar(0) + "char", "", "ğüşıöç İI"},
        {"{x,}", QString(4001, 'x'), "NULL", Null, QByteArray("\x00\xff\"\\", 4)},
    };
    expectArraysThroughQt(texts, 5);

    // A column that mixes bytes with other values is binary: the others go as the bytes of their text.
    const std::vector<Values> mixed = {{QByteArray("ab"), 1, "x"}, {"metin", "2", 2.5}, {Decimal{-15, 1}, Null, true}};
    expectArraysThroughQt(mixed, 3);
    const RelationPtr relation = relationOfValues(mixed, 3);
    EXPECT_TRUE(relation->columns[0].type.isBinary());
    EXPECT_TRUE(relation->columns[1].type.isText());
    EXPECT_TRUE(relation->columns[2].type.isText());
}

// A column's type holds each of its values: the widest of numbers, with the most decimals among them; one kind of its
// own; text for any other mixture, and binary as soon as bytes are among it; in whatever order the rows come.
TEST(GivenRows, TakeTheTypeThatHoldsEachValueOfTheColumn) {
    const QDateTime day({2026, 12, 30}, {18, 0});
    const struct {
        Values column;
        TypeKind kind;
        int size = 0, scale = 0;
    } cases[] = {
        {{Null, Null}, TypeKind::Null},
        {{true, Null}, TypeKind::Bit},
        {{true, 7}, TypeKind::Int},
        {{7, -2147483648LL}, TypeKind::Int},
        {{7, 2147483648LL}, TypeKind::BigInt},
        {{7, Decimal{150, 2}, Decimal{5, 4}}, TypeKind::Decimal, 38, 4},
        {{Decimal{150, 2}, 2.5, true}, TypeKind::Float, 0, 2},
        {{"a", QString(4001, 'x')}, TypeKind::NVarChar, Type::unlimited},
        {{day, Null}, TypeKind::DateTime},
        {{QByteArray("ab"), Null}, TypeKind::VarBinary, Type::unlimited},
        {{7, "a"}, TypeKind::NVarChar, Type::unlimited},
        {{7, day}, TypeKind::NVarChar, Type::unlimited},
        {{Decimal{5, 1}, day, 2.5}, TypeKind::NVarChar, Type::unlimited},
        {{"a", QByteArray("ab")}, TypeKind::VarBinary, Type::unlimited},
        {{day, 7, QByteArray("ab")}, TypeKind::VarBinary, Type::unlimited},
    };
    for (const auto& [column, kind, size, scale] : cases)
        for (const bool reversed : {false, true}) {
            std::vector<Values> rows;
            for (const Value& value : column)
                rows.push_back({value});
            if (reversed)
                std::ranges::reverse(rows);
            const Type type = relationOfValues(rows, 1)->columns.front().type;
            EXPECT_EQ(std::tuple(type.kind, type.size, type.scale), std::tuple(kind, size, scale))
                << ::testing::PrintToString(column) << (reversed ? " reversed" : "");
            expectArraysThroughQt(rows, 1);
        }
}

/// Both the arrays and a single value, whose text is written without going through Qt.
void expectEachThroughQt(const std::vector<Values>& rows) {
    expectArraysThroughQt(rows, 1);
    for (const Values& row : rows)
        ASSERT_EQ(Datum::of(row.front()).cell, textThroughQt(row.front(), false))
            << ::testing::PrintToString(row.front());
}

TEST(GivenRows, WriteFloatsAsQtWould) {
    // A single row of many columns checks the text of each value alone too.
    const std::vector<Values> edges = {{-0.0,
                                        1e15,
                                        -1e15,
                                        1e15 - 1,
                                        999999999999999.9,
                                        1e16,
                                        9007199254740993.0,
                                        1e-5,
                                        -1.5e-7,
                                        5e-324,
                                        1.7976931348623157e308,
                                        0.30000000000000004,
                                        12300000.0,
                                        -0.005,
                                        2.0,
                                        -7.0,
                                        99999.0,
                                        -99999.0,
                                        100000.0,
                                        -1e5,
                                        1e4,
                                        12345.5}};
    expectArraysThroughQt(edges, static_cast<int>(edges.front().size()));
    std::vector<Values> floats;
    // Any bit pattern, and amounts with few decimals, as prices and quantities have.
    std::mt19937_64 random(16);
    while (floats.size() < 60'000) {
        const double pattern = std::bit_cast<double>(random());
        if (std::isfinite(pattern))
            floats.push_back({pattern});
        floats.push_back({static_cast<double>(static_cast<qint64>(random() % 100'000'000'000'000)) / 100});
        floats.push_back(
            {std::ldexp(static_cast<double>(random() % 1'000'000), static_cast<int>(random() % 120) - 60)});
    }
    expectEachThroughQt(floats);
}

TEST(GivenRows, WriteTextsAsQtWould) {
    const QChar high(0xD83D), low(0xDE00);
    expectEachThroughQt({
        {"ascii only"},
        {"ğüşıöç İI €‚ ﷽ \uFFFF"},
        {QString("quote \" and \\ back") + QChar(0) + "slash"},
        {QString("pair ") + high + low + " \"ğ\\"},
        {QString("lone ") + high + " and " + low},
        {QString(low) + high},
        {QString(QChar(0)) + QChar(0)},
        {""},
        {QString(5000, QChar(0x20AC))},
    });
    // Each kind of character at each place of a longer text, which is written several characters at a time.
    std::vector<Values> placed;
    for (const QChar odd :
         {QChar(0), QChar('"'), QChar('\\'), QChar(0x7F), QChar(0x80), QChar(0x11F), QChar(0x20AC), high, low})
        for (int place = 0; place < 20; ++place)
            placed.push_back({QString(place, 'a') + odd + QString(19 - place, 'z')});
    expectEachThroughQt(placed);
}

TEST(GivenRows, WriteEveryDateAsQDateAndQTimeDo) {
    std::vector<Values> moments;
    const auto add = [&](Value value) { moments.push_back({std::move(value)}); };
    add(QDateTime({1899, 12, 30}, {0, 0}));
    add(QDateTime({1899, 12, 29}, {6, 0}));
    add(QDateTime({1900, 2, 28}, {23, 59, 59, 999}));
    add(QDateTime({1900, 3, 1}, {0, 0, 0, 1}));
    add(QDateTime({2000, 2, 29}, {12, 30, 45, 50}));
    add(QDateTime({2024, 12, 31}, {23, 59, 59, 999}));
    add(QDateTime({1600, 3, 1}, {1, 2, 3, 4}));
    add(QDateTime({1582, 10, 10}, {0, 0}));
    add(QDateTime({1, 1, 1}, {0, 0}));
    add(QDateTime({9999, 12, 31}, {23, 59, 59, 999}));
    add(Moment{-1});
    add(Moment{1});
    // Outside the years 1 to 9999 as well.
    add(QDateTime({10000, 1, 1}, {0, 0}));
    add(QDateTime({-1, 12, 31}, {10, 0}));
    add(Moment{-700'000LL * 86'400'000});
    // Every 61st day and a changing time from the year 1 to the year 9999.
    const QDate first(1, 1, 1);
    for (qint64 day = 0, last = first.daysTo(QDate(9999, 12, 31)); day <= last; day += 61)
        add(QDateTime(first.addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(day * 7919 % 86'400'000))));
    expectArraysThroughQt(moments, 1);
    for (const Values& row : moments)
        if (row.front().toDate().year() > 0 && row.front().toDate().year() < 10000)
            ASSERT_EQ(Datum::of(row.front()).cell, row.front().toString().toLatin1())
                << row.front().toMoment().milliseconds;
}

TEST(GivenRows, ReadTheirArraysThroughOneTextForTheSameTypes) {
    const RelationPtr first = relationOfValues({{1, "a", Null}}, 3);
    const RelationPtr second = relationOfValues({{2, "bb", Null}, {3, "c", Null}}, 3);
    EXPECT_EQ(first->sql, second->sql);
    EXPECT_EQ(first->sql, "(SELECT unnest($given0$::int4[]) AS \"C0\", unnest($given1$::bpchar[] COLLATE tsql.turkish) "
                          "AS \"C1\", unnest($given2$::int4[]) AS \"C2\")");
    EXPECT_NE(relationOfValues({{1LL << 40, "a", Null}}, 3)->sql, first->sql);
    EXPECT_THROW(relationOfValues({{1, 2}}, 3), std::out_of_range);
    EXPECT_THROW(relationOfValues({{1}, {std::nan("")}}, 1), SqlError);
}

} // namespace
} // namespace kavrel::sql
