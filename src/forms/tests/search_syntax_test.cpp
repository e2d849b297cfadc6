#include "forms/search/search_syntax.h"

namespace kavrel {
namespace {

TEST(SearchSyntax, RefusesValuesOfTheWrongType) {
    for (const char* typed : {">=5", "abc", "1..x", "1; DROP TABLE STOCK", "5' OR '1'='1%"})
        EXPECT_FALSE(searchCondition("F", SearchKind::Number, typed)) << typed;
    for (const char* typed : {"32.01.2026", "dün", "01.01.2026.."})
        EXPECT_FALSE(searchCondition("F", SearchKind::Date, typed)) << typed;
}

TEST(SearchSyntax, WritesTurkishNumbersForTheDatabase) {
    EXPECT_EQ(searchCondition("F", SearchKind::Number, "1.234,5..2000"), "F BETWEEN 1234.5 AND 2000");
    EXPECT_EQ(searchCondition("F", SearchKind::Number, "<>-0,25"), "F <> -0.25");
    EXPECT_EQ(searchCondition("F", SearchKind::Number, "***"), "");
}

TEST(SearchSyntax, QuotesKeepWordsTogether) {
    EXPECT_EQ(searchWords(R"(  kırmızı "tükenmez kalem" 0,5)"), QStringList({"kırmızı", "tükenmez kalem", "0,5"}));
}

} // namespace
} // namespace kavrel
