// The records of the TOSHIBA, NCR-TERA, IBM, SHARP, HUGIN and Olivetti files, field by field.
#include "platform/os/error.h"
#include "pos/files/record_fields.h"
#include "pos/library/pos_library.h"
#include "pos/makes/make_files.h"

namespace kavrel::pos {
namespace {

QString zeros(int count) { return QString(count, u'0'); }
QString blanks(int count) { return QString(count, u' '); }
QString repeated(const QString& field, int times) { return field.repeated(times); }

QString commaPrice(double price) { return numberText(price).replace(u'.', u','); }

QString unitFlag(const QString& unit) {
    const QString name = unit.toUpper();
    return name == "KG" ? "1" : name == "MT" ? "2" : name == "LT" ? "3" : "0";
}

QString asciiName(const QString& name) { return TurkishToAscii(UpperLatin(name)); }

} // namespace

QString toshibaProductRecord(const ProductRow& row, bool changed, const QString& storehouseNo) {
    const bool weighed = row.weighed == "E";
    const QString name = asciiName(row.stockName), plu = QString::number(row.plu);
    const QString barcodeKind = row.barcodeType == 6 ? "2" : row.barcodeType == 4 ? "1" : "0";
    return "01  " + QString(changed ? "1" : "0") + A(plu, 24) + A(plu, 24) + A(name, 40) + A(name, 40) + A(name, 20) +
           A(name, 20) + A(name, 16) + A(QString::number(row.department), 8) + A(storehouseNo, 8) + blanks(16) + "0" +
           A("0,0", 15) + A("0,0", 15) + A("0", 6) + blanks(24) + (weighed ? "1" : "0") +
           A(weighed ? "1000" : "0", 15) + A("0", 15) + blanks(16) + A("0", 12) + A("0", 12) + "00" +
           A(commaPrice(row.price), 15) + repeated(A("0", 15), 9) + repeated(A("0", 2), 10) + A("1023", 6) +
           Z(row.department, 3) + A("0", 3) + "0" + A("0", 15) + A("0", 15) + A("0", 3) + A("0", 15) +
           (row.status == 2 ? "0" : "1") + (weighed ? "2" : "0") + (row.barcodeType == 3 ? "2" : "0") + "00021" +
           blanks(20) + zeros(6) + zeros(15) + zeros(6) + zeros(45) + barcodeKind + zeros(135) + zeros(6) + zeros(15) +
           blanks(5);
}

QString toshibaBarcodeRecord(const ProductRow& row, bool changed) {
    const QString code = row.barcodeType == 1                                                   ? "2"
                         : row.barcodeType == 2 || row.barcodeType == 4 || row.barcodeType == 6 ? "1"
                                                                                                : "0";
    return "02  " + QString(changed ? "1" : "0") + A(QString::number(row.plu), 24) + A(row.barcode, 24) +
           A(row.barcode, 24) + A("1", 6) + code + "0" + Z(row.itemNo, 2) + A(commaPrice(row.price), 15);
}

QString toshibaCustomerRecord(const CustomerCard& card) {
    const QString limit = card.creditLimit == 0 ? QString("1") : numberText(card.creditLimit);
    return "01  1" + A(card.actNo, 24) + A(card.actNo, 24) + TurkishToAscii(A(card.actName, 30)) + blanks(8) +
           A("1", 8) + blanks(6) + "0" + "000" + blanks(14) + TurkishToAscii(A(card.address1, 30)) +
           TurkishToAscii(A(card.address2, 30)) + blanks(30) + TurkishToAscii(A(card.town + "/" + card.city, 20)) +
           TurkishToAscii(A(card.postalCode, 10)) + TurkishToAscii(A(card.phone1, 25)) +
           TurkishToAscii(A(card.phone2, 25)) + blanks(25) + A(card.email, 25) + blanks(50) + A(card.taxOffice, 20) +
           A(card.taxNo, 12) + blanks(20) + A0(limit, 15) + "000,00" + "100" + zeros(45) +
           R(card.eInvoice ? "1" : "2", 6);
}

QString toshibaCustomerNameRecord(const CustomerCard& card) {
    return "02  1" + repeated(A(card.actNo, 24), 3) + TurkishToDosChars(A(card.actName, 30)) + "0" + blanks(14) +
           A(card.insertDate, 14) + "2";
}

QString ncrCustomerRecordA(const CustomerCard& card) {
    return "A" + A(card.actNo, 16) +
           TurkishToDosChars(A(card.actName, 40) + R(card.address1, 20) + R(card.address2, 20) +
                             R(card.town + " " + card.city, 20) + R(card.postalCode, 8) + R(card.phone1, 20)) +
           blanks(3);
}

QString ncrCustomerRecordB(const CustomerCard& card) {
    return "B" + R(card.phone2, 20) + Z(card.actPoint, 20) + zeros(8) + A(card.taxOffice, 20) + A(card.taxNo, 20) +
           "000" + Z(numberText(card.discount), 2) + zeros(12) + blanks(42);
}

QString ncrProductRecord10(const ProductRow& row) {
    return "10" + A(row.stockNo, 20) + A(row.stockName, 20) + "0" + Z(row.barcode, 20) + "0" + zeros(20) + "0" +
           zeros(20) + zeros(8) + zeros(16) + zeros(4) + zeros(15);
}

QString ncrProductRecord2(const ProductRow& row) {
    // Fifteen significant digits, as the workstation writes a number, so that 1,15 x 100 reads 115 and not the
    // binary 114.99999999999999; the decimal separator is then dropped.
    const QString price = Z(QString::number(row.price * 100, 'g', 15).remove(u'.'), 12);
    return "2" + TurkishToAscii(A(row.stockName, 50)) + price.repeated(4) + zeros(8) + "1111" + zeros(12) +
           Z(row.department, 2) + unitFlag(row.unitName) + zeros(22);
}

QString ncrCashierRecord(const QString& code, const QString& name, const QString& password, const QString& rights) {
    return "9" + A(code, 8) + A(name, 20) + A(password, 8) + A(rights, 4) + blanks(11);
}

namespace {
QString ibmPrice(double price) { return QString::number(price, 'f', 2).replace(u'.', u','); }
} // namespace

QString ibmProductRecord(const ProductRow& row) {
    const QString department = QString::number(row.department), price = ibmPrice(row.price);
    return "01  1" + A(row.barcode, 24) + A(row.barcode, 24) + A(row.stockName, 40) + A(row.barcode, 40) +
           A(row.stockName, 20) + A(row.stockName, 20) + A(row.stockName, 16) + A(row.barcode, 8) + blanks(24) + "0" +
           A("0,00", 15) + A("0,00", 15) + A("0", 6) + blanks(24) + unitFlag(row.unitName) + A("1", 15) + A("1", 15) +
           blanks(16) + A("1", 12) + A("1", 12) + "11" + A(price, 15) + repeated(A("0", 15), 9) +
           repeated(A("0", 2), 10) + A("1023", 6) + A(department, 3) + A(department, 3) + "0" + A("0", 15) +
           A("0", 15) + A("0", 3) + A("0", 15) + "00101001" + blanks(20) + A("0", 6) + A("0", 15) + A("0", 6) +
           repeated(A("0", 15), 3) + "0" + repeated(A("0", 15), 9) + A("0", 6) + A(price, 15) + A("0", 5);
}

QString ibmBarcodeRecord(const ProductRow& row) {
    return "02  1" + repeated(A(row.barcode, 24), 3) + A("1", 6) + "0" + "0" + "01" + A(ibmPrice(row.price), 15);
}

} // namespace kavrel::pos

