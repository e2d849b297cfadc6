#include "posting/engine/posting_engine.h"
#include "posting/vouchers/document_vouchers.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

constexpr int Stocks = 1000, FirstStock = 1000;

struct Firm : TradingTest {
    void TestBody() override {}
};

void addStocks() {
    std::vector<firm::Row> stocks, accounts;
    for (int id = FirstStock; id < FirstStock + Stocks; ++id) {
        stocks.push_back({{"STOCKID", id}, {"STOCKNO", QString::number(id)}});
        accounts.push_back({{"STOCKID", id}, {"TRANSTYPE", 3701}, {"ACCID", firm::account("600.001")}});
    }
    firm::insertAll("STOCK", stocks);
    firm::insertAll("STOCKCARDACC", accounts);
}

/// A hundred days of movements for each stock, and as many for the customer.
void addHistory() {
    for (const auto& [card, id] : {std::pair<QString, QString>("STOCK", "S.STOCKID"), {"ACT", "61"}}) {
        db().execute(QString(R"(
            INSERT INTO %1TRANS (COMPANYID, CPERIODID, %1ID, TRANSDATE, ITEMNO, ROOT, ROOTID)
            SELECT 11, 12, %2, DATEADD(DAY, 999 - D.STOCKID, CAST(GETDATE() AS DATE)), S.STOCKID, 0, S.STOCKID * D.STOCKID
            FROM STOCK S, STOCK D WHERE S.STOCKID >= 1000 AND D.STOCKID BETWEEN 1000 AND 1099)")
                         .arg(card, id));
        db().execute("UPDATE STATISTICS " + card + "TRANS");
    }
}

void measure(const QString& name, int lineCount, int runs) {
    std::vector<firm::Row> lines;
    for (int i = 0; i < lineCount; ++i)
        lines.push_back({{"STOCKID", FirstStock + i}, {"QUANTITY", 2}, {"PRICE", 10}, {"VAT", 20}});
    std::optional<StoredDocument> invoice;
    const auto store = [&] { invoice.emplace(101, firm::Row{{"ACTID", firm::Customer}}, lines); };
    report(name + ".movements",
           medianMilliseconds(
               runs, [&] { postDocument(invoice->root); }, store),
           "ms");
    report(name + ".again", medianMilliseconds(runs, [&] { postDocument(invoice->root); }), "ms");
    report(name + ".voucher",
           medianMilliseconds(
               runs, [&] { FisParaMuhasebe(invoice->root, true); }, store),
           "ms");
}

const Benchmark posting{"posting", [] {
                            Firm firm;
                            addStocks();
                            measure("posting.10_lines", 10, 15);
                            measure("posting.1000_lines", Stocks, 3);
                            addHistory();
                            measure("posting.10_lines_after_100k", 10, 15);
                        }};

} // namespace
} // namespace kavrel::bench
