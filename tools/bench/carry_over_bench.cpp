#include "admin/balances/balance_repair.h"
#include "admin/carry_over/carry_over.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

struct Firm : TradingTest {
    void TestBody() override {}
};

struct Silent final : carry_over::Listener {
    void begin(const QString&, int) override {}
    void advance(const QString&) override {}
    bool askStop(const QString&) override { return false; }
    bool ask(const QString&) override { return false; }
    void tell(const QString&) override {}
};

/// A year of 1,000,000 movements: 400,000 of 1,000 current accounts, 400,000 of 500 stocks in 5 warehouses,
/// 150,000 of 10 banks and 50,000 of 5 cash boxes; and a new company, 31, with the same cards and a period, 32.
void addYear(DirectStatement& server) {
    server.command(R"sql(
        SET session_replication_role = replica;
        INSERT INTO dbo."ACT" ("COMPANYID", "ACTID", "ACTNO", "ACTNAME")
        SELECT 11, 10000 + n, 'C' || n, 'Cari ' || n FROM generate_series(1, 1000) n;
        INSERT INTO dbo."DEPOT" ("COMPANYID", "DEPOTID", "DEPOTNO") SELECT 11, 100 + n, 'D' || n FROM generate_series(1, 5) n;
        INSERT INTO dbo."STOCK" ("COMPANYID", "STOCKID", "STOCKNO", "STOCKNAME", "DEPOTID", "CURRCODE")
        SELECT 11, 10000 + n, 'S' || n, 'Stok ' || n, 101, 'TL' FROM generate_series(1, 500) n;
        INSERT INTO dbo."BANK" ("COMPANYID", "BANKID", "BANKNO", "BANKNAME") SELECT 11, 10000 + n, 'B' || n, 'Banka' FROM generate_series(1, 10) n;
        INSERT INTO dbo."CASH" ("COMPANYID", "CASHID", "CASHNO", "CASHNAME") SELECT 11, 10000 + n, 'K' || n, 'Kasa' FROM generate_series(1, 5) n;
        INSERT INTO dbo."ACTTRANS" ("COMPANYID", "CPERIODID", "ACTID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "DEBIT", "CREDIT", "CURRCODE", "CURRDEBIT", "CURRCREDIT", "DUEDATE")
        SELECT 11, 12, 10001 + n % 1000, date_trunc('year', now()) + (n / 1000) % 360 * interval '1 day', n / 1000, 3,
               CASE WHEN n % 3 = 0 THEN 0 ELSE 100.25 END, CASE WHEN n % 3 = 0 THEN 120.5 ELSE 0 END,
               CASE WHEN n % 7 = 0 THEN 'EUR' ELSE 'TL' END, 0, 0, date_trunc('year', now()) + (n / 1000) % 360 * interval '1 day' + interval '30 days'
        FROM generate_series(0, 399999) n;
        INSERT INTO dbo."STOCKTRANS" ("COMPANYID", "CPERIODID", "STOCKID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "QENTRY", "QEXIT", "PRICE", "TOTAL", "DEPOTID")
        SELECT 11, 12, 10001 + n % 500, date_trunc('year', now()) + (n / 500) % 360 * interval '1 day', n / 500, 3500,
               CASE WHEN n % 2 = 0 THEN 3 ELSE 0 END, CASE WHEN n % 2 = 1 THEN 1 ELSE 0 END, 10.5, 31.5, 101 + n % 5
        FROM generate_series(0, 399999) n;
        INSERT INTO dbo."BANKTRANS" ("COMPANYID", "CPERIODID", "BANKID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "DEBIT", "CREDIT", "CURRCODE")
        SELECT 11, 12, 10001 + n % 10, date_trunc('year', now()) + (n / 10) % 360 * interval '1 day', n / 10, 3,
               CASE WHEN n % 2 = 0 THEN 500 ELSE 0 END, CASE WHEN n % 2 = 1 THEN 250.75 ELSE 0 END, 'TL'
        FROM generate_series(0, 149999) n;
        INSERT INTO dbo."CASHTRANS" ("COMPANYID", "CPERIODID", "CASHID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "DEBIT", "CREDIT", "CURRCODE")
        SELECT 11, 12, 10001 + n % 5, date_trunc('year', now()) + (n / 5) % 360 * interval '1 day', n / 5, 3,
               CASE WHEN n % 2 = 0 THEN 80 ELSE 0 END, CASE WHEN n % 2 = 1 THEN 30 ELSE 0 END, 'TL'
        FROM generate_series(0, 49999) n;
        INSERT INTO dbo."COMPANY" ("COMPANYID", "COMPANYTYPE", "COMPANYNO", "PARENTID", "CURRCODE")
        VALUES (31, 1, 'YENI', 0, 'TL');
        INSERT INTO dbo."COMPANY" ("COMPANYID", "COMPANYTYPE", "COMPANYNO", "PARENTID", "STARTDATE", "FINISHDATE", "CURRCODE")
        VALUES (32, 2, 'YENI', 31, date_trunc('year', now()) + interval '1 year', date_trunc('year', now()) + interval '2 years - 1 day', 'TL');
        INSERT INTO dbo."ACT" ("COMPANYID", "ACTID", "ACTNO", "ACTNAME") SELECT 31, "ACTID", "ACTNO", "ACTNAME" FROM dbo."ACT" WHERE "COMPANYID" = 11;
        INSERT INTO dbo."DEPOT" ("COMPANYID", "DEPOTID", "DEPOTNO") SELECT 31, "DEPOTID", "DEPOTNO" FROM dbo."DEPOT" WHERE "COMPANYID" = 11;
        INSERT INTO dbo."STOCK" ("COMPANYID", "STOCKID", "STOCKNO", "STOCKNAME", "DEPOTID", "CURRCODE")
        SELECT 31, "STOCKID", "STOCKNO", "STOCKNAME", "DEPOTID", "CURRCODE" FROM dbo."STOCK" WHERE "COMPANYID" = 11;
        INSERT INTO dbo."BANK" ("COMPANYID", "BANKID", "BANKNO", "BANKNAME") SELECT 31, "BANKID", "BANKNO", "BANKNAME" FROM dbo."BANK" WHERE "COMPANYID" = 11;
        INSERT INTO dbo."CASH" ("COMPANYID", "CASHID", "CASHNO", "CASHNAME") SELECT 31, "CASHID", "CASHNO", "CASHNAME" FROM dbo."CASH" WHERE "COMPANYID" = 11;
        SET session_replication_role = origin;
        ANALYZE dbo."ACTTRANS", dbo."STOCKTRANS", dbo."BANKTRANS", dbo."CASHTRANS", dbo."ACT", dbo."STOCK")sql");
}

const Benchmark carryOver{"carry_over", [] {
                              Firm firm;
                              DirectStatement direct(db().address(), "SELECT 1");
                              addYear(direct);
                              // The rows went in without their triggers: the cards catch up, untimed.
                              repairBalances(11);
                              Silent silent;
                              const QDate cutOff(QDate::currentDate().year(), 12, 31);
                              const double run = millisecondsOf([&] {
                                  sql::Transaction transaction(db());
                                  carry_over::Run carrying(carry_over::periodsOf(12, 32, cutOff), silent);
                                  carrying.CariDevir();
                                  carrying.StokDevir({.withoutLots = false});
                                  carrying.BankaDevir();
                                  carrying.KasaDevir();
                                  transaction.commit();
                              });
                              report("carry_over.year_of_1000000_movements", run, "ms");
                              report("carry_over.balance_repair", millisecondsOf([] { repairBalances(31); }), "ms");
                          }};

} // namespace
} // namespace kavrel::bench
