#pragma once

namespace kavrel {

class TfrmFaturalar;

/// Lets the user take the goods of the customer's instalment sales into the sales invoice.
void takeInstalmentSaleLines(TfrmFaturalar& invoice);

} // namespace kavrel
