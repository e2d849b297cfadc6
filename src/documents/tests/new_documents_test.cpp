#include "documents/defaults/new_documents.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

constexpr int Piece = 1, Kilogram = 2;

/// The columns of the record that `expected` names, as "COLUMN=value", for a readable difference.
QStringList valuesOf(const Record& record, const Record& expected) {
    QStringList values;
    for (const auto& [column, value] : expected.columns()) {
        const Value& found = record[column];
        const bool isDay = found.kind() == Value::Kind::DateTime;
        values << column + '=' + (isDay ? found.toDate().toString(Qt::ISODate) : found.toString());
    }
    return values;
}

QStringList expectedOf(const Record& expected) {
    QStringList values;
    for (const auto& [column, value] : expected.columns())
        values << column + '=' + value.toString();
    return values;
}

class NewDocuments : public TradingTest {
protected:
    NewDocuments() {
        db().execute("UPDATE ACT SET PAYMENTDAY = 30 WHERE ACTID = :ID", firm::Customer);
        db().execute("UPDATE STOCK SET VATPURCHASE = 8 WHERE STOCKID = :ID", firm::Notebook);
        db().execute("UPDATE ACT SET INVOICEITEMDISCRATE1 = 5 WHERE ACTID = :ID", firm::OtherCustomer);
    }

    static QDateTime day(int month, int date) { return {QDate(2026, month, date), {}}; }
};

TEST_F(NewDocuments, AHeaderTakesTheSettingsOfItsKindItsTypeAndItsAccount) {
    struct Case {
        const char* name;
        int kind;
        Record given;
        Record expected;
        std::function<void()> setUp = {}; ///< kept for the cases after it
    };
    const Case cases[] = {
        {"a sale to a customer who pays in 30 days",
         101,
         {{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}},
         {{"TRANSTYPE", 101},
          {"RECEIPTTYPE", firm::typeOf(101)},
          {"DEPOTID", firm::MainDepot},
          {"PAYMENTTYPE", 5000},
          {"TAXNO", "1234567890"},
          {"TAXOFFICE", "Çankaya"},
          {"DUEDAY", 30},
          {"DUEDATE", "2026-12-31"},
          {"DUEOPSDATE", "2026-12-31"},
          {"CURRCODE", "TL"},
          {"CURRDATE", "2026-12-01"},
          {"CURREXC", 1}}},
        {"what the draft gives stays, and the due date follows its days",
         101,
         {{"ACTID", firm::Customer},
          {"TRANSDATE", day(12, 1)},
          {"DUEDAY", 10},
          {"DEPOTID", firm::BranchDepot},
          {"PAYMENTTYPE", 5001}},
         {{"DUEDAY", 10}, {"DUEDATE", "2026-12-11"}, {"DEPOTID", firm::BranchDepot}, {"PAYMENTTYPE", 5001}}},
        {"a due date given counts its days from the document's date, as one typed on the screen",
         101,
         {{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}, {"DUEDATE", day(12, 21)}},
         {{"DUEDAY", 20}, {"DUEDATE", "2026-12-21"}, {"DUEOPSDATE", "2026-12-21"}}},
        {"an order falls due from its delivery",
         103,
         {{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}, {"DELIVERYDATE", day(12, 10)}},
         {{"DUEDAY", 30}, {"DUEDATE", "2027-01-09"}}},
        {"a sales return takes no days to pay",
         104,
         {{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}},
         {{"DUEDAY", 0}, {"DUEDATE", "2026-12-01"}}},
        {"a purchase of a type paid at once into its cash box, with its description",
         201,
         {{"ACTID", firm::Supplier}, {"TRANSDATE", day(12, 1)}},
         {{"PAYMENTTYPE", 5001},
          {"CASHID", firm::CashBox},
          {"DESCRIPTION", "Peşin alım"},
          {"DEPOTID", firm::BranchDepot},
          {"TAXNO", "3456789012"}},
         [] {
             setDocumentType(201, {{"PAYMENTTYPE", 5001},
                                   {"CASHID", firm::CashBox},
                                   {"DEFAULTDESC", "Peşin alım"},
                                   {"DEPOTID", firm::BranchDepot}});
         }},
        {"without a type, the company's settings of the kind",
         102,
         {{"RECEIPTTYPE", 0}, {"TRANSDATE", day(12, 1)}},
         {{"PAYMENTTYPE", 5001}, {"DEPOTID", firm::BranchDepot}, {"DUEDAY", 0}},
         [] {
             setParameter("PAYMENTTYPE_102", "5001");
             setParameter("DEPOTID_102", QString::number(firm::BranchDepot));
         }},
        {"an account in dollars",
         101,
         {{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}},
         {{"CURRCODE", "USD"}, {"CURREXC", firm::UsdRate}},
         [] {
             db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTID = :ID", firm::Customer);
             // The day's own rate, whatever period the log-on is in.
             db().execute("INSERT INTO GLBCURRTRANS (CURRCODE, CURRDATE, CURRBUY, CURRSELL, CURREFFBUY, CURREFFSELL) "
                          "SELECT 'USD', :DAY, 40, 40, 40, 40 WHERE NOT EXISTS (SELECT 1 FROM GLBCURRTRANS WHERE "
                          "CURRCODE = 'USD' AND CURRDATE = :DAY)",
                          day(12, 1));
         }},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        if (tried.setUp)
            tried.setUp();
        Record header = tried.given;
        completeNewHeader(tried.kind, header);
        EXPECT_EQ(valuesOf(header, tried.expected), expectedOf(tried.expected));
    }
}

