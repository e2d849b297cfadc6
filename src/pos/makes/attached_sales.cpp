#include "pos/makes/attached_sales.h"

#include "core/barcodes/weighed_barcodes.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"

#include <QFile>

namespace kavrel::pos {
namespace {

QStringList fileLines(const QString& path) {
    QFile file(nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(file.fileName() + " dosyası açılamadı: " + file.errorString());
    QStringList lines = fromCodePage(file.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

qint64 wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error("'" + text.trimmed() + "' geçerli bir tamsayı değil.");
    return number;
}

double decimalNumber(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Error("'" + text.trimmed() + "' geçerli bir sayı değil.");
    return number;
}

/// A department number without its leading zeros, so that "05" of a file finds the "5" of the settings.
QString departmentKey(const QString& department) {
    bool ok = false;
    const qint64 number = department.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : department.trimmed();
}

BarcodeMatch firstBarcode(const QString& condition, const QString& code) {
    const sql::Result found =
        db().select("SELECT TOP 1 STOCKID, BARCODETYPE, UNITID FROM STOCKBARCODES WHERE COMPANYID = :CI AND " +
                        condition + " ORDER BY STOCKID, ITEMNO",
                    session().CompanyId, code);
    if (found.rows.empty())
        return {};
    const Values& row = found.rows.front();
    return {row[0].toInt(), row[1].toInt(), row[2].toInt()};
}

RegisterSale sale(const BarcodeMatch& match, const QString& code) {
    return {.stockId = match.stockId, .unitId = match.unitId, .barcode = code, .barcodeType = match.barcodeType};
}

} // namespace

BarcodeMatch findSaleBarcode(const QString& code) {
    return firstBarcode("BARCODE = :BARCODE", QString::number(wholeNumber(code)));
}

BarcodeMatch findHuginBarcode(const QString& code) {
    return firstBarcode("BARCODE = CASE WHEN BARCODETYPE = 4 THEN SUBSTRING(:BARCODE, 3, 10) ELSE :BARCODE END",
                        QString::number(wholeNumber(code)));
}

DepartmentRates DepartmentRates::stored() {
    DepartmentRates rates;
    for (const Values& row : db().select("SELECT DEPARTMANNO, KDV FROM POSSHPKDV").rows)
        if (!rates.rates_.contains(departmentKey(row[0].toString())))
            rates.add(row[0].toString(), row[1].toInt());
    return rates;
}

void DepartmentRates::add(const QString& department, int rate) { rates_.insert(departmentKey(department), rate); }

int DepartmentRates::of(const QString& department) const { return rates_.value(departmentKey(department)); }

void readSharpPluSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales) {
    const QStringList lines = fileLines(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString plu = line.mid(0, 6);
        RegisterSale row = sale(findSaleBarcode(plu), plu);
        row.quantity = wholeNumber(line.mid(61, 9)) / 10000.0;
        if (row.barcodeType != 3 || row.quantity == 0)
            continue;
        row.department = line.mid(7, 2);
        row.vat = rates.of(row.department);
        row.price = wholeNumber(line.mid(24, 8)) / 100.0;
        row.amount = wholeNumber(line.mid(49, 12)) / 100.0;
        row.name = line.mid(32, 16).trimmed();
        sales.push_back(row);
    }
}

void readSharpEanSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales) {
    const QStringList lines = fileLines(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString barcode = line.mid(1, 13);
        // A scale's barcode carries the weight after the product's first seven characters.
        RegisterSale row = sale(findSaleBarcode(MiktarliBarkodmu(barcode) ? barcode.left(7) : barcode), barcode);
        if (row.barcodeType == 3)
            continue;
        row.department = line.mid(15, 2);
        row.vat = rates.of(row.department);
        row.price = wholeNumber(line.mid(35, 8)) / 100.0;
        row.name = line.mid(43, 16).trimmed();
        row.amount = wholeNumber(line.mid(61, 11)) / 100.0;
        row.quantity = wholeNumber(line.mid(73, 9)) / 10000.0;
        sales.push_back(row);
    }
}

void readHuginSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales) {
    constexpr int reportHeading = 18;
    const QStringList lines = fileLines(path);
    for (qsizetype i = reportHeading; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
        RegisterSale row = sale(findHuginBarcode(field(2)), field(2).trimmed());
        row.quantity = wholeNumber(field(4)) / 100.0;
        if (row.quantity == 0)
            continue;
        row.department = field(3).trimmed();
        row.vat = rates.of(row.department);
        row.amount = wholeNumber(field(6)) / 100.0;
        row.price = row.amount / row.quantity;
        row.name = field(1).trimmed();
        sales.push_back(row);
    }
}

void readOlivettiSales(const QString& path, std::vector<RegisterSale>& sales) {
    const QStringList lines = fileLines(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString(lines[i]).replace(u'\t', u';');
        if (!line.startsWith("S1") && !line.startsWith("S2"))
            continue;
        const QStringList fields = line.split(u';');
        const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1].trimmed() : QString(); };
        const QString barcode = field(2);
        RegisterSale row = sale(findSaleBarcode(MiktarliBarkodmu(barcode) ? barcode.mid(2, 5) : barcode), barcode);
        row.price = decimalNumber(field(3));
        row.quantity = decimalNumber(field(4));
        row.amount = decimalNumber(field(5));
        row.name = field(6);
        row.vat = static_cast<int>(wholeNumber(field(7)));
        sales.push_back(row);
    }
}

} // namespace kavrel::pos
