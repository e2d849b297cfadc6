// Sending products, customers and cashiers to TOSHIBA, NCR-TERA and IBM registers, and products to the SHARP,
// HUGIN and Olivetti registers of a workstation.
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"
#include "pos/makes/make_files.h"
#include "pos/registers/stored_secret.h"

#include <QFile>
#include <QHash>

namespace kavrel::pos {
namespace {

std::vector<CustomerCard> customerCards() {
    const sql::Result found = db().select(
        "SELECT ACTNO, LEFT(ACTNAME, 40) ACTNAME, LEFT(ADDRESS1, 20) ADDRESS1, LEFT(ADDRESS2, 20) ADDRESS2, "
        "LEFT(ADDRESS3, 20) ADDRESS3, TOWN, CITY, POSTALCODE, PHONE1, PHONE2, EMAIL, TAXOFFICE, TAXNO, ACTPOINT, "
        "SALESDISCRATE, CREDITLIMIT, EFATURA, INSERTDATE FROM VE_ACT WHERE COMPANYID = :CI AND STATUS = 2 AND "
        "MYACT = 1 ORDER BY ACTID",
        session().CompanyId);
    std::vector<CustomerCard> cards;
    for (const Values& row : found.rows)
        cards.push_back(
            {.actNo = row[0].toString(),
             .actName = row[1].toString(),
             .address1 = row[2].toString(),
             .address2 = row[3].toString(),
             .address3 = row[4].toString(),
             .town = row[5].toString(),
             .city = row[6].toString(),
             .postalCode = row[7].toString(),
             .phone1 = row[8].toString(),
             .phone2 = row[9].toString(),
             .email = row[10].toString(),
             .taxOffice = row[11].toString(),
             .taxNo = row[12].toString(),
             .actPoint = row[13].toInt(),
             .discount = row[14].toDouble(),
             .creditLimit = row[15].toDouble(),
             .eInvoice = row[16].toBool(),
             .insertDate = row[17].isNull() ? QString() : row[17].toDateTime().toString("dd.MM.yyyy HH:mm:ss")});
    return cards;
}

/// A file that the sending screen made empty and the writers then fill, one after the other.
class AppendedFile {
public:
    explicit AppendedFile(const QString& path) : file_(nativePath(path)) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Error("Dosya açılamadı: " + file_.fileName() + " " + file_.errorString());
    }
    void line(const QString& record) { buffer_ += toCodePage(record) + "\r\n"; }
    void close() {
        if (file_.write(buffer_) != buffer_.size() || !file_.flush())
            throw Error("Dosya yazılamadı: " + file_.fileName() + " " + file_.errorString());
        file_.close();
    }

private:
    QFile file_;
    QByteArray buffer_;
};

std::vector<ProductRow> productsOfBranch(const Register& kasa, const QString& kind) {
    const Branch branch = readBranch(kasa.branchId);
    return productRows(kind, branch.id, branch.priceTypeId, productFileClosing);
}

QString applicationFolder(const Register& kasa) { return storedFolder(kasa.applicationFolder.trimmed()); }

void writeLines(const QString& path, const QStringList& lines) {
    QFile::remove(nativePath(path));
    RecordFile file(path);
    for (const QString& line : lines)
        file.line(line);
    file.close();
}

/// Runs one of the register's transfer programs, when its folder has it.
void runTransferProgram(const QString& folder, const QString& program, const QString& argument) {
    if (!QFile::exists(nativePath(folder + program))) {
        MsgUyar(folder + program + " Dosyası Bulunamadı");
        return;
    }
    try {
        runProgram({.program = folder + program, .arguments = {argument}, .folder = folder});
    } catch (const std::exception& error) {
        ShowOneError(QString::fromUtf8(error.what()));
    }
}

} // namespace

QString toshibaCustomerFile() { return IniReadString("Pos", "GeniusCustomerFile", "GNCCUST.GTF"); }

