#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "platform/data/database.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// A document that a writer of code gives with lines of a card, a quantity and a price, and the money that its lines
/// are stored with, as the screen's line entry would give them.
struct CodeWritten {
    const char* name;
    int kind;
    /// Of the header beside the account, date and type: its currency and rate.
    Record header;
    std::vector<Record> lines;
    /// Each line's VAT|VATINOUT|CURRCODE|CURREXC|PRICE|CURRPRICE|TOTAL|CURRTOTAL|NETPRICE|VATTOTAL.
    std::vector<const char*> stored;
    /// What the kind's document type says beside the firm's.
    firm::Row type = {};
};

class LineMoney : public TradingTest, public testing::WithParamInterface<CodeWritten> {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        // Rates that differ by way and by card, so that a line shows which it took.
        db().execute("UPDATE STOCK SET VATPURCHASE = 10 WHERE STOCKID = :ID", firm::Pen);
        db().execute("UPDATE EXPREV SET VAT = 8, VATINOUT = 1 WHERE EXPREVID = :ID", firm::Rent);
        insert("FIXTURE", {{"FIXTUREID", 7},
                           {"FIXTURENO", "MASA"},
                           {"FIXTURENAME", "Masa"},
                           {"FIXTURETYPE", 117},
                           {"VATSALES", 20},
                           {"VATPURCHASE", 18},
                           {"VATINOUT", false},
                           {"STATUS", 2}});
    }
};

TEST_P(LineMoney, IsStoredAsTheScreenGivesIt) {
    const CodeWritten& written = GetParam();
    if (!written.type.empty())
        setDocumentType(written.kind, written.type);
    DocumentDraft draft{.kind = written.kind, .origin = DraftOrigin::Import};
    draft.header = {{"ACTID", written.kind < 200 ? firm::Customer : firm::Supplier},
                    {"TRANSDATE", ServerDate()},
                    {"RECEIPTTYPE", firm::typeOf(written.kind)},
                    {"DEPOTID", firm::MainDepot},
                    {"PAYMENTTYPE", 5000}};
    for (const auto& [column, value] : written.header.columns())
        draft.header.set(column, value);
    draft.lines = written.lines;
    const int id = saveDocument(draft).id;
    EXPECT_THAT(rows("SELECT VAT, VATINOUT, CURRCODE, CURREXC, PRICE, CURRPRICE, TOTAL, CURRTOTAL, NETPRICE, VATTOTAL "
                     "FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO",
                     {id}),
                testing::ElementsAreArray(written.stored));
}

Record pens(double quantity, double price, Record besides = {}) {
    return besides.set("STOCKID", firm::Pen).set("QUANTITY", quantity).set("PRICE", price);
}

