#pragma once

#include <QString>
#include <vector>

/// The files from which a label-printing scale's own program loads its products: one line a product in each, in the
/// workstation's code page, with CR LF and no byte-order mark.
namespace kavrel::scales {

enum BarcodeType { Ean8 = 1, Ean13 = 2, Plu = 3, Weighed = 4, Other = 5, Counted = 6 };

/// A barcode of a stock, with the price of the scale's price type.
struct ScaleProduct {
    int stockId = 0;
    QString stockName;
    double price = 0;
    QString storedBarcode;
    int keyNumber = 0; ///< the scale's key, kept on the barcode
    int shelfLife = 0; ///< days
    int barcodeType = 0;
};

/// The barcode as a scale reads it: a short one gets zeros in front; that of a weighed or counted product stays, any
/// other is cut to the first five of its last six characters.
QString scaleBarcode(const ScaleProduct& product);
/// The key, four characters: the key number, else the four digits of the barcode from its fourth. Raises when those
/// are no number.
QString scaleKey(const ScaleProduct& product);
QString scaleItemCode(const ScaleProduct& product);
/// The price's whole digits and exactly two decimals, cut and not rounded, without a separator, at least 8 wide.
QString scalePrice(double price);

/// The separator of the workstation's regional settings, not the one that the program shows its numbers with.
QChar workstationDecimalPoint();

QString pluLine(const ScaleProduct& product); ///< of CASLP.PLU
/// Of CASLP.txt; its price has the decimal separator that the workstation's own settings give.
QString labelLine(const ScaleProduct& product, QChar decimalPoint = workstationDecimalPoint());
QString codeLine(const ScaleProduct& product); ///< of CASCL.txt

/// The three files into `folder`, which is made when missing. Raises for a product whose key is no number, after the
/// files have taken the lines before it.
void writeScaleFiles(const QString& folder, const std::vector<ScaleProduct>& products);

} // namespace kavrel::scales
