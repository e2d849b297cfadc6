// Random documents go through the calculator, the posting engine and the voucher, which must all agree.
#include "core/numbers/rounding.h"
#include "documents/totals/document_totals.h"
#include "posting/engine/posting_engine.h"
#include "posting/vouchers/document_vouchers.h"
#include "tests/support/trading/trading_test.h"

#include <random>

namespace kavrel {
namespace {

using namespace firm;

class GeneratedDocuments : public TradingTest {
protected:
    int upTo(int most) { return std::uniform_int_distribution(0, most)(random); }
    bool sometimes() { return upTo(2) == 0; }
    double money(int most) { return upTo(most * 100) / 100.0; }
    int oneOf(const std::vector<int>& choices) { return choices[upTo(static_cast<int>(choices.size()) - 1)]; }

    Row anyHeader(int kind) {
        Row header{{"ACTID", Customer}, {"CASHID", CashBox}, {"PAYMENTTYPE", sometimes() ? 5001 : 5000}};
        const Row features[] = {
            {{"CURRCODE", "USD"}, {"CURREXC", 40.1234}},
            {{"DISCOUNT1", upTo(15)}, {"DISCOUNTTOTAL1", money(3)}},
            {{"TAKEUPMULT", 1 + upTo(8)}, {"TAKEUPDIV", 10}},
            {{"STOPAJRATE", 1 + upTo(4)}},
            {{"SHIPPING", money(50)}},
            {{"ROTATETOTAL", money(1) - 0.5}},
        };
        for (const Row& feature : features)
            if (sometimes())
                header.insert(header.end(), feature.begin(), feature.end());
        if (kind < 800)
            header.emplace_back("CURRCODESHIPPING", "TL");
        return header;
    }

    std::vector<Row> anyLines(int kind) {
        std::vector<Row> lines(1 + upTo(6));
        const bool vatIncluded = sometimes();
        for (Row& line : lines)
            line = {kind < 800 ? Row::value_type("STOCKID", oneOf({Pen, Notebook, Paper}))
                               : Row::value_type("EXPREVID", Rent),
                    {"QUANTITY", 1 + upTo(40) / 4.0},
                    {"PRICE", 10 + money(sometimes() ? 20'000 : 50)},
                    {"VAT", oneOf({0, 1, 10, 20})},
                    {"VATINOUT", vatIncluded},
                    {"DISCOUNT1", sometimes() ? upTo(20) : 0}};
        return lines;
    }

    std::mt19937 random{11};
};

TEST_F(GeneratedDocuments, AddUpAndGiveBalancedVouchers) {
    for (int round = 0; round < 120; ++round) {
        const int kind = oneOf({101, 104, 201, 204, 802, 803});
        SCOPED_TRACE(testing::Message() << "round " << round << ", kind " << kind);
        session().edefterSirketi = kind < 800 && sometimes();
        setDocumentType(kind, {{"DISCOUNTACCID", sometimes() ? account("611.001") : 0},
                               {"SHIPPINGVAT", oneOf({0, 20})},
                               {"TAKEACCID", account("360.001")}});
        StoredDocument document(kind, anyHeader(kind), anyLines(kind));
        DataSet &header = document.header, &lines = document.lines;
        header.Edit();
        ToplamlariHesapla(header, lines);
        header.Post();
        const auto of = [&](const char* column) { return header[column].AsFloat(); };

        EXPECT_NEAR(lines.sum("TOTAL"), of("PRODUCTSUM"), 0.001);
        EXPECT_NEAR(lines.sum("DISCOUNTTOTAL"), of("DISCOUNTSUM"), 0.001);
        const double added = of("VATSUM") + of("SHIPPING") + of("ROTATETOTAL") - of("TAKEUPTAXSUM") - of("STOPAJ");
        EXPECT_NEAR(lines.sum("NETTOTAL") + added, of("TOTAL"), 0.01 * lines.rowCount() + 0.001);

        const double owed = balanceOf("120.001"), inCash = balanceOf("100.001");
        postDocument(document.root);
        ASSERT_TRUE(FisParaMuhasebe(document.root, true));
        if (kind < 800) {
            const double moved = balanceOf("120.001") - owed + balanceOf("100.001") - inCash;
            EXPECT_EQ(SimpleRoundTo(std::abs(moved)), of("TOTAL"));
        }
    }
}

} // namespace
} // namespace kavrel
