// Random documents go through the calculator, the posting engine and the voucher, which must all agree.
#include "core/numbers/rounding.h"
#include "documents/totals/document_totals.h"
#include "forms/base/form_ports.h"
#include "posting/engine/posting_engine.h"
#include "posting/vouchers/document_vouchers.h"
#include "tests/support/database/document_seeding.h"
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

    /// Of every card that the documents touch, and the goods on hand.
    static QStringList balances() {
        QStringList all;
        for (const char* card : {"120.001", "320.001", "100.001", "770.001", "602.001"})
            all += QString("%1 %2").arg(card).arg(balanceOf(card));
        for (const char* stock : {"KALEM", "DEFTER", "KAGIT"})
            all += QString("%1 %2").arg(stock).arg(onHand(stock));
        return all;
    }

    static QStringList stockOf(int kind, int id) {
        return rows("SELECT STOCKID, QENTRY, QEXIT, TOTAL FROM STOCKTRANS WHERE ROOT = :ROOT AND ROOTID = :ID "
                    "ORDER BY ITEMNO",
                    {kind, id});
    }

    std::mt19937 random{11};
};

/// A dollar invoice with a line discount, a header discount, shipping with its VAT and a rounding, worked by hand:
/// the header discount of 5 goes to the lines by what their own discounts left (33.345 and 62.93 of 96.27), the
/// shipping joins the 20 % rate, and the voucher's rounding goes to the sales account.
TEST_F(GeneratedDocuments, AnInvoiceWorkedByHand) {
    setDocumentType(101, {{"DISCOUNTACCID", account("611.001")}, {"SHIPPINGVAT", 20}});
    StoredDocument invoice(101,
                           {{"ACTID", Customer},
                            {"CURRCODE", "USD"},
                            {"CURREXC", 40.1234},
                            {"DISCOUNTTOTAL1", 5},
                            {"SHIPPING", 25},
                            {"CURRCODESHIPPING", "TL"},
                            {"ROTATETOTAL", -0.03}},
                           {{{"STOCKID", Pen}, {"QUANTITY", 3}, {"PRICE", 12.35}, {"VAT", 20}, {"DISCOUNT1", 10}},
                            {{"STOCKID", Notebook}, {"QUANTITY", 7}, {"PRICE", 8.99}, {"VAT", 10}}});
    seedDocuments([&] {
        invoice.header.Edit();
        ToplamlariHesapla(invoice.header, invoice.lines);
        invoice.header.Post();
    });

    EXPECT_THAT(rows("SELECT TOTAL, DISCOUNTTOTAL, NETTOTAL, VATTOTAL FROM INVOICEITEM ORDER BY ITEMNO"),
                testing::ElementsAre("37.05|5.44|31.61|6.32", "62.93|3.27|59.66|5.97"));
    EXPECT_THAT(rows("SELECT PRODUCTSUM, DISCOUNTSUM, BREAKTOTAL, VATSUM, TOTAL, ROUND(CURRTOTAL, 4) FROM INVOICE"),
                testing::ElementsAre("99.98|8.71|91.27|17.29|133.53|3.328"));

    postDocument(invoice.root);
    EXPECT_THAT(movementsOf(101, invoice.id()), testing::ElementsAre("ACT 120.001 B 133.53 3522"));
    EXPECT_THAT(rows("SELECT CURRDEBIT FROM ACTTRANS"), testing::ElementsAre("3.33"));
    ASSERT_TRUE(FisParaMuhasebe(invoice.root, true));
    EXPECT_EQ(voucherOf(101, invoice.id()).join("; "),
              "120.001 B 133.53; 611.001 B 8.71; 602.002 A 25; 391.020 A 11.32; 600.001 A 99.95; 391.010 A 5.97");
}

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
        seedDocuments([&] {
            header.Edit();
            ToplamlariHesapla(header, lines);
            header.Post();
        });
        const auto of = [&](const char* column) { return header[column].AsFloat(); };

        EXPECT_NEAR(lines.sum("TOTAL"), of("PRODUCTSUM"), 0.001);
        EXPECT_NEAR(lines.sum("DISCOUNTTOTAL"), of("DISCOUNTSUM"), 0.001);
        const double added = of("VATSUM") + of("SHIPPING") + of("ROTATETOTAL") - of("TAKEUPTAXSUM") - of("STOPAJ");
        EXPECT_NEAR(lines.sum("NETTOTAL") + added, of("TOTAL"), 0.005);

        const QStringList before = balances();
        const double owed = balanceOf("120.001"), inCash = balanceOf("100.001");
        postDocument(document.root);
        const QStringList movements = movementsOf(kind, document.id()), stock = stockOf(kind, document.id());
        postDocument(document.root);
        EXPECT_EQ(movementsOf(kind, document.id()), movements);
        EXPECT_EQ(stockOf(kind, document.id()), stock);
        if (kind < 800) {
            const double moved = balanceOf("120.001") - owed + balanceOf("100.001") - inCash;
            EXPECT_EQ(SimpleRoundTo(std::abs(moved)), of("TOTAL"));
        }

        ASSERT_TRUE(FisParaMuhasebe(document.root, true));
        EXPECT_THAT(rows("SELECT SUM(DEBIT) - SUM(CREDIT) FROM ACCRECEIPTITEM WHERE ROOT = :ROOT AND ROOTID = :ID",
                         {kind, document.id()}),
                    testing::ElementsAre("0.00"));
        postingUndo->EntegreGeriAl(kind, document.id(), moneyAndItemMovements + QStringList{"STOCKTRANS"});
        EXPECT_EQ(balances(), before);
        postDocument(document.root);
    }
}

} // namespace
} // namespace kavrel
