// The product files of INTER registers: the products, their barcodes, numbers, codes, groups and shelves.
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"

#include <algorithm>
#include <optional>

namespace kavrel::pos {

QString interProductRecord(const ProductRow& row) {
    const PriceParts price = priceParts(row.price);
    const QString saleFlag = row.price == 0 && row.barcodeType == 3 ? QString("P")
                             : row.weighed == "E"                   ? QString("E")
                                                                    : QString("H");
    return (row.status == 2 ? "1" : "2") + Z(row.plu, 6) + A(row.barcode, 20) +
           A(TurkishToAscii(UpperLatin(row.stockName)), 20) + Z(price.integer, 6) + "." + price.decimals +
           Z(row.department, 2) + A(TurkishToDosChars(row.unitName), 4) + saleFlag;
}

QString instalmentPriceLine(int stockId, const QString& stockName, double price, const QDateTime& end, int number) {
    return Z(stockId, 6) + "," + A(stockName, 20) + "," + Z2(price, 10) + "," + end.toString("MM-dd-yyyy HH:mm:ss") +
           "," + Z(number, 2);
}

InterFiles& interFiles() {
    static InterFiles files;
    return files;
}

namespace {

struct Indexed {
    int stockId;
    int recordNo;
    QString specCode4;
    QString groupCode;
};

QString mainFileOf(const QString& kind) {
    return kind == KindChanged ? "TEKURUN.DAT" : kind == KindWholesale ? "TOPTAN.DAT" : "URUN.DAT";
}

void writeShelves(const QString& folder) {
    ShowBusyStatus("Reyon Dosyası Aktarılıyor.");
    RecordFile shelves(folder + "REYON.DAT");
    const sql::Result rows =
        db().select("SELECT A.STOCKID, A.STOREHOUSEID, S.STOREHOUSENO FROM STOCK A INNER JOIN STOREHOUSE S ON "
                    "S.COMPANYID = A.COMPANYID AND S.STOREHOUSEID = A.STOREHOUSEID WHERE A.COMPANYID = :CI AND "
                    "A.STOREHOUSEID > 0",
                    session().CompanyId);
    for (const Values& row : rows.rows)
        shelves.line(Z(row[0].toInt(), 6) + "," + Z(row[1].toInt(), 4));
    shelves.close();
}

} // namespace

bool InterFiles::SendUrunList(const QString& kind, const QString& registerNo, const QDateTime& from,
                              const QDateTime& to) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const Branch branch = readBranch(kasa.branchId);
    if (kind == KindWholesale && branch.wholesalePriceTypeId == 0) {
        MsgUyar("Şube:" + branch.number + " Toptan Fiyat Tipi Seçilmemiş");
        return false;
    }
    const int priceType = kind == KindWholesale ? branch.wholesalePriceTypeId : branch.priceTypeId;
    const std::vector<ProductRow> rows = productRows(kind, branch.id, priceType, productFileClosing);
    if (rows.empty())
        return true;
    try {
        const bool normal = kind == KindNormal;
        RecordFile main(folder + mainFileOf(kind));
        std::optional<RecordFile> pluIndex, barcodeIndex;
        if (normal) {
            pluIndex.emplace(folder + "PLUNO.IDX");
            barcodeIndex.emplace(folder + "BARKOD.IDX");
        }
        RecordFile specCodes(folder + "OZELKOD.DAT"), groups(folder + "GRUP.DAT");
        changedProducts.clear();
        std::vector<Indexed> sorted;
        ShowBusyStatus("Ürün Listesi Aktarılıyor.");
        int recordNo = 0;
        for (const ProductRow& row : rows) {
            if (kind == KindChanged) {
                if (row.editDate < from || row.editDate > to)
                    continue;
                changedProducts.push_back({branch.id, branch.number, row});
            }
            if (row.department == 0)
                continue;
            ++recordNo;
            main.line(interProductRecord(row));
            if (normal)
                barcodeIndex->line(A(row.barcode, 20) + Z(recordNo, 6));
            sorted.push_back({row.stockId, recordNo, row.specCode4, row.groupCode});
        }
        ShowBusyStatus("PLU İndex Aktarılıyor");
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Indexed& a, const Indexed& b) { return a.stockId < b.stockId; });
        int position = 0;
        for (const Indexed& entry : sorted) {
            ++position;
            ShowChildProgress(position, recordProgressText(position, {}), static_cast<int>(sorted.size()));
            if (normal)
                pluIndex->line(Z(entry.stockId, 6) + Z(entry.recordNo, 6));
            if (!entry.specCode4.isEmpty())
                specCodes.line(Z(entry.stockId, 6) + "," + entry.specCode4.left(4));
            if (!entry.groupCode.isEmpty())
                groups.line(Z(entry.stockId, 6) + "," + entry.groupCode.left(4));
        }
        main.close();
        if (normal) {
            pluIndex->close();
            barcodeIndex->close();
        }
        specCodes.close();
        groups.close();
        if (normal)
            writeShelves(folder);
        HideBusyStatus();
        UrunDosyalariniIlgiliKasayaKopyala(kind, kasa);
    } catch (const std::exception& error) {
        HideBusyStatus();
        ShowOneError(QString(" Hata Oluştu. Tekrar deneyiniz.") + "\r" + "Hata : " + QString::fromUtf8(error.what()));
    }
    return true;
}

void InterFiles::SendTaksitliFiyatDat(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const sql::Result rows = db().select(
        "SELECT GETDATE() - 1 STOPDATETIME, B.STOCKID, B.STOCKNAME, C.PRICE, A.TAKSITNO FROM VE_STOCK B, "
        "VE_POSTAKSITTUS A, STOCKPRICE C WHERE B.COMPANYID = :CI AND A.COMPANYID = B.COMPANYID AND "
        "C.COMPANYID = B.COMPANYID AND C.STOCKID = B.STOCKID AND C.STOCKPRICETYPEID = A.STOCKPRICETYPEID AND "
        "A.SUBEID = :SUBEID ORDER BY B.STOCKID, A.TAKSITNO",
        session().CompanyId, kasa.branchId);
    RecordFile file(folder + "URUNTKST.DAT");
    ProgressShow("Taksitli Fiyatlar Aktarılıyor.", static_cast<int>(rows.rows.size()));
    int recordNo = 0;
    for (const Values& row : rows.rows) {
        ++recordNo;
        ProgressStep(QString::number(recordNo) + ". Taksitli Fiyat Aktarılıyor", recordNo);
        file.line(instalmentPriceLine(row[1].toInt(), row[2].toString(), row[3].toDouble(), row[0].toDateTime(),
                                      row[4].toInt()));
    }
    ProgressClose();
    file.close();
    DosyaAdiDegistir(kasa, "URUNTKST.DAT");
}

void InterFiles::MesajDosyasiOlustur(const QString& registerNo, const QString& line) {
    const Register kasa = readRegister(registerNo);
    WriteMessageFile(KindInter, GetPosKonYol(kasa), kasa.number, line + "\r\n");
}

QString InterFiles::GetYazarKasaDurum(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    return GetMessageFileStatus(KindInter, GetPosKonYol(kasa), kasa.number);
}

} // namespace kavrel::pos
