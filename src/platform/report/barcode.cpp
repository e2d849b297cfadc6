#include "platform/report/barcode.h"

#include "platform/sql/error.h"

#include <QHash>
#include <memory>
#include <zint.h>

namespace kavrel::report {

QImage barcodeImage(const QString& type, const QString& text) {
    static const QHash<QString, int> symbologies = {{"", BARCODE_CODE128},      {"code128", BARCODE_CODE128},
                                                    {"code39", BARCODE_CODE39}, {"ean13", BARCODE_EANX},
                                                    {"qr", BARCODE_QRCODE},     {"datamatrix", BARCODE_DATAMATRIX}};
    if (!symbologies.contains(type))
        throw Error(QString("'%1' bilinen bir barkod türü değil.").arg(type));
    if (text.isEmpty())
        return {};

    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = symbologies[type];
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) >=
        ZINT_ERROR)
        throw Error(QString("'%1' barkoda çevrilemedi: %2").arg(text, symbol->errtxt));

    QImage image(symbol->width, symbol->rows, QImage::Format_RGB32);
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->width; ++column) {
            const bool dark = symbol->encoded_data[row][column / 8] >> (column % 8) & 1;
            image.setPixelColor(column, row, dark ? Qt::black : Qt::white);
        }
    }
    return image;
}

} // namespace kavrel::report