namespace kavrel::pos {
namespace {

/// A barcode read as a number, as the registers keep it; raises when it is none.
qint64 barcodeNumber(const QString& barcode) {
    bool ok = false;
    const qint64 number = barcode.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error("'" + barcode + "' geçerli bir barkod numarası değil.");
    return number;
}

QString sharpName(const QString& name) { return A(name, 16); }

} // namespace

bool goesToSharpEan(const ProductRow& row) { return row.department != 0 && row.barcodeType != 3; }
bool goesToSharpPlu(const ProductRow& row) { return row.barcodeType == 3 || row.barcodeType == 4; }

QString sharpEanRecord(const ProductRow& row) {
    const QString barcode =
        row.barcodeType == 4 ? A0(row.barcode, 13) : Z(QString::number(barcodeNumber(row.barcode)), 13);
    return QString(row.barcodeType == 2 || row.barcodeType == 4 ? "0" : "1") + barcode + " " + Z(row.department, 2) +
           "000001000000 " + "0101 " + FormatPosPrice(row.price) + sharpName(row.stockName) + " " + zeros(20);
}

QString sharpPluRecord(const ProductRow& row) {
    // A scale barcode's PLU is the six characters after its prefix.
    const qint64 plu = barcodeNumber(row.barcodeType == 4 ? row.barcode.mid(2, 6) : row.barcode);
    return Z(QString::number(plu), 6) + " " + Z(row.department, 2) + "00000102000000 " + FormatPosPrice(row.price) +
           sharpName(row.stockName) + " " + zeros(20) + " ";
}

QString huginPluRecord(const ProductRow& row) {
    return A(row.barcode, 14) + "," + A(row.stockName, 19) + ",003,016,124,004,000,0" + blanks(13) + "," +
           Z(row.department, 2) + "," + Z(FormatPosPrice(row.price), 10);
}

QString olivettiProductRecord(const ProductRow& row, const QDate& today) {
    // The register software reads the price as "#########.00" writes it: no digit before the comma below 1.
    QString price = QString::number(row.price, 'f', 2).replace(u'.', u',');
    if (price.startsWith("0,"))
        price.remove(0, 1);
    return QStringList{
        row.barcode, today.toString("dd.MM.yyyy"),    sharpName(row.stockName) + " ", QString::number(row.department),
        price,       QString::number(qRound(row.vat))}
        .join(u'\t');
}

QString sharpDataFile(SharpAction action, const QDate& workDate) {
    const QString date = workDate.toString("ddMMyy");
    switch (action) {
    case SharpAction::ReadEan:
        return "TxEan" + date + ".Txt";
    case SharpAction::ReadPlu:
        return "TxPlu" + date + ".Txt";
    case SharpAction::SendEan:
        return "TxEanSend" + date + ".Txt";
    case SharpAction::SendPlu:
        return "TxPluSend" + date + ".Txt";
    case SharpAction::ClearPlu:
    case SharpAction::ClearEan:
        return "*";
    }
    return {};
}

QString sharpErrorFile(SharpAction action, const QDate& workDate) {
    switch (action) {
    case SharpAction::ClearPlu:
        return "Hata.Err 0120/000001-999999";
    case SharpAction::ClearEan:
        return "Hata.Err 0109/";
    default: {
        QString name = sharpDataFile(action, workDate);
        return name.replace(".Txt", ".Err");
    }
    }
}

QStringList sharpArguments(SharpAction action, const QString& registerKey, int registerNumber, int comPort,
                           const QDate& workDate) {
    struct Command {
        const char *command, *kind, *table;
    };
    const Command c = action == SharpAction::ReadEan   ? Command{"20", "2", "31"}
                      : action == SharpAction::ReadPlu ? Command{"20", "2", "11"}
                      : action == SharpAction::SendEan ? Command{"10", "0", "31"}
                      : action == SharpAction::SendPlu ? Command{"10", "0", "11"}
                                                       : Command{"32", "-", "01"};
    QStringList arguments{registerKey,
                          Z(registerNumber, 6),
                          c.command,
                          c.kind,
                          c.table,
                          QString::number(comPort),
                          sharpDataFile(action, workDate)};
    // The communicator splits its command line at blanks, so the range after a clear's error file is a word of its own.
    arguments += sharpErrorFile(action, workDate).split(u' ');
    if (action == SharpAction::ReadEan || action == SharpAction::ReadPlu)
        arguments << "////010000000000";
    return arguments;
}

} // namespace kavrel::pos
