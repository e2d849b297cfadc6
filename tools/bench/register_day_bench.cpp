#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "pos/integration/register_day.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"

namespace kavrel::bench {
namespace {

struct Firm : TradingTest {
    void TestBody() override {}
};

/// A store's day of 4,000 receipts of five lines each: 3,900 anonymous ones, paid in cash or by card, 50 invoices
/// to a customer on account and 50 returns paid back in cash.
constexpr auto day = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT 1 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N AS N INTO #RECEIPTS FROM D A, D B, D C, D E WHERE E.N < 4
    INSERT INTO SUBE (COMPANYID, SUBEID, SUBENO, SUBEADI, ACTID, CASHID, DEPOTID)
    VALUES (:CI, 3, 'S3', N'Kadıköy', 62, 71, 31)
    INSERT INTO YAZARKASA (COMPANYID, YAZARKASAID, YAZARKASANO, YAZARKASATIPI, SUBEID) VALUES (:CI, 1, '1', 'INTER', 3)
    INSERT INTO POSKREDITUS (COMPANYID, SUBEID, TUSNO, BANKID) VALUES (:CI, 3, '1', 82)
    INSERT INTO YAZARKASASATIS (COMPANYID, YAZARKASASATISID, SUBEID, YAZARKASANO, TARIH, FISNO, FISTIPI, ACTID, CARI,
                                KASIYERKODU, TOPLAM, GENELTOPLAM, NAKITALINAN, KARTCEKILEN, PAYMENTTYPE)
    SELECT :CI, N, 3, '1', :DAY, CAST(N AS NVARCHAR(10)),
           CASE WHEN N <= 50 THEN 'FAT' WHEN N <= 100 THEN 'GPS' ELSE 'FIS' END,
           CASE WHEN N <= 50 THEN 61 ELSE 0 END, CASE WHEN N <= 50 THEN '120.001' ELSE '' END, 'K1', 60, 60,
           CASE WHEN N <= 50 OR N % 3 = 0 THEN 0 ELSE 60 END, CASE WHEN N > 100 AND N % 3 = 0 THEN 60 ELSE 0 END,
           CASE WHEN N <= 50 THEN 5000 ELSE 5001 END
    FROM #RECEIPTS
    INSERT INTO YAZARKASASATISKART (COMPANYID, YAZARKASASATISID, ITEMNO, KARTTUS, KARTCEKILEN, TAKSITNO)
    SELECT :CI, N, N, 1, 60, 1 FROM #RECEIPTS WHERE N > 100 AND N % 3 = 0
    INSERT INTO YAZARKASASATISITEM (COMPANYID, YAZARKASASATISID, ITEMNO, STOCKID, DEPARTMAN, TARIH, KDV, MIKTAR, FIYAT,
                                    TUTAR, BARCODE)
    SELECT :CI, R.N, L.N, CASE L.N % 2 WHEN 0 THEN 41 ELSE 42 END, '01', :DAY, 20, 1, 12, 12, 'KALEM'
    FROM #RECEIPTS R, (VALUES (1), (2), (3), (4), (5)) L (N))";

const Benchmark registerDay{
    "pos.integration", [] {
        const Firm firm;
        const QDateTime date(session().glbPeriodStart.date().addDays(9), QTime(0, 0));
        db().run(day, {session().CompanyId, date});
        db().execute("INSERT INTO YAZARKASASATISOZET (COMPANYID, YAZARKASASATISOZETID, SUBEID, TARIH, YAZARKASANO) "
                     "VALUES (:CI, 1, 3, :DAY, '1')",
                     session().CompanyId, date);
        const pos::RegisterDay registerDay = pos::registerDayOf(1);
        TupQuery documents;
        pos::openDocumentsToCreate(documents, registerDay);
        report("pos.integration.day_20000_lines",
               millisecondsOf([&] { pos::integrateDay(registerDay, documents); }) / 1000, "s");
        const int rows = db().scalar("SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT IN (7040, 101, 104)").toInt();
        if (rows != 19500 + 100 * 2)
            throw Error(QString("The day wrote %1 stock movements.").arg(rows));
        report("pos.integration.undo_20000_lines",
               millisecondsOf([&] { inTransaction([] { pos::EntegreyiGeriAl(1); }); }) / 1000, "s");
    }};

} // namespace
} // namespace kavrel::bench
