#pragma once

namespace kavrel {

class Form;

/// Lets the user correct the barcodes of a stock's variants in one grid; `caller` is the window that asks.
void editVariantBarcodes(int parentStockId, Form* caller);

} // namespace kavrel
