#include "stock/library/barcodes.h"

#include "platform/os/error.h"

namespace kavrel {

QString GetCheckDigit(const QString& bc) {
    const bool isEan8 = bc.size() == 7 && !bc.startsWith("21") && !bc.startsWith("28");
    if (!isEan8 && bc.size() != 11 && bc.size() != 12)
        return "0";
    int sum = 0;
    for (qsizetype position = 0; position < bc.size(); ++position) {
        if (!bc[position].isDigit())
            throw Error("'" + bc + "' geçerli bir barkod numarası değil.");
        const bool oddFromTheEnd = (bc.size() - position) % 2 == 1;
        sum += bc[position].digitValue() * (oddFromTheEnd ? 3 : 1);
    }
    return QString::number((10 - sum % 10) % 10);
}

QString withCheckDigit(const QString& digits) { return digits + GetCheckDigit(digits); }

BarcodeType barcodeTypeOf(const QString& barcode) {
    return barcode.size() == 8 ? BarcodeEan8 : barcode.size() == 13 ? BarcodeEan13 : BarcodeOther;
}

} // namespace kavrel
