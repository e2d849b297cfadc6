#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

constexpr int Lines = 1000;

struct Firm : TradingTest {
    void TestBody() override {}
};

/// Through the real screen, by keys, until it is painted again.
const Benchmark longInvoice{
    "invoice", [] {
        const Firm firm;
        std::vector<firm::Row> lines(Lines, {{"ACTIONCODE", "STOCK"},
                                             {"STOCKID", firm::Paper},
                                             {"UNITID", 2},
                                             {"QUANTITY", 0.1},
                                             {"PRICE", 40},
                                             {"CURRPRICE", 40},
                                             {"VAT", 20}});
        const StoredDocument stored(101, {{"ACTID", firm::Customer}, {"CURRDATE", QDate::currentDate()}}, lines);
        CardDriver invoice = openDocuments(101);
        report("invoice.open_1000_lines", millisecondsOf([&] { invoice.change(); }), "ms");
        // A discount on the whole invoice makes every line depend on every other.
        for (const QString name : {"invoice", "invoice.discounted"}) {
            int quantity = 1;
            report(name + ".change_line",
                   medianMilliseconds(
                       9, [&] { invoice.press("Down"); },
                       [&] { invoice.clickCell("DBGDetail", 2, "QUANTITY").type(QString::number(++quantity)); }),
                   "ms");
            report(name + ".add_line",
                   medianMilliseconds(
                       9, [&] { invoice.press("Down"); },
                       [&] {
                           invoice.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "2"}});
                       }),
                   "ms");
            report(name + ".choose_stock", millisecondsOf([&] { invoice.type("KALEM\n"); }), "ms");
            invoice.enter({{"DISCOUNTTOTAL1", "100"}});
        }
        // A single save of a thousand lines spreads widely with the machine's load. The first save stores what was
        // typed above; each measured one follows a change of a line, as saving again after a correction does.
        const auto save = [&] {
            if (invoice.save().editing())
                throw Error("The invoice was not saved.");
        };
        save();
        int quantity = 1;
        report("invoice.save_1000_lines",
               medianMilliseconds(
                   5, save,
                   [&] { invoice.change().clickCell("DBGDetail", 2, "QUANTITY").type(QString::number(++quantity)); }),
               "ms");
    }};

} // namespace
} // namespace kavrel::bench