const Record inDollars{{"CURRCODE", "USD"}, {"CURREXC", 30}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, LineMoney,
    testing::Values(
        CodeWritten{"ASaleTakesTheStocksSalesVat", 101, {}, {pens(3, 10)}, {"20.00|0|TL|1|10|10|30.00|30|10|6.00"}},
        CodeWritten{.name = "AnExportSaleTakesNone",
                    .kind = 101,
                    .lines = {pens(3, 10)},
                    .stored = {"0.00|0|TL|1|10|10|30.00|30|10|0.00"},
                    .type = {{"INVEXPORT", true}}},
        CodeWritten{.name = "AWholesaleTakesThePurchaseVat",
                    .kind = 101,
                    .lines = {pens(3, 10)},
                    .stored = {"10.00|0|TL|1|10|10|30.00|30|10|3.00"},
                    .type = {{"WHOLESALE", true}}},
        CodeWritten{"APurchaseTakesItsPurchaseVat", 201, {}, {pens(3, 10)}, {"10.00|0|TL|1|10|10|30.00|30|10|3.00"}},
        CodeWritten{
            "AVatOfNothingGivenIsKept", 101, {}, {pens(3, 10, {{"VAT", 0}})}, {"0.00|0|TL|1|10|10|30.00|30|10|0.00"}},
        CodeWritten{"AnExpenseTakesItsCardsVatAndWhetherItsPriceHasIt",
                    201,
                    {},
                    {{{"EXPREVID", firm::Rent}, {"QUANTITY", 1}, {"PRICE", 54}}},
                    {"8.00|1|TL|1|54|54|54.00|54|50|4.00"}},
        CodeWritten{"AnAssetSoldTakesItsSalesVat",
                    101,
                    {},
                    {{{"FIXTUREID", 7}, {"QUANTITY", 1}, {"PRICE", 500}}},
                    {"20.00|0|TL|1|500|500|500.00|500|500|100.00"}},
        CodeWritten{"AnAssetBoughtTakesItsPurchaseVat",
                    201,
                    {},
                    {{{"FIXTUREID", 7}, {"QUANTITY", 1}, {"PRICE", 500}}},
                    {"18.00|0|TL|1|500|500|500.00|500|500|90.00"}},
        CodeWritten{"APriceInLiraOfADollarInvoiceGivesItsDollars",
                    101,
                    inDollars,
                    {pens(3, 300)},
                    {"20.00|0|USD|30|300|10|900.00|30|300|180.00"}},
        // What is owed is the dollars rounded to the cent: 10.005 is 10.01.
        CodeWritten{"APriceInDollarsAloneGivesItsLiraAtTheHalfCent",
                    101,
                    inDollars,
                    {{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"CURRPRICE", 3.335}}},
                    {"20.00|0|USD|30|100.1|3.335|300.30|10.005|100.1|60.06"}},
        CodeWritten{"ALineInLiraOfADollarInvoice",
                    101,
                    inDollars,
                    {pens(1, 50, {{"CURRCODE", "TL"}})},
                    {"20.00|0|TL|1|50|50|50.00|50|50|10.00"}},
        CodeWritten{"APriceInTheCurrencyOfALiraInvoice",
                    101,
                    {},
                    {{{"STOCKID", firm::Pen}, {"QUANTITY", 2}, {"CURRPRICE", 12.5}}},
                    {"20.00|0|TL|1|12.5|12.5|25.00|25|12.5|5.00"}}),
    [](const testing::TestParamInfo<CodeWritten>& info) { return std::string(info.param.name); });

/// An export sale that an import gives with its freight and insurance, and no line's share of them: each line carries
/// its share in proportion to its total, as the invoice screen gives them as it saves.
TEST_F(TradingTest, AnExportSaleByCodeSharesItsFreightOverItsLines) {
    setDocumentType(101, {{"INVEXPORT", true}});
    DocumentDraft draft{.kind = 101, .origin = DraftOrigin::Import};
    draft.header = {{"ACTID", firm::Customer},    {"TRANSDATE", ServerDate()}, {"RECEIPTTYPE", firm::typeOf(101)},
                    {"DEPOTID", firm::MainDepot}, {"PAYMENTTYPE", 5000},       {"INCOTERMS", "CIF"},
                    {"TRANSPORTAMOUNT", 30},      {"INSURANCEAMOUNT", 10}};
    draft.lines = {pens(3, 100), {{"STOCKID", firm::Notebook}, {"QUANTITY", 1}, {"PRICE", 100}}};
    const int id = saveDocument(draft).id;
    EXPECT_THAT(rows("SELECT TOTAL, FOBTOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO", {id}),
                testing::ElementsAre("300.00|30", "100.00|10"));

    // A writer that gives the shares keeps them.
    draft.lines[0]["FOBTOTAL"] = 40;
    draft.lines[1]["FOBTOTAL"] = 0;
    const int given = saveDocument(draft).id;
    EXPECT_THAT(rows("SELECT FOBTOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO", {given}),
                testing::ElementsAre("40", "0"));
}

} // namespace
} // namespace kavrel
