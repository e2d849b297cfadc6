#pragma once

#include "platform/data/port.h"

#include <QString>

/// What the stock card needs of the modules above.
namespace kavrel {

class DataSet;
class Form;

class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;
    /// Prints the label definition `labelNo` for the current row, whose field `barcodeField` holds the barcode.
    virtual void BarkodPrint(DataSet& row, int labelNo, const QString& printerPath, const QString& barcodeField) = 0;
};
inline Port<LabelPrinter> labelPrinter{"Etiket yazdırma"};

/// The window in which the variants of a stock are made. Observes.
class VariantEditor {
public:
    virtual ~VariantEditor() = default;
    virtual void editVariants(int stockId, Form& caller) = 0;
};
inline Port<VariantEditor> variantEditor{"Matrisli stok tanımları"};

} // namespace kavrel
