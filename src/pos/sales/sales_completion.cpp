// The staged sales completed from the company's cards, and the points that INTER registers count.
#include "pos/sales/sales_completion.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "pos/files/register_files.h"

#include <QFile>

namespace kavrel::pos {
namespace {

const QString receiptsOfRange =
    "SELECT YAZARKASASATISID FROM YAZARKASASATIS WHERE COMPANYID = :CI AND TARIH BETWEEN :START AND :END";

} // namespace

void completeStagedSales(QDate from, QDate to, int lastReceiptBefore, const std::function<void(const QString&)>& log) {
    const auto say = [&](const QString& text) {
        if (log)
            log(text);
    };
    const Values range{session().CompanyId, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))};
    say("StokID bilgileri güncelleniyor.");
    db().run(R"(
        UPDATE YAZARKASASATISITEM SET STOCKID = ISNULL(
            (SELECT TOP 1 B.STOCKID FROM STOCKBARCODES B
             WHERE B.COMPANYID = YAZARKASASATISITEM.COMPANYID AND B.BARCODE = YAZARKASASATISITEM.BARCODE),
            (SELECT TOP 1 S.STOCKID FROM STOCK S
             WHERE S.COMPANYID = YAZARKASASATISITEM.COMPANYID AND S.STOCKNO = YAZARKASASATISITEM.BARCODE))
        WHERE COMPANYID = :CI AND ISNULL(STOCKID, 0) = 0 AND YAZARKASASATISID IN ()" +
                 receiptsOfRange + ")",
             range);
    db().run(R"(
        UPDATE YAZARKASASATIS SET ACTID = ISNULL(
            (SELECT TOP 1 A.ACTID FROM ACT A WHERE A.COMPANYID = YAZARKASASATIS.COMPANYID AND A.ACTNO = YAZARKASASATIS.CARI),
            (SELECT TOP 1 C.ACTID FROM ACTCONTACTS C
             WHERE C.COMPANYID = YAZARKASASATIS.COMPANYID AND C.PHONE3 = YAZARKASASATIS.CARI))
        WHERE COMPANYID = :CI AND TARIH BETWEEN :START AND :END AND ISNULL(ACTID, 0) = 0 AND ISNULL(CARI, '') <> '')",
             range);
    say("KDV bilgileri güncelleniyor.");
    db().run(R"(
        UPDATE YAZARKASASATISITEM SET KDV =
            (SELECT TOP 1 D.VAT FROM STOCKDEPARTMAN D
             WHERE D.COMPANYID = YAZARKASASATISITEM.COMPANYID
               AND CAST(D.POSDEPARTMAN AS NVARCHAR(10)) = CAST(TRY_CAST(YAZARKASASATISITEM.DEPARTMAN AS INT) AS NVARCHAR(10)))
        WHERE COMPANYID = :CI AND ISNULL(KDV, 0) = 0 AND YAZARKASASATISID IN ()" +
                 receiptsOfRange + R"()
          AND EXISTS (SELECT 1 FROM STOCKDEPARTMAN D WHERE D.COMPANYID = YAZARKASASATISITEM.COMPANYID
                      AND CAST(D.POSDEPARTMAN AS NVARCHAR(10)) = CAST(TRY_CAST(YAZARKASASATISITEM.DEPARTMAN AS INT) AS NVARCHAR(10))))",
             range);
    // A box barcode sells so many of the base unit.
    db().run(R"(
        UPDATE L SET MIKTAR = L.MIKTAR * U.UNITDIV / U.UNITMULT, FIYAT = L.FIYAT / (U.UNITDIV / U.UNITMULT)
        FROM YAZARKASASATISITEM L
        JOIN STOCKBARCODES B ON B.COMPANYID = L.COMPANYID AND B.STOCKID = L.STOCKID AND B.BARCODE = L.BARCODE
        JOIN STOCKUNITS U ON U.COMPANYID = B.COMPANYID AND U.STOCKID = B.STOCKID AND U.UNITID = B.UNITID
        WHERE L.COMPANYID = :CI AND U.UNITMULT > 0 AND U.UNITDIV > 0 AND L.YAZARKASASATISID > :LAST
          AND L.YAZARKASASATISID IN ()" +
                 receiptsOfRange + ")",
             {session().CompanyId, lastReceiptBefore, range[1], range[2]});
    db().run(R"(
        UPDATE YAZARKASASATIS SET KDV = ISNULL(
            (SELECT SUM(L.TUTAR - L.TUTAR / (1 + ISNULL(L.KDV, 0) / 100)) FROM YAZARKASASATISITEM L
             WHERE L.COMPANYID = YAZARKASASATIS.COMPANYID AND L.YAZARKASASATISID = YAZARKASASATIS.YAZARKASASATISID), 0)
        WHERE COMPANYID = :CI AND TARIH BETWEEN :START AND :END)",
             range);
}

std::vector<PointsLine> readPointsFile(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return {};
    const QString path = nativePath(storedFolder(folder.trimmed()) + "TOPPUAN.DAT");
    if (!QFile::exists(path))
        return {};
    std::vector<PointsLine> read;
    for (QString line : fromCodePage(readFile(path)).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u',');
        read.push_back({fields.value(0).trimmed(), fields.value(1).trimmed().toDouble(),
                        static_cast<int>(fields.value(2).trimmed().toDouble())});
    }
    for (const PointsLine& points : read)
        db().execute("UPDATE ACT SET ACTPOINT = :POINTS WHERE COMPANYID = :CI AND ACTNO = :NO", points.points,
                     session().CompanyId, points.customer);
    return read;
}

} // namespace kavrel::pos
