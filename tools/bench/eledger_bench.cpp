#include "core/data/queries.h"
#include "edocuments/eledger/ledger_document.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

/// A month (of company 11, period 12) of 10,000 vouchers of ten lines each, read from the journal and written as its
/// e-ledger.
class Month : CompanyTest {
public:
    static constexpr int Lines = 10;

    Month() {
        for (int account = 0; account < Lines; ++account)
            insert("ACC", {{"ACCID", 90100 + account},
                           {"ACCNO", QString("%1.01").arg(100 + account)},
                           {"ACCNAME", QString("Hesap %1").arg(account)}});
        DirectStatement server(db().address(), "SELECT 1");
        server.command(R"sql(
            SET session_replication_role = replica;
            INSERT INTO dbo."ACCRECEIPT" ("COMPANYID", "CPERIODID", "RECEIPTID", "RECEIPTNO", "ACCBOOKNO",
                                          "DESCRIPTION", "STATUS", "DEBIT", "CREDIT", "TRANSDATE")
            SELECT 11, 12, n, 'M' || n, n, 'Fiş ' || n, 2, 5000, 5000,
                   DATE '2026-03-01' + ((n - 1) * 31 / 10000) * INTERVAL '1 day'
            FROM generate_series(1, 10000) n;
            INSERT INTO dbo."ACCRECEIPTITEM" ("COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO", "ACCID", "MAINCODE1",
                                              "ROOT", "DEBIT", "CREDIT", "DESCRIPTION")
            SELECT 11, 12, v, l, 90099 + l, '' || (99 + l), 0, CASE WHEN l <= 5 THEN 1000 ELSE 0 END,
                   CASE WHEN l > 5 THEN 1000 ELSE 0 END, 'Satır ' || l
            FROM generate_series(1, 10000) v, generate_series(1, 10) l;
            SET session_replication_role = DEFAULT;
            ANALYZE dbo."ACCRECEIPT", dbo."ACCRECEIPTITEM")sql");
        for (int account = 0; account < Lines; ++account)
            insert("ACC", {{"ACCID", 90200 + account},
                           {"ACCNO", QString::number(100 + account)},
                           {"ACCNAME", QString("Ana %1").arg(account)}});
    }

    double milliseconds() {
        return millisecondsOf([this] {
            std::vector<LedgerRow> rows;
            reading = millisecondsOf([&rows] { rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31}); });
            const LedgerBook book = buildLedger(readLedgerCompany(), {2026, 3, 1}, {2026, 3, 31}, rows);
            lines = qint64(rows.size());
            megabytes = double(book.xml.size()) / 1e6;
            if (ledgerAmount(book.debit) != "50000000.00" || book.debit != book.credit)
                throw Error("The ledger's totals are not the books'.");
        });
    }

    qint64 lines = 0;
    double reading = 0;
    double megabytes = 0;

private:
    void TestBody() override {}
};

const Benchmark ledger{"eledger.month", [] {
                           Month month;
                           report("eledger.month.100000", month.milliseconds(), "ms");
                           report("eledger.month.100000.reading", month.reading, "ms");
                           report("eledger.month.lines", double(month.lines), "count");
                           report("eledger.month.megabytes", month.megabytes, "MB");
                       }};

} // namespace
} // namespace kavrel::bench
