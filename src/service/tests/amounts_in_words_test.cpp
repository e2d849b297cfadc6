#include "service/worker/amounts_in_words.h"
#include "tests/support/company/company_test.h"

#include <gtest/gtest.h>

namespace kavrel::service {
namespace {

using WorkerWords = CompanyTest;

TEST_F(WorkerWords, RunTheWordsAndTheUnitNamesOnAsTheWorkersTemplatesPrintThem) {
    const struct {
        const char* currency;
        double amount;
        const char* words;
    } cases[] = {
        {"TL", 1000, "BİNTL"},
        {"TL", 1001, "BİNBİRTL"},
        {"TL", 2000, "İKİBİNTL"},
        {"TL", 1'000'000, "BİRMİLYONTL"},
        {"TL", 12.50, "ONİKİTLELLİKR"},
        {"TL", 211'101.07, "İKİYÜZONBİRBİNYÜZBİRTLYEDİKR"},
        {"", 12.50, "ONİKİ . ELLİ YKR. "},
        {"YOK", 0.05, " . BEŞ YKR. "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TotalToStrParaBirim(c.currency, c.amount), c.words) << c.currency << ' ' << c.amount;
    EXPECT_EQ(TotalToStr(3), "ÜÇ . ") << "the worker's default currency is none";
    EXPECT_EQ(TotalToStrParaBirim("TL", 1e13), "Çevrim Hatası");
}

TEST_F(WorkerWords, WriteEnglishWordsWithTheUnitNamesOfTheCurrencyGiven) {
    EXPECT_EQ(RakamToYaziEng({}, 44), "FORTY-FOUR");
    EXPECT_EQ(RakamToYaziEng("USD", 12.5), "TWELVEDOLARFIFTY SENT");
    EXPECT_EQ(RakamToYaziEng("YOK", 3.01), "THREEONE YKR. ");
}

} // namespace
} // namespace kavrel::service
