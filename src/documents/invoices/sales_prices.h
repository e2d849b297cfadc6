#pragma once

/// On a purchase invoice the buyer prices the goods for resale, in the line fields TMPSALESPRICE and TMPKAR (the
/// margin). They are not stored with the invoice.
namespace kavrel {

class DataSet;
class TfrmFaturalar;

/// Gives the line being edited its stock's present sales price and usual margin.
void GetSatisFiyati(TfrmFaturalar& invoice);
/// Asks for a margin, and proposes a price for each line.
void calculateSalesPrices(TfrmFaturalar& invoice);
/// Writes the proposed prices into the sales price list.
void storeSalesPrices(DataSet& lines);

/// With VAT, cut to `decimals`, and raised to the next five kuruş.
double proposedSalesPrice(double netPrice, double vatRate, double margin, int decimals);

} // namespace kavrel
