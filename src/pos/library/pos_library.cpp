#include "pos/library/pos_library.h"

#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/os/code_pages.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "pos/files/record_fields.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kavrel::pos {

QString FormatPosPrice(double number) {
    const PriceParts parts = priceParts(number);
    return Z(parts.integer, 6) + parts.decimals + " ";
}

QString FormatScalePrice(double number) {
    const PriceParts parts = priceParts(number);
    return (parts.integer + parts.decimals).leftJustified(8, u' ');
}

QString FormatPriceDot(double number) {
    const PriceParts parts = priceParts(number);
    return parts.integer + "." + parts.decimals;
}

QString CenterText(const QString& text, int width) {
    const auto n = static_cast<int>(std::nearbyint((width - text.size()) / 2.0)); // halves to the even neighbour
    return n >= 4 ? QString(n - 3, u' ') + text : text;
}

void ShowChildProgress(int position, const QString& text, int max) { ProgressChild(text, position, max); }

QString recordProgressText(int position, const QString& key) {
    return QString::number(position) + " - " + key + " Aktarılıyor";
}

void FindPath(Field& field) {
    const QString folder =
        dialogs().chooseFile({.kind = FileRequest::Folder, .title = "POS Yolunu Seçiniz", .path = desktopFolder()});
    if (folder.isEmpty())
        return;
    if (!field.dataSet().editing())
        field.dataSet().Edit();
    field = QString(folder).replace(u'/', u'\\') + "\\";
}

QString GetFiyatTipi() {
    return db()
        .scalar("SELECT PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = :CI AND CPERIODID = :PI AND GROUPID = 300 AND "
                "UPSYSPARAMID = 63",
                session().CompanyId, session().CPeriodId)
        .toString()
        .trimmed();
}

int GetDefaultFiyatTipi() { return GetFiyatTipi().toInt(); }

QString productListSql(const QString& kind, int branchId, int priceTypeId, const QString& closing) {
    const bool wholesale = kind == KindWholesale;
    const QString priceType = wholesale ? QString::number(priceTypeId)
                                        : "(CASE WHEN B.STOCKPRICETYPEID > 0 THEN B.STOCKPRICETYPEID ELSE " +
                                              QString::number(priceTypeId) + " END)";
    const QString priceLists = "SELECT G.CURRPRICE, G.STOCKID, ISNULL(F.SUBEID,0) AS FSUBEID FROM ACTSTOCKPRICE F "
                               "INNER JOIN ACTSTOCKPRICEITEM G ON G.ACTSTOCKPRICEID = F.ACTSTOCKPRICEID AND "
                               "G.COMPANYID = F.COMPANYID WHERE F.COMPANYID = " +
                               QString::number(session().CompanyId) + " AND CONVERT(DATETIME,'" +
                               ServerNow().toString("yyyy.MM.dd HH:mm") + "', 21) BETWEEN F.BEGINDATE AND F.FINISHDATE";
    QStringList weighed;
    for (const char* unit : {"KG", "KG.", "KİLO", "KILO", "KILOGRAM", "KİLOGRAM"})
        weighed << QString("       WHEN '%1' THEN 'E'").arg(QString::fromUtf8(unit));
    return QStringList{
        "SELECT A.COMPANYID, A.STOCKID, ",
        "       B.BARCODE, ",
        "       CASE UPPER(E.UNITNAME)",
        weighed.join("\n"),
        "       ELSE 'H' END AS POSTARTILI, A.STATUS, A.EDITDATE, ",
        "       B.BARCODETYPE, B.ITEMNO, A.STOREHOUSEID, A.VATSALES, ",
        "       CASE WHEN ISNULL(B.PRICE, 0) > 0 THEN B.PRICE ELSE CASE WHEN ISNULL(FG.CURRPRICE, 0) > 0 THEN "
        "FG.CURRPRICE ELSE ISNULL(C.PRICE,0) END END  PRICE, ",
        "       D.DESCRIPTION AS STOCKTYPENAME, A.STOCKNO, ",
        "CASE WHEN ISNULL(STOCKNAME2, '') = '' THEN A.STOCKNAME ELSE A.STOCKNAME2 END + ' ' + CASE WHEN B.ITEMNO > 1 "
        "THEN CASE WHEN ISNULL(B.UNITNAME, '') <> '' THEN B.UNITNAME ELSE '' END ELSE '' END STOCKNAME,",
        "CASE WHEN ISNULL(B.UNITNAME, '') <> '' THEN B.UNITNAME ELSE E.UNITNAME END UNITNAME,",
        "       " + QString(wholesale ? "SD.TPOSDEPARTMAN POSDEPARTMAN" : "A.POSDEPARTMAN") +
            ", A.STOCKID AS POSPLU, A.SPECCODE4, A.GROUPCODE ",
        " FROM STOCK A LEFT OUTER JOIN VE_STOCKBARCODES B ON A.COMPANYID = B.COMPANYID AND A.STOCKID = B.STOCKID",
        "LEFT OUTER JOIN STOCKPRICE C ON A.COMPANYID = C.COMPANYID AND A.STOCKID = C.STOCKID AND "
        "C.STOCKPRICETYPEID = " +
            priceType,
        "LEFT OUTER JOIN UPSYSSPECTYPE D ON A.STOCKTYPE = D.UPSYSSPECTYPEID",
        "LEFT OUTER JOIN STOCKUNIT E ON A.COMPANYID = E.COMPANYID AND A.UNITID = E.UNITID",
        "LEFT OUTER JOIN (" + priceLists +
            ") FG ON FG.STOCKID = A.STOCKID AND (FSUBEID = " + QString::number(branchId) + " OR FSUBEID=0)",
        "LEFT OUTER JOIN STOCKDEPARTMAN SD ON SD.COMPANYID = A.COMPANYID AND SD.POSDEPARTMAN=A.POSDEPARTMAN ",
        " WHERE A.COMPANYID = " + QString::number(session().CompanyId),
        closing,
    }
        .join("\n");
}

