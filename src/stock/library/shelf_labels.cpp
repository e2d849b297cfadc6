#include "stock/library/shelf_labels.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The user's own branch; a user without one chooses. 0 in a company without branches.
int workingBranch() {
    if (session().SUBEID != 0)
        return session().SUBEID;
    if (!TableHasRecord("SUBE", CompanyCond()))
        return 0;
    const Owned<> choice = makeForm("TfrmSubeSec");
    if (choice->ShowModal() != mrOk)
        RollbackAndAbort();
    return choice->get<CustomEdit>("cb").EditValue().toInt();
}

int priceTypeIn(const QString& text) { return text.trimmed().isEmpty() ? -1 : Value(text).toInt(); }

} // namespace

QString GetPosEtiketMasterSql(const QString& Tip2, const QString& Tip3, int priceType) {
    const Value branchPriceType =
        priceType >= 0
            ? Value(priceType)
            : db().scalar("SELECT STOCKPRICETYPEID FROM SUBE WHERE COMPANYID = :COMPANYID AND SUBEID = :SUBEID",
                          session().CompanyId, workingBranch());
    return QString(R"(
        SELECT A.ORIGIN, A.SPECIFICGRAVITY, A.POSUNITID, A.COMPANYID, A.STOCKID, A.GROUPCODE, A.DESCRIPTION, B.BARCODE,
               A.VATSALES,
               CASE WHEN UPPER(A.UNITNAME) IN ('KG', 'KİLO', 'KILO', 'KILOGRAM', 'KİLOGRAM') THEN 'E' ELSE 'H' END AS POSTARTILI,
               A.STATUS, A.EDITDATE, CAST(CASE WHEN A.INSERTDATE = A.EDITDATE THEN 1 ELSE 0 END AS BIT) AS YENI,
               B.BARCODETYPE, C.PRICE, A.STOCKTYPENAME, A.STOCKNO, A.STOCKNAME, A.STOCKNAME2, A.UNITNAME, A.POSDEPARTMAN,
               A.STOCKID AS POSPLU,
               dbo.GETSTOCKPRICEPRICE(A.COMPANYID, A.STOCKID, 0, %2) AS PRI2,
               dbo.GETSTOCKPRICEPRICE(A.COMPANYID, A.STOCKID, 0, %3) AS PRIC3
        FROM VE_STOCK A
        LEFT JOIN STOCKBARCODES B ON B.COMPANYID = A.COMPANYID AND B.STOCKID = A.STOCKID
        LEFT JOIN STOCKPRICE C ON C.COMPANYID = A.COMPANYID AND C.STOCKID = A.STOCKID AND C.GRADEID = 0
                              AND C.STOCKPRICETYPEID = %1
        )")
        .arg(branchPriceType.toInt())
        .arg(priceTypeIn(Tip2))
        .arg(priceTypeIn(Tip3));
}

QString KarakterDegistir(const QString& VKelime, const QString& Degisecek, const QString& YeniDeger, bool SonunuSil) {
    QString text = VKelime;
    if (Degisecek.isEmpty())
        return text;
    // Only a replacement that shortens the text is sure to come to an end.
    do
        text.replace(Degisecek, YeniDeger);
    while (YeniDeger.size() < Degisecek.size() && text.contains(Degisecek));
    if (SonunuSil && text.endsWith(Degisecek.front()))
        text.chop(1);
    return text;
}

} // namespace kavrel
