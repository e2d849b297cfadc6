#pragma once

#include <QHash>
#include <QString>
#include <vector>

/// The sales that the SHARP, HUGIN and Olivetti registers of a workstation hand over as files, read into lists
/// that become retail invoices.
namespace kavrel::pos {

/// A line of a register's sales, with the stock its barcode or PLU number names.
struct RegisterSale {
    int stockId = 0;
    int unitId = 0;
    QString barcode; ///< the barcode or PLU number as the register wrote it
    int vat = 0;
    int barcodeType = 0;
    QString name;
    QString department;
    double price = 0;
    double quantity = 0;
    double amount = 0;
};

/// What a barcode or PLU number of a sales file names. The lookup reads the text as a number and takes the first
/// stock barcode of the company written that way; all stays 0 when there is none.
struct BarcodeMatch {
    int stockId = 0;
    int barcodeType = 0;
    int unitId = 0;
};
BarcodeMatch findSaleBarcode(const QString& code);
/// The same for HUGIN registers, whose type-4 barcodes are matched by ten of their characters.
BarcodeMatch findHuginBarcode(const QString& code);

/// The VAT rate of each department number of the settings, 0 for one that is missing.
class DepartmentRates {
public:
    /// Reads POSSHPKDV.
    static DepartmentRates stored();
    void add(const QString& department, int rate);
    int of(const QString& department) const;

private:
    QHash<QString, int> rates_;
};

// The readers append to the list as they go: when a line fails, the lines before it stay.
// Each raises when the file is missing or a field is not a number.

/// TxPlu....Txt of the SHARP communicator: the PLU sales, lines of type-3 stocks that sold.
void readSharpPluSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales);
/// TxEan....Txt: the EAN sales, but not those of type-3 stocks.
void readSharpEanSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales);
/// The PLU sales report of HUGIN registers.
void readHuginSales(const QString& path, const DepartmentRates& rates, std::vector<RegisterSale>& sales);
/// data.txt of Olivetti registers.
void readOlivettiSales(const QString& path, std::vector<RegisterSale>& sales);

} // namespace kavrel::pos
