#include "stock/scales/label_scale_files.h"

#include "platform/data/formats.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace kavrel::scales {
namespace {

bool weighedOrCounted(const ScaleProduct& product) {
    return product.barcodeType == Weighed || product.barcodeType == Counted;
}

QString rightAligned(const QString& text, int width) { return text.rightJustified(width, ' '); }
QString leftAligned(const QString& text, int width) { return text.leftJustified(width, ' ', true); }

QString scaleName(const ScaleProduct& product) { return leftAligned(product.stockName.left(28), 28); }
QString shelfLife(const ScaleProduct& product) { return rightAligned(QString::number(product.shelfLife), 3); }

} // namespace

QString scaleBarcode(const ScaleProduct& product) {
    QString code = product.storedBarcode.trimmed();
    if (code.size() == 3)
        code.prepend("00");
    else if (code.size() == 4)
        code.prepend("0");
    if (weighedOrCounted(product))
        return code;
    return code.right(6).left(5);
}

QString scaleKey(const ScaleProduct& product) {
    if (product.keyNumber != 0)
        return leftAligned(QString::number(product.keyNumber), 4);
    const QString digits = scaleBarcode(product).mid(3, 4);
    bool isNumber = false;
    const int key = digits.toInt(&isNumber);
    if (!isNumber)
        throw Error(QString("'%1' geçerli bir tamsayı değil (%2).").arg(digits, product.stockName));
    return leftAligned(QString::number(key), 4);
}

QString scaleItemCode(const ScaleProduct& product) {
    if (weighedOrCounted(product))
        return scaleBarcode(product).mid(2, 15);
    if (product.barcodeType >= Ean8 && product.barcodeType <= Other)
        return rightAligned(QString::number(product.stockId), 5);
    return scaleBarcode(product);
}

QString scalePrice(double price) {
    // Hundredths, cut: 12.999 is 12.99. A small allowance keeps 3.5 from becoming 3.49 in binary.
    const qint64 cents = static_cast<qint64>(std::floor(price * 100 + 1e-6));
    QString text = QString::number(cents / 100) + QString::number(cents % 100).rightJustified(2, '0');
    return text.leftJustified(8, ' ');
}

QString pluLine(const ScaleProduct& product) {
    const QStringList fields = {scaleKey(product),
                                scaleName(product),
                                QString(28, ' '),
                                scalePrice(product.price),
                                shelfLife(product),
                                "0   ",
                                scaleItemCode(product) + " ",
                                scaleBarcode(product).left(2),
                                "0  "};
    return fields.join('\t') + '\t';
}

QChar workstationDecimalPoint() { return QLocale::system().decimalPoint().front(); }

QString labelLine(const ScaleProduct& product, QChar decimalPoint) {
    const QString code = scaleBarcode(product);
    const QString price = formatNumber(product.price, "0.00").replace(',', decimalPoint);
    return leftAligned(code.left(8), 8) + code.left(13).leftJustified(13, '0') + leftAligned(product.stockName, 22) +
           rightAligned(price.left(6), 6);
}

QString codeLine(const ScaleProduct& product) {
    return QStringList{scaleKey(product),
                       scaleName(product),
                       scalePrice(product.price),
                       shelfLife(product),
                       product.barcodeType == Weighed ? "1" : "2",
                       scaleItemCode(product)}
        .join(';');
}

void writeScaleFiles(const QString& folder, const std::vector<ScaleProduct>& products) {
    // The folder is a setting that may have been typed without its last separator.
    QString path = nativePath(folder);
    if (!path.endsWith('/'))
        path += '/';
    ensureFolder(path);
    QString plu, labels, codes;
    const auto save = [&] {
        writeFile(path + "CASLP.PLU", toCodePage(plu));
        writeFile(path + "CASLP.txt", toCodePage(labels));
        writeFile(path + "CASCL.txt", toCodePage(codes));
    };
    try {
        for (const ScaleProduct& product : products) {
            if (product.stockName.trimmed().isEmpty())
                continue;
            // Each line is made whole before any is added, so that the three files hold the same products.
            const QString lines[] = {pluLine(product), labelLine(product), codeLine(product)};
            plu += lines[0] + "\r\n";
            labels += lines[1] + "\r\n";
            codes += lines[2] + "\r\n";
        }
    } catch (const Error&) {
        // The scale takes what was made before the product that failed.
        save();
        throw;
    }
    save();
}

} // namespace kavrel::scales
