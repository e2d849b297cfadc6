#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "pos/files/product_rows.h"
#include "pos/library/pos_library.h"
#include "pos/makes/make_files.h"
#include "pos/sending/store_send.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace kavrel::bench {
namespace {

struct Company : CompanyTest {
    void TestBody() override {}
};

/// 100,000 priced stocks in POS departments, each with a barcode.
constexpr auto products = R"(
    WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
    SELECT 1 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N AS N INTO #STOCKS FROM D A, D B, D C, D E, D F
    INSERT INTO STOCKUNIT (COMPANYID, UNITID, UNITNAME) VALUES (11, 60, 'ADET')
    INSERT INTO STOCKPRICETYPE (COMPANYID, STOCKPRICETYPEID, STOCKPRICETYPENO, STOCKPRICETYPENAME, STATUS)
    VALUES (11, 1, '1', N'Perakende', 2)
    INSERT INTO SUBE (COMPANYID, SUBEID, SUBENO, SUBEADI, STOCKPRICETYPEID) VALUES (11, 1, 'S1', N'Merkez', 1)
    INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, UNITID, STATUS, POSDEPARTMAN, SPECCODE4, GROUPCODE)
    SELECT 11, N, 'S' + CAST(N AS NVARCHAR(10)), N'Ürün ' + CAST(N AS NVARCHAR(10)), 60, 2, 1 + N % 12,
           'K' + CAST(N % 50 AS NVARCHAR(10)), 'G' + CAST(N % 20 AS NVARCHAR(10)) FROM #STOCKS
    INSERT INTO STOCKBARCODES (COMPANYID, STOCKID, UNITID, ITEMNO, BARCODETYPE, BARCODE)
    SELECT 11, N, 60, 1, 2, CAST(8690000000000 + N AS NVARCHAR(20)) FROM #STOCKS
    INSERT INTO STOCKPRICE (COMPANYID, STOCKID, GRADEID, STOCKPRICETYPEID, PRICE)
    SELECT 11, N, 0, 1, 1 + N % 500 + 0.25 FROM #STOCKS)";

const Benchmark posSend{"pos.send", [] {
                            Company company;
                            const QTemporaryDir folder;
                            db().run(products);
                            db().execute("INSERT INTO YAZARKASA (COMPANYID, YAZARKASAID, YAZARKASANO, YAZARKASATIPI, "
                                         "SUBEID, DOSYAYOLU, PROGRAMDOSYAYOLU) VALUES (:CI, 1, '1', 'INTER', 1, "
                                         ":PATH, :PATH)",
                                         session().CompanyId, folder.path(), folder.path());
                            pos::SendOptions options;
                            options.products = pos::SendOptions::AllProducts;
                            report("pos.send.inter_100000_products",
                                   millisecondsOf([&] {
                                       pos::sendToRegisters(options, {{"1", "INTER", 1, true}});
                                   }) / 1000,
                                   "s");
                            if (QFileInfo(folder.filePath("URUN.DAT")).size() != 100000 * 65)
                                throw Error("The product file lacks products.");
                        }};

/// The screens of the registers that a workstation serves: the product list as the screen opens it, then the file.
const Benchmark attachedSend{
    {"pos.send.sharp", "pos.send.hugin", "pos.send.olivetti"}, [] {
        Company company;
        const QTemporaryDir folder;
        const QString path = folder.path() + "/";
        db().run(products);
        const auto send = [&](const char* closing,
                              const std::function<void(const std::vector<pos::ProductRow>&)>& write) {
            return millisecondsOf([&] {
                       TupQuery list;
                       pos::GetUrunList(list, closing, pos::KindNormal, 0, 1);
                       write(pos::productRowsOf(list));
                   }) /
                   1000;
        };
        const QDate today = QDate::currentDate();
        report("pos.send.sharp_100000_products",
               send(pos::sharpListClosing,
                    [&](const auto& rows) { pos::WriteSharpTable(path, pos::SharpAction::SendEan, today, rows); }),
               "s");
        report("pos.send.hugin_100000_products",
               send(pos::huginListClosing,
                    [&](const auto& rows) { pos::WriteHuginPluProgram(path + "HuginAlpha.txt", rows); }),
               "s");
        report("pos.send.olivetti_100000_products",
               send(pos::sharpListClosing, [&](const auto& rows) { pos::WriteOlivettiProducts(path, rows, today); }),
               "s");
        const qint64 sharpLine = 81 + 2, huginLine = 83 + 2;
        if (QFileInfo(path + pos::sharpDataFile(pos::SharpAction::SendEan, today)).size() < 100000 * sharpLine ||
            QFileInfo(path + "HuginAlpha.txt").size() != 100000 * huginLine ||
            QFileInfo(path + "OL7000.txt").size() < 100000 * 40)
            throw Error("A product file lacks products.");
    }};

} // namespace
} // namespace kavrel::bench