TEST_F(NewDocuments, ALineTakesItsHeaderAndTheCardOfItsStock) {
    struct Case {
        const char* name;
        int kind;
        Record header;
        Record given;
        Record expected;
    };
    const Record sale{{"ACTID", firm::Customer}, {"TRANSDATE", day(12, 1)}};
    const Case cases[] = {
        {"a sale of a pen at the sales price",
         101,
         sale,
         {{"STOCKID", firm::Pen}},
         {{"UNITID", Piece},
          {"VAT", 20},
          {"DEPOTID", firm::MainDepot},
          {"QUANTITY", 1},
          {"CURRPRICE", 10},
          {"PRICE", 10},
          {"PRICETYPEID", firm::SalesPrices},
          {"CURRCODE", "TL"},
          {"VATINOUT", false},
          {"DUEDATE", "2026-12-31"}}},
        {"a customer's own discount",
         101,
         {{"ACTID", firm::OtherCustomer}},
         {{"STOCKID", firm::Pen}},
         {{"CURRPRICE", 10}, {"DISCOUNT1", 5}, {"STOCKPRICETYPEID", firm::SalesPrices}}},
        {"a discount that the line gives stays",
         101,
         {{"ACTID", firm::OtherCustomer}},
         {{"STOCKID", firm::Pen}, {"DISCOUNT1", 2}},
         {{"DISCOUNT1", 2}}},
        {"a purchase takes the purchase rate, and keeps the quantity and price given",
         201,
         {{"ACTID", firm::Supplier}, {"TRANSDATE", day(12, 1)}},
         {{"STOCKID", firm::Notebook}, {"QUANTITY", 3}, {"CURRPRICE", 14}},
         {{"VAT", 8}, {"QUANTITY", 3}, {"PRICE", 14}}},
        {"a sales return takes the sales rate, though the goods come in",
         104,
         sale,
         {{"STOCKID", firm::Notebook}},
         {{"VAT", 10}}},
        {"a purchase return takes the purchase rate, though the goods go out",
         204,
         {{"ACTID", firm::Supplier}},
         {{"STOCKID", firm::Notebook}},
         {{"VAT", 8}}},
        {"an export sale has no VAT",
         101,
         {{"ACTID", firm::Customer}, {"EXPORTENTRY", true}},
         {{"STOCKID", firm::Pen}},
         {{"VAT", 0}}},
        {"what the line gives stays",
         101,
         {{"ACTID", firm::Customer}, {"DEPOTID", firm::BranchDepot}},
         {{"STOCKID", firm::Paper}, {"VAT", 1}, {"UNITID", Kilogram}, {"PRICE", 35}},
         {{"VAT", 1}, {"DEPOTID", firm::BranchDepot}, {"PRICE", 35}, {"CURRPRICE", 35}}},
        {"a price in dollars under a header in dollars",
         101,
         {{"ACTID", firm::Customer}, {"CURRCODE", "USD"}, {"CURREXC", firm::UsdRate}},
         {{"STOCKID", firm::Pen}, {"CURRPRICE", 2}},
         {{"CURRCODE", "USD"}, {"PRICE", 80}}},
        {"a line without a stock takes only its header",
         101,
         sale,
         {{"DESCRIPTION", "Nakliye"}, {"PRICE", 50}},
         {{"DEPOTID", firm::MainDepot}, {"QUANTITY", Value()}, {"CURRPRICE", 50}}},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        Record header = tried.header;
        completeNewHeader(tried.kind, header);
        Record line = tried.given;
        completeNewLine(tried.kind, header, line);
        EXPECT_EQ(valuesOf(line, tried.expected), expectedOf(tried.expected));
    }
}

} // namespace
} // namespace kavrel
