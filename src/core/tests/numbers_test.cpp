#include "core/numbers/dates.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"

#include "core/data/field_copy.h"
#include "core/numbers/currency.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

TEST(Rounding, MyRoundCutsOrRoundsToTheKurus) {
    const struct {
        double value;
        const char* mode;
        double expected;
    } cases[] = {
        {1.23456, "2", 1.23},     {1.239, "", 1.23},       {-1.239, "2", -1.23},
        {0.0000012, "2", 0},      {4.35 * 100, "0", 435},  {0.1 + 0.7, "1", 0.8},
        {1.234567, "5", 1.23456}, {1e20, "2", 1e20},       {1.235, "-1", 1.24},
        {1.005, "-1", 1.01},      {1.2349999, "-1", 1.24}, {1.2349998, "-1", 1.23},
        {0.995, "-1", 1},         {-1.239, "-1", -1.23},   {-1.15, "-1", -1.15},
        {1e-30, "-1", 0},         {0.005, "-1", 0.01},     {999999999999.995, "-1", 1e12},
    };
    for (const auto& [value, mode, expected] : cases)
        EXPECT_EQ(MyRound(value, mode), expected) << value << " by " << mode;
    EXPECT_FALSE(std::signbit(MyRound(-0.001, 2)));
    for (const double zero : {0.0, -0.0}) {
        for (const int mode : {RoundToKurus, 0, 2, 5}) {
            EXPECT_EQ(MyRound(zero, mode), 0) << mode;
            EXPECT_FALSE(std::signbit(MyRound(zero, mode))) << mode;
        }
        EXPECT_FALSE(std::signbit(SimpleRoundTo(zero, -2)));
        EXPECT_FALSE(std::signbit(withoutBinaryNoise(zero)));
    }
}