void SendUrunListToshiba(const QString& kind, const QString& registerNo, const QDateTime& from, const QDateTime& to) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    QHash<int, QString> storehouses;
    for (const Values& row :
         db().select("SELECT A.STOCKID, S.STOREHOUSENO FROM STOCK A INNER JOIN STOREHOUSE S ON S.COMPANYID = "
                     "A.COMPANYID AND S.STOREHOUSEID = A.STOREHOUSEID WHERE A.COMPANYID = :CI AND A.STOREHOUSEID > 0",
                     session().CompanyId)
             .rows)
        storehouses.insert(row[0].toInt(), row[1].toString());
    const std::vector<ProductRow> rows = productsOfBranch(kasa, kind);
    if (rows.empty())
        return;
    const bool changed = kind == KindChanged;
    try {
        RecordFile file(folder + "GNCPLUF.GTF");
        file.line("<SIGNATURE=GNDPLU.GDF><VERSION=220001>");
        interFiles().changedProducts.clear();
        const Branch branch = readBranch(kasa.branchId);
        ShowBusyStatus("Ürün Listesi Aktarılıyor.");
        for (const ProductRow& row : rows) {
            if (changed) {
                if (row.editDate < from || row.editDate > to)
                    continue;
                interFiles().changedProducts.push_back({branch.id, branch.number, row});
            }
            if (row.department == 0)
                continue;
            file.line(toshibaProductRecord(row, changed, storehouses.value(row.stockId)));
            file.line(toshibaBarcodeRecord(row, changed));
        }
        file.close();
        HideBusyStatus();
    } catch (const std::exception& error) {
        HideBusyStatus();
        ShowOneError(QString(" Hata Oluştu. Tekrar deneyiniz.") + "\r" + "Hata : " + QString::fromUtf8(error.what()));
    }
}

void SendCariListToshiba(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const std::vector<CustomerCard> cards = customerCards();
    if (cards.empty())
        return;
    ShowBusyStatus("Cari Listesi Aktarılıyor.");
    RecordFile file(folder + toshibaCustomerFile());
    file.line("<SIGNATURE=GNDCSTMERS.GDF><VERSION=220001>");
    for (const CustomerCard& card : cards) {
        file.line(toshibaCustomerRecord(card));
        file.line(toshibaCustomerNameRecord(card));
    }
    file.close();
    HideBusyStatus();
}

void runGeniusTransfer(const QString& registerNo, GeniusTransfer kind) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa), application = applicationFolder(kasa);
    const bool products = kind == GeniusTransfer::Products;
    const QString import = products ? "GNOPASTOK.INI" : "GNOPACUST.INI";
    writeLines(application + import,
               products
                   ? QStringList{"[Gn:StockCards]", "Filename=" + folder + "GNCPLUF.GTF", "TransferMode=2"}
                   : QStringList{"[Gn:Customers]", "Filename=" + folder + toshibaCustomerFile(), "TransferMode=2"});
    runTransferProgram(application, IniReadString("Pos", "GeniusImportProgram", "GeniusOPA.exe"),
                       "/I:" + application + import);
    if (QFile::exists(nativePath(application + "Gnpromo.ini"))) {
        const QString target =
            storedFolder(IniReadString("Pos", "GeniusUpdateFolder", "C:\\Genius\\Network\\Update\\")) + "Gnpromo.ini";
        QFile::remove(nativePath(target));
        QFile::copy(nativePath(application + "Gnpromo.ini"), nativePath(target));
    }
    writeLines(application + "PRAMYTPCN.INI",
               {"[Exports]", products ? "StockCards = 2" : "CustomerCards=2", "StaffDefinitions=0", "PosDefinitions=0",
                "StoreDefinitions=0", "DiscountInformations=0", "UnitDefinitions=0", "ReyonDefinitions=0", "Sellers=0",
                "ReturnReasons=0", "CreditCardTemplates=0"});
    runTransferProgram(application, IniReadString("Pos", "GeniusExportProgram", "GeniusPCN.exe"),
                       "/i:" + application + "PRAMYTPCN.INI");
}

