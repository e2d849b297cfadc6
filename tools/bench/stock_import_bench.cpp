#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "stock/lots/lot_trace.h"
#include "tests/support/company/company_test.h"
#include "tests/support/screens/screen_driver.h"
#include "tools/bench/bench.h"

#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 10,000 new stocks in the grid's first columns: a barcode, number, name, unit name, two prices, VAT and a group,
/// each with an opening quantity.
void writeStockList(const QString& path) {
    lxw_workbook* book = workbook_new(path.toUtf8());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "Barkod", nullptr);
    for (int row = 1; row <= 10000; ++row) {
        worksheet_write_string(sheet, row, 0, QString("869%1").arg(1000000000 + row).toUtf8(), nullptr);
        worksheet_write_string(sheet, row, 10, QString("IMP-%1").arg(row).toUtf8(), nullptr);
        worksheet_write_string(sheet, row, 11, QString("İthal ürün %1").arg(row).toUtf8(), nullptr);
        worksheet_write_string(sheet, row, 17, row % 2 ? "ADET" : "KG", nullptr);
        worksheet_write_number(sheet, row, 18, 10 + row % 97, nullptr);
        worksheet_write_number(sheet, row, 19, 6 + row % 53, nullptr);
        worksheet_write_number(sheet, row, 24, 20, nullptr);
        worksheet_write_string(sheet, row, 28, QString("GRUP%1").arg(row % 20).toUtf8(), nullptr);
        worksheet_write_number(sheet, row, 43, 5 + row % 11, nullptr);
    }
    workbook_close(book);
}

const Benchmark stockImport{
    "stock.import", [] {
        Company company;
        const QTemporaryDir folder;
        const QString path = folder.filePath("stoklar.xlsx");
        writeStockList(path);
        ExecuteForm(nullptr, "frmStokFiyatExcelGuncelle", 352);
        Screen screen(*AktifForm());
        screen.fill("edtPath", path);
        report("stock.import.read_10000_rows", millisecondsOf([&] { screen.click("btnExcelToScreen"); }) / 1000, "s");
        db().execute("INSERT INTO STOCKPRICETYPE (COMPANYID, STOCKPRICETYPEID, "
                     "STOCKPRICETYPENO, STOCKPRICETYPENAME, STOCKPRICETYPETYPE, STATUS) "
                     "VALUES (:CI, 1, 'S', 'Satış', 1700, 2), (:CI, 2, 'A', 'Alış', 1701, 2)",
                     session().CompanyId);
        screen.close();
        ExecuteForm(nullptr, "frmStokFiyatExcelGuncelle", 352);
        Screen again(*AktifForm());
        again.fill("edtPath", path).click("btnExcelToScreen");
        again.fill("STOCKPRICETYPEID1", "Satış")
            .fill("STOCKPRICETYPEID2", "Alış")
            .fill("UPcomboDevirFiyat", "Fiyat 2")
            .click("edtSTOKAC");
        company.expectMessage("Gönderim Tamamlandı.");
        report("stock.import.send_10000_rows", millisecondsOf([&] { again.click("btnScreenToDorv"); }) / 1000, "s");
        if (db().scalar("SELECT COUNT(*) FROM STOCK WHERE STOCKNO LIKE 'IMP-%'").toInt() != 10000)
            throw Error("The import wrote other stocks.");
    }};

/// One lot bought on one invoice and sold on 1,000 dispatches.
constexpr auto lotHistory = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT A.N + 10 * B.N + 100 * C.N AS N INTO #SALES FROM D A, D B, D C
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, UNITID, STATUS, FOLLOWLOT)
    VALUES (11, 77, 'LOTLU', N'Lotlu ürün', 900, 1, 2, 1)
    INSERT INTO STOCKLOTS (COMPANYID, STOCKLOTSID, STOCKID, LOTNO) VALUES (11, 7, 77, 'L-2026')
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, ROOT, ROOTID, ROOTRECEIPTITEMNO,
                            STOCKLOTSID, QENTRY, QEXIT, PRICE)
    VALUES (11, :PERIOD, 77, :START, 1, 3500, 201, 1, 1, 7, 1000, 0, 4)
    INSERT INTO STOCKLOTSTRANS (COMPANYID, CPERIODID, ROOT, ROOTID, ROOTRECEIPTITEMNO, STOCKLOTSID, TRANSDATE, ENTRYEXIT)
    VALUES (11, :PERIOD, 201, 1, 1, 7, :START, 1)
    INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, TRANSTYPE, ROOT, ROOTID, ROOTRECEIPTITEMNO,
                            STOCKLOTSID, QENTRY, QEXIT, PRICE)
    SELECT 11, :PERIOD, 77, DATEADD(DAY, 1 + N / 4, :START), 2 + N, 3521, 102, 100 + N, 1, 7, 0, 1, 9 FROM #SALES
    UPDATE STATISTICS STOCKTRANS)";

const Benchmark lotTrace{"stock.lot_trace", [] {
                             Company company;
                             db().execute(lotHistory, session().CPeriodId, session().glbPeriodStart);
                             size_t rows = 0;
                             report("stock.lot_trace.thousand_documents",
                                    medianMilliseconds(5, [&] { rows = traceLot(session().CompanyId, 7).rows.size(); }),
                                    "ms");
                             if (rows != 2000)
                                 throw Error("The trace found other rows.");
                         }};

} // namespace
} // namespace kavrel::bench