bool GetUrunList(TupQuery& query, const QString& closing, const QString& kind, int branchId, int priceTypeId) {
    if (priceTypeId == 0)
        priceTypeId = GetDefaultFiyatTipi();
    if (priceTypeId == 0) {
        MsgUyar("Stok Yönetimde > Ayarlar > Pos Ayarlarında Satış Fiyat tipini seçiniz");
        return false;
    }
    ShowBusyStatus({});
    query.Close();
    query.SQL = productListSql(kind, branchId, priceTypeId, closing);
    query.Open();
    HideBusyStatus();
    return true;
}

void GetKarmaList(TupQuery& query) {
    query.Close();
    query.SQL = "SELECT B.BARCODE, D.STOCKNO, D.STOCKNAME, D.QUANTITY, D.STOCKIDOTHER AS POSPLU, D.PRICE\n"
                "FROM VE_STOCK A\n"
                "     LEFT OUTER JOIN VE_STOCKBARCODES B\n"
                "     ON A.COMPANYID = B.COMPANYID AND A.STOCKID = B.STOCKID, VE_STOCKMIXEDPACKAGE D\n"
                "WHERE A.COMPANYID = :QCI\n"
                "AND A.COMPANYID = D.COMPANYID\n"
                "AND A.STOCKID = D.STOCKID";
    query.ParamByName("QCI") = session().CompanyId;
    query.Open();
}

namespace {

QString messageFile(const QString& folder, const QString& extension) {
    return nativePath(folder + "mesaj." + extension);
}

QString firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromCodePage(file.readLine()).trimmed();
}

} // namespace

bool IsFileInUse(const QString& fileName) {
    const QString path = nativePath(fileName);
    if (!QFile::exists(path))
        return false;
    // A register program that reads the file holds a lock on it for that time.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (handle < 0)
        return true;
    const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    ::close(handle);
    return locked;
}

int GetMessageFileStatusCode(const QString& kind, const QString& folder, const QString& extension) {
    const QString path = messageFile(folder, extension);
    if (kind != KindInter || !QFile::exists(path))
        return 0;
    const QString line = firstLine(path);
    return line.isEmpty() ? 0 : QString(line.at(0)).toInt();
}

QString GetMessageFileStatus(const QString& kind, const QString& folder, const QString& extension) {
    const QString path = messageFile(folder, extension);
    if (kind != KindInter || !QFile::exists(path))
        return {};
    if (IsFileInUse(path))
        return "Dosya kullanımda olduğu için okunmadı.";
    const QString line = firstLine(path);
    if (line.isEmpty())
        return {};
    switch (line.at(0).unicode()) {
    case u'1': {
        const QString code = line.left(4);
        const QString file = code == "1071"   ? "Ürün Dosyası"
                             : code == "1081" ? "Cari Dosyası"
                             : code == "1091" ? "Kasiyer Dosyası"
                                              : "Mesaj Dosyası";
        return file + " Kasa tarafından alınmayı bekliyor.";
    }
    case u'3':
        return "İşlem Tamamlandı.";
    case u'4':
        return "Kasa tarafından okunamadı. Tekrar göndermeyi deneyiniz.";
    default:
        return {};
    }
}

void WriteMessageFile(const QString& kind, const QString& folder, const QString& extension, const QString& text) {
    if (kind != KindInter && kind != KindEscort)
        return;
    QFile file(messageFile(folder, extension));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(toCodePage(text)) < 0)
        throw Error("Mesaj dosyası yazılamadı: " + file.fileName() + " " + file.errorString());
}

} // namespace kavrel::pos
