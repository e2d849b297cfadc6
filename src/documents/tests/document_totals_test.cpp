#include "documents/totals/document_totals.h"

#include "core/data/transactions.h"
#include "documents/saving/document_save.h"
#include "documents/tests/support/loose_document.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using DocumentTotals = CompanyTest;

TEST_F(DocumentTotals, FillEveryDerivedFieldOfAForeignInvoice) {
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 77}, {"SHIPPINGVAT", 20}});
    LooseDocument invoice({{"RECEIPTTYPE", 77},
                           {"CURRCODE", "USD"},
                           {"CURREXC", 40},
                           {"ROTATECURRTOTAL", 0.25},
                           {"CURRCODESHIPPING", "USD"},
                           {"CURRSHIPPING", 2.5},
                           {"DISCOUNT1", 10},
                           {"TAKEUPMULT", 5},
                           {"TAKEUPDIV", 10},
                           {"STOPAJRATE", 1},
                           {"DUEDATE", QDate(2026, 3, 11)}});
    invoice.addLine({{"QUANTITY", 4}, {"TOTAL", 1200}, {"VAT", 20}, {"VATINOUT", true}, {"CURREXC", 40}});
    invoice.addLine({{"QUANTITY", 2},
                     {"TOTAL", 800},
                     {"VAT", 10},
                     {"DISCOUNT1", 50},
                     {"TAXPRIVATE", 25},
                     {"BABSCHECK", true},
                     {"TAKEUPMULTITEM", 2},
                     {"TAKEUPDIVITEM", 10},
                     {"DUEDATE", QDate(2026, 3, 31)}});

    ToplamlariHesapla(invoice.header, invoice.lines, true);

    EXPECT_THAT(rowsOf(invoice.lines, "NETPRICE;NETTOTAL;TAXPRIVATETOTAL;VATTOTAL;TAKEUPTAXSUMITEM;DUEDATE"),
                ElementsAre("225|900|0|180|0|11.03", "180|360|90|45|9|31.03"));
    EXPECT_THAT(rowsOf(invoice.lines, "DISCOUNTTOTAL;DISCOUNTCURRTOTAL;DISCOUNTTOTALOUTVAT"),
                ElementsAre("120|3|100", "440|440|440"));
    EXPECT_EQ(
        valuesOf(invoice.header, "PRODUCTSUM;DISCOUNTSUM;BREAKTOTAL;SHIPPING;VATSUM;TAXPRIVATESUM;TAKEUPTAXSUM;STOPAJ"),
        "2000|560|1440|100|245|90|131.5|20");
    EXPECT_EQ(valuesOf(invoice.header, "TOTAL;CURRTOTAL;BABSTOTAL;DUEDATE"), "1543.5|38.8375|1183.5|19.03");
    EXPECT_EQ(valuesOf(invoice.header, "BREAKTOTALOUTVAT;PRODUCTSUMOUTVAT;DISCOUNTSUMOUTVAT"), "1260|1750|490");
}

TEST_F(DocumentTotals, AShippingInAThirdCurrencyIsNotAskedForWhileTheSaveHoldsTheDatabase) {
    LooseDocument invoice({{"CURRCODE", "USD"}, {"CURREXC", 40}, {"CURRCODESHIPPING", "EUR"}, {"CURRSHIPPING", 10}});
    invoice.addLine({{"QUANTITY", 1}, {"TOTAL", 100}});
    const auto inASave = [&] { inTransaction([&] { ToplamlariHesapla(invoice.header, invoice.lines); }); };
    EXPECT_THROW(inASave(), SaveRefused) << "a shipping without its rate is not dropped from the total";
    EXPECT_EQ(valuesOf(invoice.header, "SHIPPING;TOTAL"), "0|0");

    insert("GLBCURRTRANS", {{"CURRCODE", "EUR"}, {"CURRDATE", QDate(2026, 2, 27)}, {"CURRBUY", 45}, {"CURRSELL", 45}});
    inASave();
    EXPECT_EQ(valuesOf(invoice.header, "SHIPPING;TOTAL"), "450|550");
}

TEST_F(DocumentTotals, AProducerReceiptReportsItsGrossAmountToTheTaxOffice) {
    for (const auto& [formCode, reported] : {std::pair{101, "1080"}, {219, "1000"}}) {
        LooseDocument invoice({{"DISCOUNT1", 10}});
        invoice.Tag = formCode;
        invoice.addLine({{"QUANTITY", 1}, {"TOTAL", 1000}, {"VAT", 20}});
        ToplamlariHesapla(invoice.header, invoice.lines, true);
        EXPECT_EQ(valuesOf(invoice.header, "TOTAL;BABSTOTAL"), QString("1080|") + reported) << formCode;
    }
}

TEST_F(DocumentTotals, PostOnlyTheLinesThatChangeAndKeepTheCursor) {
    LooseDocument invoice;
    invoice.lines.declare("CARDID", ftInteger);
    for (const int stockId : {1, 2, 0})
        invoice.addLine({{"STOCKID", stockId}, {"QUANTITY", 1}, {"TOTAL", 100}, {"VAT", 20}});
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_EQ(valuesOf(invoice.header, "PRODUCTSUM;VATSUM"), "300|40") << "a line without a card has no VAT";

    int posts = 0;
    invoice.lines.AfterPost += [&] { ++posts; };
    invoice.lines.First();
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_EQ(posts, 0);

    invoice.header["DISCOUNT1"] = 10;
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(invoice.lines.RecNo(), 1);

    SonSatiraGit = true;
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_EQ(invoice.lines.RecNo(), 3);
    EXPECT_FALSE(SonSatiraGit);

    // A calculation that fails on a field the lines lack still takes a barcode's line to the end.
    invoice.lines.First();
    invoice.lines.removeField(invoice.lines["TAXPRIVATE"]);
    SonSatiraGit = true;
    EXPECT_ANY_THROW(ToplamlariHesapla(invoice.header, invoice.lines));
    EXPECT_EQ(invoice.lines.RecNo(), 3);
    EXPECT_FALSE(SonSatiraGit);

    invoice.header["DISCOUNT1"] = 0;
    invoice.header.Post();
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_EQ(valuesOf(invoice.header, "DISCOUNTSUM"), "20") << "a stored header is left alone";
}

TEST_F(DocumentTotals, InterestIsSpreadOnceAndCanBeTakenOutAgain) {
    LooseDocument invoice({{"INTEREST", 100}});
    invoice.addLine({{"QUANTITY", 3}, {"PRICE", 200}, {"TOTAL", 600}});
    invoice.addLine({{"QUANTITY", 1}, {"PRICE", 400}, {"TOTAL", 400}});
    for (int pass = 0; pass < 3; ++pass)
        ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_THAT(rowsOf(invoice.lines, "PRICE;TOTAL;INTERESTRATE"), ElementsAre("220|660|0.1", "440|440|0.1"));
    EXPECT_EQ(valuesOf(invoice.header, "TOTAL"), "1100");

    invoice.header["INTEREST"] = 0;
    ToplamlariHesapla(invoice.header, invoice.lines);
    EXPECT_THAT(rowsOf(invoice.lines, "PRICE;TOTAL"), ElementsAre("200|600", "400|400"));
}

} // namespace
} // namespace kavrel
