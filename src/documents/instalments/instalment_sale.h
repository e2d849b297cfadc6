#pragma once

namespace kavrel {

class DataSet;

/// Whether any paper of the sale has left the portfolio or been paid in part, so that the sale may not change.
bool salePapersWorkedOn(int root, int saleId);
/// Whether a collection has touched a paper of the sale.
bool saleHasCollections(int root, int saleId);

} // namespace kavrel