void SendCariListNCRTera(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const std::vector<CustomerCard> cards = customerCards();
    if (cards.empty())
        return;
    ShowBusyStatus("Cari Listesi Aktarılıyor.");
    AppendedFile file(GetPosGenelYol(kasa) + "CONDTIMP.DAT");
    for (const CustomerCard& card : cards) {
        file.line(ncrCustomerRecordA(card));
        file.line(ncrCustomerRecordB(card));
    }
    file.close();
    HideBusyStatus();
}

void SendUrunListNCRTera(const QString& kind, const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    AppendedFile file(GetPosGenelYol(kasa) + "CONDTIMP.DAT");
    ShowBusyStatus("Ürün Listesi Aktarılıyor.");
    for (const ProductRow& row : productsOfBranch(kasa, kind))
        if (row.department != 0) {
            file.line(ncrProductRecord10(row));
            file.line(ncrProductRecord2(row));
        }
    file.close();
    HideBusyStatus();
}

void SendKasiyerNCRTera(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    AppendedFile file(GetPosGenelYol(kasa) + "CONDTIMP.DAT");
    ShowBusyStatus("Kasiyer Listesi Aktarılıyor.");
    const sql::Result cashiers = db().select(
        "SELECT KASIYERKODU, KASIYERADI, SIFRE, YETKI FROM KASIYER WHERE COMPANYID = :CI ORDER BY KASIYERID",
        session().CompanyId);
    for (const Values& row : cashiers.rows)
        file.line(ncrCashierRecord(row[0].toString(), row[1].toString(), decipheredSecret(row[2].toString()),
                                   row[3].toString()));
    // The register reads its cashiers three to a block.
    if (cashiers.rows.size() % 3 != 0)
        file.line("9   ");
    file.close();
    HideBusyStatus();
}

void SendUrunListIBM(const QString& kind, const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const std::vector<ProductRow> rows = productsOfBranch(kasa, kind);
    AppendedFile file(GetPosGenelYol(kasa) + "IBMSTOCK.GTF");
    ShowBusyStatus("Ürün Listesi Aktarılıyor.");
    file.line("<SIGNATURE=GNDPLU.GDF><VERSION=220001>");
    for (const ProductRow& row : rows)
        if (row.department != 0) {
            file.line(ibmProductRecord(row));
            file.line(ibmBarcodeRecord(row));
        }
    file.close();
    HideBusyStatus();
}

void WriteSharpTable(const QString& folder, SharpAction action, const QDate& workDate,
                     const std::vector<ProductRow>& rows, bool withHeader) {
    const bool ean = action == SharpAction::SendEan;
    ensureFolder(nativePath(folder));
    writeLines(folder + sharpErrorFile(action, workDate), {});
    QFile::remove(nativePath(folder + sharpDataFile(action, workDate)));
    RecordFile file(folder + sharpDataFile(action, workDate));
    if (withHeader)
        file.line(ean ? sharpEanHeader : sharpPluHeader);
    for (const ProductRow& row : rows)
        if (ean ? goesToSharpEan(row) : goesToSharpPlu(row))
            file.line(ean ? sharpEanRecord(row) : sharpPluRecord(row));
    file.close();
}

void WriteHuginPluProgram(const QString& path, const std::vector<ProductRow>& rows) {
    QFile::remove(nativePath(path));
    RecordFile file(path);
    for (const ProductRow& row : rows)
        file.line(huginPluRecord(row));
    file.close();
}

QStringList WriteOlivettiProducts(const QString& folder, const std::vector<ProductRow>& rows, const QDate& today) {
    QStringList skipped;
    QFile::remove(nativePath(folder + "OL7000.txt"));
    RecordFile file(folder + "OL7000.txt");
    for (const ProductRow& row : rows) {
        if (row.department == 0)
            continue;
        const QString line = olivettiProductRecord(row, today);
        // The file is 8-bit: a name that its code page cannot carry would reach the register garbled.
        if (fromCodePage(toCodePage(line)) != line) {
            skipped << row.stockName;
            continue;
        }
        file.line(line);
    }
    file.close();
    return skipped;
}

} // namespace kavrel::pos