TEST(Rounding, VatOfEveryAmountAgreesWithWholeNumberArithmetic) {
    for (const int rate : {1, 10, 18, 20})
        for (int kurus = 0; kurus < 50'000; ++kurus)
            ASSERT_EQ(MyRound(kurus / 100.0 * rate / 100, RoundToKurus), (kurus * rate + 50) / 100 / 100.0) << kurus;
}

TEST(Rounding, AnAmountOneBitOffComesBackAsTheAmount) {
    // A value a rounding away from an amount of two decimals is that amount to its fifteen digits, in every mode: those
    // from just below 0.10 and 1.34 and just above 1.41 read as whole kuruş when multiplied by 100.
    for (const double amount : {0.1, 1.34, 1.41, 19.99, -7.3, 40.0, 1234567.89, 1e12 + 0.01})
        for (const double value : {std::nextafter(amount, -1e300), amount, std::nextafter(amount, 1e300)}) {
            EXPECT_EQ(MyRound(value, 2), amount) << value;
            EXPECT_EQ(MyRound(value, RoundToKurus), amount) << value;
            EXPECT_EQ(CutRound(value, 2), amount) << value;
            EXPECT_EQ(RoundTo(value, -2), amount) << value;
            EXPECT_EQ(SimpleRoundTo(value, -2), amount) << value;
            EXPECT_EQ(MyRound(value, 5), amount) << value;
        }
}

TEST(Rounding, EachModeTreatsTheHalfInItsOwnWay) {
    EXPECT_EQ(CutRound(2.345, 2), 2.35);
    EXPECT_EQ(CutRound(2.34495, 2), 2.35);
    EXPECT_EQ(CutRound(2.3449, 2), 2.34);
    EXPECT_EQ(CutRound(-2.345, 2), -2.34);
    EXPECT_EQ(CutRound(-2.34, 2), -2.34);
    EXPECT_EQ(GetFloatFrac(2.345, 2), 2.34);
    EXPECT_EQ(GetFloatFrac(2.355, 2), 2.36);
    EXPECT_EQ(RoundTo(1250, 2), 1200);
    EXPECT_EQ(SimpleRoundTo(-2.345), -2.35);
}

TEST(Numbers, DiscountsCascadeAndLoansAreSpreadEvenly) {
    EXPECT_EQ(IskontoBul(100, {10, 10}), 19);
    EXPECT_EQ(IskontoBul(19.99, {7.5, NAN, 3}), 2.05397);
    EXPECT_EQ(LoanInstallment(12, 1200, 0, 5, 15), 0);
    EXPECT_EQ(LoanInstallment(12, 10000, 1, 5, 15), 899.75);
}

TEST(Numbers, TextsAreReadTheTurkishWay) {
    EXPECT_EQ(StrToFloatLocale("1.234,56"), 1234.56);
    EXPECT_EQ(StrToSignedFloat("12,5-"), -12.5);
    EXPECT_THROW(StrToFloatLocale("on iki"), Error);
    EXPECT_EQ(FloatToDotStr(1234.5, 2), "1234.50");
    EXPECT_EQ(FloatToDotStr(1.005, 2), "1.01");
    EXPECT_EQ(FloatToDotStr(0, 2), "0");
}

TEST(Numbers, PastedTextsKeepTheirSign) {
    EXPECT_EQ(StrToFieldValue("-5", ftInteger), Value(-5));
    EXPECT_EQ(StrToFieldValue("1.234,56", ftInteger), Value(1234));
    EXPECT_EQ(StrToFieldValue("-1.234,56 TL", ftFloat), Value(-1234.56));
    EXPECT_EQ(StrToFieldValue("evet", ftBoolean), Value(true));
    EXPECT_THROW(StrToFieldValue("yok", ftFloat), Error);
}

TEST(Numbers, PriceQuantityAndTotalFollowEachOther) {
    TupMemoryData line({{"TOTAL", ftFloat}, {"PRICE", ftFloat}, {"QUANTITY", ftFloat}});
    line.OnFieldChange += [&](Field& field) {
        Iliskili3Alan(field, Value(field.value()), line["TOTAL"], line["PRICE"], line["QUANTITY"]);
    };
    line.Append();
    line["PRICE"] = 10.005;
    line["QUANTITY"] = 3;
    EXPECT_EQ(line["TOTAL"].AsFloat(), 30.02);
    line["TOTAL"] = 45;
    EXPECT_EQ(line["PRICE"].AsFloat(), 15);
    line["QUANTITY"] = 0;
    EXPECT_EQ(line["TOTAL"].AsFloat(), 0);
    EXPECT_EQ(line["PRICE"].AsFloat(), 15);
}

TEST(Dates, TheFifthOfMarchInEveryWriting) {
    const QDate day(2024, 3, 5);
    for (const char* text : {"2024-03-05", "2024/3/5", "05.03.2024", "5/3/24", "2024-03-05T10:30:00"})
        EXPECT_EQ(ParseDateText(text), day) << text;
    EXPECT_EQ(ParseDateText("dün"), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(ParseDateByMask("05032024", "DDMMYYYY"), day);
    EXPECT_EQ(StrToDateByFormat("03/05/2024", "MM/dd/yyyy"), day);
    EXPECT_FALSE(StrToDateByFormat(" null", "dd.MM.yyyy").isValid());
    EXPECT_THROW(ParseDateByMask("31022024", "DDMMYYYY"), Error);
}

TEST(Dates, DurationsLeaveOutTheirEmptyParts) {
    EXPECT_EQ(SecondsToDurationText(90061), "1 g 1 sa 1 dk 1 sn");
    EXPECT_EQ(SecondsToDurationText(3600), "1 sa");
    EXPECT_EQ(SecondsToDurationText(59.9), "59 sn");
    EXPECT_EQ(SecondsToDurationText(-5), "");
    EXPECT_EQ(SecondsToDurationPart(DurationPart::WithoutSeconds, 3725), "1 sa 2 dk");
    EXPECT_EQ(SecondsToDurationPart(DurationPart::Hours, 97325), "3");
}

} // namespace
} // namespace kavrel
